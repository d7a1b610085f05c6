// The XML document object: states, the XML text and when it is rewritten,
// the declaration, node text, adding elements, parse errors, encodings.

#include "tests/support/xmldoc_oracles/document_oracles.h"
#include "xmldoc/xml_document.h"
#include "xmldoc_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::activeDocument;
using test::linesOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Exercises the XML document object from empty and inactive through activation, change and
// serialisation to parse errors and encodings. Two representations run through the tests: the text
// as lines, and the node tree. Unchanged text comes back byte for byte, while a change to the tree
// makes the next read of the text serialise it again. Many tests therefore set a version or an
// encoding just to force that rewrite, then compare the exact lines.
constexpr const char* kTemplateText =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<xml>\r\n    <a/>\r\n</xml>\r\n";

// The steps the New command takes to build its template.
void buildTemplate(TXMLDocument& doc)
{
    // The order matters. Clearing first drops an earlier document, as clearing text that has lines
    // deactivates the object; activating the empty text then gives an empty document, which the
    // declaration setters need.
    doc.clearXML();
    doc.setActive(true);
    doc.setVersion("1.0");
    doc.setEncoding("ISO-8859-1");
    // Replaces the default set, leaving indentation as the only option switched on. It has to come
    // before the nodes are added, since indentation is written into the tree as they are added.
    doc.setOptions(doNodeAutoIndent);
    XMLNode root = doc.documentNode().addChild("xml");
    root.addChild("a");
}

std::string expectThrowsDocError(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EXMLDocError& error) {
        return error.what();
    }
    // ADD_FAILURE and not FAIL, because FAIL returns without a value and cannot be used in a
    // function that returns a string.
    ADD_FAILURE() << "no EXMLDocError";
    return {};
}

// --- Settings and the template built through the API ------------------------

TEST(XmlDocumentTest, StartsInactiveWithTheDocumentedSettings)
{
    TXMLDocument doc;
    EXPECT_FALSE(doc.Active());
    EXPECT_TRUE(doc.XML().empty());
    EXPECT_EQ(doc.Options(),
              unsigned(doNodeAutoCreate | doNodeAutoIndent | doAttrNull | doAutoPrefix | doNamespaceDecl));
    EXPECT_EQ(doc.ParseOptions(), unsigned(poPreserveWhiteSpace));
    EXPECT_EQ(doc.NodeIndentStr(), "    ");
    EXPECT_EQ(doc.DOMVendorDesc(), "libxml2");
}

TEST(XmlDocumentTest, TemplateBuiltThroughTheApiGivesFourLines)
{
    TXMLDocument doc;
    buildTemplate(doc);
    EXPECT_EQ(doc.XMLText(), kTemplateText);
    EXPECT_THAT(linesOf(doc.XML()),
                ElementsAre("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<xml>", "    <a/>", "</xml>"));
    EXPECT_EQ(doc.version(), "1.0");
    EXPECT_EQ(doc.encoding(), "ISO-8859-1");
    EXPECT_TRUE(doc.Active());

    // The declaration is the first top-level node; the root holds the
    // white-space nodes that automatic indentation added around "a".
    const auto top = doc.childNodes();
    // ASSERT stops the test here, so the indexing below never runs past the end of a shorter list.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].nodeType(), NodeType::ntProcessingInstr);
    EXPECT_EQ(top[0].nodeName(), "xml");
    EXPECT_EQ(top[0].text(), "version=\"1.0\" encoding=\"ISO-8859-1\"");
    const auto children = doc.documentElement().childNodes();
    // Adding "a" to the empty root made three more nodes: a line break, four blanks for depth one,
    // and a line break before the end tag.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0].text(), "\r\n");
    EXPECT_EQ(children[1].text(), "    ");
    EXPECT_EQ(children[2].nodeName(), "a");
    EXPECT_EQ(children[3].text(), "\r\n");
}

