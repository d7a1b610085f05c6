#pragma once
// UTF-16 and UTF-32 text: a file's code units decoded into the editor's UTF-8,
// and the editor's lines encoded back for writing.

#include "text/file_encoding.h"
#include "text/line_breaks.h"
#include "text/line_list.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

struct WideDecoding {
    enum class Problem { none, cutCharacter, unpairedSurrogate, notACharacter, tooLarge };
    std::string text;  // UTF-8; on a problem, what was decoded before it
    Problem problem = Problem::none;
};

// Decodes the code units of a UTF-16 or UTF-32 text (after any byte order
// mark) into UTF-8, given in pieces of any size as they are read. Stops at
// the first problem: units that end inside a character, a surrogate without
// its partner, a UTF-32 value that is no character (a surrogate or past
// U+10FFFF), or a text too large for the editor. U+0000 is decoded as a NUL
// byte, for the caller to refuse.
class WideDecoder {
public:
    explicit WideDecoder(ByteForm form) : form_(form) {}
    // Room for a text of this size, so a large one grows without copies.
    void reserve(std::size_t size) { decoding_.text.reserve(size); }
    // Decodes the piece onto the end of the text; false once there is a problem.
    bool decode(std::string_view units);
    // The units have ended; a character they cut short is a problem.
    WideDecoding finish();

private:
    void decodeInForm(std::string_view units);
    template <std::size_t Size, bool BigEndian>
    void decodeUnits(std::string_view units);

    ByteForm form_;
    WideDecoding decoding_;
    std::string partial_;  // the bytes of a unit, or a surrogate pair, not yet whole
};

// The same for units given whole.
WideDecoding decodeWideText(std::string_view units, ByteForm form);

// Encodes UTF-8 pieces in a wide form.
class WideEncoder {
public:
    explicit WideEncoder(ByteForm form) : form_(form) {}
    // The piece's characters as code units in `out` (replacing what it held);
    // false for a piece that is not well-formed UTF-8.
    bool encode(std::string_view utf8, std::string& out) const;

private:
    ByteForm form_;
};

// The first line (from 0) that is not well-formed UTF-8, so cannot be
// written in a wide form; nothing when every line can.
std::optional<int> firstLineNotUtf8(const LineList& lines);

// writeLines in the given encoding: a wide form's byte order mark when the
// encoding has one, then every piece encoded. The lines must be UTF-8 for a
// wide form (see firstLineNotUtf8); a piece that is not stops the writing.
template <typename Write>
bool writeEncodedLines(const LineList& lines, const LineBreaks& breaks, const FileEncoding& encoding, Write&& write)
{
    if (!encoding.isWide())
        return writeLines(lines, breaks, write);
    if (encoding.byteOrderMark && !write(encoding.byteOrderMarkBytes()))
        return false;
    const WideEncoder encoder(encoding.form);
    std::string units;
    return writeLines(lines, breaks, [&](std::string_view piece) {
        return encoder.encode(piece, units) && write(std::string_view(units));
    });
}

}  // namespace quillon
