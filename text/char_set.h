#pragma once
// Which bytes make one character of a document. A document whose first line
// declares UTF-8, that starts with the UTF-8 byte order mark, or that declares
// no encoding at all (XML's own default) is read as UTF-8: a well-formed
// UTF-8 sequence is one character and any other byte is one character of its
// own, shown as Windows-1252. A document declaring any other encoding keeps
// one byte per character, shown as Windows-1252.

#include <string_view>

namespace quillon {

enum class CharSet { Windows1252, Utf8 };

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The set of a document, from its first line alone: only the start of the line
// is read, so asking costs nothing even for a huge single-line document. A
// declared UTF-16 or UTF-32 is UTF-8 here: the editor holds such a document's
// characters in UTF-8, and never its wide bytes.
CharSet documentCharSet(std::string_view firstLine);

// The encoding that the XML declaration at the start of a text names, read
// from the text's first few hundred bytes; empty when it names none.
std::string_view declaredEncoding(std::string_view text);

}  // namespace quillon
