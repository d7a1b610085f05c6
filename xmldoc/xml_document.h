#pragma once
// The XML document object: the XML text (8-bit lines) and, while active, the
// document parsed from it, with libxml2 underneath.

#include "text/file_encoding.h"
#include "text/line_breaks.h"
#include "text/line_list.h"
#include "xmldoc/xml_declaration.h"
#include "xmldoc/xml_errors.h"
#include "xmldoc/xml_node.h"
#include "xmldoc/xml_parser.h"
#include "xmldoc/xml_types.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

// The parsed tree, opaque here (xmldoc/internal/document_tree.h).
struct DocumentTree;

class TXMLDocument {
public:
    TXMLDocument();
    ~TXMLDocument();
    TXMLDocument(const TXMLDocument&) = delete;
    TXMLDocument& operator=(const TXMLDocument&) = delete;

    // An inactive object with no text and this one's options, parse options
    // and indent: a command's long step works on it, and it takes this
    // one's place (swap) only once the step is over.
    std::unique_ptr<TXMLDocument> emptyWithSettings() const;
    // Trades everything with the other object; nodes taken from either
    // before are dead afterwards.
    void swap(TXMLDocument& other) noexcept;

    // Replaces the XML text; an active object is deactivated first, dropping
    // any change not yet written into the text.
    void setXML(const LineList& lines);
    // The same from one text, split at CR LF, a lone CR or a lone LF.
    void setXMLText(std::string text);
    // Empties the XML text; when it is already empty nothing happens (an
    // active object stays active).
    void clearXML();
    // The XML text, rewritten from the document first when it changed since
    // the text last matched it.
    const LineList& XML();
    // The XML text as one text, each line followed by CR LF.
    std::string XMLText();

    // Active: the XML text parsed. The tree itself is built from the text
    // only when something reads it, so a command that only checks or writes
    // the text never holds the whole document in memory.
    bool Active() const { return active_; }
    // Activation parses the XML text (an empty text gives an empty document)
    // and raises EDOMParseError when it fails, leaving the object inactive.
    // The parse keeps no tree: the tree is built from the same text, with
    // the same options, when it is first read.
    void setActive(bool active);
    // Sets the XML text to lines this program wrote from a parsed document
    // (Format's result) and activates the object as a parse of them with the
    // current ParseOptions would, without parsing them again; `declaration`
    // is the attribute text of their declaration.
    void activateWithText(LineList lines, std::string declaration, bool hasElement);
    // Activates with these parse options for this parse only; ParseOptions()
    // stays as it was (checkUnicode then uses them too).
    void activateWithParseOptions(unsigned parseOptions);

    // Values of the declaration; empty when absent. Require an active object
    // (and no tree).
    std::string version();
    std::string encoding();
    std::string standalone();
    // Rebuild the declaration (version, encoding, standalone; the version
    // "1.0" when missing) or create it as the first top-level node. A change.
    void setVersion(const std::string& value);
    void setEncoding(const std::string& value);
    void setStandalone(const std::string& value);

    unsigned Options() const { return options_; }
    void setOptions(unsigned options) { options_ = options; }
    // Takes effect at the next parse.
    unsigned ParseOptions() const { return parseOptions_; }
    void setParseOptions(unsigned options) { parseOptions_ = options; }
    const std::string& NodeIndentStr() const { return nodeIndentStr_; }
    void setNodeIndentStr(std::string unit) { nodeIndentStr_ = std::move(unit); }

    // Raise EXMLDocError "No active document" when inactive.
    XMLNode documentNode();
    // The last top-level element; a null node when there is none.
    XMLNode documentElement();
    // Whether there is one, without building the tree.
    bool hasDocumentElement();
    std::vector<XMLNode> childNodes();

    // Writes the document safely over the file (see writeFileSafely). While
    // the XML text matches the document (nothing changed since it was parsed
    // or last read), the text is written as it stands, its lines joined by
    // `breaks` (each line's own break, if it has one), its bytes as they are
    // or, for a wide `encoding`, its UTF-8 encoded in it; otherwise the
    // document's serialisation in its declared encoding (UTF-8 when none).
    void saveToFile(const std::string& path, const LineBreaks& breaks = {}, const FileEncoding& encoding = {});

    // Parses a Unicode text read from a source as a check of the active
    // document, with the parse options of the last activation; the declared
    // encoding is ignored, and no tree is built. `sourceLine` gives a line of
    // the text for the record. On success the document keeps its tree, built
    // from its XML text when read; on failure it is empty. parseError() tells
    // the outcome either way. What the source raises is raised, with the
    // document unchanged.
    bool checkUnicode(TextSource& utf8Text, const SourceLine& sourceLine);
    const ParseErrorRecord& parseError() const { return parseError_; }
    // Every error of the last parse that validated (activation or
    // checkUnicode), in the order found; empty after any other.
    const ParseProblems& parseProblems() const { return parseProblems_; }

    std::string DOMVendorDesc() const { return "libxml2"; }

private:
    friend class XMLNode;
    // The test-support library's view of the tree (tests/support/xmldoc_oracles).
    friend class TXMLDocumentOracles;
    bool isLive(unsigned generation) const { return active_ && generation == generation_; }
    void noteChange() { ++changeCount_; }

    DocumentTree& activeTree();
    void requireActive() const;
    void deactivate();
    void adopt(std::unique_ptr<DocumentTree> tree);
    std::string declared(DeclarationField field);
    void setDeclared(DeclarationField field, const std::string& value);
    std::string textBytes();

    // The text mark that matches no change count, so the next read of the
    // XML text serialises.
    static constexpr long kNoMatch = -1;

    LineList xml_;
    // While active: the tree, or null until it is first read.
    std::unique_ptr<DocumentTree> tree_;
    bool active_ = false;
    // What the parse of the text found, for questions that need no tree.
    std::optional<std::string> parsedDeclaration_;
    bool parsedElement_ = false;
    unsigned options_ = kDefaultDocOptions;
    unsigned parseOptions_ = kDefaultParseOptions;
    unsigned lastParseOptions_ = kDefaultParseOptions;
    std::string nodeIndentStr_ = "    ";
    long changeCount_ = 0;
    long textMark_ = 0;
    unsigned generation_ = 0;
    ParseErrorRecord parseError_;
    ParseProblems parseProblems_;
};

}  // namespace quillon