TEST(XmlDocumentTest, BuildingTheTemplateTwiceGivesTheSameLines)
{
    TXMLDocument doc;
    buildTemplate(doc);
    const LineList first = doc.XML();
    // Taken before the rebuild on purpose: a handle that outlives its document has to throw and
    // not reach into a freed tree.
    XMLNode oldRoot = doc.documentElement();
    buildTemplate(doc);
    EXPECT_EQ(doc.XML(), first);
    // The first run's document is gone, and so is its node.
    EXPECT_THROW(oldRoot.nodeName(), EXMLDocError);
}

// --- States and the XML text ---------------------------------------------------

TEST(XmlDocumentTest, ActivationRoundTripsTheTextUntilTheDocumentChanges)
{
    // Odd spacing, single quotes and tabs come back untouched without a change.
    const std::string text = "<?xml version = '1.0'   encoding='utf-8' ?>\r\n<r  a = 'x' >\r\n\t<b\t/>\r\n</r >\r\n";
    auto doc = activeDocument(text);
    EXPECT_EQ(doc->XMLText(), text);

    // This change ends the byte-for-byte copy. Serialising turns the single quotes into double
    // ones and removes the spare blanks inside the tags.
    doc->setEncoding("UTF-8");
    EXPECT_EQ(doc->encoding(), "UTF-8");
    // A tab in text is written as a reference: raw, the editor would turn it
    // into spaces.
    EXPECT_THAT(linesOf(doc->XML()),
                ElementsAre("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<r a=\"x\">", "&#9;<b/>", "</r>"));
}

TEST(XmlDocumentTest, CarriageReturnsAndTabsKeepTheirReferencesThroughAChange)
{
    // Written raw, these characters would not survive the next parse: XML turns a lone CR into LF,
    // and a tab or line break in an attribute value into a blank.
    const std::string text = "<doc a=\"1&#13;2&#9;3&#10;4\">a&#13;b&#9;c</doc>\r\n";
    auto doc = activeDocument(text);
    doc->setVersion("1.0");
    EXPECT_THAT(linesOf(doc->XML()),
                ElementsAre("<?xml version=\"1.0\"?>", "<doc a=\"1&#13;2&#9;3&#10;4\">a&#13;b&#9;c</doc>"));
}

TEST(XmlDocumentTest, SetAndClearFollowTheActiveState)
{
    TXMLDocument doc;
    doc.setActive(true);  // empty text: an empty document, no error
    EXPECT_TRUE(doc.Active());
    EXPECT_TRUE(doc.childNodes().empty());
    EXPECT_TRUE(doc.XML().empty());

    doc.clearXML();  // already empty: stays active
    EXPECT_TRUE(doc.Active());

    // New text deactivates the object, so nodes of the former text cannot be mistaken for the new
    // one.
    doc.setXMLText("<r/>");
    EXPECT_FALSE(doc.Active());
    doc.setActive(true);
    doc.clearXML();  // has a line: deactivates
    EXPECT_FALSE(doc.Active());

    doc.setXMLText("<r/>");
    doc.setActive(true);
    doc.documentElement().addChild("a");
    // Had XML() been read before this line, the added element would have been serialised into the
    // text.
    doc.setActive(false);  // the change was never written into the text
    EXPECT_EQ(doc.XMLText(), "<r/>\r\n");
}

TEST(XmlDocumentTest, OperationsThatNeedADocumentSayNoActiveDocument)
{
    TXMLDocument doc;
    // Text alone is not a document: until it is activated, each operation below has to fail with
    // the same message. The save is refused as well.
    doc.setXMLText("<r/>");
    const std::vector<std::function<void()>> operations = {
        [&] { doc.documentNode(); },       [&] { doc.documentElement(); },
        [&] { doc.childNodes(); },         [&] { doc.saveToFile("/nonexistent/never-written.xml"); },
        [&] { doc.setEncoding("UTF-8"); }, [&] { doc.version(); },
    };
    for (const auto& operation : operations)
        EXPECT_EQ(expectThrowsDocError(operation), "No active document");
}

TEST(XmlDocumentTest, OnlyBlankLinesFailToParse)
{
    TXMLDocument doc;
    // Two blank lines are not the same as no text. Empty text activates as an empty document, but
    // this is parsed and has no root; the failed attempt leaves the text as it was.
    doc.setXMLText("\r\n\r\n");
    EXPECT_THROW(doc.setActive(true), EDOMParseError);
    EXPECT_FALSE(doc.Active());
    EXPECT_EQ(doc.XMLText(), "\r\n\r\n");
}

