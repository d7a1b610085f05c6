/*
 * Turns a file's raw bytes into the editor's text, or throws a FileTextError that gives the
 * reason. fileTextOf detects the layout: plain bytes are checked for NUL and kept, while wide text
 * is decoded and handed to wideFileText, which checks the decoding, then NUL characters, then the
 * declared encoding. placeOf works out the line and column for the messages.
 */
#include "text/file_text.h"

#include "text/char_set.h"
#include "text/characters.h"

#include <algorithm>
#include <cstring>

namespace quillon {

namespace {

// "line L, column C" of a byte offset in a text: lines end at CR LF, a lone
// CR or a lone LF; the column counts the characters before it, in `set`.
std::string placeOf(std::string_view text, std::size_t offset, CharSet set)
{
    const std::string_view before = text.substr(0, offset);
    std::size_t breaks = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    for (std::size_t cr = before.find('\r'); cr != std::string_view::npos; cr = before.find('\r', cr + 1)) {
        if (cr + 1 >= text.size() || text[cr + 1] != '\n')
            ++breaks;
    }
    const std::size_t lastBreak = before.find_last_of("\r\n");
    const std::size_t lineStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    const int column = charCount(set, before.substr(lineStart)) + 1;
    return "line " + std::to_string(breaks + 1) + ", column " + std::to_string(column);
}

CharSet charSetOf(std::string_view text)
{
    return documentCharSet(text.substr(0, text.find_first_of("\r\n")));
}

void refuseNul(std::string_view text, CharSet set, std::string_view what)
{
    const void* nul = std::memchr(text.data(), '\0', text.size());
    if (!nul)
        return;
    const auto offset = static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
    throw FileTextError("The file contains a NUL " + std::string(what) + " at " + placeOf(text, offset, set) +
                        "; XML does not allow it");
}

std::string problemText(WideDecoding::Problem problem)
{
    switch (problem) {
    case WideDecoding::Problem::cutCharacter:
        return "ends inside a character";
    case WideDecoding::Problem::unpairedSurrogate:
        return "has a surrogate without its partner";
    case WideDecoding::Problem::notACharacter:
        return "has a value that is no character";
    case WideDecoding::Problem::tooLarge:
    case WideDecoding::Problem::none:
        break;
    }
    return {};
}

}  // namespace

FileText wideFileText(WideDecoding decoding, const FileEncoding& encoding)
{
    const std::string form(encoding.formName());
    if (decoding.problem == WideDecoding::Problem::tooLarge)
        throw FileTextError("The file is too large for the editor");
    // The end of the decoded text is taken as the place of the problem, so the decoder must stop
    // at the first bad unit.
    if (decoding.problem != WideDecoding::Problem::none) {
        throw FileTextError("The file is " + form + " but " + problemText(decoding.problem) + " at " +
                            placeOf(decoding.text, decoding.text.size(), CharSet::Utf8));
    }
    refuseNul(decoding.text, CharSet::Utf8, "character");
    const std::string_view declared = declaredEncoding(decoding.text);
    if (!declarationFits(encoding, declared)) {
        throw FileTextError("The file is " + form + " but its declaration names the encoding \"" +
                            std::string(declared) + "\"");
    }
    return {std::move(decoding.text), encoding};
}

FileText fileTextOf(std::string bytes)
{
    const FileEncoding encoding = detectFileEncoding(bytes);
    if (encoding.isWide()) {
        // The mark is cut off before decoding, or it would become a U+FEFF at the start of the
        // text. byteOrderMarkBytes answers for the form even when the file has no mark, hence the
        // test.
        const std::size_t markSize = encoding.byteOrderMark ? encoding.byteOrderMarkBytes().size() : 0;
        return wideFileText(decodeWideText(std::string_view(bytes).substr(markSize), encoding.form), encoding);
    }
    // UTF-16 text that starts with neither a mark nor "<?" also lands here, and the zero bytes of
    // its ASCII characters get it refused.
    refuseNul(bytes, charSetOf(bytes), "byte");
    return {std::move(bytes), encoding};
}

}  // namespace quillon
