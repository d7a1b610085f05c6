// Fuzzes the Format command's core: the XML text decoded by its own encoding,
// then formatted. A formatted text loads again as Unicode and, set as the XML
// text, parses into the same document; formatting it again changes nothing
// where no element mixes text with other children. The streaming formatter
// gives what the tree formatter gives, byte for byte, or fails alike, both
// on its own and as the Format command uses it.
//
// Input: the XML text's bytes.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/xmldoc_oracles/document_oracles.h"
#include "tests/support/xmldoc_oracles/tree_formatter.h"
#include "tests/support/xmldoc_oracles/whole_text.h"
#include "xmldoc/libxml_session.h"
#include "xmldoc/xml_declaration.h"
#include "xmldoc/xml_document.h"
#include "xmldoc/xml_formatter.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace quillon;
using fuzz::FuzzInput;
using fuzz::printable;

namespace {

// The decoder's refusals: an unknown encoding or bytes not valid in it.
bool decoded(std::string_view bytes, std::string& utf8)
{
    try {
        utf8 = decodeXmlText(bytes);
        return true;
    } catch (const EXMLDocError& error) {
        const std::string_view message = error.what();
        FUZZ_CHECK(message.starts_with("Unknown encoding") || message.starts_with("The text holds bytes") ||
                       message.starts_with("The text ends inside a character"),
                   std::string("unexpected decoding error: ") + error.what());
        return false;
    }
}

bool formatted(const std::string& utf8, std::string& result)
{
    try {
        result = formatXml(utf8);
        return true;
    } catch (const EDOMParseError& error) {
        FUZZ_CHECK(error.record().errorCode != 0, "a parse error has a code");
        return false;
    } catch (const EXMLDocError& error) {
        FUZZ_CHECK(std::string_view(error.what()) == "Invalid node type",
                   std::string("unexpected format error: ") + error.what());
        return false;
    }
}

// The encoding the result's declaration names, in lower case; empty when none.
std::string declaredEncoding(const std::string& result)
{
    const std::optional<std::string> attributes = leadingDeclarationText(result);
    if (!attributes)
        return {};
    std::string encoding = declarationValue(*attributes, "encoding");
    for (char& c : encoding)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return encoding;
}

// How a run of one formatter ended: its text, or what it raised.
struct Ending {
    std::string text;
    std::string failure;
};

template <typename Run>
Ending endingOf(Run&& run)
{
    Ending ending;
    try {
        ending.text = run();
    } catch (const EDOMParseError& error) {
        const ParseErrorRecord& r = error.record();
        ending.failure = "parse error " + std::to_string(r.errorCode) + " at " + std::to_string(r.line) + ":" +
                         std::to_string(r.linePos) + ": " + error.what();
    } catch (const EXMLDocError& error) {
        ending.failure = std::string("document error: ") + error.what();
    }
    return ending;
}

void expectSameEnding(const Ending& streamed, const Ending& tree, const std::string& what, std::string_view bytes)
{
    FUZZ_CHECK(streamed.failure == tree.failure && streamed.text == tree.text,
               what + "\nstreamed: " + printable(streamed.failure) + printable(streamed.text, 600) + "\ntree:     " +
                   printable(tree.failure) + printable(tree.text, 600) + "\nsource: " + printable(bytes, 600));
}

const char* const kBoxEncodings[] = {"ISO-8859-1", "UTF-8",        "",       "UTF-16",
                                     "US-ASCII",   "windows-1252", "x-none", "EUC-JP"};

void checkStreamingMatchesTree(std::string_view bytes)
{
    std::string utf8;
    try {
        utf8 = decodeXmlText(bytes);
        expectSameEnding(endingOf([&] { return formatXml(utf8); }), endingOf([&] { return formatXmlByTree(utf8); }),
                         "the streaming formatter writes what the tree formatter writes", bytes);
    } catch (const EXMLDocError&) {
    }
    // The lines as the editor holds them: a NUL byte ends its text.
    const LineList lines = LineList::fromText(editorTextFromBytes(std::string(bytes)));
    const std::string joined = lines.joined();
    const std::size_t choice = bytes.size() + (bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]));
    const std::string encoding = kBoxEncodings[choice % std::size(kBoxEncodings)];
    const bool indent = (choice / std::size(kBoxEncodings)) % 2 == 0;
    expectSameEnding(endingOf([&] { return formatLines(lines, encoding, indent).lines.joined(); }),
                     endingOf([&] { return formatCommandByTree(joined, encoding, indent); }),
                     "Format gives the lines it gave with the tree (encoding " + encoding +
                         (indent ? ", indented)" : ", white space dropped)"),
                     bytes);
}

bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Mixed content: an element with text beside other children. Its text gets
// indentation added around the other children each time it is formatted, so
// formatting is a fixed point only without it.
bool hasMixedContent(const XMLNode& node)
{
    const std::vector<XMLNode> children = node.childNodes();
    int significant = 0;
    bool text = false;
    for (const XMLNode& child : children) {
        if (child.nodeType() == NodeType::ntText) {
            if (isBlank(child.text()))
                continue;
            text = true;
        }
        ++significant;
        if (hasMixedContent(child))
            return true;
    }
    return text && significant > 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static LibxmlSession libxml;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::string_view bytes = input.whole();
    checkStreamingMatchesTree(bytes);

    std::string utf8;
    if (!decoded(bytes, utf8))
        return 0;
    std::string result;
    if (!formatted(utf8, result))
        return 0;

    FUZZ_CHECK(utf8.empty() == result.empty(), "only an empty text formats to nothing");
    FUZZ_CHECK(fuzz::isValidUtf8(result), "the formatted text is UTF-8: " + printable(result, 600));
    if (result.empty())
        return 0;

    // The result read as what it is, Unicode.
    TXMLDocument unicode;
    unicode.setActive(true);
    FUZZ_CHECK(loadFromUnicode(unicode, result), "the formatted text loads as Unicode: " + unicode.parseError().reason +
                                                     "\nformatted: " + printable(result, 600));

    // Set as the XML text and parsed, it reads as the same document. That
    // holds where its bytes are what it declares: the formatter keeps a
    // declared 16-bit encoding, and an 8-bit one written past its window of
    // 50 characters, on a text that is UTF-8 all the same.
    const std::string encoding = declaredEncoding(result);
    const bool declaresOther = !encoding.empty() && encoding != "utf-8";
    if (!declaresOther) {
        TXMLDocument doc;
        doc.setXMLText(result);
        try {
            doc.setActive(true);
        } catch (const EDOMParseError& error) {
            fuzz::fail("the formatted text parses into the document object",
                       std::string(error.what()) + "\nformatted: " + printable(result, 600) +
                           "\nsource: " + printable(utf8, 600));
        }
        FUZZ_CHECK(serializedUnicode(doc) == serializedUnicode(unicode),
                   "the formatted text parses as it was meant\nformatted: " + printable(result, 600) +
                       "\nparsed: " + printable(serializedUnicode(doc), 600));
    }

    if (hasMixedContent(unicode.documentNode()))
        return 0;
    // Within the window on the second run, a kept 8-bit encoding is cut.
    const bool keptWide = encoding == "utf-16" || encoding == "ucs-2" || encoding == "unicode";
    if (declaresOther && !keptWide)
        return 0;
    std::string again;
    try {
        again = formatXml(result);
    } catch (const EDOMParseError& error) {
        fuzz::fail("the formatted text formats again",
                   std::string(error.what()) + "\nformatted: " + printable(result, 600));
    }
    FUZZ_CHECK(again == result, "formatting is idempotent\nonce:  " + printable(result, 600) +
                                    "\ntwice: " + printable(again, 600) + "\nsource: " + printable(utf8, 600));
    return 0;
}
