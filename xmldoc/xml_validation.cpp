// The core of the Validate command.

#include "xmldoc/xml_validation.h"

namespace quillon {

ValidationOutcome validateXml(TXMLDocument& doc, const LineList& editorLines, std::string_view editorTextUtf8)
{
    doc.setXML(editorLines);
    doc.activateWithParseOptions(poValidateOnParse);
    ValidationOutcome outcome;
    outcome.valid = doc.loadFromUnicode(editorTextUtf8);
    outcome.record = doc.parseError();
    return outcome;
}

}  // namespace quillon
