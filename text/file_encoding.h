#pragma once
// How a file lays its characters out in bytes: as the editor holds them
// (UTF-8 or an 8-bit set, written as they stand), or UTF-16 or UTF-32 in
// either byte order, with or without a byte order mark. Found from a file's
// first bytes as XML finds it, and chosen again for writing the text back.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

enum class ByteForm { bytes, utf16le, utf16be, utf32le, utf32be };

struct FileEncoding {
    ByteForm form = ByteForm::bytes;
    bool byteOrderMark = false;

    bool isWide() const { return form != ByteForm::bytes; }
    // Bytes of one code unit: 1, 2 or 4.
    std::size_t unitSize() const;
    bool bigEndian() const { return form == ByteForm::utf16be || form == ByteForm::utf32be; }
    // The form's byte order mark, whether or not the file has one.
    std::string_view byteOrderMarkBytes() const;
    // "UTF-16LE", "UTF-32BE", ...; "bytes" for the editor's own.
    std::string_view formName() const;
    friend bool operator==(const FileEncoding&, const FileEncoding&) = default;
};

// The form of a file from its first bytes: a UTF-32 or UTF-16 byte order mark,
// or, without one, "<" in UTF-32 or "<?" in UTF-16 at the very start (the
// ways XML tells a wide encoding); anything else is bytes.
FileEncoding detectFileEncoding(std::string_view head);

// What a declared encoding name says of a wide form: its unit size and, when
// the name gives one, its byte order. Nothing for a name of another encoding.
struct WideEncodingName {
    std::size_t unitSize = 2;
    std::optional<bool> bigEndian;
};
std::optional<WideEncodingName> wideEncodingNamed(std::string_view name);

// Whether a wide file's declaration may name this encoding: none, or the
// file's own width in its own byte order. A file that names another one was
// mislabelled, and XML reads it as neither.
bool declarationFits(const FileEncoding& read, std::string_view declaredEncoding);

// How a text read in `read` is written back while its declaration names
// `declaredEncoding`: a wide encoding it names is written, in the file's
// byte order and with its byte order mark as found when the file had that
// width, else in the name's order (little-endian, with a mark, for a name
// without one); a text declaring no encoding is written as its file was;
// any other is written as the editor's bytes stand.
FileEncoding writeBackEncoding(const FileEncoding& read, std::string_view declaredEncoding);

}  // namespace quillon
