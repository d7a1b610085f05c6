#include "text/char_set.h"

#include "text/file_encoding.h"

#include <cstddef>

namespace quillon {

namespace {

// A declaration longer than this is not one a person wrote; reading no further
// keeps a huge first line cheap.
constexpr std::size_t kDeclarationWindow = 512;

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The encoding named by the declaration's pseudo-attribute, or nothing.
std::string_view encodingAttribute(std::string_view declaration)
{
    constexpr std::string_view kName = "encoding";
    for (std::size_t at = declaration.find(kName); at != std::string_view::npos; at = declaration.find(kName, at + 1)) {
        // The name stands after white space ("xencoding" is another name).
        if (at == 0 || !isXmlSpace(declaration[at - 1]))
            continue;
        std::size_t pos = at + kName.size();
        while (pos < declaration.size() && isXmlSpace(declaration[pos]))
            ++pos;
        if (pos >= declaration.size() || declaration[pos] != '=')
            continue;
        ++pos;
        while (pos < declaration.size() && isXmlSpace(declaration[pos]))
            ++pos;
        if (pos >= declaration.size() || (declaration[pos] != '"' && declaration[pos] != '\''))
            return {};
        const char quote = declaration[pos];
        const std::size_t end = declaration.find(quote, pos + 1);
        if (end == std::string_view::npos)
            return {};
        return declaration.substr(pos + 1, end - pos - 1);
    }
    return {};
}

}  // namespace

std::string_view declaredEncoding(std::string_view text)
{
    const std::string_view head = text.substr(0, kDeclarationWindow);
    if (!head.starts_with("<?xml") || head.size() < 6 || !isXmlSpace(head[5]))
        return {};
    return encodingAttribute(head.substr(0, head.find("?>")));
}

CharSet documentCharSet(std::string_view firstLine)
{
    if (firstLine.starts_with(kUtf8ByteOrderMark))
        return CharSet::Utf8;
    // A UTF-16 byte order mark: those bytes were never UTF-8, and the 8-bit
    // reading they had stays.
    if (firstLine.starts_with("\xFF\xFE") || firstLine.starts_with("\xFE\xFF"))
        return CharSet::Windows1252;
    const std::string_view encoding = declaredEncoding(firstLine);
    if (encoding.empty() || equalsIgnoringCase(encoding, "UTF-8") || equalsIgnoringCase(encoding, "UTF8") ||
        wideEncodingNamed(encoding))
        return CharSet::Utf8;
    return CharSet::Windows1252;
}

}  // namespace quillon
