#include "text/line_list.h"

#include "text/memory_advice.h"
#include "text/work_progress.h"

#include <algorithm>
#include <bit>
#include <atomic>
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

// Lines a chunk is filled with; see LineList::setChunkLines.
std::atomic<int> chunkLinesSetting{4096};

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

// --- Chunks and their table ---------------------------------------------------

LineList::Chunk::Chunk(const Chunk& other) : ownBreaks(other.ownBreaks)
{
    lines.reserve(other.lines.size());
    for (const Line& line : other.lines)
        lines.push_back(line.copy());
}

LineList::Chunk& LineList::Data::mutableChunk(int chunk)
{
    ChunkPtr& held = chunks[chunk];
    if (held.use_count() > 1)
        held = std::make_shared<Chunk>(*held);
    return *held;
}

void LineList::Data::shiftStarts(int fromChunk, int lines) noexcept
{
    for (auto start = starts.begin() + fromChunk; start != starts.end(); ++start)
        *start += lines;
}

// After chunks were dropped, or added into room reserved for them.
void LineList::Data::recountStarts(int fromChunk) noexcept
{
    starts.resize(chunks.size() + 1);
    for (std::size_t chunk = static_cast<std::size_t>(fromChunk); chunk < chunks.size(); ++chunk)
        starts[chunk + 1] = starts[chunk] + static_cast<int>(chunks[chunk]->lines.size());
}

void LineList::Data::reserveChunks(std::size_t extra)
{
    reserveRoom(chunks, extra);
    reserveRoom(starts, extra);
}

// The chunk keeps its first `at` lines; a new chunk after it takes the rest.
void LineList::Data::splitChunk(int chunk, int at)
{
    reserveChunks(1);
    Chunk& head = mutableChunk(chunk);
    const auto cut = static_cast<std::size_t>(at);
    auto tail = std::make_shared<Chunk>();
    tail->lines.reserve(head.lines.size() - cut);
    if (ownBreaks)
        tail->ownBreaks.assign(head.ownBreaks.begin() + at, head.ownBreaks.end());
    // Nothing below allocates.
    tail->lines.insert(tail->lines.end(), std::make_move_iterator(head.lines.begin() + at),
                       std::make_move_iterator(head.lines.end()));
    head.lines.erase(head.lines.begin() + at, head.lines.end());
    if (ownBreaks)
        head.ownBreaks.resize(cut);
    const int tailStart = starts[chunk] + at;
    chunks.insert(chunks.begin() + chunk + 1, std::move(tail));
    starts.insert(starts.begin() + chunk + 1, tailStart);
}

// The place in the table of a chunk that starts at line `index`, the chunk
// around it split if need be; the end of the table for the end of the list.
int LineList::Data::splitAt(int index)
{
    if (index >= starts.back())
        return chunkCount();
    const int chunk = chunkAt(index);
    if (starts[chunk] == index)
        return chunk;
    splitChunk(chunk, index - starts[chunk]);
    return chunk + 1;
}

// Every chunk becomes this list's own, with room for a break for each line
// it has room for, so that storeOwnBreaks allocates nothing. Copying
// millions of lines takes a while: a command's long work is stopped here
// every so many chunks.
void LineList::Data::prepareOwnBreaks()
{
    constexpr int kChunksBetweenStops = 16;
    for (int chunk = 0; chunk < chunkCount(); ++chunk) {
        if (chunk % kChunksBetweenStops == kChunksBetweenStops - 1)
            reportWorkDone(0);
        Chunk& own = mutableChunk(chunk);
        own.ownBreaks.reserve(own.lines.capacity());
    }
}

void LineList::Data::storeOwnBreaks() noexcept
{
    for (const ChunkPtr& chunk : chunks)
        chunk->ownBreaks.assign(chunk->lines.size(), 0);
    ownBreaks = true;
}

bool LineList::Data::anyChunkShared() const
{
    return std::any_of(chunks.begin(), chunks.end(), [](const ChunkPtr& chunk) { return chunk.use_count() > 1; });
}

void LineList::Data::adoptBlock(std::shared_ptr<const std::string> block)
{
    if (std::find(blocks.begin(), blocks.end(), block) != blocks.end())
        return;
    blockBytes += block->size();
    blocks.push_back(std::move(block));
}

const std::shared_ptr<LineList::Data>& LineList::Data::sharedEmpty()
{
    static const std::shared_ptr<Data> empty = std::make_shared<Data>();
    return empty;
}

