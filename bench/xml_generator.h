#pragma once
// Generates a realistic XML document of a chosen size for the benchmarks: a
// catalogue with a document type declaration (internal subset) that the
// document obeys, nested indented elements, attributes, text, comments,
// character references and CDATA sections. A fixed seed gives the same bytes
// on every run.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon::bench {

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
};

// The document as bytes, lines ending in LF; it is valid against its DTD
// when it has one.
std::string generateCatalogue(const GeneratorTarget& target);

// A word the generated text never holds, for searches that find nothing.
constexpr std::string_view kMissingWord = "zyzzyva";

}  // namespace quillon::bench
