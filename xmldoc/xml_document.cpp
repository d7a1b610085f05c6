// The XML document object over libxml2.

#include "xmldoc/xml_document.h"

#include "xmldoc/internal/declaration_node.h"
#include "xmldoc/internal/document_tree.h"
#include "xmldoc/internal/node_handle.h"
#include "xmldoc/internal/output_encoder.h"
#include "xmldoc/internal/tree_parse.h"
#include "xmldoc/internal/xml_serializer.h"
#include "xmldoc/safe_file_writer.h"
#include "text/wide_text.h"

#include <algorithm>
#include <utility>

namespace quillon {

// Keeps a document as XML text and as a libxml2 tree, and converts between them as late as it can.
// Activation checks the text without building a tree; the first call that needs nodes parses that
// text, and the tree is written back to text only when the two no longer match. textMark_ equal to
// changeCount_ means that they match, so code touching either must keep the comparison true to
// fact. generation_ rises when a tree is adopted, dropped or swapped, and nodes are handed out
// stamped with it.
TXMLDocument::TXMLDocument() = default;
TXMLDocument::~TXMLDocument() = default;

// Text, tree, and parse errors are not carried over, so the result has to be given text and
// activated by itself.
std::unique_ptr<TXMLDocument> TXMLDocument::emptyWithSettings() const
{
    auto empty = std::make_unique<TXMLDocument>();
    empty->options_ = options_;
    empty->parseOptions_ = parseOptions_;
    empty->lastParseOptions_ = lastParseOptions_;
    empty->nodeIndentStr_ = nodeIndentStr_;
    return empty;
}

void TXMLDocument::swap(TXMLDocument& other) noexcept
{
    using std::swap;
    swap(xml_, other.xml_);
    swap(tree_, other.tree_);
    swap(active_, other.active_);
    swap(parsedDeclaration_, other.parsedDeclaration_);
    swap(parsedElement_, other.parsedElement_);
    swap(options_, other.options_);
    swap(parseOptions_, other.parseOptions_);
    swap(lastParseOptions_, other.lastParseOptions_);
    swap(nodeIndentStr_, other.nodeIndentStr_);
    swap(changeCount_, other.changeCount_);
    swap(textMark_, other.textMark_);
    swap(parseError_, other.parseError_);
    swap(parseProblems_, other.parseProblems_);
    // Both sides get a number that neither has used: generations 3 and 7 both become 8. Swapping
    // the numbers instead could make a node stamped earlier look current for the wrong tree.
    generation_ = other.generation_ = std::max(generation_, other.generation_) + 1;
}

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
    // With no text held this does nothing, so a document activated from empty text stays active.
    if (xml_.empty())
        return;
    deactivate();
    xml_.clear();
}

const LineList& TXMLDocument::XML()
{
    // An inactive document gives its text as it was set. The mark is moved after the text is made,
    // so if serialising throws, the text still counts as out of date.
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
    // Options passed while the document is active have no effect; it must be deactivated first to
    // be checked under new ones.
    if (active_)
        return;
    // Empty text could not be parsed into a tree later, so the tree is made at once. kNoMatch then
    // makes XML() and saving work from the tree rather than from the empty text.
    if (xml_.empty()) {
        adopt(emptyDocumentTree());
        parseError_ = {};
        parseProblems_.clear();
        lastParseOptions_ = parseOptions;
        textMark_ = kNoMatch;
        return;
    }
    StreamOutcome outcome = checkXmlLines(xml_, parseOptions);
    // Stored before the throw, so the error and the problems can still be read after a failed
    // activation. The document then stays inactive and keeps its text.
    parseError_ = outcome.record;
    parseProblems_ = std::move(outcome.problems);
    if (!outcome.succeeded)
        throw EDOMParseError(outcome.record);
    // Must come before the next two lines, as adopt() clears the declaration and the element flag.
    // It also sets the change count to 0, which the mark of 0 below then matches.
    adopt(nullptr);
    parsedDeclaration_ = outcome.declaration;
    parsedElement_ = outcome.hasElement;
    lastParseOptions_ = parseOptions;
    textMark_ = 0;
}

// The text is taken without a check here, and the caller supplies what a check would have found.
// Text that does not parse shows up as EDOMParseError once activeTree() builds the tree.
void TXMLDocument::activateWithText(LineList lines, std::string declaration, bool hasElement)
{
    deactivate();
    xml_ = std::move(lines);
    adopt(nullptr);
    parsedDeclaration_ = std::move(declaration);
    parsedElement_ = hasElement;
    parseError_ = {};
    parseProblems_.clear();
    lastParseOptions_ = parseOptions_;
    textMark_ = 0;
}

void TXMLDocument::adopt(std::unique_ptr<DocumentTree> tree)
{
    tree_ = std::move(tree);
    parsedDeclaration_.reset();
    parsedElement_ = false;
    active_ = true;
    ++generation_;
    changeCount_ = 0;
}

// Edits that exist only in the tree are lost with it, unless XML() has brought them into the text
// beforehand. The text itself is kept, so the document can be activated again.
void TXMLDocument::deactivate()
{
    if (!active_)
        return;
    active_ = false;
    ++generation_;
    tree_.reset();
}

void TXMLDocument::requireActive() const
{
    if (!active_)
        throw EXMLDocError("No active document");
}

