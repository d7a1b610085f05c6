#pragma once
// The lines of a text: 8-bit strings without line breaks. Lines split from one
// text share that text's bytes; a line that is edited gets a buffer of its own.
// The line handles lie in chunks of a few thousand lines, each shared
// between copies until one of them changes it: a copy costs the table of
// chunks, and its first change copies that table and the one chunk it
// touches, so the editor and the XML text can hold the same large document
// without doubling it. A change that runs out of memory throws before it
// changes anything.

#include "text/handle_arena.h"
#include "text/line_break_kind.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quillon {

class LineList {
public:
    class TakenLines;

    // An empty list, a moved-from one and a cleared one share one empty
    // store, so making them allocates nothing.
    LineList();
    LineList(const LineList& other) = default;
    LineList& operator=(const LineList& other) = default;
    LineList(LineList&& other) noexcept;
    LineList& operator=(LineList&& other) noexcept;
    ~LineList() = default;
    void swap(LineList& other) noexcept { data_.swap(other.data_); }
    // Lines of at least kOwnedAhead bytes still borrowed from a block get
    // bytes of their own now, with room to grow, so the first key typed in
    // one does not wait for its copy; when memory runs out they stay
    // borrowed. Takes a table of chunks of its own when the table is shared
    // with copies; the chunks it does not touch stay shared.
    static constexpr std::size_t kOwnedAhead = 1 << 20;
    void ownLongLines() noexcept;

    // Splits at CR LF, a lone CR and a lone LF; a break at the very end adds no
    // empty line, so an empty text gives no lines.
    static LineList fromText(std::string text);
    // The same for a text given in blocks, each but the last ending with a
    // line break (so no line spans two blocks); the blocks are kept as they
    // are, so a large text assembled piece by piece is not copied again.
    static LineList fromTextBlocks(std::vector<std::string> blocks);
    static LineList fromLines(const std::vector<std::string_view>& lines);
    // The lines of a file's text, which keep the breaks they had: each line
    // whose break is not `usual` (the file's first) carries its own.
    static LineList fromFileText(std::string text, LineBreakKind usual);

    int size() const { return data_->starts.back(); }
    bool empty() const { return size() == 0; }
    std::string_view operator[](int index) const
    {
        const Data& data = *data_;
        const int chunk = data.chunkAt(index);
        return data.chunks[chunk]->lines[index - data.starts[chunk]].view();
    }
    // Calls visit(line) for `count` lines from `first`, in order, looking up
    // the chunk once for each chunk rather than once for each line. A visit
    // that returns bool stops the walk by returning false.
    template <typename Visit>
    void forEachLine(int first, int count, Visit&& visit) const;

    // Each line followed by CR LF, the last one included.
    std::string joined() const;
    std::size_t joinedSize() const;

    void clear() noexcept;
    void setLine(int index, std::string_view text);
    void insertLine(int index, std::string_view text);
    void appendLine(std::string_view text) { insertLine(size(), text); }
    void insertLines(int index, const LineList& lines);
    // The blocks the erased lines borrowed from stay until compact().
    void eraseLines(int first, int count);
    void insertInLine(int index, int column, std::string_view text);
    // A line keeps its room when bytes are erased, so inserting the same
    // number of bytes back allocates nothing.
    void eraseInLine(int index, int column, int count);

    // Lines still borrowed from blocks whose bytes are mostly no longer used
    // move into one new block, so erased text does not stay in memory, and
    // neighbouring chunks that have become small are joined; when memory
    // runs out they stay where they are. Nothing moves while a chunk is
    // shared with a copy, which keeps the blocks anyway.
    void compact() noexcept;

    // Erases lines and hands them back: a change that has to be undone
    // without allocating puts them back with putBackLines.
    TakenLines takeLines(int first, int count);
    // Lines taken from this list back where they were, the list being as
    // takeLines left it: the taken lines go back as whole chunks at the
    // chunk edge takeLines made, into the room it left in the table, so
    // nothing is allocated. Changes made and taken back in between may
    // leave chunks split; there is room for a few such. The taken lines may
    // point into the list's blocks, and compact() joins chunks, so it must
    // not run in between.
    void putBackLines(int first, TakenLines& lines);

