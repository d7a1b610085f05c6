// A text written piece by piece and kept in blocks that end at line breaks.

#include "xmldoc/line_blocks.h"

#include <algorithm>

namespace quillon {

namespace {

// Small enough that the last block's unused room is little beside a large
// text, large enough that a text has few blocks.
constexpr std::size_t kBlockSize = 4 << 20;
// What one append may bring beyond a full block, so the block's room is not
// outgrown and reallocated (a longer piece still fits; it costs a copy). The
// formatter appends pieces of a little over 64 KB.
constexpr std::size_t kSlack = 80 << 10;

}  // namespace

void LineBlocks::append(std::string_view bytes)
{
    if (current_.capacity() < kBlockSize)
        current_.reserve(kBlockSize + kSlack);
    current_.append(bytes);
    if (current_.size() < kBlockSize)
        return;
    const std::size_t lastBreak = current_.rfind('\n');
    if (lastBreak == std::string::npos)
        return;  // one long line: the block grows until it ends
    std::string next;
    next.reserve(std::max(kBlockSize + kSlack, current_.size() - lastBreak - 1));
    next.append(current_, lastBreak + 1, std::string::npos);
    current_.resize(lastBreak + 1);
    blocks_.push_back(std::move(current_));
    current_ = std::move(next);
}

void LineBlocks::prepend(std::string block)
{
    blocks_.insert(blocks_.begin(), std::move(block));
}

LineList LineBlocks::takeLines()
{
    if (!current_.empty())
        blocks_.push_back(std::move(current_));
    current_ = std::string();
    std::vector<std::string> blocks = std::move(blocks_);
    blocks_.clear();
    return LineList::fromTextBlocks(std::move(blocks));
}

}  // namespace quillon
