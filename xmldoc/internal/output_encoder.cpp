// Turns UTF-8 into the bytes of an output encoding through libxml2's encoding
// handlers.

#include "xmldoc/internal/output_encoder.h"

#include "xmldoc/xml_errors.h"

#include <algorithm>
#include <new>

namespace quillon {

namespace {

constexpr std::size_t kSlice = EncodingConversion::kSlice;

// A slice of at most `limit` bytes that does not cut a UTF-8 sequence.
std::size_t sliceLength(std::string_view utf8, std::size_t limit)
{
    if (utf8.size() <= limit)
        return utf8.size();
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    return n == 0 ? limit : n;
}

std::size_t countReferences(std::string_view bytes)
{
    std::size_t count = 0;
    for (std::size_t at = bytes.find("&#"); at != std::string_view::npos; at = bytes.find("&#", at + 2))
        ++count;
    return count;
}

}  // namespace

OutputEncoder::OutputEncoder(std::string encoding) : name_(std::move(encoding))
{
    if (name_.empty() || xmlParseCharEncoding(name_.c_str()) == XML_CHAR_ENCODING_UTF8)
        return;
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(name_.c_str());
    if (!handler)
        throw EXMLDocError("Unknown encoding \"" + name_ + "\"");
    conversion_ = std::make_unique<EncodingConversion>(handler);
}

bool OutputEncoder::writesAsciiAsIs() const
{
    if (isUtf8())
        return true;
    // A handler of its own, so the probe leaves no shift state behind.
    OutputEncoder probe(name_);
    std::string bytes = probe.start();
    probe.encodeWithReferences("<?xm", bytes);
    return bytes == "<?xm";
}

std::string OutputEncoder::start()
{
    std::string bytes;
    if (isUtf8())
        return bytes;
    xmlBufferPtr out = conversion_->out();
    xmlBufferEmpty(out);
    xmlCharEncOutFunc(conversion_->handler(), out, nullptr);
    bytes.assign(reinterpret_cast<const char*>(xmlBufferContent(out)), xmlBufferLength(out));
    return bytes;
}

void OutputEncoder::convert(const xmlChar* data, int length, std::string& out)
{
    xmlBufferPtr from = conversion_->in();
    xmlBufferPtr to = conversion_->out();
    xmlBufferEmpty(from);
    xmlBufferEmpty(to);
    if (xmlBufferAdd(from, data, length) != 0)
        throw std::bad_alloc();
    while (xmlBufferLength(from) > 0) {
        const int before = xmlBufferLength(from);
        const int result = xmlCharEncOutFunc(conversion_->handler(), to, from);
        if (xmlBufferLength(from) == before) {
            if (result < 0)
                throw EXMLDocError("Cannot write the document in encoding \"" + name_ + "\"");
            break;
        }
    }
    out.append(reinterpret_cast<const char*>(xmlBufferContent(to)), xmlBufferLength(to));
}

void OutputEncoder::encodeWithReferences(std::string_view utf8, std::string& out)
{
    if (isUtf8()) {
        out.append(utf8);
        return;
    }
    while (!utf8.empty()) {
        const std::size_t n = sliceLength(utf8, kSlice);
        convert(reinterpret_cast<const xmlChar*>(utf8.data()), static_cast<int>(n), out);
        utf8.remove_prefix(n);
    }
}

bool OutputEncoder::encodeExactly(std::string_view utf8, std::string& out)
{
    if (isUtf8()) {
        out.append(utf8);
        return true;
    }
    // The handler writes a reference for what it cannot encode, so more
    // references out than in means a character was replaced.
    std::string bytes;
    encodeWithReferences(utf8, bytes);
    if (countReferences(bytes) > countReferences(utf8))
        return false;
    out.append(bytes);
    return true;
}

}  // namespace quillon
