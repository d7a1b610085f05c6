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

class LineJournal {
public:
    explicit LineJournal(LineList& lines) : lines_(lines) {}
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
    std::vector<Entry> entries_;
};

}  // namespace quillon