TEST(XmlDocumentTest, SettingParseOptionsNeverReparses)
{
    auto doc = activeDocument("<r>\r\n  <a/>\r\n</r>");
    doc->setParseOptions(0);
    EXPECT_TRUE(doc->Active());
    // Blanks, "a", blanks: the white-space nodes are still there, though the options now say to
    // drop them.
    EXPECT_EQ(doc->documentElement().childNodes().size(), 3u);
}

// --- White space --------------------------------------------------------------

TEST(XmlDocumentTest, WhiteSpaceTextIsKeptOrDroppedByParseOptions)
{
    const std::string text = "<r>\r\n  <a> </a>\r\n  <b>x</b>\r\n  <!-- c -->\r\n</r>";
    struct Case {
        unsigned options;
        std::vector<std::string> lines;
    };
    // Validation on its own does not keep white space: the third case lacks poPreserveWhiteSpace
    // and gives the same lines as option 0. Even the single blank inside "a" goes, which leaves an
    // empty element.
    const Case cases[] = {
        {poPreserveWhiteSpace, {"<?xml version=\"1.0\"?>", "<r>", "  <a> </a>", "  <b>x</b>", "  <!-- c -->", "</r>"}},
        {0, {"<?xml version=\"1.0\"?>", "<r><a/><b>x</b><!-- c --></r>"}},
        {poValidateOnParse, {"<?xml version=\"1.0\"?>", "<r><a/><b>x</b><!-- c --></r>"}},
    };
    for (const Case& c : cases) {
        auto doc = activeDocument(text, c.options);
        doc->setVersion("1.0");  // a change, so the text is serialised
        EXPECT_EQ(linesOf(doc->XML()), c.lines) << "options " << c.options;
    }
}

TEST(XmlDocumentTest, DroppingWhiteSpaceKeepsTextThatIsNotOnlyWhiteSpace)
{
    struct Case {
        std::string text;
        std::string written;  // the root as serialised without white space
    };
    // The blanks before "A" may be dropped only if the whole text node is blank, and 400 of them
    // make sure the decision waits for the end of a long run.
    const std::string longRun(400, ' ');
    // The rule looks at a whole text node: one visible character, even one written as a reference,
    // keeps the blanks on both sides of it. A CDATA section stays though it holds only a blank,
    // and xml:space="preserve" does not prevent the dropping.
    const Case cases[] = {
        {"<r>  &#65;  </r>", "<r>  A  </r>"},
        {"<r>x  <b/>  </r>", "<r>x  <b/></r>"},
        {"<r>  <b/>x  </r>", "<r><b/>x  </r>"},
        {"<r xml:space=\"preserve\">  <a/>  </r>", "<r xml:space=\"preserve\"><a/></r>"},
        {"<r>   <![CDATA[ ]]>   <!-- -->  </r>", "<r><![CDATA[ ]]><!-- --></r>"},
        {"<r>" + longRun + "&#65;" + longRun + "<b/></r>", "<r>" + longRun + "A" + longRun + "<b/></r>"},
        {"<r>x" + longRun + "<b/>" + longRun + "</r>", "<r>x" + longRun + "<b/></r>"},
        {"<r>\n  <a>  </a>\n  <a>\t</a>\n</r>", "<r><a/><a/></r>"},
        // Blanks before a line break inside text stay (a fuzzer found them dropped).
        {"<r>  \nx</r>", "<r>  \r\nx</r>"},
        {"<r>x  \n  y<b/>  \n</r>", "<r>x  \r\n  y<b/></r>"},
    };
    for (const Case& c : cases) {
        auto doc = activeDocument(c.text, 0);
        // The tree may not have been built yet, as activation only checks the text. When
        // setVersion needs it, it must still follow the options of the activation, which were 0.
        doc->setParseOptions(poPreserveWhiteSpace);  // takes effect only at the next parse
        doc->setVersion("1.0");
        EXPECT_EQ(doc->XMLText(), "<?xml version=\"1.0\"?>\r\n" + c.written + "\r\n") << c.text;
    }
}

