#pragma once
// Checks of the line list for the text model's fuzz target: splitting, the
// editor's rules for incoming bytes, and edits against a plain vector.

#include "text/line_list.h"
#include "fuzz/fuzz_input.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillon::fuzz {

std::vector<std::string> linesOf(const LineList& list);

// The list holds exactly these lines and joins them with CR LF.
void checkSameLines(const LineList& list, const std::vector<std::string>& expected, const char* when);

// Splitting: the lines join back to the text with its breaks as CR LF; the
// editor's text has no tab and no NUL.
void checkSplitting(std::string_view text);

// The line list against a plain vector of strings, through edits of shared
// and owned lines, copies that must not see each other's edits, and the
// compaction that a large, mostly dropped block sets off.
void checkLineListEdits(std::string_view text, FuzzInput& ops);

}  // namespace quillon::fuzz
