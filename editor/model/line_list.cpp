/*
 * Holds a text as separate lines whose bytes lie either in shared read-only blocks or in a buffer
 * the line owns. Loading moves the text into one block and points the lines into it; the first
 * edit inside a line gives that line its own buffer. Two counters, the bytes of the blocks and an
 * upper bound on those that lines still borrow, decide when the blocks are rewritten smaller. A
 * borrowed line has to come off the second counter before it is changed or dropped, and a list
 * that takes over borrowed lines must take over their blocks too.
 */
#include "editor/model/line_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace quillon {

namespace {

// 2147483647 bytes, so that a size fits the 32-bit fields and a column still fits an int of 32
// bits.
constexpr std::size_t kMaxLineSize = std::numeric_limits<std::uint32_t>::max() / 2;

std::uint32_t checkedSize(std::size_t size)
{
    if (size > kMaxLineSize)
        throw std::length_error("Line is too long");
    return static_cast<std::uint32_t>(size);
}

}  // namespace

// --- Line -------------------------------------------------------------------

LineList::Line LineList::Line::owned(std::string_view text)
{
    Line line;
    // Room for 16 bytes even when the text is empty: a capacity of 0 marks a line as borrowed, and
    // release() would then not free the buffer.
    line.reserveOwned(std::max<std::size_t>(text.size(), 16));
    std::memcpy(const_cast<char*>(line.data_), text.data(), text.size());
    line.size_ = checkedSize(text.size());
    return line;
}

// The source is emptied so that two lines do not free one buffer.
LineList::Line::Line(Line&& other) noexcept
    : data_(other.data_), size_(other.size_), capacity_(other.capacity_)
{
    other.data_ = nullptr;
    other.size_ = 0;
    other.capacity_ = 0;
}

LineList::Line& LineList::Line::operator=(Line&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.data_ = nullptr;
        other.size_ = 0;
        other.capacity_ = 0;
    }
    return *this;
}