// --- The declaration -------------------------------------------------------------

TEST(XmlDocumentTest, DeclarationValuesAreReadAndRebuilt)
{
    struct Case {
        const char* text;
        // A pointer to member lets one table drive three setters. It is called on the raw pointer
        // from get(), because smart pointers do not generally offer the ->* operator.
        void (TXMLDocument::*setter)(const std::string&);
        const char* value;
        const char* firstLine;
    };
    // Setting only an encoding also brings in version 1.0, which an XML declaration cannot go
    // without. An empty value removes its part, and the parts keep the order version, encoding,
    // standalone whichever of them was set.
    const Case cases[] = {
        {"<r/>", &TXMLDocument::setEncoding, "ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"},
        {"<r/>", &TXMLDocument::setEncoding, "", "<?xml version=\"1.0\"?>"},
        {"<?xml version='1.0' encoding='UTF-8' standalone='yes'?><r/>", &TXMLDocument::setEncoding, "",
         "<?xml version=\"1.0\" standalone=\"yes\"?>"},
        {"<?xml version=\"1.0\" standalone=\"no\"?><r/>", &TXMLDocument::setEncoding, "UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>"},
        {"<?xml version=\"1.0\"?><r/>", &TXMLDocument::setStandalone, "yes",
         "<?xml version=\"1.0\" standalone=\"yes\"?>"},
        {"<r/>", &TXMLDocument::setVersion, "1.0", "<?xml version=\"1.0\"?>"},
    };
    for (const Case& c : cases) {
        auto doc = activeDocument(c.text);
        (doc.get()->*c.setter)(c.value);
        ASSERT_FALSE(doc->XML().empty());
        EXPECT_EQ(doc->XML()[0], c.firstLine) << c.text;
        EXPECT_EQ(doc->childNodes()[0].nodeName(), "xml");
    }

    auto doc = activeDocument("<?xml version='1.0'  encoding=\"windows-1252\"?><r/>");
    EXPECT_EQ(doc->version(), "1.0");
    EXPECT_EQ(doc->encoding(), "windows-1252");
    EXPECT_EQ(doc->standalone(), "");
    // Without a declaration the answers are empty; the encoding the parser assumes is not
    // reported.
    auto bare = activeDocument("<r/>");
    EXPECT_EQ(bare->version(), "");
    EXPECT_EQ(bare->encoding(), "");
}

// Activation checks the text without keeping a tree; what needs no tree is
// answered from that check, and the tree built when first read (from the
// same text, with the same options) says the same.
TEST(XmlDocumentTest, AnswersFromTheCheckedTextMatchTheTreeBuiltLater)
{
    // Each text puts the declaration reader to a different test: none at all, a non-ASCII byte
    // after it, a byte order mark before it, a line break inside it, and a DOCTYPE in its place.
    const char* texts[] = {
        "<r/>",
        "<?xml version='1.1' encoding=\"ISO-8859-1\" standalone='no'?>\r\n<r>caf\xE9</r>",
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><!--c--><r/>",
        "<?xml version=\"1.0\"\r\n  encoding=\"windows-1252\"?><r>\r\n  <a/>\r\n</r>",
        "<!DOCTYPE r [<!ELEMENT r ANY>]><r/>",
    };
    for (const char* text : texts) {
        for (unsigned options : {unsigned(poPreserveWhiteSpace), unsigned(poValidateOnParse)}) {
            auto doc = activeDocument(text, options);
            // All of these have to be read before documentNode(), which builds the tree;
            // afterwards the comparison would only set the tree against itself.
            const std::string version = doc->version();
            const std::string encoding = doc->encoding();
            const std::string standalone = doc->standalone();
            const bool hasElement = doc->hasDocumentElement();
            const LineList before = doc->XML();
            ASSERT_FALSE(doc->documentNode().isNull()) << text;  // builds the tree
            EXPECT_EQ(doc->version(), version) << text;
            EXPECT_EQ(doc->encoding(), encoding) << text;
            EXPECT_EQ(doc->standalone(), standalone) << text;
            EXPECT_EQ(doc->hasDocumentElement(), hasElement) << text;
            EXPECT_TRUE(hasElement) << text;
            EXPECT_EQ(doc->documentElement().nodeName(), "r") << text;
            EXPECT_EQ(doc->XML(), before) << text;
        }
    }
    auto empty = activeDocument("");
    EXPECT_FALSE(empty->hasDocumentElement());
    EXPECT_EQ(empty->version(), "");
}

