// Reads the 8-bit XML text as its own encoding says, into UTF-8.

#include "xmldoc/xml_text_decoder.h"

#include "xmldoc/encoding_conversion.h"
#include "xmldoc/libxml_session.h"
#include "xmldoc/output_encoder.h"
#include "xmldoc/xml_declaration.h"
#include "xmldoc/xml_errors.h"

#include <libxml/encoding.h>

#include <algorithm>
#include <new>

namespace quillon {

namespace {

constexpr std::size_t kDeclarationWindow = 4096;

class InputDecoder {
public:
    InputDecoder(xmlCharEncodingHandlerPtr handler, std::string name) : conversion_(handler), name_(std::move(name)) {}

    std::string decode(std::string_view bytes)
    {
        std::string text;
        text.reserve(bytes.size() + bytes.size() / 8);
        while (!bytes.empty()) {
            // Bytes a multi-byte character leaves over wait for the next slice.
            const std::size_t n = std::min(bytes.size(), EncodingConversion::kSlice);
            if (xmlBufferAdd(conversion_.in(), reinterpret_cast<const xmlChar*>(bytes.data()), static_cast<int>(n)) != 0)
                throw std::bad_alloc();
            bytes.remove_prefix(n);
            convert(text);
        }
        if (xmlBufferLength(conversion_.in()) > 0)
            throw EXMLDocError("The text ends inside a character of encoding \"" + name_ + "\"");
        return text;
    }

private:
    void convert(std::string& text)
    {
        xmlBufferPtr out = conversion_.out();
        xmlBufferEmpty(out);
        const int result = xmlCharEncInFunc(conversion_.handler(), out, conversion_.in());
        if (result == -2)
            throw EXMLDocError("The text holds bytes that are not valid in encoding \"" + name_ + "\"");
        text.append(reinterpret_cast<const char*>(xmlBufferContent(out)), xmlBufferLength(out));
    }

    EncodingConversion conversion_;
    std::string name_;
};

std::string decodeWith(xmlCharEncodingHandlerPtr handler, const std::string& name, std::string_view bytes)
{
    if (!handler)
        throw EXMLDocError("Unknown encoding \"" + name + "\"");
    InputDecoder decoder(handler, name);
    return decoder.decode(bytes);
}

}  // namespace

std::string decodeXmlText(std::string_view bytes)
{
    LibxmlSession session;
    if (bytes.size() >= 4) {
        const xmlCharEncoding detected = xmlDetectCharEncoding(reinterpret_cast<const unsigned char*>(bytes.data()), 4);
        switch (detected) {
        case XML_CHAR_ENCODING_UTF16LE:
        case XML_CHAR_ENCODING_UTF16BE:
        case XML_CHAR_ENCODING_UCS4LE:
        case XML_CHAR_ENCODING_UCS4BE:
            return decodeWith(xmlGetCharEncodingHandler(detected), xmlGetCharEncodingName(detected), bytes);
        case XML_CHAR_ENCODING_EBCDIC:
            return decodeWith(xmlFindCharEncodingHandler("IBM037"), "EBCDIC", bytes);
        default:
            break;
        }
    }
    const auto declaration = leadingDeclarationText(bytes.substr(0, kDeclarationWindow));
    const std::string encoding = declaration ? declarationValue(*declaration, "encoding") : std::string();
    if (encoding.empty())
        return std::string(bytes);
    OutputEncoder probe(encoding);  // raises for an unknown name
    if (probe.isUtf8() || !probe.writesAsciiAsIs())
        return std::string(bytes);
    return decodeWith(xmlFindCharEncodingHandler(encoding.c_str()), encoding, bytes);
}

}  // namespace quillon
