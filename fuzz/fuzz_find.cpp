// Fuzzes Find against a plain reading of what findText promises: a search
// line by line from the caret, with the same rules for the selection's line,
// trailing blanks, match case and whole words; byte by byte with match case
// and in a Windows-1252 document, character by folded character in a UTF-8
// one without match case.
//
// The byte scan under it is held, path against path, to a plain loop.
//
// Input: the text, then optionally "@@OPS@@" and the bytes that choose the
// searches; without the marker the text's bytes choose them.

#include "editor/model/find.h"
#include "text/code_page_case.h"
#include "text/case_folding.h"
#include "text/characters.h"
#include "text/line_list.h"
#include "fuzz/byte_scan_checks.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace quillon;
using fuzz::FuzzInput;
using fuzz::printable;

namespace {

constexpr int kMaxSearches = 8;

// One character as compared: where it starts, its bytes and its folded value.
struct Compared {
    std::size_t at;
    std::size_t length;
    char32_t value;
};

// The characters of a text as Find compares them: bytes with match case,
// code page letters folded in Windows-1252, folded characters in UTF-8 (a
// stray byte as itself, beyond Unicode).
std::vector<Compared> comparedCharacters(std::string_view text, const FindOptions& options)
{
    std::vector<Compared> out;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (options.matchCase || options.charSet == CharSet::Windows1252) {
            out.push_back({at, 1, options.matchCase ? byte : kCodePageCase.lower[byte]});
            ++at;
            continue;
        }
        const std::size_t length = byte < 0x80 ? 1 : static_cast<std::size_t>(wellFormedUtf8Length(text.substr(at, 4)));
        if (length == 0) {
            out.push_back({at, 1, 0x110000u + byte});
            ++at;
            continue;
        }
        out.push_back({at, length, foldCase(charAt(CharSet::Utf8, text, at))});
        at += length;
    }
    return out;
}

std::optional<TextRange> referenceFind(const LineList& lines, TextPos caret, TextRange selection, std::string_view text,
                                       const FindOptions& options)
{
    if (text.empty())
        return std::nullopt;
    for (int line = caret.line; line >= 0 && line < lines.size(); line += options.down ? 1 : -1) {
        std::string_view searched = lines[line];
        while (!searched.empty() && static_cast<unsigned char>(searched.back()) <= ' ')
            searched.remove_suffix(1);
        std::size_t from = 0;
        std::size_t to = searched.size();
        if (selection.start.line == line && selection.end.line == line) {
            if (options.down)
                from = static_cast<std::size_t>(std::max(selection.end.column, 0));
            else
                to = std::min(to, static_cast<std::size_t>(std::max(selection.start.column, 0)));
        }
        if (from >= to)
            continue;
        const std::string_view part = searched.substr(from, to - from);
        const std::vector<Compared> hay = comparedCharacters(part, options);
        const std::vector<Compared> wanted = comparedCharacters(text, options);
        std::optional<std::size_t> found;
        std::size_t length = 0;
        for (std::size_t start = 0; start + wanted.size() <= hay.size(); ++start) {
            bool same = true;
            for (std::size_t i = 0; i < wanted.size() && same; ++i)
                same = hay[start + i].value == wanted[i].value;
            if (same) {
                found = hay[start].at;
                const Compared& last = hay[start + wanted.size() - 1];
                length = last.at + last.length - hay[start].at;
                if (options.down)
                    break;
            }
        }
        if (!found)
            continue;
        if (options.wholeWord) {
            const std::size_t after = *found + length;
            const auto blank = [](char c) { return c == ' ' || c == '\t'; };
            const bool before = *found == 0 || blank(part[*found - 1]);
            const bool behind = after == part.size() || blank(part[after]);
            if (!before || !behind)
                continue;
        }
        const int column = static_cast<int>(from + *found);
        return TextRange{{line, column}, {line, column + static_cast<int>(length)}};
    }
    return std::nullopt;
}

std::string describe(const std::optional<TextRange>& range)
{
    if (!range)
        return "nothing";
    return std::to_string(range->start.line) + ":" + std::to_string(range->start.column) + "-" +
           std::to_string(range->end.line) + ":" + std::to_string(range->end.column);
}

TextPos positionIn(const LineList& lines, FuzzInput& ops)
{
    // A line just outside the text now and then, and any column.
    const int line = ops.below(lines.size() + 3) - 1;
    return {line, ops.below(300) - 10};
}

// The search text: mostly a piece of the text itself, so that it is found.
std::string searchText(const LineList& lines, FuzzInput& ops)
{
    if (lines.empty() || ops.below(4) == 0)
        return std::string(ops.text(24));
    const std::string_view line = lines[ops.below(lines.size())];
    if (line.empty())
        return std::string(ops.text(24));
    const std::size_t start = ops.below(static_cast<int>(line.size()));
    std::string text(line.substr(start, 1 + ops.below(24)));
    if (ops.flag() && !text.empty())
        text[0] = static_cast<char>(text[0] ^ 0x20);  // the other case of a letter
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto [text, ops] = fuzz::splitTextAndOperations(data, size);
    const LineList lines = LineList::fromText(std::string(text));

    const int searches = 1 + ops.below(kMaxSearches);
    for (int i = 0; i < searches; ++i) {
        const std::uint8_t flags = ops.byte();
        const FindOptions options{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0,
                                  (flags & 16) != 0 ? CharSet::Windows1252 : CharSet::Utf8};
        const TextPos caret = positionIn(lines, ops);
        TextRange selection{caret, caret};
        if (ops.flag())
            selection = orderedRange(positionIn(lines, ops), positionIn(lines, ops));
        const std::string text = searchText(lines, ops);

        const std::optional<TextRange> found = findText(lines, caret, selection, text, options);
        const std::optional<TextRange> expected = referenceFind(lines, caret, selection, text, options);
        FUZZ_CHECK(found == expected, "find " + printable(text) + " (down " + std::to_string(options.down) +
                                          ", whole word " + std::to_string(options.wholeWord) + ", match case " +
                                          std::to_string(options.matchCase) + ") from " + describe({{caret, caret}}) +
                                          ", selection " + describe(selection) + ": got " + describe(found) +
                                          ", expected " + describe(expected));

        // Find Next walks on from each hit and always gets further.
        if (found && (flags & 8)) {
            std::optional<TextRange> hit = found;
            for (int step = 0; hit && step < 64; ++step) {
                const TextPos next = options.down ? hit->end : hit->start;
                const std::optional<TextRange> after = findText(lines, next, *hit, text, options);
                if (after)
                    FUZZ_CHECK(options.down ? after->start > hit->start : after->start < hit->start,
                               "Find Next moves on from " + describe(hit) + " to " + describe(after));
                hit = after;
            }
        }
    }

    // The byte scan under Find's candidates on both paths: a byte's two case
    // forms (the same byte twice when it has no case), from what the
    // searches left of the operations.
    const unsigned char byte = fuzz::byteToSeek(text, ops);
    const ByteSet caseForms(kCodePageCase.lower[byte], kCodePageCase.upper[byte]);
    fuzz::checkByteScanMasks(text, caseForms);
    fuzz::checkByteScans(text, caseForms, ops);
    return 0;
}
