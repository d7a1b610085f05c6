#pragma once
// The lines an edit changed, as one replacement of lines of the text before
// it by lines of the text after it, however many changes it made.

namespace quillon {

struct LineChangeSpan {
    bool any = false;
    int first = 0;
    int removed = 0;   // lines of the text before the edit
    int inserted = 0;  // lines of the text after it

    // Lines [first, first + removed) of the text as it is now were replaced
    // by `inserted` lines.
    void add(int changeFirst, int changeRemoved, int changeInserted)
    {
        if (!any) {
            *this = {true, changeFirst, changeRemoved, changeInserted};
            return;
        }
        // Lines past the span stand `inserted - removed` lines lower than
        // before the edit; lines in front of it have not moved.
        const int start = changeFirst < first ? changeFirst : first;
        const int spanEnd = first + inserted;
        const int endNow = changeFirst + changeRemoved > spanEnd ? changeFirst + changeRemoved : spanEnd;
        const int endBefore = endNow - (inserted - removed);
        first = start;
        removed = endBefore - start;
        inserted = endNow + (changeInserted - changeRemoved) - start;
    }
};

}  // namespace quillon
