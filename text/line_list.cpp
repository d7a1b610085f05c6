#include "text/line_list.h"

#include "text/memory_advice.h"
#include "text/work_progress.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace quillon {

namespace {

constexpr std::size_t kMaxLineSize = std::numeric_limits<std::uint32_t>::max() / 2;
// From this size on a line that becomes owned gets room to grow.
constexpr std::size_t kRoomyLine = 64 * 1024;

// The buffer for a line of `size` bytes: a long line gets room to grow,
// which a large allocation does not take from memory until it is used, so
// typing in it does not copy it again.
std::size_t roomFor(std::size_t size)
{
    return std::max<std::size_t>(size >= kRoomyLine ? std::min(size + size / 2, kMaxLineSize) : size, 16);
}

std::uint32_t checkedSize(std::size_t size)
{
    if (size > kMaxLineSize)
        throw std::length_error("Line is too long");
    return static_cast<std::uint32_t>(size);
}

// Room for `extra` more elements, growing as push_back would, so a run of
// single inserts stays linear.
template <typename Vector>
void reserveRoom(Vector& vector, std::size_t extra)
{
    const std::size_t needed = vector.size() + extra;
    if (needed > vector.capacity())
        vector.reserve(std::max(needed, vector.capacity() * 2));
}

}  // namespace

// --- Line -------------------------------------------------------------------

LineList::Line LineList::Line::owned(std::string_view text)
{
    Line line;
    line.reserveOwned(roomFor(text.size()));
    std::memcpy(const_cast<char*>(line.data_), text.data(), text.size());
    line.setSize(checkedSize(text.size()));
    return line;
}

LineList::Line::Line(Line&& other) noexcept : data_(other.data_), sizeAndOwned_(other.sizeAndOwned_)
{
    other.data_ = nullptr;
    other.sizeAndOwned_ = 0;
}

LineList::Line& LineList::Line::operator=(Line&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = other.data_;
        sizeAndOwned_ = other.sizeAndOwned_;
        other.data_ = nullptr;
        other.sizeAndOwned_ = 0;
    }
    return *this;
}

std::uint32_t LineList::Line::capacity() const
{
    std::uint32_t capacity = 0;
    std::memcpy(&capacity, data_ - kHeader, kHeader);
    return capacity;
}

void LineList::Line::release()
{
    if (isOwned())
        delete[](data_ - kHeader);
    data_ = nullptr;
    sizeAndOwned_ = 0;
}

LineList::Line LineList::Line::copy() const
{
    if (!isOwned())
        return Line(data_, size());
    return owned(view());
}

void LineList::Line::reserveOwned(std::size_t capacity)
{
    const std::uint32_t room = checkedSize(capacity);
    char* fresh = new char[kHeader + room];
    std::memcpy(fresh, &room, kHeader);
    const std::uint32_t size = this->size();
    if (size != 0)
        std::memcpy(fresh + kHeader, data_, size);
    release();
    data_ = fresh + kHeader;
    sizeAndOwned_ = size | kOwned;
}

void LineList::Line::insert(std::size_t column, std::string_view text)
{
    const std::size_t oldSize = size();
    const std::size_t newSize = oldSize + text.size();
    checkedSize(newSize);
    if (!isOwned() || newSize > capacity()) {
        const std::size_t room =
            isOwned() ? std::min<std::size_t>(std::size_t(capacity()) * 3 / 2, kMaxLineSize) : roomFor(newSize);
        reserveOwned(std::max<std::size_t>({newSize, room, 16}));
    }
    char* bytes = const_cast<char*>(data_);
    std::memmove(bytes + column + text.size(), bytes + column, oldSize - column);
    std::memcpy(bytes + column, text.data(), text.size());
    setSize(static_cast<std::uint32_t>(newSize));
}

void LineList::Line::takeOwnCopy()
{
    reserveOwned(roomFor(size()));
}

void LineList::Line::erase(std::size_t column, std::size_t count)
{
    if (!isOwned())
        reserveOwned(std::max<std::size_t>(size(), 16));
    char* bytes = const_cast<char*>(data_);
    const std::uint32_t oldSize = size();
    std::memmove(bytes + column, bytes + column + count, oldSize - column - count);
    setSize(oldSize - static_cast<std::uint32_t>(count));
}

