// Validation against the XML Schema and RELAX NG schemas a document names,
// and against a schema file the user chose.

#include "xmldoc/external_reads.h"
#include "xmldoc/schema_validation.h"
#include "xmldoc/xml_errors.h"
#include "xmldoc_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quillon {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Checks validation by three routes: against the schemas a document names, through a quick look at
// whether it names one, and against a schema file given by path. The fixture writes one small
// shelf-and-book grammar as XML Schema, RELAX NG and DTD into a new temporary folder and removes
// the folder afterwards. The XML Schema form is split over two files, so it accepts a shelf only
// when its include is read too. Outcomes are compared as short strings or by the line of the error
// caught.
constexpr const char* kShelfXsd =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
    "  <xs:include schemaLocation=\"book.xsd\"/>\n"
    "  <xs:element name=\"shelf\"><xs:complexType><xs:sequence>\n"
    "    <xs:element ref=\"book\" maxOccurs=\"unbounded\"/>\n"
    "  </xs:sequence></xs:complexType></xs:element>\n"
    "</xs:schema>\n";
constexpr const char* kBookXsd =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
    "  <xs:element name=\"book\"><xs:complexType>\n"
    "    <xs:attribute name=\"id\" type=\"xs:int\" use=\"required\"/>\n"
    "  </xs:complexType></xs:element>\n"
    "</xs:schema>\n";
constexpr const char* kShelfRng =
    "<element name=\"shelf\" xmlns=\"http://relaxng.org/ns/structure/1.0\"><oneOrMore>\n"
    "  <element name=\"book\"><attribute name=\"id\"/></element>\n"
    "</oneOrMore></element>\n";

void write(const fs::path& path, const std::string& text)
{
    // An ofstream does not create folders, so they have to exist first. The unnamed stream closes
    // at the end of its statement, which puts the text on disk before a schema is read.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class SchemaValidationTest : public testing::Test {
protected:
    SchemaValidationTest()
    {
        // Must be a writable array, because mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/quillon-schemas-XXXXXX";
        root = mkdtemp(pattern);
        write(root / "docs" / "shelf.xsd", kShelfXsd);
        write(root / "docs" / "book.xsd", kBookXsd);
        write(root / "docs" / "shelf.rng", kShelfRng);
        write(root / "docs" / "shelf.dtd",
              "<!ELEMENT shelf (book+)>\n<!ELEMENT book EMPTY>\n<!ATTLIST book id CDATA #REQUIRED>\n");
        // The same pair again beside "docs": a document read with "docs" as its folder must not
        // reach it, while a schema chosen by path may be loaded from here, include and all.
        write(root / "elsewhere" / "shelf.xsd", kShelfXsd);
        write(root / "elsewhere" / "book.xsd", kBookXsd);
    }
    ~SchemaValidationTest() override { fs::remove_all(root); }

    // "valid", "none named", or the error's reason and line.
    std::string named(const std::string& text)
    {
        // Has to stay in scope while the validation runs. Relative names such as "shelf.xsd" are
        // found in the folder given here.
        const ExternalReadsAllowed reads((root / "docs").string());
        try {
            return validateAgainstNamedSchemas(LineList::fromText(text)) ? "valid" : "none named";
        } catch (const EDOMParseError& error) {
            return error.record().reason + " (line " + std::to_string(error.record().line) + ")";
        }
    }

    fs::path root;
};

// Stops inside the attribute value, so each case adds the schema name and closes the quote and the
// tag itself.
const std::string kXsdRoot =
    "<shelf xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"";
const std::string kRngModel = "<?xml-model href=\"shelf.rng\" schematypens=\"http://relaxng.org/ns/structure/1.0\"?>\n";

struct NamedCase {
    const char* name;
    std::string text;
    const char* outcome;
};

