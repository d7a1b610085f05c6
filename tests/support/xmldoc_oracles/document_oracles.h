#pragma once
// The document object's tree, reached for tests and fuzz targets: a parse
// into it and a serialisation of it that the program itself never runs,
// against which what it does run is checked.

#include "xmldoc/xml_document.h"

#include <memory>
#include <string>
#include <string_view>

namespace quillon {

class TXMLDocumentOracles {
public:
    // Parses a Unicode text into the active document as a tree, replacing its
    // content, with the parse options of the last activation; the declared
    // encoding is ignored. False on failure (the document is then empty);
    // parseError() tells the outcome either way.
    static bool loadFromUnicode(TXMLDocument& doc, std::string_view utf8Text);

    // The document as Unicode (UTF-8) text, declaration as stored; empty when
    // inactive or without nodes.
    static std::string serializedUnicode(TXMLDocument& doc);

    // Takes a tree built elsewhere (the tree formatter's) as if its
    // serialisation had been set as the XML text and activated with the
    // current ParseOptions, without writing and parsing it. The XML text is
    // written from it when next read.
    static void activateWith(TXMLDocument& doc, std::unique_ptr<DocumentTree> tree);
};

inline bool loadFromUnicode(TXMLDocument& doc, std::string_view utf8Text)
{
    return TXMLDocumentOracles::loadFromUnicode(doc, utf8Text);
}

inline std::string serializedUnicode(TXMLDocument& doc)
{
    return TXMLDocumentOracles::serializedUnicode(doc);
}

}  // namespace quillon
