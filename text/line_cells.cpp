#include "text/line_cells.h"

#include "text/characters.h"
#include "text/east_asian_width.h"

namespace quillon {

namespace {

bool oneCellPerByte(CharSet set, std::string_view bytes)
{
    return set == CharSet::Windows1252 || isAsciiOnly(bytes);
}

}  // namespace

int cellOfByte(CharSet set, std::string_view line, std::size_t byte)
{
    std::size_t inside = byte < line.size() ? byte : line.size();
    const int beyond = static_cast<int>(byte - inside);
    if (oneCellPerByte(set, line.substr(0, inside)))
        return static_cast<int>(byte);
    inside = charStartAt(set, line, inside);
    int cell = 0;
    for (std::size_t at = 0; at < inside;) {
        cell += cellWidth(charAt(set, line, at));
        at += static_cast<std::size_t>(charLengthAt(set, line, at));
    }
    return cell + beyond;
}

std::size_t byteOfCell(CharSet set, std::string_view line, int cell)
{
    if (cell <= 0)
        return 0;
    const auto wanted = static_cast<std::size_t>(cell);
    if (oneCellPerByte(set, line.substr(0, wanted)))
        return wanted;
    std::size_t at = 0;
    int reached = 0;
    while (at < line.size()) {
        const int width = cellWidth(charAt(set, line, at));
        if (reached + width > cell) {
            // The edge falls inside a wide character.
            if (cell - reached >= (width + 1) / 2)
                at += static_cast<std::size_t>(charLengthAt(set, line, at));
            return at;
        }
        reached += width;
        at += static_cast<std::size_t>(charLengthAt(set, line, at));
        if (reached == cell)
            return at;
    }
    return at + static_cast<std::size_t>(cell - reached);
}

int cellCount(CharSet set, std::string_view line)
{
    return cellOfByte(set, line, line.size());
}

}  // namespace quillon