// --- Shared data ------------------------------------------------------------

// Millions of lines take a while to copy: a command's long work is stopped
// here every so many.
LineList::Data::Data(const Data& other)
    : blocks(other.blocks), ownBreaks(other.ownBreaks), blockBytes(other.blockBytes), borrowedBytes(other.borrowedBytes)
{
    constexpr std::size_t kLinesBetweenStops = std::size_t(1) << 16;
    lines.reserve(other.lines.size());
    preferLargePages(lines.data(), lines.capacity() * sizeof(Line));
    for (const Line& line : other.lines) {
        if (lines.size() % kLinesBetweenStops == kLinesBetweenStops - 1)
            reportWorkDone(0);
        lines.push_back(line.copy());
    }
}

void LineList::Data::adoptBlock(std::shared_ptr<const std::string> block)
{
    if (std::find(blocks.begin(), blocks.end(), block) != blocks.end())
        return;
    blockBytes += block->size();
    blocks.push_back(std::move(block));
}

void LineList::Data::forgetBorrowed(const Line& line)
{
    if (!line.isOwned())
        borrowedBytes -= line.view().size();
}

const std::shared_ptr<LineList::Data>& LineList::Data::sharedEmpty()
{
    static const std::shared_ptr<Data> empty = std::make_shared<Data>();
    return empty;
}

// Blocks are kept as long as any line may point into them. When most of their
// bytes are no longer used, the remaining shared lines move into one new block.
// Everything is allocated before the first line moves.
void LineList::Data::compactIfWasteful()
{
    constexpr std::size_t kSlack = 1 << 20;
    if (blockBytes <= 2 * borrowedBytes + kSlack)
        return;
    auto block = std::make_shared<std::string>();
    block->reserve(borrowedBytes);
    for (const Line& line : lines) {
        if (!line.isOwned())
            block->append(line.view());
    }
    std::vector<std::shared_ptr<const std::string>> kept;
    kept.reserve(1);
    const char* cursor = block->data();
    for (Line& line : lines) {
        if (!line.isOwned()) {
            const std::size_t size = line.view().size();
            line = Line(cursor, static_cast<std::uint32_t>(size));
            cursor += size;
        }
    }
    blockBytes = 0;
    if (!block->empty()) {
        blockBytes = block->size();
        kept.push_back(std::move(block));
    }
    blocks.swap(kept);
}

// --- LineList ---------------------------------------------------------------

LineList::LineList() : data_(Data::sharedEmpty()) {}

LineList::LineList(LineList&& other) noexcept : data_(std::move(other.data_))
{
    other.data_ = Data::sharedEmpty();
}

LineList& LineList::operator=(LineList&& other) noexcept
{
    if (this != &other) {
        data_ = std::move(other.data_);
        other.data_ = Data::sharedEmpty();
    }
    return *this;
}

void LineList::unshare() noexcept
{
    try {
        mutableData();
    } catch (const std::bad_alloc&) {
        // The next change copies it, or fails as it would have.
    } catch (const WorkCancelled&) {
        // So does a copy the user stopped; the long work stops at its next look.
    }
}

void LineList::ownLongLines() noexcept
{
    try {
        Data& data = mutableData();
        for (Line& line : data.lines) {
            const std::size_t size = line.view().size();
            if (line.isOwned() || size < kOwnedAhead)
                continue;
            line.takeOwnCopy();
            data.borrowedBytes -= size;
        }
    } catch (const std::bad_alloc&) {
        // The first change of such a line copies it, or fails as it would have.
    } catch (const WorkCancelled&) {
        // So does a copy the user stopped; the long work stops at its next look.
    }
    compact();
}

LineList::Data& LineList::mutableData()
{
    if (data_.use_count() > 1)
        data_ = std::make_shared<Data>(*data_);
    return *data_;
}

