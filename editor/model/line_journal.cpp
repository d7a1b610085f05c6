/*
 * Changes a line list so that the changes can be undone together. An editing call reserves room
 * for an entry, changes the list and stores what reverses it; the follower, if set, hears of
 * changed bytes and lines, but not of line breaks. In the end rollBack reverses the entries or
 * keep drops them. Until then unchangedPrefix and unchangedSuffix read the entries to tell how
 * much of a line survived.
 */
#include "editor/model/line_journal.h"

#include "text/background_release.h"

#include <algorithm>
#include <type_traits>

namespace quillon {

// An entry is stored after the list has changed; a throw there would leave a change that cannot be
// taken back.
static_assert(std::is_nothrow_move_constructible_v<LineList::TakenLines> &&
                  std::is_nothrow_move_constructible_v<LineList> && std::is_nothrow_move_constructible_v<std::string>,
              "entries move into the journal's room without allocating");

// Called before the list is touched, so running out of memory here stops a change before it
// begins.
void LineJournal::makeRoom()
{
    if (entries_.size() == entries_.capacity())
        entries_.reserve(std::max<std::size_t>(8, entries_.capacity() * 2));
}

void LineJournal::insertInLine(int index, int column, std::string_view text)
{
    makeRoom();
    lines_.insertInLine(index, column, text);
    Entry entry(Kind::insertedBytes, index, static_cast<int>(text.size()));
    entry.column = column;
    entries_.push_back(std::move(entry));
    if (follower_)
        follower_->bytesReplaced(index, column, 0, static_cast<int>(text.size()));
}

void LineJournal::eraseInLine(int index, int column, int count)
{
    if (count <= 0)
        return;
    makeRoom();
    Entry entry(Kind::erasedBytes, index, count);
    entry.column = column;
    entry.bytes = lines_[index].substr(static_cast<std::size_t>(column), static_cast<std::size_t>(count));
    lines_.eraseInLine(index, column, count);
    entries_.push_back(std::move(entry));
    if (follower_)
        follower_->bytesReplaced(index, column, count, 0);
}

void LineJournal::insertLine(int index, std::string_view text)
{
    makeRoom();
    Entry entry(Kind::insertedLines, index, 1);
    // Read before the insertion: takeBack needs to know whether the list had own breaks until
    // then.
    entry.hadOwnBreaks = lines_.hasOwnBreaks();
    lines_.insertLine(index, text);
    entries_.push_back(std::move(entry));
    if (follower_)
        follower_->linesReplaced(index, 0, 1);
}

void LineJournal::insertLines(int index, const LineList& lines)
{
    if (lines.empty())
        return;
    makeRoom();
    Entry entry(Kind::insertedLines, index, lines.size());
    entry.hadOwnBreaks = lines_.hasOwnBreaks();
    lines_.insertLines(index, lines);
    entries_.push_back(std::move(entry));
    if (follower_)
        follower_->linesReplaced(index, 0, lines.size());
}

void LineJournal::eraseLines(int first, int count)
{
    if (count <= 0)
        return;
    makeRoom();
    Entry entry(Kind::takenLines, first, count);
    // The removed lines stay in the entry until takeBack returns them or keep clears it.
    entry.taken = lines_.takeLines(first, count);
    entries_.push_back(std::move(entry));
    if (follower_)
        follower_->linesReplaced(first, count, 0);
}

void LineJournal::setOwnBreaks(int first, std::string_view breaks)
{
    const int count = std::min(static_cast<int>(breaks.size()), lines_.size() - first);
    const bool anyOwn = std::any_of(breaks.begin(), breaks.end(), [](char code) { return code != 0; });
    // All-zero codes on a list without own breaks leave no entry.
    if (count <= 0 || (!anyOwn && !lines_.hasOwnBreaks()))
        return;
    makeRoom();
    Entry entry(Kind::ownBreaks, first, count);
    entry.hadOwnBreaks = lines_.hasOwnBreaks();
    entry.bytes = lines_.ownBreaks(first, count);
    lines_.setOwnBreaks(first, breaks);
    entries_.push_back(std::move(entry));
}

void LineJournal::setOwnBreak(int index, std::optional<LineBreakKind> kind)
{
    // 0 means no break of its own, so kinds are stored one higher: value 0 becomes 1.
    const char code = kind ? static_cast<char>(1 + static_cast<int>(*kind)) : 0;
    setOwnBreaks(index, std::string_view(&code, 1));
}

void LineJournal::replaceAll(LineList& lines)
{
    makeRoom();
    Entry entry(Kind::wholeList, 0, 0);
    // The old text goes into the entry first; the second swap brings in the caller's lines.
    entry.list.swap(lines_);
    lines_.swap(lines);
    entries_.push_back(std::move(entry));
    if (follower_)
        follower_->allChanged();
}

// Each change is taken back on the list as that change left it, since the
// later ones are already taken back: the room it made is still there.
void LineJournal::takeBack(Entry& entry)
{
    switch (entry.kind) {
    case Kind::insertedBytes:
        lines_.eraseInLine(entry.index, entry.column, entry.count);
        break;
    case Kind::erasedBytes:
        lines_.insertInLine(entry.index, entry.column, entry.bytes);
        break;
    case Kind::insertedLines:
        lines_.eraseLines(entry.index, entry.count);
        // Erasing the lines alone could leave own breaks on a list that had none.
        if (!entry.hadOwnBreaks)
            lines_.dropOwnBreaks();
        break;
    case Kind::takenLines:
        lines_.putBackLines(entry.index, entry.taken);
        break;
    case Kind::ownBreaks:
        if (entry.hadOwnBreaks)
            lines_.setOwnBreaks(entry.index, entry.bytes);
        else
            lines_.dropOwnBreaks();
        break;
    case Kind::wholeList:
        lines_.swap(entry.list);
        break;
    }
}

// Goes from the newest entry back, because an index or column counts in the text as its change
// found it. The follower hears of one whole change, even when there were no entries.
void LineJournal::rollBack() noexcept
{
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
        takeBack(*entry);
    entries_.clear();
    if (follower_)
        follower_->allChanged();
}

void LineJournal::keep() noexcept
{
    // A whole text replaced is freed on a thread of its own: millions of
    // lines take long to give back.
    for (Entry& entry : entries_) {
        if (entry.kind == Kind::wholeList)
            releaseInBackground(std::move(entry.list));
    }
    entries_.clear();
    lines_.compact();
}

// The least column among the line's byte changes: changes at columns 5 and 2 give 2. A line
// without byte changes gives 0, not its length.
int LineJournal::unchangedPrefix(int line) const
{
    int unchanged = line >= 0 && line < lines_.size() ? static_cast<int>(lines_[line].size()) : 0;
    bool changedBytes = false;
    for (const Entry& entry : entries_) {
        switch (entry.kind) {
        case Kind::insertedBytes:
        case Kind::erasedBytes:
            if (entry.index == line) {
                unchanged = std::min(unchanged, entry.column);
                changedBytes = true;
            }
            break;
        case Kind::ownBreaks:
            break;
        default:
            // Once lines came or went, an entry's index may mean another line.
            return 0;
        }
    }
    return changedBytes ? unchanged : 0;
}

// Works in two passes: the first finds the length before the changes, the second replays them and
// keeps the smallest tail. Take "abcdef" with 2 bytes inserted at column 1, then 1 erased at
// column 5: the length is now 7, so it was 7 - 2 + 1 = 6. The replay gives 8 - 1 - 2 = 5, then 7 -
// 5 = 2, the "ef".
int LineJournal::unchangedSuffix(int line) const
{
    if (line < 0 || line >= lines_.size())
        return 0;
    // The line's length before the changes, from its length now.
    long long length = static_cast<long long>(lines_[line].size());
    bool changedBytes = false;
    for (const Entry& entry : entries_) {
        if (entry.kind == Kind::ownBreaks)
            continue;
        if (entry.kind != Kind::insertedBytes && entry.kind != Kind::erasedBytes)
            return 0;
        if (entry.index != line)
            continue;
        length += entry.kind == Kind::insertedBytes ? -entry.count : entry.count;
        changedBytes = true;
    }
    if (!changedBytes)
        return 0;
    // Each change in turn: the bytes after the ones it inserted, or after the
    // place it erased from, are those that were there before it.
    long long unchanged = length;
    for (const Entry& entry : entries_) {
        if (entry.kind == Kind::ownBreaks || entry.index != line)
            continue;  // only byte changes are left
        if (entry.kind == Kind::insertedBytes) {
            length += entry.count;
            unchanged = std::min(unchanged, length - entry.column - entry.count);
        } else {
            length -= entry.count;
            unchanged = std::min(unchanged, length - entry.column);
        }
    }
    return static_cast<int>(unchanged);
}

}  // namespace quillon
