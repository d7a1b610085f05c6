#pragma once
// A run of one line drawn in one set of colours and font style.

#include <QColor>

#include <cstdint>

namespace quillon {

enum FontStyleFlags : std::uint8_t {
    kBold = 1,
    kItalic = 2,
    kUnderline = 4,
    kStrikeOut = 8,
};

struct StyledRun {
    int start = 0;   // column of the first character
    int length = 0;
    QColor text;
    QColor background;
    std::uint8_t style = 0;  // FontStyleFlags
};

}  // namespace quillon