namespace {

// Calls onLine(begin, end, next) for each line of a text, split at CR LF, a
// lone CR and a lone LF, its break running from end to next (none for a last
// line without one); a break at the very end adds no empty line. LF is found with
// memchr and CR looked for only where one can still occur, so a text without
// CR costs one fast scan. A command's long work is stopped here every so
// many lines.
template <typename OnLine>
void forEachLine(const char* begin, const char* end, OnLine&& onLine)
{
    constexpr unsigned kLinesBetweenStops = 1u << 16;
    const char* nextCr = static_cast<const char*>(std::memchr(begin, '\r', end - begin));
    const char* lineStart = begin;
    for (unsigned lines = 1; lineStart < end; ++lines) {
        if (lines % kLinesBetweenStops == 0)
            reportWorkDone(0);
        const char* lf = static_cast<const char*>(std::memchr(lineStart, '\n', end - lineStart));
        if (nextCr && nextCr < lineStart)
            nextCr = static_cast<const char*>(std::memchr(lineStart, '\r', end - lineStart));
        const char* lineEnd = lf ? lf : end;
        const char* next = lf ? lf + 1 : end;
        if (nextCr && nextCr < lineEnd) {
            lineEnd = nextCr;
            next = nextCr + 1;
            if (next < end && *next == '\n')
                ++next;
        }
        onLine(lineStart, lineEnd, next);
        lineStart = next;
    }
}

// The kind of the break from end to next; nothing for no break.
std::uint8_t breakCode(const char* end, const char* next)
{
    if (next == end)
        return 0;
    const LineBreakKind kind = next - end == 2 ? LineBreakKind::crLf
                               : *end == '\n'  ? LineBreakKind::lf
                                               : LineBreakKind::cr;
    return static_cast<std::uint8_t>(1 + static_cast<int>(kind));
}

// The number of lines forEachLine finds. A text without CR (most are) has
// one a LF, and one more after the last LF; counting its LFs is one scan the
// compiler vectorises, where forEachLine stops at every line.
std::size_t lineCount(const std::string& text)
{
    if (text.empty())
        return 0;
    if (std::memchr(text.data(), '\r', text.size())) {
        std::size_t count = 0;
        forEachLine(text.data(), text.data() + text.size(),
                    [&count](const char*, const char*, const char*) { ++count; });
        return count;
    }
    const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return breaks + (text.back() == '\n' ? 0 : 1);
}

}  // namespace

LineList LineList::fromText(std::string text)
{
    std::vector<std::string> blocks;
    blocks.push_back(std::move(text));
    return split(std::move(blocks), std::nullopt);
}

LineList LineList::fromTextBlocks(std::vector<std::string> blocks)
{
    return split(std::move(blocks), std::nullopt);
}

LineList LineList::fromFileText(std::string text, LineBreakKind usual)
{
    std::vector<std::string> blocks;
    blocks.push_back(std::move(text));
    return split(std::move(blocks), usual);
}

// With `usual`, a line whose break is another one keeps it; the store for
// own breaks is made only when the first such line comes.
LineList LineList::split(std::vector<std::string> blocks, std::optional<LineBreakKind> usual)
{
    LineList list;
    Data& data = list.mutableData();
    // Counted first, so the line handles take exactly the room they need.
    std::size_t count = 0;
    for (const std::string& text : blocks)
        count += lineCount(text);
    data.lines.reserve(count);
    preferLargePages(data.lines.data(), data.lines.capacity() * sizeof(Line));
    const std::uint8_t usualCode = usual ? static_cast<std::uint8_t>(1 + static_cast<int>(*usual)) : 0;
    for (std::string& text : blocks) {
        if (text.empty())
            continue;
        auto block = std::make_shared<const std::string>(std::move(text));
        forEachLine(block->data(), block->data() + block->size(),
                    [&data, count, usualCode](const char* begin, const char* end, const char* next) {
                        if (usualCode != 0) {
                            const std::uint8_t code = breakCode(end, next);
                            if (code != 0 && code != usualCode) {
                                if (data.ownBreaks.empty())
                                    data.ownBreaks.resize(count);
                                data.ownBreaks[data.lines.size()] = code;
                            }
                        }
                        data.lines.emplace_back(begin, checkedSize(end - begin));
                    });
        data.borrowedBytes += block->size();
        data.adoptBlock(std::move(block));
    }
    return list;
}