TEST_F(SchemaValidationTest, TheSchemasADocumentNamesAreFoundAndChecked)
{
    // In the case by namespace and location the file does exist, as the constructor wrote it, so
    // the expected failure comes from its place outside "docs" and not from a missing file.
    const NamedCase cases[] = {
        {"no schema", "<shelf><book/></shelf>", "none named"},
        {"XML Schema, valid, its include read", kXsdRoot + "shelf.xsd\">\n<book id=\"1\"/>\n</shelf>", "valid"},
        {"XML Schema, a wrong value", kXsdRoot + "shelf.xsd\">\n<book id=\"1\"/>\n<book id=\"x\"/>\n</shelf>",
         "'x' is not a valid value of the atomic type 'xs:int'. (line 3)"},
        {"XML Schema by namespace and location",
         "<s:shelf xmlns:s=\"urn:s\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:schemaLocation=\"urn:s ../elsewhere/shelf.xsd\"/>",
         "\"../elsewhere/shelf.xsd\" could not be read, so the document cannot be validated (line 1)"},
        {"XML Schema on the network", kXsdRoot + "http://example.org/shelf.xsd\"/>",
         "The XML Schema \"http://example.org/shelf.xsd\" could not be read"},
        {"RELAX NG, valid", kRngModel + "<shelf>\n<book id=\"1\"/>\n</shelf>", "valid"},
        {"RELAX NG, an attribute missing", kRngModel + "<shelf>\n<book id=\"1\"/>\n<book/>\n</shelf>",
         "Element book failed to validate attributes (line 4)"},
        {"RELAX NG that is not there",
         "<?xml-model href=\"gone.rng\" schematypens=\"http://relaxng.org/ns/structure/1.0\"?>\n<shelf/>",
         "The RELAX NG schema \"gone.rng\" could not be read"},
    };
    for (const NamedCase& c : cases)
        EXPECT_THAT(named(c.text), HasSubstr(c.outcome)) << c.name;
}

// Whether a document may name a schema is told from its prolog and root
// start tag alone, so one that names none is not parsed into a tree.
TEST(NamesSchemasTest, OnlyThePrologAndTheRootStartTagAreRead)
{
    // The DOCTYPE cases hide ">", "]>" and a lone apostrophe in comments and quoted values, where
    // they must not end the declaration early. The last case declares no xsi prefix and still
    // counts, since the answer is only that a schema may be named.
    const std::pair<const char*, bool> cases[] = {
        {"<r/>", false},
        {"<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n xsi:noNamespaceSchemaLocation=\"r.xsd\"/>",
         true},
        {"<?xml-model href=\"r.rng\"?>\n<r/>", true},
        {"<r><c schemaLocation=\"in the content\"/></r>", false},
        {"<!DOCTYPE r [\n<!-- don't > stop -->\n<!ATTLIST r a CDATA \"x>y\">\n]>\n<r a='>'>xml-model</r>", false},
        {"<!DOCTYPE r [<!ENTITY e \"]>\">]><!-- <r schemaLocation='x'> --><r/>", false},
        {"<!-- a comment --><?pi ?>\n<r\nxsi:schemaLocation=\"u r.xsd\">", true},
    };
    for (const auto& [text, names] : cases)
        EXPECT_EQ(namesSchemas(LineList::fromText(text)), names) << text;
}

TEST_F(SchemaValidationTest, AChosenSchemaIsReadFromAnyFolderWithWhatItIncludes)
{
    const LineList valid = LineList::fromText("<shelf>\n<book id=\"7\"/>\n</shelf>");
    const LineList invalid = LineList::fromText("<shelf>\n<book id=\"seven\"/>\n<book/>\n</shelf>");
    for (const char* file : {"elsewhere/shelf.xsd", "docs/shelf.rng", "docs/shelf.dtd"}) {
        const std::string path = (root / file).string();
        EXPECT_NO_THROW(validateAgainstSchemaFile(valid, path)) << file;
        try {
            validateAgainstSchemaFile(invalid, path);
            ADD_FAILURE() << file << ": no error";
        } catch (const EDOMParseError& error) {
            EXPECT_GE(error.record().line, 2) << file << ": " << error.record().reason;
        }
    }
    // The constructor creates neither of these files. The unsupported extension and the absent
    // schema are told apart by the exception type.
    EXPECT_THROW(validateAgainstSchemaFile(valid, (root / "docs" / "book.txt").string()), EXMLDocError);
    EXPECT_THROW(validateAgainstSchemaFile(valid, (root / "docs" / "missing.xsd").string()), EDOMParseError);
    // Not well-formed: the parse error comes first.
    try {
        validateAgainstSchemaFile(LineList::fromText("<shelf>\n<book id=\"1\">\n</shelf>"),
                                  (root / "docs/shelf.rng").string());
        ADD_FAILURE() << "no error";
    } catch (const EDOMParseError& error) {
        EXPECT_THAT(error.record().reason, HasSubstr("mismatch"));
    }
}

}  // namespace
}  // namespace quillon
