// The XML document object over libxml2.

#include "xmldoc/xml_document.h"

#include "xmldoc/tree_edit.h"

#include "xmldoc/output_encoder.h"
#include "xmldoc/safe_file_writer.h"
#include "xmldoc/xml_declaration.h"
#include "xmldoc/xml_parser.h"
#include "xmldoc/xml_serializer.h"
#include "text/wide_text.h"

namespace quillon {

void TXMLDocument::setXML(const LineList& lines)
{
    deactivate();
    xml_ = lines;
}

void TXMLDocument::setXMLText(std::string text)
{
    deactivate();
    xml_ = LineList::fromText(std::move(text));
}

void TXMLDocument::clearXML()
{
    if (xml_.empty())
        return;
    deactivate();
    xml_.clear();
}

const LineList& TXMLDocument::XML()
{
    if (active_ && textMark_ != changeCount_) {
        xml_ = LineList::fromText(textBytes());
        textMark_ = changeCount_;
    }
    return xml_;
}

std::string TXMLDocument::XMLText()
{
    return XML().joined();
}

void TXMLDocument::setActive(bool active)
{
    if (active)
        activateWithParseOptions(parseOptions_);
    else
        deactivate();
}

void TXMLDocument::activateWithParseOptions(unsigned parseOptions)
{
    if (active_)
        return;
    if (xml_.empty()) {
        adopt(newEmptyDocument());
        parseError_ = {};
        lastParseOptions_ = parseOptions;
        textMark_ = kNoMatch;
        return;
    }
    const StreamOutcome outcome = checkXmlLines(xml_, parseOptions);
    parseError_ = outcome.record;
    if (!outcome.succeeded)
        throw EDOMParseError(outcome.record);
    adopt(nullptr);
    parsedDeclaration_ = outcome.declaration;
    parsedElement_ = outcome.hasElement;
    lastParseOptions_ = parseOptions;
    textMark_ = 0;
}

void TXMLDocument::activateWith(XmlDocPtr doc)
{
    deactivate();
    {
        LibxmlSession session;
        if (!(parseOptions_ & poPreserveWhiteSpace))
            removeWhiteSpaceText(doc.get());
    }
    adopt(std::move(doc));
    parseError_ = {};
    lastParseOptions_ = parseOptions_;
    textMark_ = kNoMatch;
}

void TXMLDocument::activateWithText(LineList lines, std::string declaration, bool hasElement)
{
    deactivate();
    xml_ = std::move(lines);
    adopt(nullptr);
    parsedDeclaration_ = std::move(declaration);
    parsedElement_ = hasElement;
    parseError_ = {};
    lastParseOptions_ = parseOptions_;
    textMark_ = 0;
}

void TXMLDocument::adopt(XmlDocPtr doc)
{
    doc_ = std::move(doc);
    parsedDeclaration_.reset();
    parsedElement_ = false;
    active_ = true;
    ++generation_;
    changeCount_ = 0;
}

void TXMLDocument::deactivate()
{
    if (!active_)
        return;
    active_ = false;
    ++generation_;
    LibxmlSession session;
    doc_.reset();
}

void TXMLDocument::requireActive() const
{
    if (!active_)
        throw EXMLDocError("No active document");
}

// The tree, built from the XML text the activation checked when it is first
// asked for.
xmlDocPtr TXMLDocument::activeDoc()
{
    requireActive();
    if (!doc_) {
        ParseOutcome outcome = parseXmlLines(xml_, lastParseOptions_);
        if (!outcome.succeeded())
            throw EDOMParseError(outcome.record);
        doc_ = std::move(outcome.doc);
    }
    return doc_.get();
}

std::string TXMLDocument::declared(DeclarationField field)
{
    requireActive();
    if (!doc_)
        return parsedDeclaration_ ? declarationValue(*parsedDeclaration_, declarationFieldName(field)) : std::string();
    return declarationValue(doc_.get(), field);
}

void TXMLDocument::setDeclared(DeclarationField field, const std::string& value)
{
    LibxmlSession session;
    setDeclarationValue(activeDoc(), field, value);
    noteChange();
}

std::string TXMLDocument::version() { return declared(DeclarationField::version); }
std::string TXMLDocument::encoding() { return declared(DeclarationField::encoding); }
std::string TXMLDocument::standalone() { return declared(DeclarationField::standalone); }

void TXMLDocument::setVersion(const std::string& value)
{
    setDeclared(DeclarationField::version, value);
}

void TXMLDocument::setEncoding(const std::string& value)
{
    setDeclared(DeclarationField::encoding, value);
}

void TXMLDocument::setStandalone(const std::string& value)
{
    setDeclared(DeclarationField::standalone, value);
}

XMLNode TXMLDocument::documentNode()
{
    return XMLNode(this, reinterpret_cast<xmlNodePtr>(activeDoc()), generation_);
}

XMLNode TXMLDocument::documentElement()
{
    xmlNodePtr found = nullptr;
    for (xmlNodePtr node = activeDoc()->children; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE)
            found = node;
    }
    return found ? XMLNode(this, found, generation_) : XMLNode();
}

