// Fuzzes the XML document object: parse under each set of parse options, then
// change the document, write it out, read it back, save it and load it from
// Unicode. Only the library's own exception types are expected, and only
// where the operation says it raises them.
//
// Input: the XML text, then optionally "@@OPS@@" and the bytes that choose
// options, encodings and names; without the marker the text's bytes choose.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_folder.h"
#include "tests/support/xmldoc_oracles/document_oracles.h"
#include "tests/support/xmldoc_oracles/tree_parse_summary.h"
#include "tests/support/xmldoc_oracles/whole_text.h"
#include "text/line_list.h"
#include "xmldoc/libxml_session.h"
#include "xmldoc/xml_document.h"
#include "xmldoc/xml_parser.h"
#include "xmldoc/xml_validation.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace quillon;
using fuzz::FuzzInput;
using fuzz::printable;

namespace {

const unsigned kParseOptionSets[] = {
    0,
    poPreserveWhiteSpace,
    poValidateOnParse,
    poValidateOnParse | poPreserveWhiteSpace,
};

// Encodings that write ASCII as ASCII, so the XML text and the saved file
// hold the same bytes.
const char* const kAsciiEncodings[] = {"UTF-8", "ISO-8859-1", "windows-1252", "US-ASCII"};
// UTF-16 and UTF-32 are written to files as they are, but kept in the XML
// text as UTF-8.
const char* const kWideEncodings[] = {"UTF-16", "UTF-32"};
constexpr int kUnknownEncoding = 6;
const char* const kOtherEncodings[] = {"x-no-such-encoding", ""};

const char* const kElementNames[] = {"added", "p:added", "xml:added", "\xC3\xA9l\xC3\xA9ment", "1bad", "a b", ""};

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A parse that must succeed; the failure is a finding.
void mustParse(TXMLDocument& doc, const std::string& text, unsigned options, const char* what)
{
    doc.setXMLText(text);
    try {
        doc.activateWithParseOptions(options);
    } catch (const EDOMParseError& error) {
        fuzz::fail(what, std::string(error.what()) + "\ntext: " + printable(text, 600));
    }
    FUZZ_CHECK(doc.Active(), what);
    FUZZ_CHECK(doc.parseError().errorCode == 0, what);
}

std::string describe(const ParseErrorRecord& record)
{
    return std::to_string(record.errorCode) + " at " + std::to_string(record.line) + ":" +
           std::to_string(record.linePos) + " \"" + printable(record.reason) + "\" in \"" + printable(record.srcText) +
           "\"";
}

void checkSameEnding(const StreamOutcome& streamed, const TreeParseSummary& tree, const std::string& context)
{
    FUZZ_CHECK(streamed.succeeded == tree.succeeded, "streamed and tree parses agree on the outcome" + context);
    FUZZ_CHECK(streamed.record.errorCode == tree.record.errorCode && streamed.record.line == tree.record.line &&
                   streamed.record.linePos == tree.record.linePos && streamed.record.reason == tree.record.reason &&
                   streamed.record.srcText == tree.record.srcText,
               "streamed and tree parses report the same first error: " + describe(streamed.record) + " against " +
                   describe(tree.record) + context);
}

// The parse that frees its tree as it goes ends as the parse that keeps it:
// the same outcome and the same first error, the declaration as the tree
// holds it, an element and a document type where the tree has them.
void checkStreamedParseMatchesTree(const LineList& lines, unsigned options)
{
    const TreeParseSummary tree = treeParseOfLines(lines, options);
    const StreamOutcome streamed = checkXmlLines(lines, options);
    const std::string context = " (options " + std::to_string(options) + ")\ntext: " + printable(lines.joined(), 600);
    checkSameEnding(streamed, tree, context);
    const auto sameProblem = [](const ParseProblem& a, const ParseProblem& b) {
        return a.line == b.line && a.column == b.column && a.message == b.message;
    };
    FUZZ_CHECK(streamed.problems.more() == tree.problems.more() &&
                   std::equal(streamed.problems.rows().begin(), streamed.problems.rows().end(),
                              tree.problems.rows().begin(), tree.problems.rows().end(), sameProblem),
               "streamed and tree parses list the same problems" + context);
    if (!tree.succeeded)
        return;
    FUZZ_CHECK(streamed.declaration.has_value() == tree.declaration.has_value(), "both see the declaration" + context);
    if (tree.declaration)
        FUZZ_CHECK(*streamed.declaration == *tree.declaration, "the same declaration" + context);
    FUZZ_CHECK(streamed.hasElement == tree.hasElement, "both see the element" + context);
    FUZZ_CHECK(streamed.hasDocumentType == tree.hasDocumentType, "both see the document type" + context);
}

// The same for the text parsed as Unicode (Validate's second parse).
void checkStreamedUnicodeParseMatchesTree(std::string_view text, unsigned options)
{
    const TreeParseSummary tree = treeParseOfUnicode(text, options);
    PiecesSource source(text);
    const StreamOutcome streamed = checkXmlUnicode(
        source,
        [text](int line) {
            PiecesSource again(text);
            return lineOfSource(again, line);
        },
        options);
    const std::string context = " (Unicode, options " + std::to_string(options) + ")\ntext: " + printable(text, 600);
    checkSameEnding(streamed, tree, context);
}

// Parsing: success leaves an active document and a clean record, failure an
// inactive one and a record that says why.
bool parses(TXMLDocument& doc, const LineList& lines, unsigned options)
{
    doc.setParseOptions(options);
    doc.setXML(lines);
    try {
        doc.setActive(true);
    } catch (const EDOMParseError& error) {
        FUZZ_CHECK(!doc.Active(), "a failed parse leaves the document inactive");
        FUZZ_CHECK(error.record().errorCode != 0, "a failed parse has an error code");
        FUZZ_CHECK(doc.parseError().errorCode == error.record().errorCode, "the record is the raised one");
        FUZZ_CHECK(error.record().line >= 0 && error.record().linePos >= 0, "positions count from 1");
        return false;
    }
    FUZZ_CHECK(doc.Active(), "a parse that raised nothing activates");
    FUZZ_CHECK(doc.parseError().errorCode == 0, "a successful parse has a clean record");
    FUZZ_CHECK(doc.ParseOptions() == options, "parse options stay as set");
    return true;
}

// The texts that are not white space only, in document order.
void collectTexts(const XMLNode& node, std::vector<std::string>& texts)
{
    for (const XMLNode& child : node.childNodes()) {
        if (child.nodeType() == NodeType::ntText || child.nodeType() == NodeType::ntCData) {
            const std::string text = child.text();
            if (text.find_first_not_of(" \t\r\n") != std::string::npos)
                texts.push_back(text);
        }
        collectTexts(child, texts);
    }
}

// Parsing without poPreserveWhiteSpace drops white-space-only text nodes and
// nothing else: the other texts are the same as with it.
void checkWhiteSpaceRemovalKeepsText(const LineList& lines)
{
    std::vector<std::string> texts[2];
    const unsigned optionSets[2] = {0, poPreserveWhiteSpace};
    for (int i = 0; i < 2; ++i) {
        TXMLDocument doc;
        if (!parses(doc, lines, optionSets[i]))
            return;
        collectTexts(doc.documentNode(), texts[i]);
    }
    std::string listed[2];
    for (int i = 0; i < 2; ++i) {
        for (const std::string& text : texts[i])
            listed[i] += "|" + printable(text) + "| ";
    }
    FUZZ_CHECK(texts[0] == texts[1], "white-space removal keeps every other text: " + printable(lines.joined(), 600) +
                                         "\nwithout white space: " + listed[0] + "\nwith it: " + listed[1]);
}

// The Unicode form parses back through loadFromUnicode and writes out the same.
void checkUnicodeRoundTrip(TXMLDocument& doc)
{
    const std::string unicode = serializedUnicode(doc);
    if (unicode.empty())
        return;
    const bool loaded = loadFromUnicode(doc, unicode);
    FUZZ_CHECK(loaded, "the Unicode form of a parsed document loads again: " + doc.parseError().reason +
                           "\ntext: " + printable(unicode, 600));
    FUZZ_CHECK(doc.parseError().errorCode == 0, "loadFromUnicode success has a clean record");
    FUZZ_CHECK(serializedUnicode(doc) == unicode, "the Unicode form is a fixed point: " + printable(unicode, 600));
}

// Adds an element under the document element (or as the document element
// when there is none). Only names that are not XML names are refused. Returns
// false when the new element has a prefix but no namespace: nothing declares
// the prefix, so the written document cannot be read back.
bool addElement(TXMLDocument& doc, const std::string& name)
{
    XMLNode parent = doc.documentElement();
    if (parent.isNull())
        parent = doc.documentNode();
    try {
        XMLNode child = parent.addChild(name);
        FUZZ_CHECK(fuzz::isValidUtf8(name), "addChild refuses a name that is not UTF-8: " + printable(name));
        FUZZ_CHECK(!child.isNull(), "addChild gives the new node");
        FUZZ_CHECK(child.nodeType() == NodeType::ntElement, "addChild adds an element");
        FUZZ_CHECK(child.parentNode() == parent, "the new element hangs under its parent");
        return name.find(':') == std::string::npos || !child.namespaceURI().empty();
    } catch (const EXMLDocError& error) {
        FUZZ_CHECK(std::string_view(error.what()).starts_with("Invalid element name"),
                   std::string("addChild refused a name for another reason: ") + error.what());
        return true;
    }
}

// Besides an unknown encoding, the one refusal to write: markup (a name, a
// comment, an instruction) holding a character the encoding cannot hold.
bool isUnencodableRefusal(std::string_view message)
{
    return message.starts_with("Cannot write the document in encoding") ||
           (message.starts_with("The character U+") && message.ends_with("outside text and attribute values"));
}

// The document written out in the declared encoding.
bool writtenText(TXMLDocument& doc, std::string& text, bool encodingKnown)
{
    try {
        text = doc.XMLText();
        return true;
    } catch (const EXMLDocError& error) {
        const std::string_view message = error.what();
        FUZZ_CHECK(!encodingKnown || isUnencodableRefusal(message),
                   std::string("unexpected refusal to write: ") + error.what());
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static LibxmlSession libxml;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto [text, ops] = fuzz::splitTextAndOperations(data, size);
    const LineList lines = LineList::fromText(std::string(text));

    const unsigned options = kParseOptionSets[ops.below(4)];
    TXMLDocument doc;
    // Every option set parses or refuses cleanly; the chosen one goes on.
    for (unsigned other : kParseOptionSets) {
        checkStreamedParseMatchesTree(lines, other);
        checkStreamedUnicodeParseMatchesTree(text, other);
        if (other != options)
            parses(doc, lines, other);
    }
    checkWhiteSpaceRemovalKeepsText(lines);
    if (!parses(doc, lines, options))
        return 0;
    const unsigned reparseOptions = options & ~unsigned(poValidateOnParse);

    // Unchanged, the document writes out text that parses again, and the
    // Unicode form is a fixed point of loadFromUnicode. (An empty text gives
    // a document without an element, which no text parses into.)
    if (!doc.documentElement().isNull()) {
        TXMLDocument again;
        doc.setVersion(doc.version().empty() ? "1.0" : doc.version());
        std::string written;
        if (writtenText(doc, written, false)) {
            mustParse(again, written, options, "a written document parses again with its own options");
            again.setVersion(again.version());
            std::string rewritten;
            FUZZ_CHECK(writtenText(again, rewritten, true), "what was written once can be written again");
            FUZZ_CHECK(rewritten == written,
                       "writing is a fixed point: " + printable(written, 600) + "\nthen: " + printable(rewritten, 600));
        }
    }
    checkUnicodeRoundTrip(doc);

    // Changes: a declared encoding and a new element.
    const int encodingChoice = ops.below(8);
    const bool asciiEncoding = encodingChoice < 4;
    const bool wideEncoding = encodingChoice == 4 || encodingChoice == 5;
    const std::string encoding = asciiEncoding  ? kAsciiEncodings[encodingChoice]
                                 : wideEncoding ? kWideEncodings[encodingChoice - 4]
                                                : kOtherEncodings[encodingChoice - 6];
    const bool encodingKnown = encodingChoice != kUnknownEncoding;
    doc.setEncoding(encoding);
    FUZZ_CHECK(doc.encoding() == encoding, "setEncoding is read back: " + encoding);

    if (ops.below(4) == 0)
        doc.setNodeIndentStr(ops.flag() ? "\t" : "");
    if (ops.below(4) == 0)
        doc.setOptions(doc.Options() & ~unsigned(doNodeAutoIndent));
    bool wellFormed = true;
    const int additions = ops.below(4);
    for (int i = 0; i < additions; ++i) {
        const std::string name = ops.flag() ? std::string(ops.text(12)) : kElementNames[ops.below(7)];
        wellFormed = addElement(doc, name) && wellFormed;
    }

    // Without any element the document is not one a text parses into.
    wellFormed = wellFormed && !doc.documentElement().isNull();
    std::string written;
    if (writtenText(doc, written, encodingKnown) && wellFormed) {
        TXMLDocument again;
        mustParse(again, written, reparseOptions, "a changed document parses again after it is written");
        // What it declares: UTF-16 text is kept in the XML text as UTF-8.
        const std::string declared = again.encoding();
        if (wideEncoding)
            FUZZ_CHECK(declared == "UTF-8", encoding + " is kept as UTF-8 in the text, declared " + declared);
        else
            FUZZ_CHECK(declared == encoding, "the written declaration names " + encoding + ", not " + declared);
    }

    // Saving writes the same bytes as the XML text for encodings that write
    // ASCII as it is, and a file that parses again.
    bool saved = false;
    try {
        doc.saveToFile(fuzz::scratchPath("document.xml"));
        saved = true;
    } catch (const EXMLDocError& error) {
        const std::string_view message = error.what();
        FUZZ_CHECK(!encodingKnown || isUnencodableRefusal(message),
                   std::string("unexpected refusal to save: ") + error.what());
    }
    if (saved) {
        const std::string bytes = fileBytes(fuzz::scratchPath("document.xml"));
        // The XML text ends each line with CR LF; a document never read from
        // a file is saved with LF.
        std::string inLf;
        for (std::size_t at = 0; at < written.size(); ++at) {
            if (!(written[at] == '\r' && at + 1 < written.size() && written[at + 1] == '\n'))
                inLf += written[at];
        }
        if (asciiEncoding && !written.empty())
            FUZZ_CHECK(bytes == inLf, "the saved file holds the XML text's lines, each ended by LF");
        if (wellFormed && !wideEncoding) {
            TXMLDocument fromFile;
            mustParse(fromFile, bytes, reparseOptions, "a saved file parses again");
        }
        // libxml2 takes the UTF-32 byte order mark for UTF-16's, so only
        // UTF-16 files are read back.
        if (wellFormed && encoding == "UTF-16") {
            // Lines of 8-bit text cannot hold it; decoded, it loads as Unicode.
            std::string utf8;
            try {
                utf8 = decodeXmlText(bytes);
            } catch (const EXMLDocError& error) {
                fuzz::fail("a file saved in " + encoding + " decodes", error.what());
            }
            // The decoder keeps the byte order mark; loadFromUnicode does not
            // take one.
            if (utf8.starts_with("\xEF\xBB\xBF"))
                utf8.erase(0, 3);
            TXMLDocument fromFile;
            fromFile.setParseOptions(reparseOptions);
            fromFile.setActive(true);
            FUZZ_CHECK(loadFromUnicode(fromFile, utf8), "a file saved in " + encoding +
                                                            " loads from Unicode: " + fromFile.parseError().reason +
                                                            "\ntext: " + printable(utf8, 600));
        }
    }

    // Unicode loading after the changes: the declared encoding is ignored.
    if (wellFormed) {
        const std::string unicode = serializedUnicode(doc);
        doc.setParseOptions(reparseOptions);
        doc.setXMLText("");
        doc.setActive(true);
        if (!unicode.empty())
            FUZZ_CHECK(loadFromUnicode(doc, unicode),
                       "the changed document loads from Unicode: " + doc.parseError().reason);
    }

    // The validation command's core on the same text: it raises or reports.
    if (ops.below(4) == 0) {
        TXMLDocument validated;
        try {
            const ValidationOutcome outcome = validateXml(validated, lines, text);
            FUZZ_CHECK(validated.Active(), "validation leaves the document active");
            FUZZ_CHECK(outcome.valid == (outcome.record.errorCode == 0), "valid means a clean record");
        } catch (const EDOMParseError&) {
            FUZZ_CHECK(!validated.Active(), "a failed validation leaves the document inactive");
        }
        FUZZ_CHECK(validated.ParseOptions() == kDefaultParseOptions, "validation leaves the parse options alone");
    }
    return 0;
}