    // Compares the lines' bytes; their own breaks are not compared.
    bool operator==(const LineList& other) const;

    // --- Breaks of their own ---------------------------------------------------
    // A line's own break, kept for a text read from a file whose lines end in
    // different breaks; nothing for a line that ends in the text's usual
    // break, which is every line of any other text. Only a text with own
    // breaks stores them (one byte a line), so an ordinary text pays nothing.
    // They follow their lines as lines are inserted and erased; an inserted
    // line has none.
    bool hasOwnBreaks() const { return data_->ownBreaks; }
    std::optional<LineBreakKind> ownBreak(int index) const;
    void setOwnBreak(int index, std::optional<LineBreakKind> kind);
    // The own breaks of `count` lines from `first`, in a form setOwnBreaks
    // takes back: empty when the text has none.
    std::string ownBreaks(int first, int count) const;
    void setOwnBreaks(int first, std::string_view breaks);
    // Every line ends in the usual break again, and none is stored.
    void dropOwnBreaks();

    // Lines a chunk is filled with when a text is split; a chunk that would
    // grow past twice as many is split. Tests set it small, so that few
    // lines reach across chunk edges.
    static int chunkLines();
    static void setChunkLines(int lines);

private:
    // A line's bytes: borrowed from a shared block, or owned. Twelve bytes a
    // line, as a large document has millions: an owned line keeps its
    // capacity in front of its bytes and is marked by the top bit of its size.
#pragma pack(push, 4)
    class Line {
    public:
        Line() = default;
        Line(const char* data, std::uint32_t size) : data_(data), sizeAndOwned_(size) {}
        static Line owned(std::string_view text);
        Line(const Line&) = delete;
        Line& operator=(const Line&) = delete;
        Line(Line&& other) noexcept;
        Line& operator=(Line&& other) noexcept;
        ~Line() { release(); }

        std::string_view view() const { return {data_, size()}; }
        bool isOwned() const { return (sizeAndOwned_ & kOwned) != 0; }
        Line copy() const;
        void insert(std::size_t column, std::string_view text);
        void erase(std::size_t column, std::size_t count);
        // A borrowed line's bytes copied into a buffer of its own.
        void takeOwnCopy();

    private:
        static constexpr std::uint32_t kOwned = 0x80000000u;
        static constexpr std::size_t kHeader = sizeof(std::uint32_t);

        std::uint32_t size() const { return sizeAndOwned_ & ~kOwned; }
        void setSize(std::uint32_t size) { sizeAndOwned_ = size | (sizeAndOwned_ & kOwned); }
        std::uint32_t capacity() const;
        void release();
        void reserveOwned(std::size_t capacity);

        const char* data_ = nullptr;
        std::uint32_t sizeAndOwned_ = 0;
    };
#pragma pack(pop)
    static_assert(sizeof(Line) == 12);

    // A run of lines, shared between copies until one of them changes it.
    struct Chunk {
        Chunk() = default;
        explicit Chunk(std::shared_ptr<HandleArena> arena) : lines(ArenaAllocator<Line>(std::move(arena))) {}
        Chunk(const Chunk& other);  // owned lines are copied, into memory of their own
        Chunk& operator=(const Chunk&) = delete;

        // A text split at once puts its chunks' handles in one arena.
        std::vector<Line, ArenaAllocator<Line>> lines;
        // While the list stores own breaks, one per line: 0 for the usual
        // break, else 1 + its kind. Unused (stale or empty) otherwise.
        std::vector<std::uint8_t> ownBreaks;
    };
    using ChunkPtr = std::shared_ptr<Chunk>;

    // The table of chunks and the blocks their lines borrow from, shared
    // between copies.
    struct Data {
        Data() : starts{0} {}
        Data(const Data& other) = default;  // the table is copied, chunks and blocks shared
        Data& operator=(const Data&) = delete;

