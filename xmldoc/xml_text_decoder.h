#pragma once
// Reads the 8-bit XML text as its own encoding says, into UTF-8.

#include "xmldoc/text_source.h"

#include <memory>
#include <string>

namespace quillon {

class EncodingConversion;

// Decodes the bytes by the document's own encoding, found as the parser finds
// it: a byte order mark, else the declaration's encoding, else UTF-8; piece
// by piece as it is read, the encoding chosen from the first 4 KB of the
// bytes. UTF-8 text passes as it is (a parse reports bytes that are not
// UTF-8, with their line). A declared 16- or 32-bit encoding without a byte
// order mark cannot describe 8-bit bytes, so they are taken as UTF-8 too.
// Reading raises EXMLDocError for an encoding libxml2 does not know or bytes
// that are not valid in the encoding.
class DecodedSource final : public TextSource {
public:
    explicit DecodedSource(TextSource& bytes);
    ~DecodedSource() override;
    std::size_t read(char* buffer, std::size_t length) override;
    bool canFail() const override { return true; }

private:
    void chooseEncoding();
    void convertMore();

    TextSource& bytes_;
    bool chosen_ = false;
    bool ended_ = false;
    std::string pending_;  // decoded (or passed) bytes not yet read
    std::size_t pendingAt_ = 0;
    std::unique_ptr<EncodingConversion> conversion_;  // none: the bytes pass as they are
    std::string name_;
};

}  // namespace quillon
