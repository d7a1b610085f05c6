#pragma once
// A text written piece by piece and kept in blocks of a few megabytes, each
// ending at a line break, so that its lines are made without copying the
// whole text again.

#include "text/line_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class LineBlocks {
public:
    void append(std::string_view bytes);
    // A block that goes before everything appended; it ends with a line break.
    void prepend(std::string block);
    // The lines, which keep the blocks; the object is empty afterwards.
    LineList takeLines();

private:
    std::vector<std::string> blocks_;
    std::string current_;
};

}  // namespace quillon