// --- Node text ---------------------------------------------------------------------

TEST(XmlDocumentTest, NodeTextFollowsTheSingleTextNodeRule)
{
    struct Case {
        const char* text;
        const char* expected;  // null: EXMLDocError
    };
    // A lone CDATA section counts as the single text node, but text followed by CDATA makes two
    // nodes and fails. An element holding just a comment is not empty, so it gets the error and
    // not an empty string.
    const Case cases[] = {
        {"<r>hello</r>", "hello"}, {"<r><![CDATA[x<y]]></r>", "x<y"}, {"<r>a<b/>c</r>", nullptr},
        {"<r><b/></r>", nullptr},  {"<r><!--c--></r>", nullptr},      {"<r>x<![CDATA[y]]></r>", nullptr},
    };
    for (const Case& c : cases) {
        auto doc = activeDocument(c.text);
        XMLNode root = doc->documentElement();
        if (c.expected)
            EXPECT_EQ(root.text(), c.expected) << c.text;
        else
            EXPECT_EQ(expectThrowsDocError([&] { root.text(); }), "Element does not contain a single text node")
                << c.text;
    }
}

TEST(XmlDocumentTest, TextOfAnEmptyElementAddsAnEmptyTextNode)
{
    auto doc = activeDocument("<r/>");
    XMLNode root = doc->documentElement();
    // This read changes the document: the empty text node it adds turns <r/> into <r></r> in the
    // serialised form.
    EXPECT_EQ(root.text(), "");
    ASSERT_EQ(root.childNodes().size(), 1u);
    EXPECT_EQ(root.childNodes()[0].nodeType(), NodeType::ntText);
    EXPECT_EQ(doc->XMLText(), "<r></r>\r\n");  // a change: serialised
}

TEST(XmlDocumentTest, TextOfOtherNodesIsTheirValue)
{
    auto doc = activeDocument("<?pi some data?><!--note--><r a='1'>t</r>");
    const auto top = doc->childNodes();
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].nodeName(), "pi");
    EXPECT_EQ(top[0].text(), "some data");
    EXPECT_EQ(top[1].text(), "note");
    EXPECT_EQ(top[2].childNodes()[0].text(), "t");
    EXPECT_EQ(top[2].attribute("a"), "1");
    EXPECT_EQ(doc->documentNode().text(), "");
}

// --- Adding elements -----------------------------------------------------------------

TEST(XmlDocumentTest, AddedElementIsIndentedWhetherWhiteSpaceWasKeptOrNot)
{
    const std::string text = "<r>\r\n    <a/>\r\n</r>";
    auto kept = activeDocument(text, poPreserveWhiteSpace);
    // The new element gets its indentation before it and a line break after it. The line break
    // kept behind "a" already starts the new line, so none is added in front.
    kept->documentElement().addChild("b");
    EXPECT_THAT(linesOf(kept->XML()), ElementsAre("<r>", "    <a/>", "    <b/>", "</r>"));

    auto dropped = activeDocument(text, 0);
    // With the white space gone nothing separates "a" from "b". A leading line break is added only
    // for the first child of an empty element, so "b" follows on the same line.
    dropped->documentElement().addChild("b");
    EXPECT_EQ(dropped->XMLText(), "<r><a/>    <b/>\r\n</r>\r\n");
}

