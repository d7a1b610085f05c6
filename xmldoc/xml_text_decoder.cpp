// Reads the 8-bit XML text as its own encoding says, into UTF-8.

#include "xmldoc/xml_text_decoder.h"

#include "xmldoc/internal/encoding_conversion.h"
#include "xmldoc/internal/output_encoder.h"
#include "xmldoc/xml_declaration.h"
#include "xmldoc/xml_errors.h"

#include <libxml/encoding.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace quillon {

namespace {

// Turns the bytes of another source into UTF-8 as they are asked for. The first read collects up
// to 4096 bytes and picks a conversion from them; after that, read hands out pending_ and has
// convertMore refill it slice by slice. Without a conversion, the collected head is handed out and
// later reads go straight to the source. Errors therefore surface from read, not from
// construction.
constexpr std::size_t kDeclarationWindow = 4096;
constexpr std::size_t kSlice = EncodingConversion::kSlice;

}  // namespace

// Only keeps the reference, so the source must outlive this object.
DecodedSource::DecodedSource(TextSource& bytes) : bytes_(bytes) {}

// Defined here because the header only declares EncodingConversion, and the unique_ptr needs the
// full type to delete it.
DecodedSource::~DecodedSource() = default;

// The head is read first: its first four bytes may be a byte order mark (or
// "<?" in a wide encoding), and its declaration may name the encoding.
void DecodedSource::chooseEncoding()
{
    chosen_ = true;
    pending_.resize(kDeclarationWindow);
    std::size_t filled = 0;
    // A source may return less than asked for; only 0 means its end.
    while (filled < pending_.size()) {
        const std::size_t n = bytes_.read(pending_.data() + filled, pending_.size() - filled);
        if (n == 0)
            break;
        filled += n;
    }
    pending_.resize(filled);
    const std::string_view head = pending_;

    auto useHandler = [this](xmlCharEncodingHandlerPtr handler, std::string name) {
        if (!handler)
            throw EXMLDocError("Unknown encoding \"" + name + "\"");
        name_ = std::move(name);
        conversion_ = std::make_unique<EncodingConversion>(handler);
    };
    // Detection looks at four bytes; a shorter text goes on to the declaration.
    if (head.size() >= 4) {
        const xmlCharEncoding detected = xmlDetectCharEncoding(reinterpret_cast<const unsigned char*>(head.data()), 4);
        switch (detected) {
        case XML_CHAR_ENCODING_UTF16LE:
        case XML_CHAR_ENCODING_UTF16BE:
        case XML_CHAR_ENCODING_UCS4LE:
        case XML_CHAR_ENCODING_UCS4BE:
            useHandler(xmlGetCharEncodingHandler(detected), xmlGetCharEncodingName(detected));
            break;
        case XML_CHAR_ENCODING_EBCDIC:
            useHandler(xmlFindCharEncodingHandler("IBM037"), "EBCDIC");
            break;
        default:
            break;
        }
    }
    if (!conversion_) {
        const auto declaration = leadingDeclarationText(head);
        const std::string encoding = declaration ? declarationValue(*declaration, "encoding") : std::string();
        if (!encoding.empty()) {
            OutputEncoder probe(encoding);  // raises for an unknown name
            // A declaration of ISO-8859-1 gets a conversion. One of UTF-16 does not: it was just
            // read as single bytes, so it cannot be true.
            if (!probe.isUtf8() && probe.writesAsciiAsIs())
                useHandler(xmlFindCharEncodingHandler(encoding.c_str()), encoding);
        }
    }
    if (conversion_) {
        // The head goes through the conversion like the rest.
        std::string head(std::move(pending_));
        // An empty pending_ makes read call convertMore, which decodes the head now waiting in the
        // input buffer. The outer head viewed the old contents and must not be used from here on.
        pending_.clear();
        if (xmlBufferAdd(conversion_->in(), reinterpret_cast<const xmlChar*>(head.data()),
                         static_cast<int>(head.size())) != 0)
            throw std::bad_alloc();
    }
}

// Decodes the next slice into pending_; ended_ at the end of the bytes.
void DecodedSource::convertMore()
{
    xmlBufferPtr in = conversion_->in();
    char slice[kSlice];
    // A character cut off by the last slice may still wait in the input; the new bytes are added
    // after it.
    const std::size_t room = kSlice - std::min<std::size_t>(kSlice, xmlBufferLength(in));
    std::size_t got = 0;
    while (got < room) {
        const std::size_t n = bytes_.read(slice + got, room - got);
        if (n == 0)
            break;
        got += n;
    }
    if (got > 0 && xmlBufferAdd(in, reinterpret_cast<const xmlChar*>(slice), static_cast<int>(got)) != 0)
        throw std::bad_alloc();
    xmlBufferPtr out = conversion_->out();
    xmlBufferEmpty(out);
    // -2 is libxml2's result for input it cannot transcode.
    if (xmlBufferLength(in) > 0 && xmlCharEncInFunc(conversion_->handler(), out, in) == -2)
        throw EXMLDocError("The text holds bytes that are not valid in encoding \"" + name_ + "\"");
    pending_.assign(reinterpret_cast<const char*>(xmlBufferContent(out)), xmlBufferLength(out));
    pendingAt_ = 0;
    if (got == 0) {
        ended_ = true;
        // With no more bytes to come, what the conversion left over can only be an unfinished
        // character.
        if (xmlBufferLength(in) > 0)
            throw EXMLDocError("The text ends inside a character of encoding \"" + name_ + "\"");
    }
}

std::size_t DecodedSource::read(char* buffer, std::size_t length)
{
    if (!chosen_)
        chooseEncoding();
    if (!conversion_ && pendingAt_ == pending_.size())
        return bytes_.read(buffer, length);  // past the head, straight from the bytes
    // A slice may decode to nothing, and returning 0 would signal the end, so this goes on until
    // there is output or the bytes have ended.
    while (pendingAt_ == pending_.size()) {
        if (ended_)
            return 0;
        convertMore();
    }
    const std::size_t n = std::min(length, pending_.size() - pendingAt_);
    std::memcpy(buffer, pending_.data() + pendingAt_, n);
    pendingAt_ += n;
    return n;
}

}  // namespace quillon
