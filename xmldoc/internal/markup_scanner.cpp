// The content of the editor's lines, node by node, as a parser reads it.
#include "xmldoc/internal/markup_scanner.h"

#include <cstring>

namespace quillon {

namespace {

bool isNameEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/' || c == '>' || c == '\0';
}

}  // namespace

MarkupScanner::MarkupScanner(const LineList& lines) : lines_(lines) {}

std::string_view MarkupScanner::lineAt(int index) const
{
    if (index != lastLine_) {
        lastLineText_ = lines_[index];
        lastLine_ = index;
    }
    return lastLineText_;
}

// A line's end reads as its line break; past the last line, as '\0'.
char MarkupScanner::at(TextPlace place) const
{
    if (place.line >= lines_.size())
        return '\0';
    const std::string_view line = lineAt(place.line);
    if (place.byte < line.size())
        return line[place.byte];
    return place.line + 1 < lines_.size() ? '\n' : '\0';
}

bool MarkupScanner::atEnd() const
{
    return at(cursor_) == '\0';
}

void MarkupScanner::step()
{
    if (cursor_.byte < lineAt(cursor_.line).size()) {
        ++cursor_.byte;
    } else {
        ++cursor_.line;
        cursor_.byte = 0;
    }
}

// The closers looked for never hold a line break, so each line is searched
// on its own.
void MarkupScanner::skipPast(std::string_view closer)
{
    while (cursor_.line < lines_.size()) {
        const std::string_view line = lineAt(cursor_.line);
        const std::size_t found = cursor_.byte < line.size() ? line.find(closer, cursor_.byte) : std::string_view::npos;
        if (found != std::string_view::npos) {
            cursor_.byte = found + closer.size();
            return;
        }
        ++cursor_.line;
        cursor_.byte = 0;
    }
}

// From the name on to just after the ">", past quoted values that may hold one.
void MarkupScanner::skipStartTag(bool& empty)
{
    char quote = 0;
    char previous = 0;
    for (char c = at(cursor_); c != '\0'; c = at(cursor_)) {
        step();
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            empty = previous == '/';
            return;
        }
        previous = c;
    }
}

// <!DOCTYPE ... [ internal subset ]>: quoted literals and comments in the
// subset may hold brackets and ">".
void MarkupScanner::skipDocumentType()
{
    char quote = 0;
    int brackets = 0;
    for (char c = at(cursor_); c != '\0'; c = at(cursor_)) {
        if (quote) {
            step();
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '<' && at({cursor_.line, cursor_.byte + 1}) == '!' && at({cursor_.line, cursor_.byte + 2}) == '-' &&
            at({cursor_.line, cursor_.byte + 3}) == '-') {
            skipPast("-->");
            continue;
        }
        step();
        if (c == '"' || c == '\'')
            quote = c;
        else if (c == '[')
            ++brackets;
        else if (c == ']')
            --brackets;
        else if (c == '>' && brackets <= 0)
            return;
    }
}

// A reference the parser keeps as a node of its own: not a character
// reference and not one of the five predefined entities, which become text.
bool MarkupScanner::entityOfTheDocumentAt(TextPlace place) const
{
    const std::string_view line = lineAt(place.line);
    const std::size_t nameStart = place.byte + 1;
    if (nameStart >= line.size() || line[nameStart] == '#')
        return false;
    const std::size_t semicolon = line.find(';', nameStart);
    if (semicolon == std::string_view::npos)
        return false;
    const std::string_view name = line.substr(nameStart, semicolon - nameStart);
    return name != "amp" && name != "lt" && name != "gt" && name != "quot" && name != "apos";
}

// Character data runs to the next markup or entity of the document's own.
void MarkupScanner::skipText()
{
    while (cursor_.line < lines_.size()) {
        const std::string_view line = lineAt(cursor_.line);
        std::size_t from = cursor_.byte;
        while (from < line.size()) {
            const std::size_t stop = line.find_first_of("<&", from);
            if (stop == std::string_view::npos)
                break;
            if (line[stop] == '<' || entityOfTheDocumentAt({cursor_.line, stop})) {
                cursor_.byte = stop;
                return;
            }
            from = stop + 1;
        }
        if (cursor_.line + 1 >= lines_.size()) {
            cursor_.byte = line.size();
            return;
        }
        ++cursor_.line;
        cursor_.byte = 0;
    }
}

bool MarkupScanner::next(Item& item)
{
    for (;;) {
        const char c = at(cursor_);
        if (c == '\0')
            return false;
        item = Item{};
        item.start = cursor_;
        if (c == '&' && depth_ > 0 && entityOfTheDocumentAt(cursor_)) {
            cursor_.byte = lineAt(cursor_.line).find(';', cursor_.byte) + 1;
            item.kind = Kind::entityReference;
        } else if (c != '<') {
            if (depth_ == 0) {  // white space around the root is no node
                step();
                continue;
            }
            skipText();
            item.kind = Kind::text;
        } else {
            const bool first = !started_;
            started_ = true;
            const std::string_view rest = lineAt(cursor_.line).substr(cursor_.byte);
            if (rest.starts_with("<!--")) {
                cursor_.byte += 4;
                skipPast("-->");
                item.kind = Kind::comment;
            } else if (rest.starts_with("<![CDATA[")) {
                cursor_.byte += 9;
                skipPast("]]>");
                item.kind = Kind::cdata;
            } else if (rest.starts_with("<!")) {
                skipDocumentType();
                continue;
            } else if (rest.starts_with("<?")) {
                cursor_.byte += 2;
                skipPast("?>");
                const bool declaration = first && rest.size() > 5 && rest.starts_with("<?xml") && isNameEnd(rest[5]);
                if (declaration)
                    continue;
                item.kind = Kind::instruction;
            } else if (rest.starts_with("</")) {
                skipPast(">");
                item.kind = Kind::endTag;
                --depth_;
            } else {
                step();
                skipStartTag(item.empty);
                item.kind = Kind::element;
                if (!item.empty)
                    ++depth_;
            }
        }
        item.end = cursor_;
        return true;
    }
}

}  // namespace quillon
