#include "text/line_breaks.h"

namespace quillon {

LineBreaks LineBreaks::of(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\0'));
    LineBreaks breaks;
    const std::size_t first = bytes.find_first_of("\r\n");
    if (first == std::string_view::npos) {
        breaks.finalBreak = false;
        return breaks;
    }
    if (bytes[first] == '\r')
        breaks.kind = first + 1 < bytes.size() && bytes[first + 1] == '\n' ? Kind::crLf : Kind::cr;
    breaks.finalBreak = bytes.back() == '\r' || bytes.back() == '\n';
    return breaks;
}

std::string_view LineBreaks::text() const
{
    switch (kind) {
    case Kind::crLf: return "\r\n";
    case Kind::cr: return "\r";
    case Kind::lf: break;
    }
    return "\n";
}

}  // namespace quillon
