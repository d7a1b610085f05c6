// Line start states with lazy, early-stopping recomputation after edits.

#include "editor/syntax/styling_cache.h"

#include <algorithm>
#include <stdexcept>

namespace quillon {

namespace {

// Stands for a line whose state is not known at all; no scan ever ends in it,
// so recomputation never stops on it.
constexpr ScanState kUnknown{false, false, -2};

// Past this many unresolved edits, the states below the first one are dropped
// rather than tracked, which keeps the bookkeeping per edit small.
constexpr std::size_t kMaxBreaks = 64;

}  // namespace

void StylingCache::attach(const LineColourer* colourer)
{
    colourer_ = colourer;
    starts_.clear();
    breaks_.clear();
}

int StylingCache::verifiedCount() const
{
    return breaks_.empty() ? static_cast<int>(starts_.size()) : breaks_.front();
}

void StylingCache::forgetBeyond(int count)
{
    if (static_cast<int>(starts_.size()) > count)
        starts_.resize(count);
    breaks_.erase(std::lower_bound(breaks_.begin(), breaks_.end(), count), breaks_.end());
}

void StylingCache::linesChanged(int first, int removed, int inserted)
{
    if (first < 0 || removed < 0 || inserted < 0)
        throw std::invalid_argument("A change of lines cannot have negative positions or counts");
    const int known = static_cast<int>(starts_.size());
    if ((removed == 0 && inserted == 0) || first >= known)
        return;

    // Line `first` still starts as before: only the lines above decide that.
    // The remembered states after the block move to the lines' new places.
    // When the block is replaced by nothing, the line that moves up to `first`
    // takes first's own state and its old one is dropped.
    const long long afterBlock = static_cast<long long>(first) + removed;
    const long long keepFrom = inserted > 0 ? afterBlock : afterBlock + 1;
    const int unknownLines = std::max(inserted, 1) - 1;
    const auto insertAt = starts_.begin() + first + 1;
    // A block larger than all that is remembered is cheaper to rescan than to track.
    if (keepFrom >= known || unknownLines >= known) {
        starts_.resize(first + 1);
    } else {
        // -1 when lines are only inserted: line `first` moves down and keeps
        // its state, while the first new line starts in the same state too.
        const int dropped = static_cast<int>(keepFrom) - (first + 1);
        const ScanState movedDown = starts_[first];
        if (unknownLines > dropped)
            starts_.insert(insertAt, unknownLines - dropped, kUnknown);
        else
            starts_.erase(insertAt, insertAt + (dropped - unknownLines));
        std::fill_n(starts_.begin() + first + 1, unknownLines, kUnknown);
        if (dropped < 0)
            starts_[first + 1 + unknownLines] = movedDown;
    }

    const int newKnown = static_cast<int>(starts_.size());
    const long long shift = static_cast<long long>(inserted) - removed;
    std::vector<int> breaks;
    breaks.reserve(breaks_.size() + 1);
    for (int line : breaks_) {
        if (line <= first)
            breaks.push_back(line);
        else if (line > afterBlock && line + shift < newKnown && line + shift > first + 1)
            breaks.push_back(static_cast<int>(line + shift));
    }
    if (first + 1 < newKnown)
        breaks.push_back(first + 1);
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    breaks_ = std::move(breaks);

    if (breaks_.size() > kMaxBreaks)
        forgetBeyond(breaks_.front());
}

void StylingCache::startsFoundAhead(std::vector<ScanState> starts) noexcept
{
    if (starts_.size() <= 1 && breaks_.empty() && starts.size() > starts_.size())
        starts_ = std::move(starts);
}

void StylingCache::lineColoured(int line, ScanState atEnd)
{
    if (breaks_.empty() && line >= 0 && line + 1 == static_cast<int>(starts_.size()))
        starts_.push_back(atEnd);
}

ScanState StylingCache::stateAt(int line, const LineList& lines)
{
    if (colourer_ == nullptr)
        throw std::logic_error("No style set is attached to colour the text");
    if (line < 0 || line > lines.size())
        throw std::out_of_range("Line " + std::to_string(line) + " is outside the text of " +
                                std::to_string(lines.size()) + " lines");
    // States beyond the end of the text can only come from a change nobody
    // reported; they cannot be trusted.
    forgetBeyond(lines.size() + 1);
    // A state for every line is kept once the text is coloured to its end;
    // room for them all at once saves copying them as they come, and an
    // eighth more lets lines be added a while before it is copied again.
    if (const auto needed = static_cast<std::size_t>(lines.size()) + 1; starts_.capacity() < needed)
        starts_.reserve(needed + needed / 8);
    if (starts_.empty())
        starts_.push_back(ScanState{});

    while (verifiedCount() <= line) {
        const int next = verifiedCount();
        const ScanState end = colourer_->colourLine(lines[next - 1], starts_[next - 1], nullptr);
        ++linesScanned_;
        if (next == static_cast<int>(starts_.size())) {
            starts_.push_back(end);
            continue;
        }
        // `next` is the first break.
        if (starts_[next] == end) {
            // The change made no difference from here on: everything up to the
            // next break is right again.
            breaks_.erase(breaks_.begin());
            continue;
        }
        starts_[next] = end;
        const bool nextIsBreak = breaks_.size() > 1 && breaks_[1] == next + 1;
        if (next + 1 < static_cast<int>(starts_.size()) && !nextIsBreak)
            breaks_.front() = next + 1;
        else
            breaks_.erase(breaks_.begin());
    }
    return starts_[line];
}

}  // namespace quillon