LineList LineList::fromLines(const std::vector<std::string_view>& lines)
{
    LineList list;
    for (std::string_view line : lines)
        list.appendLine(line);
    return list;
}

std::size_t LineList::joinedSize() const
{
    std::size_t total = 0;
    for (const Line& line : data_->lines)
        total += line.view().size() + 2;
    return total;
}

std::string LineList::joined() const
{
    std::string text;
    text.resize(joinedSize());
    char* out = text.data();
    for (const Line& line : data_->lines) {
        const std::string_view bytes = line.view();
        if (!bytes.empty())
            std::memcpy(out, bytes.data(), bytes.size());
        out += bytes.size();
        *out++ = '\r';
        *out++ = '\n';
    }
    return text;
}

void LineList::clear() noexcept
{
    data_ = Data::sharedEmpty();
}

void LineList::setLine(int index, std::string_view text)
{
    Data& data = mutableData();
    Line line = Line::owned(text);
    data.forgetBorrowed(data.lines[index]);
    data.lines[index] = std::move(line);
}

void LineList::insertLine(int index, std::string_view text)
{
    Data& data = mutableData();
    Line line = Line::owned(text);
    if (!data.ownBreaks.empty())
        reserveRoom(data.ownBreaks, 1);
    data.lines.insert(data.lines.begin() + index, std::move(line));
    if (!data.ownBreaks.empty())
        data.ownBreaks.insert(data.ownBreaks.begin() + index, 0);
}

void LineList::insertLines(int index, const LineList& lines)
{
    if (lines.empty())
        return;
    // Hold the other list's data: it may be this list's own.
    const std::shared_ptr<Data> source = lines.data_;
    std::vector<Line> copies;
    copies.reserve(source->lines.size());
    for (const Line& line : source->lines)
        copies.push_back(line.copy());
    Data& data = mutableData();
    const bool withBreaks = !source->ownBreaks.empty() || !data.ownBreaks.empty();
    if (withBreaks)
        reserveRoom(data.ownBreaks, data.lines.size() + copies.size() - data.ownBreaks.size());
    reserveRoom(data.blocks, source->blocks.size());
    // Nothing below allocates but the insertion of the lines, which changes
    // nothing when it fails.
    data.lines.insert(data.lines.begin() + index, std::make_move_iterator(copies.begin()),
                      std::make_move_iterator(copies.end()));
    if (withBreaks && data.ownBreaks.empty())
        data.ownBreaks.resize(data.lines.size() - copies.size());
    if (withBreaks) {
        if (source->ownBreaks.empty())
            data.ownBreaks.insert(data.ownBreaks.begin() + index, copies.size(), 0);
        else
            data.ownBreaks.insert(data.ownBreaks.begin() + index, source->ownBreaks.begin(), source->ownBreaks.end());
    }
    for (const auto& block : source->blocks)
        data.adoptBlock(block);
    data.borrowedBytes += source->borrowedBytes;
}

void LineList::eraseLines(int first, int count)
{
    if (count <= 0)
        return;
    Data& data = mutableData();
    for (int i = first; i < first + count; ++i)
        data.forgetBorrowed(data.lines[i]);
    data.lines.erase(data.lines.begin() + first, data.lines.begin() + first + count);
    if (!data.ownBreaks.empty())
        data.ownBreaks.erase(data.ownBreaks.begin() + first, data.ownBreaks.begin() + first + count);
}

void LineList::compact() noexcept
{
    if (data_.use_count() > 1)
        return;
    try {
        data_->compactIfWasteful();
    } catch (const std::bad_alloc&) {
        // The blocks stay as they are: they take more memory, nothing else.
    }
}

