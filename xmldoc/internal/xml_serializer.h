#pragma once
// Our serialiser over the tree: the declaration followed by CR LF, then the
// nodes exactly as stored (no indentation added, white space as it is, a
// carriage return or tab in text written as a character reference, each
// CDATA section as it was parsed, the internal subset as the text had it),
// every line break as CR LF.

#include "xmldoc/internal/document_tree.h"
#include "xmldoc/internal/output_encoder.h"

#include <string>

namespace quillon {

// The document as Unicode text (UTF-8), its declaration as stored. The size
// hint reserves room for the result up front.
std::string serializeUtf8(const DocumentTree& tree, std::size_t sizeHint = 0);

// The document as bytes in the encoder's encoding. Characters the encoding
// cannot hold become character references in text and attribute values and
// split a CDATA section; anywhere else (a name, a comment, a processing
// instruction, the internal subset) they raise EXMLDocError.
std::string serializeEncoded(const DocumentTree& tree, OutputEncoder& encoder, std::size_t sizeHint = 0);

}  // namespace quillon
