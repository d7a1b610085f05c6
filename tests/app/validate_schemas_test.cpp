// Validate with a document's DTD and the schema it names, and "Validate
// against..." with a schema the user chooses, on the real main window.
#include "tests/app/drive_fixture.h"

#include <gmock/gmock.h>

namespace quillon {
namespace {

using ValidateSchemasTest = DriveTest;

// The RELAX NG schema shared by the first two tests: a shelf with at least one book, where each
// book must have an id and may hold no content. The tests reach a schema by two ways, named in the
// document or picked in the open dialog. They then compare the message box, and the last test also
// reads the problems list.
constexpr const char* kRng =
    "<element name=\"shelf\" xmlns=\"http://relaxng.org/ns/structure/1.0\"><oneOrMore>"
    "<element name=\"book\"><attribute name=\"id\"/></element></oneOrMore></element>";

// A DTD that allows what the RELAX NG schema forbids, and the other way round:
// Validate checks against both.
TEST_F(ValidateSchemasTest, ValidateChecksTheDtdAndTheNamedSchema)
{
    writeFile("shelf.rng", kRng);
    // Here the id is optional and a shelf may be empty, so a book without an id can only be
    // refused by the schema above.
    writeFile("shelf.dtd", "<!ELEMENT shelf (book*)>\n<!ELEMENT book EMPTY>\n<!ATTLIST book id CDATA #IMPLIED>\n");
    const struct {
        const char* body;
        const char* box;
    } cases[] = {
        {"<shelf>\n<book id=\"1\"/>\n</shelf>", "box info \"Information\" \"XML document is valid.\""},
        {"<shelf>\n<book/>\n</shelf>",
         "box error \"Quillon\" \"Element book failed to validate attributes\\nLine: 5\\n<book/>.\""},
        {"<shelf>\n<book id=\"1\"><x/></book>\n</shelf>",
         "box error \"Quillon\" \"No declaration for element x\\nLine: 5\\n"},
    };
    for (const auto& c : cases) {
        const QString path =
            writeFile("doc.xml",
                      QByteArray(
                          "<?xml version=\"1.0\"?>\n"
                          "<?xml-model href=\"shelf.rng\" schematypens=\"http://relaxng.org/ns/structure/1.0\"?>\n"
                          "<!DOCTYPE shelf SYSTEM \"shelf.dtd\">\n") +
                          c.body);
        openDiscarding(path);
        // Empties the list of boxes, so that the comparison below sees what Validate raised.
        session.run("show boxes");
        run("click ToolButton9");
        // Compares just the beginning, because the third expected text stops after the line
        // number.
        EXPECT_THAT(session.run("show boxes").join('|').toStdString(), testing::StartsWith(c.box)) << c.body;
    }
}

TEST_F(ValidateSchemasTest, ValidateAgainstUsesTheChosenSchema)
{
    const QString rng = writeFile("chosen.rng", kRng);
    // The document is typed and names neither a DTD nor a schema, so the verdict has to come from
    // the chosen file.
    run("click Delete1\ntype <shelf><book id=\"1\"/></shelf>\nanswer open " + rng + "\nclick ValidateAgainst1");
    EXPECT_EQ(one("show boxes"), "box info \"Information\" \"XML document is valid.\"");
    // Column 21 is just before </shelf>: seven characters for <shelf> and fourteen for the first
    // book. The new book has no id.
    run("caret 0 21\ntype <book/>\nanswer open " + rng + "\nclick ValidateAgainst1");
    EXPECT_EQ(one("show boxes"),
              "box error \"Quillon\" \"Element book failed to validate attributes\\nLine: 1\\n<shelf><book "
              "id=\\\"1\\\"/><book/></shelf>.\"");
    // A cancelled dialog must end the command without a verdict. The dialog is still recorded,
    // which lets its file filter be checked.
    run("answer open cancel\nclick ValidateAgainst1");
    EXPECT_TRUE(session.run("show boxes").isEmpty());
    EXPECT_EQ(session.run("show dialogs").value(0).toStdString(),
              "dialog open \"DTD, XML Schema and RELAX NG files (*.dtd *.xsd *.rng *.DTD *.XSD *.RNG)\"");
}

// Every error of a schema goes to the problems list, the first also to the box.
TEST_F(ValidateSchemasTest, SchemaErrorsAreListedAsProblems)
{
    // The id must be an integer but may be left out, so the values "a" and "b" below are errors
    // and "1" is not.
    const QString xsd = writeFile("ids.xsd",
                                  "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                  "<xs:element name=\"shelf\"><xs:complexType><xs:sequence>"
                                  "<xs:element name=\"book\" maxOccurs=\"unbounded\"><xs:complexType>"
                                  "<xs:attribute name=\"id\" type=\"xs:int\"/></xs:complexType></xs:element>"
                                  "</xs:sequence></xs:complexType></xs:element></xs:schema>");
    const QString path = writeFile("doc.xml",
                                   "<shelf xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xsi:noNamespaceSchemaLocation=\"ids.xsd\">\n<book id=\"a\"/>\n"
                                   "<book id=\"1\"/>\n<book id=\"b\"/>\n</shelf>\n");
    openDiscarding(path);
    session.run("show boxes");
    run("click ToolButton9");
    // Two errors raise a single box. The problems list is what holds both.
    EXPECT_EQ(session.run("show boxes").size(), 1);
    const QStringList problems = session.run("show problems");
    ASSERT_EQ(problems.size(), 2) << problems.join('|').toStdString();
    EXPECT_TRUE(problems[0].startsWith("problem 1 ")) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].startsWith("problem 3 ")) << problems[1].toStdString();
    EXPECT_TRUE(problems[1].contains("'b' is not a valid value")) << problems[1].toStdString();

    // The same through Validate against, with the schema chosen.
    run("answer open " + xsd + "\nclick ValidateAgainst1");
    session.run("show boxes");
    // Two again and not four, so a new run does not add its errors to the last one's.
    EXPECT_EQ(session.run("show problems").size(), 2);
    // Column 10 is the character between the quotes of id="a". With both values turned into
    // numbers, validating must also clear the list.
    run("caret 1 10\nkey Delete\ntype 1\ncaret 3 10\nkey Delete\ntype 3\nclick ToolButton9");
    EXPECT_EQ(session.run("show problems").join('|').toStdString(), "problems: none");
}

}  // namespace
}  // namespace quillon
