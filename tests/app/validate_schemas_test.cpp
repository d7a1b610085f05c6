// Validate with a document's DTD and the schema it names, and "Validate
// against..." with a schema the user chooses, on the real main window.
#include "tests/app/drive_fixture.h"

#include <gmock/gmock.h>

namespace quillon {
namespace {

using ValidateSchemasTest = DriveTest;

constexpr const char* kRng =
    "<element name=\"shelf\" xmlns=\"http://relaxng.org/ns/structure/1.0\"><oneOrMore>"
    "<element name=\"book\"><attribute name=\"id\"/></element></oneOrMore></element>";

// A DTD that allows what the RELAX NG schema forbids, and the other way round:
// Validate checks against both.
TEST_F(ValidateSchemasTest, ValidateChecksTheDtdAndTheNamedSchema)
{
    writeFile("shelf.rng", kRng);
    writeFile("shelf.dtd", "<!ELEMENT shelf (book*)>\n<!ELEMENT book EMPTY>\n<!ATTLIST book id CDATA #IMPLIED>\n");
    const struct {
        const char* body;
        const char* box;
    } cases[] = {
        {"<shelf>\n<book id=\"1\"/>\n</shelf>", "box info \"Information\" \"XML document is valid.\""},
        {"<shelf>\n<book/>\n</shelf>", "box error \"Quillon\" \"Element book failed to validate attributes\\nLine: 5\\n<book/>.\""},
        {"<shelf>\n<book id=\"1\"><x/></book>\n</shelf>", "box error \"Quillon\" \"No declaration for element x\\nLine: 5\\n"},
    };
    for (const auto& c : cases) {
        const QString path = writeFile("doc.xml", QByteArray("<?xml version=\"1.0\"?>\n"
                                                             "<?xml-model href=\"shelf.rng\" schematypens=\"http://relaxng.org/ns/structure/1.0\"?>\n"
                                                             "<!DOCTYPE shelf SYSTEM \"shelf.dtd\">\n") +
                                                      c.body);
        openDiscarding(path);
        session.run("show boxes");
        run("click ToolButton9");
        EXPECT_THAT(session.run("show boxes").join('|').toStdString(), testing::StartsWith(c.box)) << c.body;
    }
}

TEST_F(ValidateSchemasTest, ValidateAgainstUsesTheChosenSchema)
{
    const QString rng = writeFile("chosen.rng", kRng);
    run("click Delete1\ntype <shelf><book id=\"1\"/></shelf>\nanswer open " + rng + "\nclick ValidateAgainst1");
    EXPECT_EQ(one("show boxes"), "box info \"Information\" \"XML document is valid.\"");
    run("caret 0 21\ntype <book/>\nanswer open " + rng + "\nclick ValidateAgainst1");
    EXPECT_EQ(one("show boxes"), "box error \"Quillon\" \"Element book failed to validate attributes\\nLine: 1\\n<shelf><book id=\\\"1\\\"/><book/></shelf>.\"");
    run("answer open cancel\nclick ValidateAgainst1");
    EXPECT_TRUE(session.run("show boxes").isEmpty());
    EXPECT_EQ(session.run("show dialogs").value(0).toStdString(),
              "dialog open \"DTD, XML Schema and RELAX NG files (*.dtd *.xsd *.rng *.DTD *.XSD *.RNG)\"");
}

}  // namespace
}  // namespace quillon