namespace {

// Moves the lines of `from` to the end of `into`; false, and nothing moved,
// when memory runs out.
template <typename Chunk>
bool appendChunk(Chunk& into, Chunk& from, bool withBreaks) noexcept
{
    const std::size_t joined = into.lines.size() + from.lines.size();
    try {
        into.lines.reserve(joined);
        if (withBreaks)
            into.ownBreaks.reserve(joined);
    } catch (const std::bad_alloc&) {
        return false;
    }
    into.lines.insert(into.lines.end(), std::make_move_iterator(from.lines.begin()),
                      std::make_move_iterator(from.lines.end()));
    if (withBreaks)
        into.ownBreaks.insert(into.ownBreaks.end(), from.ownBreaks.begin(), from.ownBreaks.end());
    from.lines.clear();
    return true;
}

}  // namespace

// Neighbouring chunks that together fit in one are joined, and empty ones
// dropped, so that many small edits do not leave the table long. Chunks
// shared with copies stay as they are.
void LineList::Data::joinSmallChunks() noexcept
{
    const auto fill = static_cast<std::size_t>(chunkLines());
    std::size_t kept = 0;
    for (std::size_t chunk = 0; chunk < chunks.size(); ++chunk) {
        if (chunks[chunk]->lines.empty())
            continue;
        if (kept > 0) {
            ChunkPtr& last = chunks[kept - 1];
            ChunkPtr& next = chunks[chunk];
            if (last.use_count() == 1 && next.use_count() == 1 && last->lines.size() + next->lines.size() <= fill &&
                appendChunk(*last, *next, ownBreaks))
                continue;
        }
        if (kept != chunk)
            chunks[kept] = std::move(chunks[chunk]);
        ++kept;
    }
    chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(kept), chunks.end());
    recountStarts(0);
}

