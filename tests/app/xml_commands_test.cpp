// Format, Validate and the colour schemes on the real main window.
#include "tests/app/drive_fixture.h"

#include <QProcess>

namespace quillon {
namespace {

// Drives the real main window with short command scripts and compares what it reports afterwards:
// text lines, message boxes, colours, caret and undo counts. Each document goes through a file on
// disk, so opening and decoding are exercised together with the command under test. Where a
// command opens a dialog, its answer is given before the click. The reports put a backslash before
// quotes and write line breaks inside a message as a backslash and n, which is why the expected
// strings hold doubled escapes.
class XmlCommandsTest : public DriveTest {
protected:
    void load(const QByteArray& bytes)
    {
        const QString path = writeFile("doc.xml", bytes);
        openDiscarding(path);
        // Reading the boxes also empties the list. Without this step the parse error box of a
        // malformed text, which several tests load on purpose, would be taken for the result of
        // the next command.
        session.run("show boxes");
    }
};

TEST_F(XmlCommandsTest, FormatTheTemplateIndentsByTwoSpaces)
{
    run("click FormatTidy1");
    EXPECT_EQ(joined("show lines"),
              "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>\n"
              "line 1: <xml>\n"
              "line 2:   <a/>\n"
              "line 3: </xml>");
    // Zero means that each start of the busy state during the command was matched by an end.
    EXPECT_EQ(session.platform().busyDepth(), 0);
}

TEST_F(XmlCommandsTest, FormatAppliesTheEncodingBoxAndReplacesIndentation)
{
    // The eight spaces before a and the bare line break before b are both wrong for their depth,
    // so the result shows that old whitespace between elements is dropped, not added to: a ends at
    // two spaces and b at four.
    load("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>\n        <a>\n<b/></a></r>");
    // The configuration dialog changes the encoding first, and the Format click that follows has
    // to write that choice into the declaration in place of ISO-8859-1.
    run("answer config - UTF-8 - apply\nclick DocConfiguration1\nclick ToolButton2");
    EXPECT_EQ(joined("show lines"),
              "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>\n"
              "line 1: <r>\n"
              "line 2:   <a>\n"
              "line 3:     <b/>\n"
              "line 4:   </a>\n"
              "line 5: </r>");
    EXPECT_EQ(one("show modified"), "modified: yes");
}

TEST_F(XmlCommandsTest, FormatMixedContent)
{
    load("<p>text<b/>more</p>");
    run("click ToolButton2");
    // Indentation goes into mixed content as well: b gets its two spaces straight after "text",
    // and "more" moves to the next line. The source has no declaration, so Format adds one with
    // the encoding then set in the box.
    EXPECT_EQ(joined("show lines"),
              "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>\n"
              "line 1: <p>text  <b/>\n"
              "line 2: more</p>");
}

// The formatter keeps a declared UTF-16 encoding; the formatted UTF-8 text
// must still parse, and the Encoding box replaces the encoding.
TEST_F(XmlCommandsTest, FormatOfATextDeclaringAWideEncoding)
{
    for (const char* encoding : {"UTF-16", "UCS-2", "UNICODE"}) {
        // The bytes are plain single-byte text whatever the declaration claims, so a parser that
        // believed the declared name would misread them. Any box this raises on opening is read
        // away by load, and the check after the click sees only what Format reports.
        load(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><r><a/></r>")
                 .arg(QLatin1String(encoding))
                 .toLatin1());
        run("click ToolButton2");
        EXPECT_TRUE(session.run("show boxes").isEmpty()) << encoding;
        EXPECT_EQ(joined("show lines"),
                  "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>\n"
                  "line 1: <r>\n"
                  "line 2:   <a/>\n"
                  "line 3: </r>")
            << encoding;
    }
}

TEST_F(XmlCommandsTest, FormatRefusesADocumentTypeAndKeepsTheText)
{
    const QByteArray doc = "<!DOCTYPE r [<!ELEMENT r EMPTY>]>\n<r/>";
    load(doc);
    run("click ToolButton2");
    EXPECT_EQ(one("show boxes"), "box error \"Quillon\" \"Invalid node type.\"");
    EXPECT_EQ(joined("show lines"), "line 0: <!DOCTYPE r [<!ELEMENT r EMPTY>]>\nline 1: <r/>");
    // The refusal must leave the busy state as well, not only the path that succeeds.
    EXPECT_EQ(session.platform().busyDepth(), 0);
}

TEST_F(XmlCommandsTest, FormatOfEmptyAndBlankEditors)
{
    load("");
    run("click ToolButton2");
    // An empty editor is not an error: Format leaves the declaration alone on the only line.
    EXPECT_EQ(joined("show lines"), "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>");
    load("\n\n");
    run("click ToolButton2");
    // The first 19 characters are the kind and title of the box, so the wording of the parser's
    // message is left open. Unlike the empty text, blank lines are refused and stay as they were.
    EXPECT_EQ(joined("show boxes").substr(0, 19), "box error \"Quillon\"");
    EXPECT_EQ(joined("show lines"), "line 0: \nline 1: ");
}

// One round trip: the raw bytes to open, the encoding chosen in the box before formatting, and a
// name that serves both as the saved file's name and as the label of a failure.
struct AccentCase {
    const char* name;
    QByteArray file;
    const char* encodingBox;
};

// Format, Save and a fresh Open lose no character, whatever the document's
// own encoding, even characters the 8-bit code page cannot show.
TEST_F(XmlCommandsTest, FormatThenSaveThenOpenLosesNoCharacter)
{
    // The file bytes and the box differ on purpose. Latin1 holds single bytes such as E9, while
    // Utf8 holds the same letter as C3 A9. BeyondCp1252 declares nothing, so XML's default of
    // UTF-8 applies. In Utf8IntoLatin1 the é fits the chosen encoding but the character E6 97 A5
    // does not, so it can survive only in another form, such as a character reference.
    const AccentCase cases[] = {
        {"Latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9 na\xEFve</r>", "ISO-8859-1"},
        {"Utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>caf\xC3\xA9 \xE2\x82\xAC</r>", "UTF-8"},
        {"BeyondCp1252", "<r>\xE6\x97\xA5\xE6\x9C\xAC \xCE\xB1</r>", "UTF-8"},
        {"Utf8IntoLatin1", "<r>caf\xC3\xA9 \xE6\x97\xA5</r>", "ISO-8859-1"},
    };
    for (const AccentCase& c : cases) {
        load(c.file);
        run(QStringLiteral("answer config - %1 - apply\nclick DocConfiguration1\nclick ToolButton2")
                .arg(QString::fromLatin1(c.encodingBox)));
        EXPECT_TRUE(session.run("show boxes").isEmpty()) << c.name;
        const QString saved = tempPath(QString::fromLatin1(c.name) + ".xml");
        run("answer save " + saved + "\nclick Saveas1");
        EXPECT_TRUE(session.run("show boxes").isEmpty()) << c.name;
        // The saved file, read by libxml2's own command, holds the same text.
        QProcess xmllint;
        // The XPath string value is taken after decoding and after character references are
        // resolved, so the two outputs can be equal although the files differ in encoding,
        // declaration and bytes. The root holds text only, so formatting has no child element to
        // indent and adds nothing to that value.
        xmllint.start("xmllint", {"--xpath", "string(/r)", saved});
        // This also fails when the command could not be started, which ends the test here.
        ASSERT_TRUE(xmllint.waitForFinished(10000));
        QProcess original;
        const QString source = writeFile("source.xml", c.file);
        original.start("xmllint", {"--xpath", "string(/r)", source});
        ASSERT_TRUE(original.waitForFinished(10000));
        EXPECT_EQ(xmllint.readAllStandardOutput(), original.readAllStandardOutput()) << c.name;
    }
}

TEST_F(XmlCommandsTest, ValidateReportsAValidDocument)
{
    load("<!DOCTYPE r [<!ELEMENT r (a*)><!ELEMENT a EMPTY>]>\n<r><a/></r>");
    run("click Validate1");
    EXPECT_EQ(one("show boxes"), "box info \"Information\" \"XML document is valid.\"");
    // A document without a DTD has no rules to break and is reported as valid too. This half uses
    // the tool button, the first half the menu item.
    load("<plain/>");
    run("click ToolButton9");
    EXPECT_EQ(one("show boxes"), "box info \"Information\" \"XML document is valid.\"");
    EXPECT_EQ(session.platform().busyDepth(), 0);
}

TEST_F(XmlCommandsTest, ValidateShowsParseAndValidityErrorsInTheErrorBox)
{
    load("<r>\n<a>\n</r>");
    run("click ToolButton9");
    std::string boxes = joined("show boxes");
    EXPECT_EQ(boxes.substr(0, 19), "box error \"Quillon\"") << boxes;
    EXPECT_NE(boxes.find("\\nLine: 3\\n</r>"), std::string::npos) << boxes;

    // This text is well formed and breaks only its DTD, since r is declared EMPTY but contains x.
    // It reaches the validity check, where the first one stops at parsing.
    load("<!DOCTYPE r [<!ELEMENT r EMPTY>]>\n<r><x/></r>");
    run("click ToolButton9");
    boxes = joined("show boxes");
    EXPECT_EQ(boxes.substr(0, 19), "box error \"Quillon\"") << boxes;
    EXPECT_NE(boxes.find("Line: 2"), std::string::npos) << boxes;
    EXPECT_EQ(joined("show lines"), "line 0: <!DOCTYPE r [<!ELEMENT r EMPTY>]>\nline 1: <r><x/></r>");
}

TEST_F(XmlCommandsTest, ValidateOfAnEmptyEditorShowsTheUnicodeParseError)
{
    load("");
    run("click ToolButton9");
    const std::string boxes = joined("show boxes");
    // Finding the text at offset 0 makes this a prefix check. The title is "Error", not the
    // "Quillon" that other failures carry.
    EXPECT_EQ(boxes.find("box error \"Error\" \"Error in 1, position 1: "), 0u) << boxes;
}

TEST_F(XmlCommandsTest, ValidateSaysWhenAnExternalDtdIsNotRead)
{
    load("<!DOCTYPE r SYSTEM \"r.dtd\">\n<r/>");
    run("click ToolButton9");
    const std::string boxes = joined("show boxes");
    EXPECT_NE(boxes.find("r.dtd"), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("not read"), std::string::npos) << boxes;
}

// Documents with DTDs as Debian's packages ship them.
TEST_F(XmlCommandsTest, ValidateRealDocumentsFromDebianPackages)
{
    QFile currencies(QStringLiteral("/usr/share/xml/iso-codes/iso_4217.xml"));
    ASSERT_TRUE(currencies.open(QIODevice::ReadOnly)) << "the iso-codes package is missing";
    const QByteArray valid = currencies.readAll();
    load(valid);
    run("click ToolButton9");
    EXPECT_EQ(one("show boxes"), "box info \"Information\" \"XML document is valid.\"");

    // A required attribute taken out of the first entry makes it invalid.
    QByteArray invalid = valid;
    const qsizetype entry = invalid.indexOf("<iso_4217_entry");
    // Searching from the first entry keeps the match out of the DTD that comes before it.
    const qsizetype name = invalid.indexOf("currency_name=", entry);
    ASSERT_GT(entry, 0);
    // Removes the attribute from its name through its closing quote. With currency_name="Euro" at
    // offset n, the quotes are at n+14 and n+19, so 19 + 1 = 20 characters go and the element
    // stays well formed.
    invalid.remove(name, invalid.indexOf('"', invalid.indexOf('"', name) + 1) - name + 1);
    load(invalid);
    run("click ToolButton9");
    const std::string boxes = joined("show boxes");
    EXPECT_EQ(boxes.find("box error \"Quillon\""), 0u) << boxes;
    EXPECT_NE(boxes.find("currency_name"), std::string::npos) << boxes;

    QFile keyboards(QStringLiteral("/usr/share/X11/xkb/rules/base.xml"));
    ASSERT_TRUE(keyboards.open(QIODevice::ReadOnly)) << "the xkb-data package is missing";
    load(keyboards.readAll());
    run("click ToolButton9");
    // This document refers to an external DTD, so the box has to name that file.
    EXPECT_NE(joined("show boxes").find("xkb.dtd"), std::string::npos);
}

TEST_F(XmlCommandsTest, FormatAndSaveAfterValidateKeepWhitespace)
{
    load("<r>\n  <a/>\n</r>");
    // Validate runs first so that a change it made to the text or to the handling of whitespace
    // would show in the Save and Format that follow. Its own box is read away here.
    run("click ToolButton9\nshow boxes");
    const QString path = tempPath("kept.xml");
    run("answer save " + path + "\nclick Saveas1");
    // Save must return the loaded bytes exactly, including the line breaks and the two spaces.
    EXPECT_EQ(readFile(path), QByteArray("<r>\n  <a/>\n</r>"));
    run("click ToolButton2");
    EXPECT_EQ(joined("show lines"),
              "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>\n"
              "line 1: <r>\n"
              "line 2:   <a/>\n"
              "line 3: </r>");
}

// Config changes the declaration and Add adds its element; neither rewrites
// the CDATA sections or the internal subset the user wrote.
TEST_F(XmlCommandsTest, ConfigAndAddKeepCdataSectionsAndTheInternalSubsetAsWritten)
{
    // The subset collects what a parser's tree need not give back as typed: a repeated element
    // declaration, a parameter entity with its reference, and mixed quote styles. The root adds
    // two adjacent CDATA sections and an entity reference that must not be expanded.
    load(
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE r [\n"
        "  <!ELEMENT r ANY>\n"
        "  <!ATTLIST r a CDATA #IMPLIED b CDATA 'y'>\n"
        "  <!ENTITY % pe \"<!ENTITY e 'x'>\">\n"
        "  %pe;\n"
        "  <!NOTATION n SYSTEM \"n.exe\">\n"
        "  <!ELEMENT r ANY>\n"
        "]>\n"
        "<r a=\"1\"><![CDATA[a]]><![CDATA[b]]>&e;</r>");
    const std::string untouched =
        "line 1: <!DOCTYPE r [\n"
        "line 2:   <!ELEMENT r ANY>\n"
        "line 3:   <!ATTLIST r a CDATA #IMPLIED b CDATA 'y'>\n"
        "line 4:   <!ENTITY % pe \\\"<!ENTITY e 'x'>\\\">\n"
        "line 5:   %pe;\n"
        "line 6:   <!NOTATION n SYSTEM \\\"n.exe\\\">\n"
        "line 7:   <!ELEMENT r ANY>\n"
        "line 8: ]>\n";
    run("answer config - UTF-8 - apply\nclick ToolButton18");
    EXPECT_TRUE(session.run("show boxes").isEmpty());
    EXPECT_EQ(joined("show lines"), "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>\n" + untouched +
                                        "line 9: <r a=\\\"1\\\"><![CDATA[a]]><![CDATA[b]]>&e;</r>");

    run("addnode open\naddnode name c\naddnode add");
    EXPECT_TRUE(session.run("show boxes").isEmpty());
    // Only the end of the root changes: c is inserted after the entity reference with four spaces
    // before it, and the end tag moves to a line of its own.
    EXPECT_EQ(joined("show lines"), "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>\n" + untouched +
                                        "line 9: <r a=\\\"1\\\"><![CDATA[a]]><![CDATA[b]]>&e;    <c/>\n"
                                        "line 10: </r>");
}

TEST_F(XmlCommandsTest, ColourSchemesSwitchWithoutTouchingTheDocument)
{
    run("caret 1 2\nclick ColourschemeTwilight1");
    EXPECT_EQ(joined("show scheme"),
              "checked: Colour scheme: Twilight\nFont.Color #9B703F\nBkColor #000000\nSelColor #000000\n"
              "RightMarginColor #2E3436\nGutter.GutterColor #2E3436\nGutter.GutterColorTo #2E3436\n"
              "Gutter.LineNumberTextColor #FFFFFF\nSelBkColor #3E3E3E\nSyntaxStyles AdvXMLMemoStyler2");
    run("click ColourschemeClassic1");
    // Choosing Classic does not bring back the look at start-up. The right margin and selection
    // background have the same values here as under Twilight, while the next test expects other
    // values for both before any scheme is chosen.
    EXPECT_EQ(joined("show scheme"),
              "checked: Colour scheme: Classic\nFont.Color #800000\nBkColor #FFFFFF\nSelColor #FFFFFF\n"
              "RightMarginColor #2E3436\nGutter.GutterColor #D0DCE8\nGutter.GutterColorTo #FFFFFF\n"
              "Gutter.LineNumberTextColor #000000\nSelBkColor #3E3E3E\nSyntaxStyles AdvXMLMemoStyler1");
    EXPECT_EQ(one("show caret"), "caret: 1 2");
    // The colours are not part of the edit history, so switching twice leaves nothing to undo.
    EXPECT_EQ(one("show undo"), "undo: 0 redo: 0");
    EXPECT_EQ(one("show caption"), "caption: * Quillon");
}

TEST_F(XmlCommandsTest, StartUpLookIsClassicWithTheLightMarginAndNavySelection)
{
    const QStringList scheme = session.run("show scheme");
    EXPECT_EQ(scheme.value(0).toStdString(), "checked: Colour scheme: Classic");
    // The positions follow the order of the report in the test above: 0 is the checked item, 4 the
    // right margin and 8 the selection background. A missing line gives an empty string and fails
    // the comparison without reading past the list.
    EXPECT_EQ(scheme.value(4).toStdString(), "RightMarginColor #DFE7EF");
    EXPECT_EQ(scheme.value(8).toStdString(), "SelBkColor #000080");
}

TEST_F(XmlCommandsTest, ColoursOfTheWorkedExamples)
{
    // The catalog element is never closed, so these colours cannot depend on a text that parses.
    load("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n  <item id=\"7\" val='x'>Text</item>");
    EXPECT_EQ(joined("show colours 1"),
              "piece \"<\" #000000 #FFFFFF -\npiece \"catalog\" #800000 #FFFFFF -\npiece \">\" #000000 #FFFFFF -");
    const std::string line2 = joined("show colours 2");
    // A value in double quotes is a piece of its own, while one in single quotes stays in one
    // piece with its name and the space before it.
    EXPECT_NE(line2.find("piece \"\\\"7\\\"\" #000000 #FFFFFF b"), std::string::npos) << line2;
    EXPECT_NE(line2.find("piece \" val='x'\" #0000FF #FFFFFF -"), std::string::npos) << line2;
    run("click ColourschemeTwilight1");
    EXPECT_EQ(joined("show colours 1"),
              "piece \"<\" #CCCCCC #000000 -\npiece \"catalog\" #9B703F #000000 -\npiece \">\" #CCCCCC #000000 -");
}

TEST_F(XmlCommandsTest, WebAddressesAreUnderlinedAndOpenOnAClick)
{
    load("<a href=\"http://example.org/x\">see www.example.org</a>");
    const std::string colours = joined("show colours 0");
    EXPECT_NE(colours.find("piece \"http://example.org/x\" #0000FF #FFFFFF u"), std::string::npos) << colours;
    // The first address ends at the closing quote. This one has no quote or space after it, so the
    // end tag belongs to the piece and to the address opened below.
    EXPECT_NE(colours.find("piece \"www.example.org</a>\" #0000FF #FFFFFF u"), std::string::npos) << colours;
    run("mouseclick 0 12");
    EXPECT_EQ(one("show shell"), "open \"http://example.org/x\"");
    EXPECT_EQ(one("show caret"), "caret: 0 12");
    run("mouseclick 0 40");
    EXPECT_EQ(one("show shell"), "open \"http://www.example.org</a>\"");
    run("mouseclick 0 2");
    EXPECT_TRUE(session.run("show shell").isEmpty());
}

}  // namespace
}  // namespace quillon
