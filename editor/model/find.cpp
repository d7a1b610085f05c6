// Find in the editor text: the line walk and a byte scanner that tests
// sixteen start positions at a time on the search text's first and last byte.
// Without match case a UTF-8 document is searched by folded characters where
// a line holds bytes beyond ASCII, and byte by byte where it does not.
#include "editor/model/find.h"

#include "editor/model/folded_search.h"
#include "text/byte_scan.h"
#include "text/code_page_case.h"
#include "text/characters.h"
#include "text/work_progress.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace quillon {

namespace {

constexpr std::size_t kNone = std::string_view::npos;
// How many bytes the search gets through between two reports of its progress.
constexpr std::uint64_t kCountedBytes = 256 * 1024;
static_assert(kNone == kNoPosition);

constexpr CodePageCase makeAsciiCase()
{
    CodePageCase t;
    for (int c = 0; c < 256; ++c) {
        t.lower[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        t.upper[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    return t;
}

constexpr CodePageCase kAsciiCase = makeAsciiCase();

// Trailing spaces and control characters are never searched.
std::string_view withoutTrailingBlanks(std::string_view line)
{
    std::size_t size = line.size();
    while (size > 0 && static_cast<unsigned char>(line[size - 1]) <= ' ')
        --size;
    return line.substr(0, size);
}

// The search text prepared for scanning. Each byte of the text matches its
// two case forms by `cases` (a letter's lower and upper case, any other byte
// itself twice); with no case table, only itself.
class Pattern {
public:
    Pattern(std::string_view text, const CodePageCase* cases) : text_(text), matchCase_(cases == nullptr)
    {
        lower_.resize(text.size());
        upper_.resize(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            const unsigned char lower = cases ? cases->lower[c] : c;
            lower_[i] = static_cast<char>(lower);
            upper_[i] = static_cast<char>(cases ? cases->upper[lower] : c);
        }
        if (!text.empty()) {
            head_ = ByteSet(lower_.front(), upper_.front());
            tail_ = ByteSet(lower_.back(), upper_.back());
        }
    }

    std::size_t size() const { return text_.size(); }

    // Start of the first occurrence in `hay`, or kNone.
    std::size_t first(std::string_view hay) const
    {
        if (hay.size() < size())
            return kNone;
        const char* data = hay.data();
        return firstAccepted(
            0, hay.size() - size() + 1, [&](std::size_t block) { return candidates(data, block); },
            [&](std::size_t at) { return matchesAt(data + at); });
    }

    // Start of the last occurrence in `hay`, or kNone.
    std::size_t last(std::string_view hay) const
    {
        if (hay.size() < size())
            return kNone;
        const char* data = hay.data();
        return lastAccepted(
            0, hay.size() - size() + 1, [&](std::size_t block) { return candidates(data, block); },
            [&](std::size_t at) { return matchesAt(data + at); });
    }

private:
    bool matchesAt(const char* at) const
    {
        if (matchCase_)
            return std::memcmp(at, text_.data(), text_.size()) == 0;
        for (std::size_t i = 0; i < lower_.size(); ++i) {
            if (at[i] != lower_[i] && at[i] != upper_[i])
                return false;
        }
        return true;
    }

    // Bit k set: the start `block + k` has the right first and last byte.
    unsigned candidates(const char* data, std::size_t block) const
    {
        const ByteBlock<kNativeScanPath> heads(data + block);
        const ByteBlock<kNativeScanPath> tails(data + block + size() - 1);
        return heads.matching(head_) & tails.matching(tail_);
    }

    std::string_view text_;
    bool matchCase_;
    std::string lower_;
    std::string upper_;
    ByteSet<2> head_;  // the first byte's case forms
    ByteSet<2> tail_;  // the last byte's
};

struct Occurrence {
    std::size_t at = kNone;
    std::size_t length = 0;
};

// The search text ready for every line: byte patterns, and in a UTF-8
// document without match case the folded search for lines beyond ASCII.
class Searcher {
public:
    Searcher(std::string_view text, const FindOptions& options) : down_(options.down)
    {
        if (options.matchCase) {
            bytes_.emplace(text, nullptr);
        } else if (options.charSet == CharSet::Windows1252) {
            bytes_.emplace(text, &kCodePageCase);
        } else {
            folded_.emplace(text);
            if (folded_->asciiFolded())
                bytes_.emplace(*folded_->asciiFolded(), &kAsciiCase);
        }
    }

    Occurrence in(std::string_view part) const
    {
        if (folded_ && !isAsciiOnly(part)) {
            const std::optional<FoldedSearch::Hit> hit = down_ ? folded_->first(part) : folded_->last(part);
            return hit ? Occurrence{hit->at, hit->length} : Occurrence{};
        }
        if (!bytes_)
            return {};  // a folded character beyond ASCII is in no ASCII-only part
        const std::size_t at = down_ ? bytes_->first(part) : bytes_->last(part);
        return {at, bytes_->size()};
    }

private:
    bool down_;
    std::optional<Pattern> bytes_;
    std::optional<FoldedSearch> folded_;
};

// The one occurrence a line offers in its searched part, at an offset into
// that part.
Occurrence occurrenceIn(std::string_view part, const Searcher& searcher, const FindOptions& options)
{
    const Occurrence found = searcher.in(part);
    if (found.at == kNone || !options.wholeWord)
        return found;
    const std::size_t after = found.at + found.length;
    // A tab parts words as a space does.
    const bool spaceBefore = found.at == 0 || part[found.at - 1] == ' ' || part[found.at - 1] == '\t';
    const bool spaceAfter = after == part.size() || part[after] == ' ' || part[after] == '\t';
    return spaceBefore && spaceAfter ? found : Occurrence{};
}

}  // namespace

std::optional<TextRange> findText(const LineList& lines, TextPos caret, TextRange selection, std::string_view text,
                                  const FindOptions& options)
{
    if (text.empty() || caret.line < 0)
        return std::nullopt;
    const Searcher searcher(text, options);
    std::uint64_t uncounted = 0;
    std::optional<TextRange> hit;
    int line = caret.line;
    // Searches the next line in the search's direction; false once found.
    const auto searchLine = [&](std::string_view bytes) {
        const int at = line;
        line += options.down ? 1 : -1;
        uncounted += bytes.size() + 1;
        if (uncounted >= kCountedBytes) {
            reportWorkDone(uncounted);
            uncounted = 0;
        }
        const std::string_view trimmed = withoutTrailingBlanks(bytes);
        std::size_t from = 0;
        std::size_t to = trimmed.size();
        if (selection.start.line == at && selection.end.line == at) {
            if (options.down) {
                from = static_cast<std::size_t>(std::max(selection.end.column, 0));
                if (from >= trimmed.size())
                    return true;
            } else {
                to = std::min(to, static_cast<std::size_t>(std::max(selection.start.column, 0)));
            }
        }
        const Occurrence found = occurrenceIn(trimmed.substr(from, to - from), searcher, options);
        if (found.at == kNone)
            return true;
        const int column = static_cast<int>(from + found.at);
        hit = TextRange{{at, column}, {at, column + static_cast<int>(found.length)}};
        return false;
    };
    // Downwards the lines are walked as they are stored, not looked up one by one.
    if (options.down) {
        lines.forEachLine(caret.line, lines.size() - caret.line, searchLine);
    } else {
        while (line >= 0 && line < lines.size() && searchLine(lines[line])) {
        }
    }
    return hit;
}

std::uint64_t bytesToSearch(const LineList& lines, int fromLine, bool down)
{
    std::uint64_t bytes = 0;
    if (fromLine < 0)
        return bytes;
    if (down) {
        lines.forEachLine(fromLine, lines.size() - fromLine,
                          [&bytes](std::string_view line) { bytes += line.size() + 1; });
        return bytes;
    }
    for (int line = fromLine; line >= 0 && line < lines.size(); --line)
        bytes += lines[line].size() + 1;
    return bytes;
}

}  // namespace quillon
