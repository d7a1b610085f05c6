#pragma once
// Node kinds and option sets of the XML document object.

namespace quillon {

// The DOM node kinds, numbered as the DOM numbers them.
enum class NodeType {
    ntReserved = 0,
    ntElement,
    ntAttribute,
    ntText,
    ntCData,
    ntEntityRef,
    ntEntity,
    ntProcessingInstr,
    ntComment,
    ntDocument,
    ntDocType,
    ntDocFragment,
    ntNotation,
};

// Bits of TXMLDocument::Options(). Only doNodeAutoIndent changes behaviour.
enum TXMLDocOption : unsigned {
    doNodeAutoCreate = 1u << 0,
    doNodeAutoIndent = 1u << 1,
    doAttrNull = 1u << 2,
    doAutoPrefix = 1u << 3,
    doNamespaceDecl = 1u << 4,
    doAutoSave = 1u << 5,
};

// Bits of TXMLDocument::ParseOptions(). External resources are never
// fetched and parsing is always synchronous, whatever these say.
enum TParseOption : unsigned {
    poResolveExternals = 1u << 0,
    poValidateOnParse = 1u << 1,
    poPreserveWhiteSpace = 1u << 2,
    poAsyncLoad = 1u << 3,
};

constexpr unsigned kDefaultDocOptions =
    doNodeAutoCreate | doNodeAutoIndent | doAttrNull | doAutoPrefix | doNamespaceDecl;
constexpr unsigned kDefaultParseOptions = poPreserveWhiteSpace;

}  // namespace quillon