bool TXMLDocument::hasDocumentElement()
{
    requireActive();
    return doc_ ? !documentElement().isNull() : parsedElement_;
}

std::vector<XMLNode> TXMLDocument::childNodes()
{
    return documentNode().childNodes();
}

// The bytes of the XML text: the declared encoding, unless that encoding does
// not write ASCII as ASCII (UTF-16, UCS-4, EBCDIC); then the UTF-8 form of the
// document with a declaration that says so.
std::string TXMLDocument::textBytes()
{
    xmlDocPtr doc = activeDoc();
    if (!doc->children)
        return {};
    OutputEncoder encoder(declarationValue(doc, DeclarationField::encoding));
    if (encoder.writesAsciiAsIs())
        return serializeEncoded(doc, encoder, xml_.joinedSize() + xml_.joinedSize() / 8);

    std::string text = serializeUtf8(doc);
    const std::string declaration = "<?xml "
        + buildDeclarationText(declarationValue(doc, DeclarationField::version).empty()
                                   ? "1.0" : declarationValue(doc, DeclarationField::version),
                               "UTF-8", declarationValue(doc, DeclarationField::standalone))
        + "?>";
    if (text.starts_with("<?xml"))
        text.replace(0, text.find('>') + 1, declaration);
    else
        text.insert(0, declaration + "\r\n");
    return text;
}

void TXMLDocument::saveToFile(const std::string& path, const LineBreaks& breaks, const FileEncoding& encoding)
{
    requireActive();
    if (path.empty())
        throw EXMLDocError("No file name given");
    if (textMark_ == changeCount_) {
        // The text matches the document: it is written as it stands, in the
        // file's own line breaks and encoding, without a reformatting by the
        // serialiser.
        if (const std::optional<int> line = encoding.isWide() ? firstLineNotUtf8(xml_) : std::nullopt) {
            throw EXMLDocError("Cannot save file \"" + path + "\": line " + std::to_string(*line + 1) +
                               " is not UTF-8, so it cannot be written in " + std::string(encoding.formName()));
        }
        writeFileSafely(path, [this, &breaks, &encoding](const PieceWriter& write) {
            return writeEncodedLines(xml_, breaks, encoding, write);
        });
    } else {
        xmlDocPtr doc = activeDoc();
        OutputEncoder encoder(declarationValue(doc, DeclarationField::encoding));
        writeFileSafely(path, doc->children ? serializeEncoded(doc, encoder) : std::string());
    }
    // Keep "the text matches the document" true or false across the reset.
    textMark_ = textMark_ == changeCount_ ? 0 : kNoMatch;
    changeCount_ = 0;
}

bool TXMLDocument::loadFromUnicode(std::string_view utf8Text)
{
    requireActive();
    // The old content goes first: the new tree reuses its memory, and the
    // two never need room at the same time.
    {
        LibxmlSession session;
        doc_ = newEmptyDocument();
        ++generation_;
    }
    ParseOutcome outcome = parseXmlUnicode(utf8Text, lastParseOptions_);
    parseError_ = outcome.record;
    const bool succeeded = outcome.succeeded();
    adopt(succeeded ? std::move(outcome.doc) : newEmptyDocument());
    // The XML text was not what was parsed.
    textMark_ = kNoMatch;
    return succeeded;
}

bool TXMLDocument::checkUnicode(TextSource& utf8Text, const SourceLine& sourceLine)
{
    requireActive();
    const StreamOutcome outcome = checkXmlUnicode(utf8Text, sourceLine, lastParseOptions_);
    parseError_ = outcome.record;
    if (!outcome.succeeded) {
        LibxmlSession session;
        adopt(newEmptyDocument());
        textMark_ = kNoMatch;
    }
    return outcome.succeeded;
}

std::string TXMLDocument::serializedUnicode()
{
    if (!active_ || !activeDoc()->children)
        return {};
    return serializeUtf8(doc_.get());
}

}  // namespace quillon
