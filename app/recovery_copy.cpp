/*
 * Stores a document's text behind a short text header and reads it back only when it is whole.
 * writeRecoveryCopy() runs through the lines twice, first to count their bytes for the header,
 * then to send header and text through BufferedWriter to the temporary file. readRecoveryCopy()
 * checks the first line, the fields' labels and the byte count, and returns nothing at the first
 * mismatch. The header's fields must be written and read in the same order.
 */
#include "app/recovery_copy.h"

#include "editor/model/file_reader.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

namespace {

constexpr std::string_view kMagic = "Quillon recovery copy 1\n";

// The header stores the form as a number and the reader uses it as an index here, so the order
// must match ByteForm's values.
const ByteForm kForms[] = {ByteForm::bytes, ByteForm::utf16le, ByteForm::utf16be, ByteForm::utf32le, ByteForm::utf32be};

std::string hexOf(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Without the cast a byte such as 0xc3 could be negative as a char and index before the
        // table; with it the byte gives "c3".
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

// Takes what hexOf() gives: "2f61" becomes "/a", the first byte being 2 * 16 + 15 = 47. An odd
// length or any other character, capitals A to F included, gives nothing.
std::optional<std::string> bytesOfHex(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (const char c : hex.substr(i, 2)) {
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + digit;
        }
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// The header: one field a line, the file name in hex so any byte can stand
// in it, then "text" and the text's size.
std::string headerText(const RecoveryHeader& header, std::size_t textSize)
{
    const FileStamp& s = header.stamp;
    std::ostringstream out;
    // "-" marks an absent file or hash; with an empty field the reader would take the next word in
    // its place.
    out << kMagic << "file " << (header.file.empty() ? "-" : hexOf(header.file)) << '\n'
        << "stamp " << s.exists << ' ' << s.device << ' ' << s.inode << ' ' << s.size << ' ' << s.modifiedNs << ' '
        << (s.contentHash ? std::to_string(*s.contentHash) : "-") << '\n'
        << "encoding " << static_cast<int>(header.encoding.form) << ' ' << header.encoding.byteOrderMark << '\n'
        << "time " << static_cast<long long>(header.savedAt) << '\n'
        << "text " << textSize << '\n';
    return out.str();
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool closeNow()
    {
        const int fd = fd_;
        // Cleared before the close, so the destructor does not close the number a second time,
        // when it may already belong to another file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // write() may take only a part: of 10 bytes with 4 written, the last 6 go round again.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Small pieces gathered into larger writes.
class BufferedWriter {
public:
    explicit BufferedWriter(int fd) : fd_(fd) { buffer_.reserve(kSize); }
    bool add(std::string_view bytes)
    {
        // Flushing first keeps the pieces in order, also when a piece of kSize or more then
        // bypasses the buffer.
        if (buffer_.size() + bytes.size() > kSize && !flush())
            return false;
        if (bytes.size() >= kSize)
            return writeAll(fd_, bytes);
        buffer_.append(bytes);
        return true;
    }
    // Must be called after the last add(), since destroying the writer does not write what is
    // still held.
    bool flush()
    {
        const bool ok = writeAll(fd_, buffer_);
        buffer_.clear();
        return ok;
    }

private:
    static constexpr std::size_t kSize = 1 << 20;
    int fd_;
    std::string buffer_;
};

}  // namespace

bool writeRecoveryCopy(const std::string& path, const RecoveryHeader& header, const LineList& lines,
                       const LineBreaks& breaks)
{
    std::size_t textSize = 0;
    writeLines(lines, breaks, [&textSize](std::string_view piece) {
        textSize += piece.size();
        return true;
    });
    const std::string temporary = path + ".new";
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (file.get() < 0)
        return false;
    BufferedWriter writer(file.get());
    // The text must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = writer.add(headerText(header, textSize)) &&
              writeLines(lines, breaks, [&writer](std::string_view piece) { return writer.add(piece); }) &&
              writer.flush() && ::fsync(file.get()) == 0;
    // closeNow() stands first so that it runs even after a failure, and its own failure counts
    // too.
    ok = file.closeNow() && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<RecoveryCopy> readRecoveryCopy(const std::string& path)
{
    std::string bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!std::string_view(bytes).starts_with(kMagic))
        return std::nullopt;
    std::istringstream in(bytes.substr(kMagic.size(), 4096));
    RecoveryCopy copy;
    RecoveryHeader& header = copy.header;
    std::string word, fileHex, hash;
    int form = 0;
    long long savedAt = 0;
    std::size_t textSize = 0;
    FileStamp& s = header.stamp;
    in >> word >> fileHex;
    if (word != "file" || !(in >> word >> s.exists >> s.device >> s.inode >> s.size >> s.modifiedNs >> hash) ||
        word != "stamp" || !(in >> word >> form >> header.encoding.byteOrderMark) || word != "encoding" ||
        !(in >> word >> savedAt) || word != "time" || !(in >> word >> textSize) || word != "text")
        return std::nullopt;
    const std::optional<std::string> file = fileHex == "-" ? std::string() : bytesOfHex(fileHex);
    if (!file || form < 0 || form >= static_cast<int>(std::size(kForms)))
        return std::nullopt;
    header.file = *file;
    header.encoding.form = kForms[form];
    header.savedAt = static_cast<std::time_t>(savedAt);
    if (hash != "-") {
        try {
            s.contentHash = std::stoull(hash);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    // tellg() counts from behind the 24 bytes of kMagic and stops before the newline that ends the
    // size, hence the 1: at 100 the text starts at byte 125.
    const std::size_t textStart = kMagic.size() + static_cast<std::size_t>(in.tellg()) + 1;
    // The first test keeps the subtraction from wrapping; the second refuses a text cut short or
    // with bytes added.
    if (textStart > bytes.size() || bytes.size() - textStart != textSize)
        return std::nullopt;
    bytes.erase(0, textStart);
    copy.text = std::move(bytes);
    return copy;
}

}  // namespace quillon
