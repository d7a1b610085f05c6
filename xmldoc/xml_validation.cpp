// The core of the Validate command.

#include "xmldoc/xml_validation.h"

#include "text/utf8_text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quillon {

namespace {

// Encodings in which every ASCII byte stands for the same character.
bool readsAsciiAsAscii(std::string encoding)
{
    std::transform(encoding.begin(), encoding.end(), encoding.begin(), [](unsigned char c) { return std::toupper(c); });
    static constexpr std::array<std::string_view, 7> kPrefixes = {
        "UTF-8", "US-ASCII", "ASCII", "ISO-8859-", "ISO8859-", "WINDOWS-125", "LATIN",
    };
    return encoding.empty() || std::any_of(kPrefixes.begin(), kPrefixes.end(),
                                           [&](std::string_view prefix) { return encoding.starts_with(prefix); });
}

// Whether the Unicode text is the lines' own bytes, each line followed by
// CR LF, and all of it ASCII.
bool isSameAsciiText(const LineList& lines, std::string_view utf8)
{
    std::size_t at = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (utf8.substr(at, line.size()) != line || utf8.substr(at + line.size(), 2) != "\r\n")
            return false;
        at += line.size() + 2;
    }
    return at == utf8.size() && isAscii(utf8);
}

bool allLinesAscii(const LineList& lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (!isAscii(lines[i]))
            return false;
    }
    return true;
}

}  // namespace

ValidationOutcome validateXml(TXMLDocument& doc, const LineList& editorLines,
                              const std::function<std::string()>& editorTextUtf8)
{
    doc.setXML(editorLines);
    doc.activateWithParseOptions(poValidateOnParse);
    ValidationOutcome outcome;
    if (!doc.documentElement().isNull() && readsAsciiAsAscii(doc.encoding()) && allLinesAscii(editorLines)) {
        outcome.valid = true;
        outcome.record = doc.parseError();
        return outcome;
    }
    outcome.valid = doc.loadFromUnicode(editorTextUtf8());
    outcome.record = doc.parseError();
    return outcome;
}

ValidationOutcome validateXml(TXMLDocument& doc, const LineList& editorLines, std::string_view editorTextUtf8)
{
    doc.setXML(editorLines);
    doc.activateWithParseOptions(poValidateOnParse);
    ValidationOutcome outcome;
    // The same ASCII text in an encoding that reads it as ASCII parses as
    // Unicode into the same document with the same outcome, so the second
    // parse is skipped: on a large document it is half the work. An empty
    // text is not parsed on activation, so it takes the second parse.
    if (!doc.documentElement().isNull() && readsAsciiAsAscii(doc.encoding()) &&
        isSameAsciiText(editorLines, editorTextUtf8)) {
        outcome.valid = true;
        outcome.record = doc.parseError();
        return outcome;
    }
    outcome.valid = doc.loadFromUnicode(editorTextUtf8);
    outcome.record = doc.parseError();
    return outcome;
}

}  // namespace quillon
