#pragma once
// Hands a text source to libxml2's read callback, and the pieces of a text
// that a parse reports from: its head (for the declaration) and its lines.

#include "text/line_list.h"
#include "xmldoc/text_source.h"
#include "xmldoc/xml_parser.h"

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace quillon {

// How much of a text's beginning is kept for its declaration.
constexpr std::size_t kDeclarationWindow = 4096;

// What the source raises waits until the parse is over (nothing may cross
// libxml2's C frames); the first bytes are kept for the declaration when no
// head was given.
struct SourceReader {
    TextSource* source;
    std::string* head;  // null: the head is known already
    std::exception_ptr failure;

    // libxml2's xmlInputReadCallback, with the reader as its context.
    static int read(void* context, char* buffer, int length);

    // A parse that stopped early has not read the whole text; what the rest
    // of it raises comes first all the same.
    void readToEnd();

    std::string_view headOr(std::string_view given) const { return head ? std::string_view(*head) : given; }
};

// The lines' first bytes, each line followed by CR LF: at least the
// declaration window, in whole lines.
std::string headOfLines(const LineList& lines);

// How libxml2 is to read lines: lines declaring UTF-16 or UTF-32 hold the
// characters of a file read in it, in UTF-8 (the editor's model), and are
// read as UTF-8 whatever the declaration names.
struct LinesEncoding {
    const char* name = nullptr;  // nothing: as the bytes and the declaration say
    int options = 0;
};
LinesEncoding encodingOfLines(std::string_view head);

// Line N (from 1) of the lines, for an error record.
SourceLine lineOfLines(const LineList& lines);

}  // namespace quillon
