// Text handed to the parser piece by piece.

#include "xmldoc/text_source.h"

#include <algorithm>
#include <cstring>

namespace quillon {

// Hands out text in pieces sized by the caller, and gathers such pieces back into a string or a
// single line. The line reader keeps its place between calls as a line index plus an offset that
// also counts the line's CR LF, while the two-piece reader shortens its views as it goes. The
// gathering helpers use up the source from where it stands until a read gives 0, so another pass
// needs a fresh source. The size computed here has to stay in step with what the line reader
// writes.
std::uint64_t sizeAsSource(const LineList& lines)
{
    std::uint64_t size = 0;
    lines.forEachLine(0, lines.size(), [&size](std::string_view line) { size += line.size() + 2; });
    return size;
}

std::size_t LinesSource::read(char* buffer, std::size_t length)
{
    std::size_t filled = 0;
    // Whole lines with their CR LF while they fit, then piece by piece.
    if (offset_ == 0) {
        lines_.forEachLine(index_, lines_.size() - index_, [&](std::string_view line) {
            if (line.size() + 2 > length - filled)
                return false;
            std::memcpy(buffer + filled, line.data(), line.size());
            filled += line.size();
            buffer[filled++] = '\r';
            buffer[filled++] = '\n';
            // Counted only once both break bytes are in, so a line refused above is taken up by
            // the loop below from its first byte.
            ++index_;
            return true;
        });
    }
    while (filled < length && index_ < lines_.size()) {
        const std::string_view line = lines_[index_];
        if (offset_ < line.size()) {
            const std::size_t n = std::min(line.size() - offset_, length - filled);
            std::memcpy(buffer + filled, line.data() + offset_, n);
            filled += n;
            offset_ += n;
            continue;
        }
        // For a 3-byte line, offset 3 writes CR, offset 4 writes LF, and 5 moves on to the next
        // line. The two may fall into different calls.
        buffer[filled++] = offset_ == line.size() ? '\r' : '\n';
        if (++offset_ == line.size() + 2) {
            ++index_;
            offset_ = 0;
        }
    }
    return filled;
}

std::size_t PiecesSource::read(char* buffer, std::size_t length)
{
    // One call never joins the pieces, so a short count does not mean the end; 0 comes once both
    // are empty.
    std::string_view& text = first_.empty() ? second_ : first_;
    const std::size_t n = std::min(text.size(), length);
    if (n == 0)
        return 0;
    std::memcpy(buffer, text.data(), n);
    text.remove_prefix(n);
    return n;
}

std::string readAll(TextSource& source)
{
    std::string text;
    char buffer[64 * 1024];
    while (const std::size_t n = source.read(buffer, sizeof buffer))
        text.append(buffer, n);
    return text;
}

std::string lineOfSource(TextSource& source, int number)
{
    std::string line;
    if (number < 1)
        return line;
    int current = 1;
    // Declared outside the read loop because a CR can be the last byte of one buffer and its LF
    // the first of the next.
    bool afterCr = false;
    char buffer[64 * 1024];
    while (const std::size_t n = source.read(buffer, sizeof buffer)) {
        for (std::size_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            // The LF of a CR LF ends nothing more.
            const bool secondHalf = afterCr && c == '\n';
            afterCr = c == '\r';
            if (secondHalf)
                continue;
            if (c == '\r' || c == '\n') {
                if (current == number)
                    return line;
                ++current;
            } else if (current == number) {
                line.push_back(c);
            }
        }
    }
    // Reached by a last line that has no break, or with nothing collected when the text has too
    // few lines.
    return line;
}

}  // namespace quillon