// Blocks are kept as long as any line may point into them. When most of their
// bytes are no longer used, the remaining shared lines move into one new block.
// Everything is allocated before the first line moves.
void LineList::Data::compactIfWasteful()
{
    constexpr std::size_t kSlack = 1 << 20;
    if (blockBytes <= 2 * borrowedBytes + kSlack || anyChunkShared())
        return;
    auto block = std::make_shared<std::string>();
    block->reserve(borrowedBytes);
    for (const ChunkPtr& chunk : chunks) {
        for (const Line& line : chunk->lines) {
            if (!line.isOwned())
                block->append(line.view());
        }
    }
    std::vector<std::shared_ptr<const std::string>> kept;
    kept.reserve(1);
    const char* cursor = block->data();
    for (const ChunkPtr& chunk : chunks) {
        for (Line& line : chunk->lines) {
            if (!line.isOwned()) {
                const std::size_t size = line.view().size();
                line = Line(cursor, static_cast<std::uint32_t>(size));
                cursor += size;
            }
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

int LineList::chunkLines()
{
    return chunkLinesSetting.load(std::memory_order_relaxed);
}

void LineList::setChunkLines(int lines)
{
    chunkLinesSetting.store(std::max(lines, 1), std::memory_order_relaxed);
}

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

void LineList::ownLongLines() noexcept
{
    try {
        Data& data = mutableData();
        for (int chunk = 0; chunk < data.chunkCount(); ++chunk) {
            for (std::size_t i = 0; i < data.chunks[chunk]->lines.size(); ++i) {
                const Line& line = data.chunks[chunk]->lines[i];
                const std::size_t size = line.view().size();
                if (line.isOwned() || size < kOwnedAhead)
                    continue;
                data.mutableChunk(chunk).lines[i].takeOwnCopy();
                data.borrowedBytes -= size;
            }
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
void splitLines(const char* begin, const char* end, OnLine&& onLine)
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

// The number of lines splitLines finds. A text without CR (most are) has
// one a LF, and one more after the last LF; counting its LFs is one scan the
// compiler vectorises, where splitLines stops at every line.
std::size_t lineCount(const std::string& text)
{
    if (text.empty())
        return 0;
    if (std::memchr(text.data(), '\r', text.size())) {
        std::size_t count = 0;
        splitLines(text.data(), text.data() + text.size(),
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

// With `usual`, a line whose break is another one keeps it; own breaks are
// stored only from the first such line on.
LineList LineList::split(std::vector<std::string> blocks, std::optional<LineBreakKind> usual)
{
    LineList list;
    Data& data = list.mutableData();
    // Counted first, so that the chunks take exactly the room they need.
    std::size_t count = 0;
    for (const std::string& text : blocks)
        count += lineCount(text);
    const auto fill = static_cast<std::size_t>(chunkLines());
    const std::size_t chunks = (count + fill - 1) / fill;
    if (std::has_single_bit(fill))
        data.evenChunkShift = std::countr_zero(fill);
    data.chunks.reserve(chunks);
    data.starts.reserve(chunks + 1);
    std::shared_ptr<HandleArena> arena;
    if (count * sizeof(Line) >= kLargePagesFrom)
        arena = std::make_shared<HandleArena>(count * sizeof(Line));
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        data.chunks.push_back(std::make_shared<Chunk>(arena));
        data.chunks.back()->lines.reserve(std::min(fill, count - chunk * fill));
    }
    const std::uint8_t usualCode = usual ? static_cast<std::uint8_t>(1 + static_cast<int>(*usual)) : 0;
    std::size_t filling = 0;
    for (std::string& text : blocks) {
        if (text.empty())
            continue;
        auto block = std::make_shared<const std::string>(std::move(text));
        splitLines(block->data(), block->data() + block->size(),
                   [&data, &filling, fill, usualCode](const char* begin, const char* end, const char* next) {
                       if (data.chunks[filling]->lines.size() == fill)
                           ++filling;
                       Chunk& chunk = *data.chunks[filling];
                       std::uint8_t own = 0;
                       if (usualCode != 0) {
                           const std::uint8_t code = breakCode(end, next);
                           if (code != 0 && code != usualCode) {
                               own = code;
                               if (!data.ownBreaks) {
                                   data.prepareOwnBreaks();
                                   data.storeOwnBreaks();
                               }
                           }
                       }
                       chunk.lines.emplace_back(begin, checkedSize(end - begin));
                       if (data.ownBreaks)
                           chunk.ownBreaks.push_back(own);
                   });
        data.borrowedBytes += block->size();
        data.adoptBlock(std::move(block));
    }
    data.recountStarts(0);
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
    forEachLine(0, size(), [&total](std::string_view line) { total += line.size() + 2; });
    return total;
}

std::string LineList::joined() const
{
    std::string text;
    text.resize(joinedSize());
    char* out = text.data();
    forEachLine(0, size(), [&out](std::string_view line) {
        if (!line.empty())
            std::memcpy(out, line.data(), line.size());
        out += line.size();
        *out++ = '\r';
        *out++ = '\n';
    });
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
    const int chunk = data.chunkAt(index);
    Line& old = data.mutableChunk(chunk).lines[index - data.starts[chunk]];
    if (!old.isOwned())
        data.borrowedBytes -= old.view().size();
    old = std::move(line);
}

void LineList::insertLine(int index, std::string_view text)
{
    std::vector<Line> fresh;
    fresh.push_back(Line::owned(text));
    insertIntoChunk(index, fresh, {});
}

// Puts lines in at `index`, into the chunk there. A chunk that would grow
// past twice the usual size is split there first, or, when the lines go at
// one of its ends, they get a new chunk beside it. `breaks` holds the lines'
// own breaks, or is empty when they have none.
void LineList::insertIntoChunk(int index, std::vector<Line>& fresh, std::string_view breaks)
{
    Data& data = mutableData();
    if (data.chunks.empty()) {
        data.reserveChunks(1);
        data.chunks.push_back(std::make_shared<Chunk>());
        data.starts.push_back(0);
    }
    int chunk = index < size() ? data.chunkAt(index) : data.chunkCount() - 1;
    int at = index - data.starts[chunk];
    const int chunkSize = data.starts[chunk + 1] - data.starts[chunk];
    if (chunkSize + static_cast<int>(fresh.size()) > 2 * chunkLines()) {
        if (at > 0 && at < chunkSize) {
            data.splitChunk(chunk, at);
        } else {
            data.reserveChunks(1);
            chunk = at == 0 ? chunk : chunk + 1;
            at = 0;
            data.chunks.insert(data.chunks.begin() + chunk, std::make_shared<Chunk>());
            data.starts.insert(data.starts.begin() + chunk, index);
        }
    }
    Chunk& target = data.mutableChunk(chunk);
    reserveRoom(target.lines, fresh.size());
    const bool storesBreaks = data.ownBreaks;
    if (!storesBreaks && !breaks.empty())
        data.prepareOwnBreaks();
    else if (storesBreaks)
        target.ownBreaks.reserve(target.lines.capacity());
    // Nothing below allocates.
    if (!storesBreaks && !breaks.empty())
        data.storeOwnBreaks();
    target.lines.insert(target.lines.begin() + at, std::make_move_iterator(fresh.begin()),
                        std::make_move_iterator(fresh.end()));
    if (data.ownBreaks) {
        const auto place = target.ownBreaks.begin() + at;
        if (breaks.empty())
            target.ownBreaks.insert(place, fresh.size(), 0);
        else
            target.ownBreaks.insert(place, breaks.begin(), breaks.end());
    }
    data.shiftStarts(chunk + 1, static_cast<int>(fresh.size()));
}

void LineList::insertLines(int index, const LineList& lines)
{
    if (lines.empty())
        return;
    // Hold the other list's data: it may be this list's own.
    const std::shared_ptr<Data> source = lines.data_;
    if (lines.size() > chunkLines()) {
        insertChunks(index, source);
        return;
    }
    std::vector<Line> copies;
    copies.reserve(static_cast<std::size_t>(lines.size()));
    for (const ChunkPtr& chunk : source->chunks) {
        for (const Line& line : chunk->lines)
            copies.push_back(line.copy());
    }
    const std::string breaks = lines.ownBreaks(0, lines.size());
    reserveRoom(mutableData().blocks, source->blocks.size());
    insertIntoChunk(index, copies, breaks);
    // Nothing below allocates.
    for (const auto& block : source->blocks)
        data_->adoptBlock(block);
    data_->borrowedBytes += source->borrowedBytes;
}

// Many lines go in as the other list's chunks, shared, at a chunk edge made
// at `index`.
void LineList::insertChunks(int index, const std::shared_ptr<Data>& source)
{
    Data& data = mutableData();
    const bool withBreaks = data.ownBreaks || source->ownBreaks;
    std::vector<ChunkPtr> incoming;
    incoming.reserve(source->chunks.size());
    for (const ChunkPtr& chunk : source->chunks) {
        if (chunk->lines.empty())
            continue;
        if (withBreaks && !source->ownBreaks) {
            // Lines that end in the usual break, going into a list that stores own breaks.
            if (incoming.size() % 16 == 15)
                reportWorkDone(0);
            auto copy = std::make_shared<Chunk>(*chunk);
            copy->ownBreaks.assign(copy->lines.size(), 0);
            incoming.push_back(std::move(copy));
        } else {
            incoming.push_back(chunk);
        }
    }
    reserveRoom(data.blocks, source->blocks.size());
    data.reserveChunks(incoming.size() + 1);
    const int place = data.splitAt(index);
    if (withBreaks && !data.ownBreaks)
        data.prepareOwnBreaks();
    // Nothing below allocates.
    if (withBreaks && !data.ownBreaks)
        data.storeOwnBreaks();
    data.chunks.insert(data.chunks.begin() + place, std::make_move_iterator(incoming.begin()),
                       std::make_move_iterator(incoming.end()));
    data.starts.insert(data.starts.begin() + place + 1, incoming.size(), 0);
    data.recountStarts(place);
    for (const auto& block : source->blocks)
        data.adoptBlock(block);
    data.borrowedBytes += source->borrowedBytes;
}

void LineList::eraseLines(int first, int count)
{
    if (count <= 0)
        return;
    Data& data = mutableData();
    const int end = first + count;
    const int firstChunk = data.chunkAt(first);
    const int lastChunk = data.chunkAt(end - 1);
    const bool keepsHead = data.starts[firstChunk] < first;
    const bool keepsTail = end < data.starts[lastChunk + 1];
    // The chunks at the edges keep some of their lines: they become this
    // list's own. The others are dropped whole.
    if (keepsHead)
        data.mutableChunk(firstChunk);
    if (keepsTail)
        data.mutableChunk(lastChunk);
    // Nothing below allocates.
    for (int chunk = firstChunk; chunk <= lastChunk; ++chunk) {
        Chunk& lines = *data.chunks[chunk];
        const int from = std::max(first, data.starts[chunk]) - data.starts[chunk];
        const int to = std::min(end, data.starts[chunk + 1]) - data.starts[chunk];
        for (int i = from; i < to; ++i) {
            if (!lines.lines[i].isOwned())
                data.borrowedBytes -= lines.lines[i].view().size();
        }
        if ((chunk == firstChunk && keepsHead) || (chunk == lastChunk && keepsTail)) {
            lines.lines.erase(lines.lines.begin() + from, lines.lines.begin() + to);
            if (data.ownBreaks)
                lines.ownBreaks.erase(lines.ownBreaks.begin() + from, lines.ownBreaks.begin() + to);
        }
    }
    const int dropFrom = keepsHead ? firstChunk + 1 : firstChunk;
    const int dropTo = keepsTail ? lastChunk : lastChunk + 1;
    if (dropFrom < dropTo)
        data.chunks.erase(data.chunks.begin() + dropFrom, data.chunks.begin() + dropTo);
    data.recountStarts(firstChunk);
}

void LineList::compact() noexcept
{
    if (data_.use_count() > 1)
        return;
    data_->joinSmallChunks();
    try {
        data_->compactIfWasteful();
    } catch (const std::bad_alloc&) {
        // The blocks stay as they are: they take more memory, nothing else.
    }
}

// The lines go out as whole chunks, cut at their edges. The room they leave
// in the table, and a little more, stays for putting them back.
LineList::TakenLines LineList::takeLines(int first, int count)
{
    constexpr std::size_t kSpareChunks = 8;
    TakenLines taken;
    if (count <= 0)
        return taken;
    Data& data = mutableData();
    data.reserveChunks(kSpareChunks + 2);
    const int from = data.splitAt(first);
    const int to = data.splitAt(first + count);
    taken.chunks_.reserve(static_cast<std::size_t>(to - from));
    // Nothing below allocates.
    taken.ownBreaks_ = data.ownBreaks;
    for (int chunk = from; chunk < to; ++chunk) {
        for (const Line& line : data.chunks[chunk]->lines) {
            if (!line.isOwned())
                taken.borrowedBytes_ += line.view().size();
        }
        taken.chunks_.push_back(std::move(data.chunks[chunk]));
    }
    data.borrowedBytes -= taken.borrowedBytes_;
    data.chunks.erase(data.chunks.begin() + from, data.chunks.begin() + to);
    data.starts.erase(data.starts.begin() + from + 1, data.starts.begin() + to + 1);
    data.shiftStarts(from + 1, -count);
    return taken;
}

void LineList::putBackLines(int first, TakenLines& taken)
{
    if (taken.chunks_.empty())
        return;
    Data& data = mutableData();
    if (taken.ownBreaks_ != data.ownBreaks) {
        // Not as takeLines left the list: this allocates.
        if (data.ownBreaks) {
            for (ChunkPtr& chunk : taken.chunks_) {
                if (chunk.use_count() > 1)
                    chunk = std::make_shared<Chunk>(*chunk);
                chunk->ownBreaks.assign(chunk->lines.size(), 0);
            }
        } else {
            data.prepareOwnBreaks();
            data.storeOwnBreaks();
        }
    }
    // Neither allocates when the list is as takeLines left it.
    const int place = data.splitAt(first);
    data.reserveChunks(taken.chunks_.size());
    // Nothing below allocates.
    const int chunks = static_cast<int>(taken.chunks_.size());
    int count = 0;
    data.starts.insert(data.starts.begin() + place + 1, taken.chunks_.size(), 0);
    for (int chunk = 0; chunk < chunks; ++chunk) {
        count += static_cast<int>(taken.chunks_[chunk]->lines.size());
        data.starts[place + 1 + chunk] = first + count;
    }
    data.shiftStarts(place + chunks + 1, count);
    data.chunks.insert(data.chunks.begin() + place, std::make_move_iterator(taken.chunks_.begin()),
                       std::make_move_iterator(taken.chunks_.end()));
    data.borrowedBytes += taken.borrowedBytes_;
    taken = TakenLines();
}

void LineList::insertInLine(int index, int column, std::string_view text)
{
    Data& data = mutableData();
    const int chunk = data.chunkAt(index);
    Line& line = data.mutableChunk(chunk).lines[index - data.starts[chunk]];
    const std::size_t borrowed = line.isOwned() ? 0 : line.view().size();
    line.insert(static_cast<std::size_t>(column), text);
    data.borrowedBytes -= borrowed;
}

void LineList::eraseInLine(int index, int column, int count)
{
    if (count <= 0)
        return;
    Data& data = mutableData();
    const int chunk = data.chunkAt(index);
    Line& line = data.mutableChunk(chunk).lines[index - data.starts[chunk]];
    const std::size_t borrowed = line.isOwned() ? 0 : line.view().size();
    line.erase(static_cast<std::size_t>(column), static_cast<std::size_t>(count));
    data.borrowedBytes -= borrowed;
}

// The two tables may cut the lines into chunks differently; a chunk both
// share at the same line holds the same lines.
bool LineList::operator==(const LineList& other) const
{
    if (data_ == other.data_)
        return true;
    if (size() != other.size())
        return false;
    const std::vector<ChunkPtr>& mine = data_->chunks;
    const std::vector<ChunkPtr>& theirs = other.data_->chunks;
    std::size_t a = 0;
    std::size_t b = 0;
    std::size_t i = 0;  // within mine[a]
    std::size_t j = 0;  // within theirs[b]
    while (a < mine.size() && b < theirs.size()) {
        if (i == 0 && j == 0 && mine[a] == theirs[b]) {
            ++a;
            ++b;
        } else if (i == mine[a]->lines.size()) {
            ++a;
            i = 0;
        } else if (j == theirs[b]->lines.size()) {
            ++b;
            j = 0;
        } else if (mine[a]->lines[i++].view() != theirs[b]->lines[j++].view()) {
            return false;
        }
    }
    return true;
}

std::optional<LineBreakKind> LineList::ownBreak(int index) const
{
    if (!data_->ownBreaks)
        return std::nullopt;
    const int chunk = data_->chunkAt(index);
    const std::uint8_t code = data_->chunks[chunk]->ownBreaks[index - data_->starts[chunk]];
    if (code == 0)
        return std::nullopt;
    return static_cast<LineBreakKind>(code - 1);
}

void LineList::setOwnBreak(int index, std::optional<LineBreakKind> kind)
{
    const char code = kind ? static_cast<char>(1 + static_cast<int>(*kind)) : 0;
    setOwnBreaks(index, std::string_view(&code, 1));
}

std::string LineList::ownBreaks(int first, int count) const
{
    if (!data_->ownBreaks || count <= 0)
        return {};
    std::string breaks;
    breaks.reserve(static_cast<std::size_t>(count));
    const int end = first + count;
    for (int chunk = data_->chunkAt(first); breaks.size() < static_cast<std::size_t>(count); ++chunk) {
        const std::vector<std::uint8_t>& codes = data_->chunks[chunk]->ownBreaks;
        const int start = data_->starts[chunk];
        const int from = std::max(first, start) - start;
        const int to = std::min(end, data_->starts[chunk + 1]) - start;
        breaks.append(codes.begin() + from, codes.begin() + to);
    }
    return breaks;
}

void LineList::setOwnBreaks(int first, std::string_view breaks)
{
    breaks = breaks.substr(0, static_cast<std::size_t>(std::max(0, size() - first)));
    const bool anyOwn = std::any_of(breaks.begin(), breaks.end(), [](char code) { return code != 0; });
    if (breaks.empty() || (!anyOwn && !data_->ownBreaks))
        return;
    Data& data = mutableData();
    const int end = first + static_cast<int>(breaks.size());
    const int firstChunk = data.chunkAt(first);
    const int lastChunk = data.chunkAt(end - 1);
    if (!data.ownBreaks) {
        data.prepareOwnBreaks();
    } else {
        for (int chunk = firstChunk; chunk <= lastChunk; ++chunk)
            data.mutableChunk(chunk);
    }
    // Nothing below allocates.
    if (!data.ownBreaks)
        data.storeOwnBreaks();
    for (int chunk = firstChunk; chunk <= lastChunk; ++chunk) {
        const int start = data.starts[chunk];
        const int from = std::max(first, start);
        const int to = std::min(end, data.starts[chunk + 1]);
        std::copy(breaks.begin() + (from - first), breaks.begin() + (to - first),
                  data.chunks[chunk]->ownBreaks.begin() + (from - start));
    }
}

// The chunks' own breaks are no longer read; those of chunks only this list
// holds are freed.
void LineList::dropOwnBreaks()
{
    if (!data_->ownBreaks)
        return;
    Data& data = mutableData();
    data.ownBreaks = false;
    for (const ChunkPtr& chunk : data.chunks) {
        if (chunk.use_count() == 1)
            std::vector<std::uint8_t>().swap(chunk->ownBreaks);
    }
}

std::string leadingText(const LineList& lines, std::size_t size)
{
    std::string head;
    lines.forEachLine(0, lines.size(), [&head, size](std::string_view line) {
        if (head.size() >= size)
            return false;
        head.append(line).append("\r\n");
        return true;
    });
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