        // The chunk holding line `index`: the last one starting at or before
        // it, as an empty chunk starts where the next one does.
        int chunkAt(int index) const
        {
            // A text split at once has chunks of 2^evenChunkShift lines
            // each, and edits move the starts of few: the chunk where an
            // even cut would put the line is tried first.
            if (evenChunkShift >= 0 && !chunks.empty()) {
                const int guess = std::min(index >> evenChunkShift, chunkCount() - 1);
                if (starts[guess] <= index && index < starts[guess + 1])
                    return guess;
            }
            const auto after = std::upper_bound(starts.begin(), starts.end() - 1, index);
            return static_cast<int>(after - starts.begin()) - 1;
        }
        int chunkCount() const { return static_cast<int>(chunks.size()); }
        Chunk& mutableChunk(int chunk);
        void shiftStarts(int fromChunk, int lines) noexcept;
        void recountStarts(int fromChunk) noexcept;
        void splitChunk(int chunk, int at);
        int splitAt(int index);
        void reserveChunks(std::size_t extra);
        void prepareOwnBreaks();
        void storeOwnBreaks() noexcept;
        bool anyChunkShared() const;
        void adoptBlock(std::shared_ptr<const std::string> block);
        void joinSmallChunks() noexcept;
        void compactIfWasteful();
        static const std::shared_ptr<Data>& sharedEmpty();

        std::vector<ChunkPtr> chunks;
        // Each chunk's first line, then the number of lines.
        std::vector<int> starts;
        std::vector<std::shared_ptr<const std::string>> blocks;
        int evenChunkShift = -1;        // log2 of the lines of each chunk as the text was split; -1: none
        bool ownBreaks = false;         // whether the chunks hold own breaks
        std::size_t blockBytes = 0;     // bytes held by blocks
        std::size_t borrowedBytes = 0;  // bytes of lines that still point into them
    };

    // The data for a change: its table copied first while another list shares it.
    Data& mutableData();
    static LineList split(std::vector<std::string> blocks, std::optional<LineBreakKind> usual);
    void insertIntoChunk(int index, std::vector<Line>& fresh, std::string_view breaks);
    void insertChunks(int index, const std::shared_ptr<Data>& source);

    std::shared_ptr<Data> data_;

public:
    class TakenLines {
    public:
        TakenLines() = default;
        bool empty() const { return chunks_.empty(); }

    private:
        friend class LineList;
        std::vector<ChunkPtr> chunks_;
        bool ownBreaks_ = false;  // whether the chunks hold own breaks
        std::size_t borrowedBytes_ = 0;
    };
};

template <typename Visit>
void LineList::forEachLine(int first, int count, Visit&& visit) const
{
    if (count <= 0)
        return;
    const Data& data = *data_;
    int chunk = data.chunkAt(first);
    std::size_t at = static_cast<std::size_t>(first - data.starts[chunk]);
    while (count > 0) {
        const auto& lines = data.chunks[chunk]->lines;
        const std::size_t end = std::min(lines.size(), at + static_cast<std::size_t>(count));
        for (std::size_t i = at; i < end; ++i) {
            if constexpr (std::is_same_v<std::invoke_result_t<Visit&, std::string_view>, bool>) {
                if (!visit(lines[i].view()))
                    return;
            } else {
                visit(lines[i].view());
            }
        }
        count -= static_cast<int>(end - at);
        ++chunk;
        at = 0;
    }
}

// The first lines joined by CR LF, as far as `size` bytes or a little past:
// the start of a text, where its declaration stands.
std::string leadingText(const LineList& lines, std::size_t size);

// The editor's rule for text that enters it: a NUL byte ends the text. Tabs
// are kept as they are.
std::string editorTextFromBytes(std::string bytes);
// What the Tab key types.
constexpr std::string_view kTabSpaces = "    ";

}  // namespace quillon