TEST(XmlDocumentTest, IndentationGrowsWithDepthAndCanBeSwitchedOff)
{
    auto doc = activeDocument("<r><a/></r>", 0);
    XMLNode a = doc->documentElement().childNodes()[0];
    // "a" is at depth one, so "b" gets eight blanks, and four more go in after it to line up the
    // end tag of "a".
    a.addChild("b");
    EXPECT_EQ(doc->XMLText(), "<r><a>\r\n        <b/>\r\n    </a></r>\r\n");

    auto plain = activeDocument("<r/>");
    plain->setOptions(0);
    plain->documentElement().addChild("x").addChild("y");
    EXPECT_EQ(plain->XMLText(), "<r><x><y/></x></r>\r\n");

    TXMLDocument empty;
    empty.setActive(true);
    empty.documentNode().addChild("root");  // the top level gets no white space
    EXPECT_EQ(empty.XMLText(), "<root/>\r\n");
}

TEST(XmlDocumentTest, AddedElementTakesPrefixAndNamespaceByTheRules)
{
    struct Case {
        const char* text;
        const char* name;
        const char* qualifiedName;
        const char* namespaceURI;
    };
    // A name without a prefix takes over the parent's prefix and namespace, while a prefix of its
    // own wins over the parent's. An undeclared prefix such as "z" is kept in the name, with an
    // empty namespace.
    const Case cases[] = {
        {"<p:r xmlns:p='urn:p'/>", "c", "p:c", "urn:p"},
        {"<r xmlns='urn:d'/>", "c", "c", "urn:d"},
        {"<r/>", "c", "c", ""},
        {"<r xmlns:q='urn:q'/>", "q:c", "q:c", "urn:q"},
        {"<r xmlns:q='urn:q'/>", "z:c", "z:c", ""},
        {"<p:r xmlns:p='urn:p' xmlns:q='urn:q'/>", "q:c", "q:c", "urn:q"},
    };
    for (const Case& c : cases) {
        auto doc = activeDocument(c.text);
        XMLNode added = doc->documentElement().addChild(c.name);
        EXPECT_EQ(added.nodeName(), c.qualifiedName) << c.text << " + " << c.name;
        EXPECT_EQ(added.namespaceURI(), c.namespaceURI) << c.text << " + " << c.name;
    }

    // A prefix declared further up is found from a nested element.
    auto nested = activeDocument("<r xmlns:q='urn:q'><s/></r>");
    XMLNode s = nested->documentElement().childNodes()[0];
    EXPECT_EQ(s.addChild("q:t").namespaceURI(), "urn:q");
}

TEST(XmlDocumentTest, InvalidNamesAreRefusedAndChangeNothing)
{
    auto doc = activeDocument("<r/>");
    // A name that is not UTF-8 would write a text that cannot be read again.
    for (const char* name :
         {"", "1abc", "a b", "a:b:c", "<x>", ":a", "a:", "a\xFF", "a\xC3", "\xA1\xA1", "\xC1\x83", "a\xED\xA0\x80"}) {
        // The check has to come before any change to the tree. Indentation added ahead of the
        // refusal would show up in the text compared after the loop.
        const std::string message = expectThrowsDocError([&] { doc->documentElement().addChild(name); });
        EXPECT_THAT(message, HasSubstr("Invalid element name")) << name;
    }
    EXPECT_EQ(doc->XMLText(), "<r/>\r\n");
    // XML allows one root element, so this valid name is refused for its place and not for its
    // spelling.
    EXPECT_THAT(expectThrowsDocError([&] { doc->documentNode().addChild("second"); }),
                HasSubstr("already has a root element"));
}

// --- Parse errors ---------------------------------------------------------------------------

TEST(XmlDocumentTest, ParseErrorNamesReasonLineAndSourceText)
{
    TXMLDocument doc;
    doc.setXMLText("<r>\r\n  <a>\r\n</r>\r\n");
    try {
        doc.setActive(true);
        FAIL() << "parsed";
    } catch (const EDOMParseError& error) {
        const ParseErrorRecord& record = error.record();
        EXPECT_NE(record.errorCode, 0);
        EXPECT_EQ(record.line, 3);
        EXPECT_GT(record.linePos, 0);
        EXPECT_EQ(record.srcText, "</r>");
        EXPECT_THAT(record.reason, HasSubstr("mismatch"));
        EXPECT_EQ(std::string(error.what()), record.reason + "\r\nLine: 3\r\n</r>");
    }
    EXPECT_FALSE(doc.Active());
    // The record stays readable from the document after the exception has been handled.
    EXPECT_NE(doc.parseError().errorCode, 0);
}

