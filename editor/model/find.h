#pragma once
// Find in the editor text: line by line from the caret, in one direction,
// never wrapping around. The scan runs over the lines' own bytes without
// copying them, so a word missing from a large document costs one pass.

#include "text/line_list.h"
#include "editor/model/text_position.h"
#include "text/char_set.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon {

struct FindOptions {
    bool down = true;        // towards the end of the text; false: towards its start
    bool wholeWord = false;  // the occurrence must stand between blanks (space, tab) or part ends
    // false: case is ignored, by Unicode simple case folding in a UTF-8
    // document and by the code page's letters in a Windows-1252 one
    bool matchCase = false;
    CharSet charSet = CharSet::Utf8;  // how the lines' bytes make characters
};

// The next occurrence of `text` from the caret's line on, or nothing.
//
// Each line is searched without its trailing blanks (spaces and control
// characters). On a line that holds both ends of the selection, down searches
// from the selection's end and up searches before its start; other lines are
// searched whole. Down takes a line's first occurrence, up its last (they may
// overlap). With whole word only that one occurrence is tried: when it is not
// between a space or the start of the searched part and a space or the end of
// the searched part, the line has no hit; a tab counts as a space.
//
// The bytes searched are counted for the current work (text/work_progress.h)
// now and then, which raises WorkCancelled once its stop was asked.
std::optional<TextRange> findText(const LineList& lines, TextPos caret, TextRange selection, std::string_view text,
                                  const FindOptions& options);

// The bytes findText counts at most from the caret's line on, in one
// direction: what its progress comes to.
std::uint64_t bytesToSearch(const LineList& lines, int fromLine, bool down);

}  // namespace quillon
