#pragma once
// Generates a realistic XML document of a chosen size for the benchmarks: a
// catalogue with a document type declaration (internal subset) that the
// document obeys, nested indented elements, attributes, text, comments,
// character references and CDATA sections; or a long flat list of small
// records, the shape that costs a parser most per byte. A fixed seed gives
// the same bytes on every run.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon::bench {

enum class DocumentShape {
    // Sections of items with mixed content, as described above.
    catalogue,
    // Records of three short children each, without attributes: as many
    // elements per megabyte as a real document has.
    denseRecords,
    // Records with an ID each, on short lines (about 35 bytes): as many IDs
    // and lines per megabyte as a real document has.
    identifiedRecords,
};

struct GeneratorTarget {
    std::size_t minBytes = 0;  // keep writing until the text is at least this long
    std::size_t minLines = 0;  // ... and has at least this many lines
    // The document type declaration, for validation; Format refuses documents
    // that have one.
    bool documentType = true;
    // Without comments, a comment opened at the top runs to the very end.
    bool comments = true;
    std::uint32_t seed = 20240611;
    // Words, places and prices in many scripts (accents, Greek, Cyrillic,
    // Chinese, Japanese, emoji), as UTF-8 on most lines, instead of ASCII.
    bool unicodeText = false;
    DocumentShape shape = DocumentShape::catalogue;  // the records are ASCII, without comments
};

// The document of the target's shape as bytes, lines ending in LF; it is
// valid against its DTD when it has one.
std::string generateCatalogue(const GeneratorTarget& target);

// A word the generated text never holds, for searches that find nothing.
constexpr std::string_view kMissingWord = "zyzzyva";

}  // namespace quillon::bench
