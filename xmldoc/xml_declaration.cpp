// The XML declaration's attribute text.

#include "xmldoc/xml_declaration.h"

#include "text/utf8_text.h"

namespace quillon {

namespace {

// Finds, reads and builds the attribute text of an XML declaration by plain string search, without
// a parser. A text is first tested for an opening declaration, then the part between "<?xml" and
// "?>" is trimmed and returned, and single values can be looked up in it by name. Building goes
// the other way, from three values to one attribute text.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

std::string_view declarationFieldName(DeclarationField field)
{
    switch (field) {
    case DeclarationField::version:
        return "version";
    case DeclarationField::encoding:
        return "encoding";
    case DeclarationField::standalone:
        return "standalone";
    }
    return {};
}

std::string declarationValue(std::string_view attributeText, std::string_view name)
{
    const std::size_t at = attributeText.find(name);
    if (at == std::string_view::npos)
        return {};
    const std::size_t open = attributeText.find_first_of("\"'", at + name.size());
    if (open == std::string_view::npos)
        return {};
    const std::size_t close = attributeText.find_first_of("\"'", open + 1);
    if (close == std::string_view::npos)
        return {};
    // Both quotes are left out: in version="1.0" they stand at 8 and 12, which gives the three
    // bytes between them.
    return std::string(attributeText.substr(open + 1, close - open - 1));
}

std::string buildDeclarationText(std::string_view version, std::string_view encoding, std::string_view standalone)
{
    std::string text;
    const auto add = [&](std::string_view name, std::string_view value) {
        if (value.empty())
            return;
        // The space goes before a later value rather than after an earlier one, so leaving out any
        // of the three gives no stray space.
        if (!text.empty())
            text += ' ';
        text.append(name).append("=\"").append(value).append("\"");
    };
    add("version", version);
    add("encoding", encoding);
    add("standalone", standalone);
    return text;
}

bool opensWithDeclaration(std::string_view text)
{
    if (text.starts_with(kUtf8Bom))
        text.remove_prefix(kUtf8Bom.size());
    // The size test is needed because isXmlWhiteSpace accepts empty text, so a bare "<?xml" would
    // otherwise pass.
    return text.starts_with("<?xml") && text.size() > 5 &&
           (isXmlWhiteSpace(text.substr(5, 1)) || text.substr(5).starts_with("?>"));
}

std::optional<std::string> leadingDeclarationText(std::string_view text)
{
    if (!opensWithDeclaration(text))
        return std::nullopt;
    if (text.starts_with(kUtf8Bom))
        text.remove_prefix(kUtf8Bom.size());
    const std::size_t end = text.find("?>");
    if (end == std::string_view::npos)
        return std::nullopt;
    // For "<?xml?>" the end is 5 and the body empty; the result is then an empty string, which
    // differs from the nullopt for no declaration.
    std::string_view body = text.substr(5, end - 5);
    while (!body.empty() && isXmlWhiteSpace(body.substr(0, 1)))
        body.remove_prefix(1);
    while (!body.empty() && isXmlWhiteSpace(body.substr(body.size() - 1)))
        body.remove_suffix(1);
    if (!isAscii(body))
        return std::nullopt;
    return std::string(body);
}

}  // namespace quillon