void LineList::Line::release()
{
    if (capacity_ != 0)
        delete[] data_;
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

// A borrowed line is copied as a pointer and a size, so the copy is valid only in a list that also
// holds the block.
LineList::Line LineList::Line::copy() const
{
    if (!isOwned())
        return Line(data_, size_);
    return owned(view());
}

// Moves the bytes into a new buffer of the line's own; `capacity` must be at least the present
// size. The old buffer goes only after the copy, so a failed allocation leaves the line as it was.
void LineList::Line::reserveOwned(std::size_t capacity)
{
    char* fresh = new char[capacity];
    if (size_ != 0)
        std::memcpy(fresh, data_, size_);
    const std::uint32_t size = size_;
    release();
    data_ = fresh;
    size_ = size;
    capacity_ = checkedSize(capacity);
}

// `text` must not view this line's own buffer, which is shifted or freed before `text` is copied
// in. `column` may equal the size, which appends.
void LineList::Line::insert(std::size_t column, std::string_view text)
{
    const std::size_t newSize = std::size_t(size_) + text.size();
    checkedSize(newSize);
    // Growing by half keeps repeated typing from allocating each time: a full line of 16 bytes
    // that gets one more asks for max(17, 24, 16) = 24.
    if (!isOwned() || newSize > capacity_)
        reserveOwned(std::max<std::size_t>({newSize, std::size_t(capacity_) * 3 / 2, 16}));
    char* bytes = const_cast<char*>(data_);
    std::memmove(bytes + column + text.size(), bytes + column, size_ - column);
    std::memcpy(bytes + column, text.data(), text.size());
    size_ = static_cast<std::uint32_t>(newSize);
}

// The caller keeps column + count within the line. The buffer does not shrink, so an owned line
// erases without allocating.
void LineList::Line::erase(std::size_t column, std::size_t count)
{
    if (!isOwned())
        reserveOwned(std::max<std::size_t>(size_, 16));
    char* bytes = const_cast<char*>(data_);
    std::memmove(bytes + column, bytes + column + count, size_ - column - count);
    size_ -= static_cast<std::uint32_t>(count);
}

// --- LineList ---------------------------------------------------------------

LineList::LineList(const LineList& other)
    : blocks_(other.blocks_), blockBytes_(other.blockBytes_), borrowedBytes_(other.borrowedBytes_)
{
    // Both lists now share the blocks, so borrowed lines can be copied without their bytes.
    lines_.reserve(other.lines_.size());
    for (const Line& line : other.lines_)
        lines_.push_back(line.copy());
}

LineList& LineList::operator=(const LineList& other)
{
    if (this != &other) {
        // Copied in full first, so that running out of memory leaves this list unchanged.
        LineList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

LineList::LineList(LineList&& other) noexcept
    : lines_(std::move(other.lines_)),
      blocks_(std::move(other.blocks_)),
      blockBytes_(other.blockBytes_),
      borrowedBytes_(other.borrowedBytes_)
{
    // The counters were copied, not moved; clearing makes them agree with the emptied vectors.
    other.clear();
}

LineList& LineList::operator=(LineList&& other) noexcept
{
    if (this != &other) {
        lines_ = std::move(other.lines_);
        blocks_ = std::move(other.blocks_);
        blockBytes_ = other.blockBytes_;
        borrowedBytes_ = other.borrowedBytes_;
        other.clear();
    }
    return *this;
}

LineList LineList::fromText(std::string text)
{
    LineList list;
    if (text.empty())
        return list;
    // The lines must point into the string at its final place, since moving a short string moves
    // its bytes as well.
    auto block = std::make_shared<const std::string>(std::move(text));
    const char* begin = block->data();
    const char* end = begin + block->size();

    // Find LF with memchr and look for CR only where one can still occur, so a
    // file without CR costs one fast scan.
    const char* nextCr = static_cast<const char*>(std::memchr(begin, '\r', end - begin));
    const char* lineStart = begin;
    // LF, CR and CR LF each end a line: "a\r\nb\rc\n" gives "a", "b" and "c". A break at the very
    // end adds no empty line after it.
    while (lineStart < end) {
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
        list.lines_.emplace_back(lineStart, checkedSize(lineEnd - lineStart));
        lineStart = next;
    }
    // This counts the line breaks too, which no line views, so the counter is an upper bound. It
    // is read before the block is moved away.
    list.borrowedBytes_ = block->size();
    list.adoptBlock(std::move(block));
    return list;
}

LineList LineList::fromLines(const std::vector<std::string_view>& lines)
{
    LineList list;
    for (std::string_view line : lines)
        list.appendLine(line);
    return list;
}

// Two bytes a line for the CR LF that joined() writes, after the last line as well: "ab" and ""
// make 6. The two must agree, as joined() writes through a bare pointer.
std::size_t LineList::joinedSize() const
{
    std::size_t total = 0;
    for (const Line& line : lines_)
        total += line.view().size() + 2;
    return total;
}

std::string LineList::joined() const
{
    std::string text;
    text.resize(joinedSize());
    char* out = text.data();
    for (const Line& line : lines_) {
        const std::string_view bytes = line.view();
        std::memcpy(out, bytes.data(), bytes.size());
        out += bytes.size();
        *out++ = '\r';
        *out++ = '\n';
    }
    return text;
}

void LineList::clear()
{
    lines_.clear();
    blocks_.clear();
    blockBytes_ = 0;
    borrowedBytes_ = 0;
}

// Call this once for a line, while it is still borrowed: after the change it would count as owned
// and be skipped.
void LineList::forgetBorrowed(const Line& line)
{
    if (!line.isOwned())
        borrowedBytes_ -= line.view().size();
}

void LineList::setLine(int index, std::string_view text)
{
    forgetBorrowed(lines_[index]);
    // The new line is built before the old one is released, so `text` may view the line it
    // replaces.
    lines_[index] = Line::owned(text);
    compactIfWasteful();
}

void LineList::insertLine(int index, std::string_view text)
{
    lines_.insert(lines_.begin() + index, Line::owned(text));
}

void LineList::insertLines(int index, const LineList& lines)
{
    if (lines.empty())
        return;
    // Copying before the insertion leaves the list unchanged if a copy fails, and lets `lines` be
    // this very list.
    std::vector<Line> copies;
    copies.reserve(lines.lines_.size());
    for (const Line& line : lines.lines_)
        copies.push_back(line.copy());
    lines_.insert(lines_.begin() + index, std::make_move_iterator(copies.begin()),
                  std::make_move_iterator(copies.end()));
    for (const auto& block : lines.blocks_)
        adoptBlock(block);
    borrowedBytes_ += lines.borrowedBytes_;
}

void LineList::eraseLines(int first, int count)
{
    if (count <= 0)
        return;
    for (int i = first; i < first + count; ++i)
        forgetBorrowed(lines_[i]);
    lines_.erase(lines_.begin() + first, lines_.begin() + first + count);
    compactIfWasteful();
}

// Blocks are not compacted here; the bytes this line stops borrowing count towards the next
// setLine or eraseLines.
void LineList::insertInLine(int index, int column, std::string_view text)
{
    Line& line = lines_[index];
    forgetBorrowed(line);
    line.insert(static_cast<std::size_t>(column), text);
}

void LineList::eraseInLine(int index, int column, int count)
{
    if (count <= 0)
        return;
    Line& line = lines_[index];
    forgetBorrowed(line);
    line.erase(static_cast<std::size_t>(column), static_cast<std::size_t>(count));
}

bool LineList::operator==(const LineList& other) const
{
    if (lines_.size() != other.lines_.size())
        return false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].view() != other.lines_[i].view())
            return false;
    }
    return true;
}

