#pragma once
// Counts the cells and the status-line columns of a stretch of a line sixteen
// bytes at a time. A block of ASCII without a tab adds sixteen to each, a
// character of two bytes is one continuation byte less, and only the bytes
// that may begin a character of three or four bytes, and tabs, are looked at
// one by one. The counts are those of counting character by character
// (cellOfByteFrom, tabbedColumnOfByteFrom), so the spots along a line of
// megabytes are found in milliseconds. Both scan paths are built wherever
// SSE2 exists, so tests can hold one against the other.

#include "text/byte_scan.h"
#include "text/char_set.h"

#include <cstddef>
#include <string_view>

namespace quillon {

// A character start of a line, the cell it starts in and its status-line
// column. Counted wide, so a line of many tabs cannot overflow them.
struct LinePlace {
    std::size_t byte = 0;
    long long cell = 0;
    long long column = 0;

    bool operator==(const LinePlace&) const = default;
};

// The place of `to`, a character start from `from.byte` up to the line's
// end, counted on from `from`.
template <ScanPath kPath>
LinePlace countedOnTo(CharSet set, std::string_view line, LinePlace from, std::size_t to);

inline LinePlace countedOnTo(CharSet set, std::string_view line, LinePlace from, std::size_t to)
{
    return countedOnTo<kNativeScanPath>(set, line, from, to);
}

// The place of the character whose cells hold `cell` (from `from.cell` on),
// counted on from `from`; the line's end when the line ends before it.
template <ScanPath kPath>
LinePlace placeHoldingCell(CharSet set, std::string_view line, LinePlace from, long long cell);

inline LinePlace placeHoldingCell(CharSet set, std::string_view line, LinePlace from, long long cell)
{
    return placeHoldingCell<kNativeScanPath>(set, line, from, cell);
}

}  // namespace quillon
