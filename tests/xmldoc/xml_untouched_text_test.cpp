// What a change to the declaration leaves alone: CDATA sections and the
// document type's internal subset are written back as the text had them.

#include "xmldoc/xml_document.h"
#include "xmldoc_test_support.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::activeDocument;

constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>\r\n";
constexpr const char* kNewDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

struct UntouchedCase {
    const char* name;
    std::string rest;  // the text after the declaration, one top-level node a line
};

// Each document is set, parsed, given an encoding and read back: only the
// declaration may differ.
TEST(XmlUntouchedTextTest, BytesOutsideTheDeclarationComeBackUnchanged)
{
    const UntouchedCase cases[] = {
        // CDATA sections, which libxml2's tree builder joins when adjacent.
        {"adjacent CDATA sections", "<r><![CDATA[a]]><![CDATA[b]]></r>\r\n"},
        {"empty adjacent CDATA sections", "<r><![CDATA[]]><![CDATA[]]><![CDATA[x]]></r>\r\n"},
        {"CDATA sections around text", "<r><![CDATA[a]]>t<![CDATA[b]]><![CDATA[c]]></r>\r\n"},
        // The internal subset, which was rebuilt from the declarations libxml2 kept.
        {"one-line subset", "<!DOCTYPE r [<!ELEMENT r ANY>]>\r\n<r/>\r\n"},
        {"indented subset",
         "<!DOCTYPE r [\r\n  <!ELEMENT r (#PCDATA)>\r\n    <!ENTITY e \"x\">\r\n]>\r\n<r>&e;</r>\r\n"},
        {"a declaration given twice",
         "<!DOCTYPE r [\r\n<!ELEMENT r ANY>\r\n<!ELEMENT r ANY>\r\n"
         "<!ENTITY e \"1\">\r\n<!ENTITY e \"2\">\r\n]>\r\n<r>&e;</r>\r\n"},
        {"a notation after the others",
         "<!DOCTYPE r [\r\n<!ELEMENT r ANY>\r\n<!NOTATION n SYSTEM \"n.exe\">\r\n]>\r\n<r/>\r\n"},
        {"one attribute list for two attributes",
         "<!DOCTYPE r [<!ATTLIST r a CDATA #IMPLIED b (x|y) 'y'>]>\r\n<r a=\"1\"/>\r\n"},
        {"a parameter entity reference",
         "<!DOCTYPE r [\r\n<!ENTITY % decl \"<!ELEMENT r ANY>\">\r\n%decl;\r\n]>\r\n<r/>\r\n"},
        {"comments and instructions",
         "<!DOCTYPE r [<!-- a ] in a comment --><?pi ]> ?>\r\n<!ELEMENT r ANY>]>\r\n<r/>\r\n"},
        {"brackets and quotes inside literals",
         "<!DOCTYPE r [<!ENTITY a \"]>'\"><!ENTITY b ']>\"'><!ATTLIST r c CDATA \"]\">]>\r\n<r>&a;&b;</r>\r\n"},
        {"an external identifier", "<!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY e \"x\">]>\r\n<r/>\r\n"},
        {"a public identifier",
         "<!DOCTYPE r PUBLIC \"-//Q//DTD R//EN\" \"r.dtd\" [\r\n<!ENTITY e \"x\">]>\r\n<r/>\r\n"},
        {"an empty subset", "<!DOCTYPE r []>\r\n<r/>\r\n"},
        {"no subset", "<!DOCTYPE r SYSTEM \"r.dtd\">\r\n<r/>\r\n"},
        {"comments before the type",
         "<!-- <!DOCTYPE x [ ] -->\r\n<!DOCTYPE r [<!ENTITY e \"<![CDATA[x]]>\">]>\r\n"
         "<r>&e;<![CDATA[y]]><![CDATA[z]]></r>\r\n"},
        {"characters beyond ASCII",
         "<!DOCTYPE r [<!ENTITY e \"caf\xC3\xA9\"><!ELEMENT r ANY>]>\r\n"
         "<r><![CDATA[\xE2\x82\xAC]]><![CDATA[\xC3\xA9]]></r>\r\n"},
    };
    for (const UntouchedCase& c : cases) {
        auto doc = activeDocument(kDeclaration + c.rest);
        doc->setEncoding("UTF-8");
        EXPECT_EQ(doc->XMLText(), kNewDeclaration + c.rest) << c.name;
    }
}

// The internal subset of a document read in its own 8-bit encoding is written
// in the encoding it is given, as the rest of the text is.
TEST(XmlUntouchedTextTest, SubsetOfALatin1DocumentIsWrittenInTheNewEncoding)
{
    auto doc = activeDocument(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
        "<!DOCTYPE r [<!ENTITY e \"caf\xE9\">]>\r\n<r>&e;</r>");
    doc->setEncoding("UTF-8");
    EXPECT_EQ(doc->XMLText(),
              std::string(kNewDeclaration) + "<!DOCTYPE r [<!ENTITY e \"caf\xC3\xA9\">]>\r\n<r>&e;</r>\r\n");
}

}  // namespace
}  // namespace quillon