TEST(XmlDocumentTest, ParseErrorMessageShowsFortyCharactersOfTheLine)
{
    const std::string longLine = "<r>" + std::string(60, 'x') + "&undefined;</r>";
    TXMLDocument doc;
    doc.setXMLText(longLine);
    try {
        doc.setActive(true);
        FAIL() << "parsed";
    } catch (const EDOMParseError& error) {
        const std::string what = error.what();
        // The message ends after "<r>" and 37 of the 60 x's, which makes 40 characters; the record
        // below still holds the full line.
        EXPECT_TRUE(what.ends_with("\r\nLine: 1\r\n" + longLine.substr(0, 40))) << what;
        EXPECT_EQ(error.record().srcText, longLine);
    }
}

TEST(XmlDocumentTest, LibxmlPrintsNothingOnStandardError)
{
    testing::internal::CaptureStderr();
    for (const char* text : {"<r>", "<a:r/>", "<r>\xE9</r>", "<!DOCTYPE r [<!ELEMENT r EMPTY>]><r>x</r>"}) {
        TXMLDocument doc;
        // Needed for the last text, which is well-formed and breaks only its own DTD; the others
        // fail in any mode.
        doc.setParseOptions(poValidateOnParse);
        doc.setXMLText(text);
        EXPECT_THROW(doc.setActive(true), EDOMParseError) << text;
    }
    auto doc = activeDocument("<r>\xE2\x82\xAC</r>");
    doc->setEncoding("ISO-8859-1");
    // Called for its effect alone: the euro sign does not fit ISO-8859-1, so the serialiser is
    // checked for silence as well as the parser.
    doc->XML();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// --- Encodings -------------------------------------------------------------------------------

TEST(XmlDocumentTest, BytesAreReadByTheDeclaredEncoding)
{
    struct Case {
        std::string text;
        const char* expected;  // UTF-8 text of the root; null: parse error
    };
    // The single byte E9 is an error wherever UTF-8 applies, declared or by default, and is a
    // letter under ISO-8859-1. The byte order mark in the last case must not become part of the
    // root's text.
    const Case cases[] = {
        {"<r>\xE9</r>", nullptr},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xE9</r>", nullptr},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>", "\xC3\xA9"},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\x80</r>", "\xE2\x82\xAC"},
        {"<r>\xC3\xA9</r>", "\xC3\xA9"},
        {"\xEF\xBB\xBF<r>\xC3\xA9</r>", "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        TXMLDocument doc;
        doc.setXMLText(c.text);
        if (!c.expected) {
            EXPECT_THROW(doc.setActive(true), EDOMParseError) << c.text;
            continue;
        }
        doc.setActive(true);
        EXPECT_EQ(doc.documentElement().text(), c.expected) << c.text;
    }
}

TEST(XmlDocumentTest, Latin1DocumentRoundTripsAfterAChange)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r a=\"\xE9t\xE9\">caf\xE9</r>";
    auto doc = activeDocument(text);
    doc->setEncoding("ISO-8859-1");
    // The accented letters must come back as the same single bytes, not as references or UTF-8
    // pairs. The line break is added because the last line had none.
    EXPECT_EQ(doc->XMLText(), text + "\r\n");
}

TEST(XmlDocumentTest, CharactersTheEncodingCannotHoldBecomeReferences)
{
    // The literal is split before the 2 because a hex escape takes in every hex digit that
    // follows; joined up, it would swallow the 2.
    auto doc = activeDocument(
        "<r a=\"\xE2\x82\xAC\">\xE2\x82\xAC \xC3\xA9<![CDATA[1\xE2\x82\xAC"
        "2]]></r>");
    doc->setEncoding("ISO-8859-1");
    // U+20AC is 8364 in decimal. References are not recognised inside CDATA, so the section is
    // closed, the reference written between, and a new section opened. The accented letter fits
    // the encoding and stays one byte.
    EXPECT_EQ(doc->XML()[1], "<r a=\"&#8364;\">&#8364; \xE9<![CDATA[1]]>&#8364;<![CDATA[2]]></r>");
}

