#pragma once
// Reads the editor's lines as a parser sees their content, without building
// anything: each node of the document's content in document order (elements,
// text runs, comments, processing instructions, CDATA sections, references to
// entities of the document's own) and each end tag, with where it starts in
// the lines. The declaration and the document type are passed over. A tree
// of the same text lists the same nodes in the same order, so the n-th node
// of one is the n-th of the other.

#include "text/line_list.h"

#include <cstddef>
#include <string_view>

namespace quillon {

// A place in the lines: a line from 0 and a byte offset in it (the line's
// length stands for its line break).
struct TextPlace {
    int line = 0;
    std::size_t byte = 0;

    bool operator<(const TextPlace& other) const { return line != other.line ? line < other.line : byte < other.byte; }
    bool operator<=(const TextPlace& other) const { return !(other < *this); }
};

class MarkupScanner {
public:
    enum class Kind { element, endTag, text, comment, instruction, cdata, entityReference };

    struct Item {
        Kind kind = Kind::text;
        TextPlace start;     // the "<", "&" or first character of a text
        TextPlace end;       // just after the item: after a start tag's ">", not after its content
        bool empty = false;  // an element written as <name/>
    };

    explicit MarkupScanner(const LineList& lines);

    // The next item; false at the end of the text.
    bool next(Item& item);
    // Elements open after the last item.
    int depth() const { return depth_; }

private:
    char at(TextPlace place) const;
    bool atEnd() const;
    void skipPast(std::string_view closer);
    void skipStartTag(bool& empty);
    void skipDocumentType();
    void skipText();
    bool entityOfTheDocumentAt(TextPlace place) const;
    void step();
    std::string_view lineAt(int index) const;

    const LineList& lines_;
    // The line last read: the scanner reads a line byte by byte, and finding
    // a line in the list takes a search.
    mutable int lastLine_ = -1;
    mutable std::string_view lastLineText_;
    TextPlace cursor_;
    int depth_ = 0;
    bool started_ = false;
};

}  // namespace quillon