void LineList::adoptBlock(std::shared_ptr<const std::string> block)
{
    // Lists copied from one another share blocks, and counting one twice would make the blocks
    // look more wasteful than they are.
    if (std::find(blocks_.begin(), blocks_.end(), block) != blocks_.end())
        return;
    blockBytes_ += block->size();
    blocks_.push_back(std::move(block));
}

// Blocks are kept as long as any line may point into them. When most of their
// bytes are no longer used, the remaining shared lines move into one new block.
void LineList::compactIfWasteful()
{
    constexpr std::size_t kSlack = 1 << 20;
    // With 10 MiB of blocks, 5 MiB borrowed is still accepted (10 <= 11), while 4 MiB leads to a
    // rewrite (10 > 9). The fixed slack spares small texts.
    if (blockBytes_ <= 2 * borrowedBytes_ + kSlack)
        return;
    auto block = std::make_shared<std::string>();
    block->reserve(borrowedBytes_);
    for (const Line& line : lines_) {
        if (!line.isOwned())
            block->append(line.view());
    }
    // Taken once the appending is over, as growth could move the bytes. This loop must visit the
    // lines in the order of the one above.
    const char* cursor = block->data();
    for (Line& line : lines_) {
        if (!line.isOwned()) {
            const std::size_t size = line.view().size();
            line = Line(cursor, static_cast<std::uint32_t>(size));
            cursor += size;
        }
    }
    // The old blocks can go only now that no line's bytes are read from them. The new block is no
    // larger than borrowedBytes_, so the next check passes.
    blocks_.clear();
    blockBytes_ = 0;
    if (!block->empty())
        adoptBlock(std::move(block));
}

std::string editorTextFromBytes(std::string bytes)
{
    // The text ends at the first NUL; cutting before the count leaves out tabs that lie behind it.
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string::npos)
        bytes.resize(nul);
    const std::size_t tabs = std::count(bytes.begin(), bytes.end(), '\t');
    if (tabs == 0)
        return bytes;
    std::string expanded;
    // Each tab gives up its one byte for the whole of kTabSpaces, whatever column it stands in, so
    // this is the exact final size.
    expanded.reserve(bytes.size() + tabs * (kTabSpaces.size() - 1));
    for (char c : bytes) {
        if (c == '\t')
            expanded.append(kTabSpaces);
        else
            expanded.push_back(c);
    }
    return expanded;
}

}  // namespace quillon