TEST(XmlDocumentTest, MarkupTheEncodingCannotHoldIsAClearError)
{
    // Comments, names and processing instructions have no way to write a character reference, so
    // here serialising has to fail.
    for (const char* text : {"<r><!--\xE2\x82\xAC--></r>", "<r\xE2\x82\xAC/>", "<r><?pi \xE2\x82\xAC?></r>"}) {
        auto doc = activeDocument(text);
        doc->setEncoding("ISO-8859-1");
        EXPECT_THAT(expectThrowsDocError([&] { doc->XML(); }), HasSubstr("U+20AC")) << text;
        doc->setEncoding("UTF-8");  // the document is intact
        EXPECT_THAT(doc->XMLText(), HasSubstr("\xE2\x82\xAC")) << text;
    }
}

TEST(XmlDocumentTest, UnknownEncodingIsAClearError)
{
    auto doc = activeDocument("<r/>");
    // Any name is accepted here; it is looked up when the text is written.
    doc->setEncoding("x-foo");
    EXPECT_EQ(expectThrowsDocError([&] { doc->XML(); }), "Unknown encoding \"x-foo\"");
}

TEST(XmlDocumentTest, SixteenBitEncodingsGiveTheUtf8Text)
{
    // The lines are kept as bytes with ASCII markup, which none of these encodings would give. The
    // text is therefore written as UTF-8, and the declaration says UTF-8 so that it matches the
    // bytes.
    for (const char* encoding : {"UTF-16", "UCS-4", "IBM037"}) {
        auto doc = activeDocument("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<r>\xC3\xA9</r>");
        doc->setEncoding(encoding);
        EXPECT_THAT(linesOf(doc->XML()),
                    ElementsAre("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", "<r>\xC3\xA9</r>"))
            << encoding;
    }
}

// --- Parsing a Unicode text into the document ---------------------------------------------

TEST(XmlDocumentTest, LoadFromUnicodeIgnoresTheDeclaredEncodingAndRecordsTheOutcome)
{
    auto doc = activeDocument("<r/>", poPreserveWhiteSpace);
    // The argument is already UTF-8. Obeying its declaration would read the two bytes of the
    // accented letter as two characters, yet encoding() still reports the declared name.
    EXPECT_TRUE(loadFromUnicode(*doc, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><s>\xC3\xA9</s>"));
    EXPECT_EQ(doc->parseError().errorCode, 0);
    EXPECT_EQ(doc->documentElement().text(), "\xC3\xA9");
    EXPECT_EQ(doc->encoding(), "ISO-8859-1");
    EXPECT_EQ(doc->ParseOptions(), unsigned(poPreserveWhiteSpace));

    // Empty text is a failure here, unlike in activation. The outcome comes back as false and in
    // parseError(), and the document stays active but empty, so childNodes() below does not throw.
    EXPECT_FALSE(loadFromUnicode(*doc, ""));
    EXPECT_NE(doc->parseError().errorCode, 0);
    EXPECT_EQ(doc->parseError().line, 1);
    EXPECT_TRUE(doc->childNodes().empty());

    EXPECT_FALSE(loadFromUnicode(*doc, "<a>\n<b>\xC3\xA9\n</a>"));
    EXPECT_EQ(doc->parseError().line, 3);
    EXPECT_EQ(doc->parseError().srcText, "</a>");
}

TEST(XmlDocumentTest, LoadFromUnicodeUsesTheOptionsOfTheLastActivation)
{
    // Well-formed, but "r" is declared EMPTY and holds text, so the result depends only on whether
    // validation was on when the document was activated.
    const char* invalid = "<!DOCTYPE r [<!ELEMENT r EMPTY>]><r>x</r>";
    auto validating = activeDocument("<r/>", poValidateOnParse);
    EXPECT_FALSE(loadFromUnicode(*validating, invalid));
    auto plain = activeDocument("<r/>", 0);
    EXPECT_TRUE(loadFromUnicode(*plain, invalid));
}

}  // namespace
}  // namespace quillon
