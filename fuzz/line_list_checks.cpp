// Checks of the line list: splitting, incoming bytes, edits against a vector.

#include "fuzz/line_list_checks.h"

#include "fuzz/fuzz_check.h"

#include <algorithm>

namespace quillon::fuzz {

namespace {

// The text as lines would join it again: every break CR LF, and a last line
// that had none gets one.
std::string withBreaksNormalised(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A CR LF pair is one break, so its LF is skipped here; otherwise "a\r\nb" would gain
            // an empty line between a and b. A lone CR or LF counts as one break, and LF followed
            // by CR as two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else {
            out.push_back(text[i]);
        }
    }
    // "a" and "a\n" both come out as "a\r\n", while an empty text stays empty, because it has no
    // line to end.
    if (!text.empty() && text.back() != '\r' && text.back() != '\n')
        out += "\r\n";
    return out;
}

}  // namespace

// Each line is copied into a string of its own, so the result stays usable after the list is
// edited or destroyed.
std::vector<std::string> linesOf(const LineList& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.size(); ++i)
        lines.emplace_back(list[i]);
    return lines;
}

void checkSameLines(const LineList& list, const std::vector<std::string>& expected, const char* when)
{
    // The counts are compared first because the loop below indexes the expected lines by the
    // list's size.
    FUZZ_CHECK(list.size() == static_cast<int>(expected.size()), std::string(when) + ": " +
                                                                     std::to_string(list.size()) + " lines, expected " +
                                                                     std::to_string(expected.size()));
    for (int i = 0; i < list.size(); ++i)
        FUZZ_CHECK(list[i] == expected[i], std::string(when) + ": line " + std::to_string(i) + " is |" +
                                               printable(list[i]) + "|, expected |" + printable(expected[i]) + "|");
    std::string joined;
    for (const std::string& line : expected)
        joined += line + "\r\n";
    FUZZ_CHECK(list.joined() == joined, when);
    // The size includes the CR LF after the last line too: the lines "a" and "" make 3 + 2 = 5
    // bytes.
    FUZZ_CHECK(list.joinedSize() == joined.size(), when);
}

void checkSplitting(std::string_view text)
{
    const LineList lines = LineList::fromText(std::string(text));
    FUZZ_CHECK(lines.joined() == withBreaksNormalised(text), printable(text));
    for (int i = 0; i < lines.size(); ++i)
        FUZZ_CHECK(lines[i].find_first_of("\r\n") == std::string_view::npos, printable(text));

    // A NUL ends the editor's text; everything before it, tabs included, stays.
    const std::string editorText = editorTextFromBytes(std::string(text));
    // Without a NUL, find gives npos and substr then takes the whole text, so one comparison
    // covers both cases.
    FUZZ_CHECK(editorText == text.substr(0, text.find('\0')), printable(text));
}

void checkLineListEdits(std::string_view text, FuzzInput& ops)
{
    // A megabyte per input would slow every run: only one chosen byte asks for it.
    const bool compact = ops.byte() == 0xC5;
    std::string source(text);
    if (compact) {
        // One long first line to drop, so the lines left borrow little of
        // the block and the list moves them into a new one.
        source.insert(0, std::string(1100 * 1024 + ops.below(4096), 'x') + "\n");
    }
    LineList list = LineList::fromText(source);
    if (compact) {
        list.eraseLines(0, 1);
        list.compact();
    }
    // The model is filled after the optional erase and compaction, so both sides enter the edits
    // with equal lines.
    std::vector<std::string> model = linesOf(list);
    const LineList pristine = list;
    const std::vector<std::string> pristineModel = model;

    const int count = ops.below(24);
    for (int step = 0; step < count; ++step) {
        const int size = list.size();
        // An empty list has no line to pick, so index falls back to 0 and the cases that use it do
        // nothing when size is 0.
        const int index = size == 0 ? 0 : ops.below(size);
        switch (ops.below(7)) {
        case 0:
            if (size > 0) {
                const std::string_view line = ops.text(32);
                list.setLine(index, line);
                model[index] = std::string(line);
            }
            break;
        case 1: {
            // The position may equal size, which appends; for an empty list it can only be 0.
            const int at = ops.below(size + 1);
            const std::string_view line = ops.text(32);
            list.insertLine(at, line);
            model.insert(model.begin() + at, std::string(line));
            break;
        }
        case 2:
            if (size > 0) {
                // At least one line goes and the range stops at the list's end: with size 5 and
                // index 3, erase is 1 or 2.
                const int erase = 1 + ops.below(size - index);
                list.eraseLines(index, erase);
                model.erase(model.begin() + index, model.begin() + index + erase);
            }
            break;
        case 3:
            if (size > 0) {
                // The column may equal the line's length, so a piece can also go in at the very
                // end.
                const int column = ops.below(static_cast<int>(model[index].size()) + 1);
                const std::string_view piece = ops.text(16);
                list.insertInLine(index, column, piece);
                model[index].insert(column, piece);
            }
            break;
        case 4:
            if (size > 0) {
                const int length = static_cast<int>(model[index].size());
                const int column = ops.below(length + 1);
                // The count may be 0 and reaches at most the end of the line: with length 4 and
                // column 3 it is 0 or 1.
                const int erase = ops.below(length - column + 1);
                list.eraseInLine(index, column, erase);
                model[index].erase(column, erase);
            }
            break;
        case 5: {
            // Lines of another list, which then goes away.
            const int at = ops.below(size + 1);
            std::vector<std::string> added;
            {
                const LineList other = LineList::fromText(std::string(ops.text(64)));
                added = linesOf(other);
                // The list is next read after this block has destroyed the other one, so inserted
                // lines that still depended on it would show up in the check after the switch.
                list.insertLines(at, other);
            }
            model.insert(model.begin() + at, added.begin(), added.end());
            break;
        }
        case 6: {
            // A copy edited apart from the original, then taking its place.
            LineList copy = list;
            FUZZ_CHECK(copy == list, "a copy equals its original");
            if (copy.size() > 0)
                copy.setLine(0, "changed in the copy only");
            copy.appendLine("appended to the copy");
            // This must run before the move and before the model changes, while the model still
            // describes the unedited original.
            checkSameLines(list, model, "the original of an edited copy");
            list = std::move(copy);
            // The model now gets the copy's two edits in the same order. An empty list ends up
            // with the appended line alone.
            if (!model.empty())
                model[0] = "changed in the copy only";
            model.push_back("appended to the copy");
            break;
        }
        }
        // Checking after each step ties a failure to the edit that caused it.
        checkSameLines(list, model, "line list after an edit");
    }
    checkSameLines(pristine, pristineModel, "a copy taken before the edits");
}

}  // namespace quillon::fuzz
