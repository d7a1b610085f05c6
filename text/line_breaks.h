#pragma once
// How a file ends its lines, so that it is written back the way it came: the
// kind of its first line break and whether its last line ends with one.

#include "text/line_list.h"

#include <string_view>

namespace quillon {

struct LineBreaks {
    enum class Kind { lf, crLf, cr };
    Kind kind = Kind::lf;
    bool finalBreak = true;

    // The breaks of a file's text, which ends at its first NUL byte: the kind
    // of the first break (LF for a text without one) and whether the text
    // ends with a break.
    static LineBreaks of(std::string_view bytes);

    std::string_view text() const;
    friend bool operator==(const LineBreaks&, const LineBreaks&) = default;
};

// Calls `write` with the pieces of the lines joined by the breaks, in order,
// without joining them in memory; stops at the first piece it refuses.
template <typename Write>
bool writeLines(const LineList& lines, const LineBreaks& breaks, Write&& write)
{
    const std::string_view lineEnd = breaks.text();
    for (int i = 0; i < lines.size(); ++i) {
        if (!write(lines[i]))
            return false;
        if ((i + 1 < lines.size() || breaks.finalBreak) && !write(lineEnd))
            return false;
    }
    return true;
}

}  // namespace quillon
