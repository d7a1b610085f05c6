#pragma once
// The changes an edit makes to the text model's lines, each kept with what
// takes it back, so that an edit which runs out of memory part way can be
// reverted without allocating. Each change allocates what it needs, its
// entry here included, before it changes anything; taking it back only moves
// bytes and lines within the room the change left.

#include "text/line_list.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// Hears of each change of the lines as it is made, taking back included, so
// that what it keeps about the lines is never read stale, not even inside
// the operation that makes the change.
class LineChangeFollower {
public:
    virtual ~LineChangeFollower() = default;
    // `removed` bytes of `line` at `column` were replaced by `inserted`
    // bytes; those before them and after them are as they were.
    virtual void bytesReplaced(int line, int column, int removed, int inserted) = 0;
    // Lines [first, first + removed) were replaced by `inserted` lines.
    virtual void linesReplaced(int first, int removed, int inserted) = 0;
    virtual void allChanged() = 0;
};

class LineJournal {
public:
    explicit LineJournal(LineList& lines, LineChangeFollower* follower = nullptr) : lines_(lines), follower_(follower)
    {
    }
    LineJournal(const LineJournal&) = delete;
    LineJournal& operator=(const LineJournal&) = delete;

    // The changes, as LineList makes them.
    void insertInLine(int index, int column, std::string_view text);
    void eraseInLine(int index, int column, int count);
    void insertLine(int index, std::string_view text);
    void insertLines(int index, const LineList& lines);
    void eraseLines(int first, int count);
    void setOwnBreaks(int first, std::string_view breaks);
    void setOwnBreak(int index, std::optional<LineBreakKind> kind);
    // Puts `lines` in place of all the lines; `lines` is left empty.
    void replaceAll(LineList& lines);

    // Takes every change back, newest first, and forgets them.
    void rollBack() noexcept;
    // Keeps the changes: what they took out of the list is released.
    void keep() noexcept;

    // Until the changes are kept or taken back: how many bytes at the start
    // of `line` they all left as they were (0 when lines came or went).
    int unchangedPrefix(int line) const;
    // And how many bytes at its end they only moved (0 when lines came or
    // went, or no bytes of it changed).
    int unchangedSuffix(int line) const;

private:
    enum class Kind { insertedBytes, erasedBytes, insertedLines, takenLines, ownBreaks, wholeList };

    struct Entry {
        Entry(Kind kind, int index, int count) : kind(kind), index(index), count(count) {}

        Kind kind;
        int index = 0;
        int column = 0;
        int count = 0;
        std::string bytes;  // erasedBytes: the bytes; ownBreaks: the codes before
        bool hadOwnBreaks = false;
        LineList::TakenLines taken;  // takenLines
        LineList list;               // wholeList: the lines before
    };

    // Room for one more entry, made before the change it records.
    void makeRoom();
    void takeBack(Entry& entry);

    LineList& lines_;
    LineChangeFollower* follower_;
    std::vector<Entry> entries_;
};

}  // namespace quillon