// The tree, built from the XML text the activation checked when it is first
// asked for.
DocumentTree& TXMLDocument::activeTree()
{
    requireActive();
    if (!tree_) {
        // The options of the activation are used, not the current parseOptions_, which may have
        // changed since. Building the tree leaves the generation and change count alone, because
        // the document is still the same.
        TreeOutcome outcome = parseXmlLines(xml_, lastParseOptions_);
        if (!outcome.succeeded())
            throw EDOMParseError(outcome.record);
        tree_ = std::move(outcome.tree);
    }
    return *tree_;
}

std::string TXMLDocument::declared(DeclarationField field)
{
    requireActive();
    // Without a tree the declaration recorded at activation answers, which saves a parse. Once
    // there is a tree, it has to be asked, because setDeclared() changes only the tree.
    if (!tree_)
        return parsedDeclaration_ ? declarationValue(*parsedDeclaration_, declarationFieldName(field)) : std::string();
    return declarationValue(tree_->doc.get(), field);
}

void TXMLDocument::setDeclared(DeclarationField field, const std::string& value)
{
    setDeclarationValue(activeTree().doc.get(), field, value);
    // Noted after the write, so that when no tree can be had the text still counts as matching.
    noteChange();
}

std::string TXMLDocument::version()
{
    return declared(DeclarationField::version);
}
std::string TXMLDocument::encoding()
{
    return declared(DeclarationField::encoding);
}
std::string TXMLDocument::standalone()
{
    return declared(DeclarationField::standalone);
}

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
    // The cast works because libxml2's xmlDoc begins with the same fields as xmlNode, type and
    // children among them.
    return XMLNode(this, toHandle(reinterpret_cast<xmlNodePtr>(activeTree().doc.get())), generation_);
}

XMLNode TXMLDocument::documentElement()
{
    xmlNodePtr found = nullptr;
    for (xmlNodePtr node = activeTree().doc->children; node; node = node->next) {
        // The loop does not stop at the first match, so with several top-level elements the last
        // one is returned.
        if (node->type == XML_ELEMENT_NODE)
            found = node;
    }
    return found ? XMLNode(this, toHandle(found), generation_) : XMLNode();
}

bool TXMLDocument::hasDocumentElement()
{
    requireActive();
    // Uses the recorded flag while no tree exists, so asking does not cause a parse.
    return tree_ ? !documentElement().isNull() : parsedElement_;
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
    const DocumentTree& tree = activeTree();
    xmlDocPtr doc = tree.doc.get();
    if (!doc->children)
        return {};
    OutputEncoder encoder(declarationValue(doc, DeclarationField::encoding));
    // The last argument is the size of the held text plus an eighth: 8000 bytes give 9000.
    if (encoder.writesAsciiAsIs())
        return serializeEncoded(tree, encoder, xml_.joinedSize() + xml_.joinedSize() / 8);

    std::string text = serializeUtf8(tree);
    // The declaration must name UTF-8 because the bytes are UTF-8, whatever the document declares.
    // An empty version becomes 1.0, as buildDeclarationText() would leave it out; an empty
    // standalone is left out.
    const std::string declaration = "<?xml " +
                                    buildDeclarationText(declarationValue(doc, DeclarationField::version).empty()
                                                             ? "1.0"
                                                             : declarationValue(doc, DeclarationField::version),
                                                         "UTF-8", declarationValue(doc, DeclarationField::standalone)) +
                                    "?>";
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
    // `breaks` and `encoding` apply in this branch only. A document that no longer matches its
    // text is written in the encoding it declares.
    if (textMark_ == changeCount_) {
        // The text matches the document: it is written as it stands, in the
        // file's own line breaks and encoding, without a reformatting by the
        // serialiser.
        if (const std::optional<int> line = encoding.isWide() ? firstLineNotUtf8(xml_) : std::nullopt) {
            // Thrown before writeFileSafely() is called, so a line that cannot be converted leaves
            // the target untouched. The line index counts from 0, the message from 1.
            throw EXMLDocError("Cannot save file \"" + path + "\": line " + std::to_string(*line + 1) +
                               " is not UTF-8, so it cannot be written in " + std::string(encoding.formName()));
        }
        writeFileSafely(path, [this, &breaks, &encoding](const PieceWriter& write) {
            return writeEncodedLines(xml_, breaks, encoding, write);
        });
    } else {
        const DocumentTree& tree = activeTree();
        OutputEncoder encoder(declarationValue(tree.doc.get(), DeclarationField::encoding));
        writeFileSafely(path, tree.doc->children ? serializeEncoded(tree, encoder) : std::string());
    }
    // Keep "the text matches the document" true or false across the reset.
    textMark_ = textMark_ == changeCount_ ? 0 : kNoMatch;
    changeCount_ = 0;
}

bool TXMLDocument::checkUnicode(TextSource& utf8Text, const SourceLine& sourceLine)
{
    requireActive();
    StreamOutcome outcome = checkXmlUnicode(utf8Text, sourceLine, lastParseOptions_);
    parseError_ = outcome.record;
    parseProblems_ = std::move(outcome.problems);
    if (!outcome.succeeded) {
        // A failed check empties the document but leaves it active, and nodes handed out before
        // belong to an older generation. The old text stays in xml_, and kNoMatch keeps it from
        // being taken for the document's.
        adopt(emptyDocumentTree());
        textMark_ = kNoMatch;
    }
    return outcome.succeeded;
}

}  // namespace quillon
