/*
 * Reads a text's line break habits from its first break and its last byte: "a\r\nb\n" gives crLf
 * with a final break, whatever breaks lie between.
 */
#include "text/line_breaks.h"

namespace quillon {

LineBreaks LineBreaks::of(std::string_view text)
{
    LineBreaks breaks;
    const std::size_t first = text.find_first_of("\r\n");
    if (first == std::string_view::npos) {
        breaks.finalBreak = false;
        return breaks;
    }
    if (text[first] == '\r')
        breaks.kind = first + 1 < text.size() && text[first + 1] == '\n' ? Kind::crLf : Kind::cr;
    breaks.finalBreak = text.back() == '\r' || text.back() == '\n';
    return breaks;
}

}  // namespace quillon
