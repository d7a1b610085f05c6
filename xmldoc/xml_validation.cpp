// The core of the Validate command.

#include "xmldoc/xml_validation.h"

#include "text/utf8_text.h"
#include "text/work_progress.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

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
// CR LF, and all of it ASCII; both are read a piece at a time.
bool isSameAsciiText(const LineList& lines, TextSource& unicode)
{
    LinesSource bytes(lines);
    char expected[16 * 1024];
    char actual[16 * 1024];
    for (;;) {
        const std::size_t n = bytes.read(expected, sizeof expected);
        std::size_t got = 0;
        while (got < n) {
            const std::size_t more = unicode.read(actual + got, n - got);
            if (more == 0)
                return false;
            got += more;
        }
        if (n == 0)
            return unicode.read(actual, 1) == 0;
        if (std::memcmp(expected, actual, n) != 0 || !isAscii(std::string_view(actual, n)))
            return false;
        // The comparison is the second half of the work; a stop ends it here.
        reportWorkDone(n);
    }
}

}  // namespace

ValidationOutcome validateXml(TXMLDocument& doc, const LineList& editorLines, const UnicodeText& editorText)
{
    doc.setXML(editorLines);
    doc.activateWithParseOptions(poValidateOnParse);
    ValidationOutcome outcome;
    // The same ASCII text in an encoding that reads it as ASCII parses as
    // Unicode into the same document with the same outcome, so the second
    // parse is skipped: on a large document it is half the work. An empty
    // text is not parsed on activation, so it takes the second parse.
    if (doc.hasDocumentElement() && readsAsciiAsAscii(doc.encoding()) && isSameAsciiText(editorLines, *editorText())) {
        outcome.valid = true;
        outcome.record = doc.parseError();
        return outcome;
    }
    // The first parse's IDs go before the second makes its own.
    if (WorkProgress* progress = currentWorkProgress())
        progress->freeKeptNow();
    const std::unique_ptr<TextSource> text = editorText();
    outcome.valid = doc.checkUnicode(*text, [&editorText](int line) {
        const std::unique_ptr<TextSource> again = editorText();
        return lineOfSource(*again, line);
    });
    outcome.record = doc.parseError();
    return outcome;
}

}  // namespace quillon
