#pragma once
// How a file ends its lines, so that it is written back the way it came: the
// kind of its first line break, which every line takes unless it keeps one
// of its own (see LineList), and whether its last line ends with one.

#include "text/line_break_kind.h"
#include "text/line_list.h"

#include <string_view>

namespace quillon {

struct LineBreaks {
    using Kind = LineBreakKind;
    Kind kind = Kind::lf;
    bool finalBreak = true;

    // The breaks of a file's text: the kind of the first break (LF for a
    // text without one) and whether the text ends with a break.
    static LineBreaks of(std::string_view text);

    std::string_view text() const { return lineBreakText(kind); }
    friend bool operator==(const LineBreaks&, const LineBreaks&) = default;
};

// Calls `write` with the pieces of the lines joined by their breaks (a
// line's own, else `breaks.kind`), in order, without joining them in memory;
// stops at the first piece it refuses.
template <typename Write>
bool writeLines(const LineList& lines, const LineBreaks& breaks, Write&& write)
{
    const std::string_view usual = breaks.text();
    const bool ownBreaks = lines.hasOwnBreaks();
    const int last = lines.size() - 1;
    int i = 0;
    bool written = true;
    lines.forEachLine(0, lines.size(), [&](std::string_view line) {
        written = write(line);
        if (!written || (i == last && !breaks.finalBreak))
            return false;
        const std::string_view lineEnd = ownBreaks ? lineBreakText(lines.ownBreak(i).value_or(breaks.kind)) : usual;
        written = write(lineEnd);
        ++i;
        return written;
    });
    return written;
}

}  // namespace quillon