LineList::TakenLines LineList::takeLines(int first, int count)
{
    TakenLines taken;
    if (count <= 0)
        return taken;
    Data& data = mutableData();
    taken.lines_.reserve(static_cast<std::size_t>(count));
    if (!data.ownBreaks.empty())
        taken.ownBreaks_.assign(data.ownBreaks.begin() + first, data.ownBreaks.begin() + first + count);
    for (int i = first; i < first + count; ++i) {
        Line& line = data.lines[i];
        if (!line.isOwned())
            taken.borrowedBytes_ += line.view().size();
        taken.lines_.push_back(std::move(line));
    }
    data.borrowedBytes -= taken.borrowedBytes_;
    data.lines.erase(data.lines.begin() + first, data.lines.begin() + first + count);
    if (!data.ownBreaks.empty())
        data.ownBreaks.erase(data.ownBreaks.begin() + first, data.ownBreaks.begin() + first + count);
    return taken;
}

void LineList::putBackLines(int first, TakenLines& taken)
{
    if (taken.lines_.empty())
        return;
    Data& data = mutableData();
    data.lines.insert(data.lines.begin() + first, std::make_move_iterator(taken.lines_.begin()),
                      std::make_move_iterator(taken.lines_.end()));
    if (!taken.ownBreaks_.empty())
        data.ownBreaks.insert(data.ownBreaks.begin() + first, taken.ownBreaks_.begin(), taken.ownBreaks_.end());
    data.borrowedBytes += taken.borrowedBytes_;
    taken = TakenLines();
}

void LineList::insertInLine(int index, int column, std::string_view text)
{
    Data& data = mutableData();
    Line& line = data.lines[index];
    const std::size_t borrowed = line.isOwned() ? 0 : line.view().size();
    line.insert(static_cast<std::size_t>(column), text);
    data.borrowedBytes -= borrowed;
}

void LineList::eraseInLine(int index, int column, int count)
{
    if (count <= 0)
        return;
    Data& data = mutableData();
    Line& line = data.lines[index];
    const std::size_t borrowed = line.isOwned() ? 0 : line.view().size();
    line.erase(static_cast<std::size_t>(column), static_cast<std::size_t>(count));
    data.borrowedBytes -= borrowed;
}

bool LineList::operator==(const LineList& other) const
{
    if (data_ == other.data_)
        return true;
    if (data_->lines.size() != other.data_->lines.size())
        return false;
    for (std::size_t i = 0; i < data_->lines.size(); ++i) {
        if (data_->lines[i].view() != other.data_->lines[i].view())
            return false;
    }
    return true;
}

std::optional<LineBreakKind> LineList::ownBreak(int index) const
{
    if (data_->ownBreaks.empty() || data_->ownBreaks[index] == 0)
        return std::nullopt;
    return static_cast<LineBreakKind>(data_->ownBreaks[index] - 1);
}

void LineList::setOwnBreak(int index, std::optional<LineBreakKind> kind)
{
    const char code = kind ? static_cast<char>(1 + static_cast<int>(*kind)) : 0;
    setOwnBreaks(index, std::string_view(&code, 1));
}

std::string LineList::ownBreaks(int first, int count) const
{
    if (data_->ownBreaks.empty() || count <= 0)
        return {};
    const auto begin = data_->ownBreaks.begin() + first;
    return std::string(begin, begin + count);
}

void LineList::setOwnBreaks(int first, std::string_view breaks)
{
    breaks = breaks.substr(0, static_cast<std::size_t>(std::max(0, size() - first)));
    const bool anyOwn = std::any_of(breaks.begin(), breaks.end(), [](char code) { return code != 0; });
    if (!anyOwn && data_->ownBreaks.empty())
        return;
    Data& data = mutableData();
    if (data.ownBreaks.empty())
        data.ownBreaks.resize(data.lines.size());
    std::copy(breaks.begin(), breaks.end(), data.ownBreaks.begin() + first);
}

void LineList::dropOwnBreaks()
{
    if (!data_->ownBreaks.empty())
        mutableData().ownBreaks.clear();
}

std::string leadingText(const LineList& lines, std::size_t size)
{
    std::string head;
    for (int i = 0; i < lines.size() && head.size() < size; ++i)
        head.append(lines[i]).append("\r\n");
    return head;
}

std::string editorTextFromBytes(std::string bytes)
{
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string::npos)
        bytes.resize(nul);
    return bytes;
}

}  // namespace quillon
