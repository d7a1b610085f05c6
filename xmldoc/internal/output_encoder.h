#pragma once
// Turns UTF-8 into the bytes of an output encoding through libxml2's encoding
// handlers.

#include "xmldoc/internal/encoding_conversion.h"

#include <memory>
#include <string>
#include <string_view>

namespace quillon {

class OutputEncoder {
public:
    // Throws EXMLDocError `Unknown encoding "x-foo"` for a name libxml2 does
    // not know. An empty name means UTF-8.
    explicit OutputEncoder(std::string encoding);

    const std::string& name() const { return name_; }
    bool isUtf8() const { return conversion_ == nullptr; }

    // False for encodings in which "<?xm" does not come out as those ASCII
    // bytes (UTF-16, UCS-4, EBCDIC and the like).
    bool writesAsciiAsIs() const;

    // The bytes every output starts with: a byte order mark where the
    // encoding writes one, else nothing.
    std::string start();

    // For text and attribute values: a character the encoding cannot hold
    // becomes a character reference.
    void encodeWithReferences(std::string_view utf8, std::string& out);

    // For markup: false, with `out` unchanged, when some character cannot be
    // written in this encoding.
    bool encodeExactly(std::string_view utf8, std::string& out);

private:
    void convert(const xmlChar* data, int length, std::string& out);

    std::string name_;
    std::unique_ptr<EncodingConversion> conversion_;  // none for UTF-8
};

}  // namespace quillon
