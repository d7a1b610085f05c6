#include "xmldoc/encoding_conversion.h"

#include <new>

namespace quillon {

EncodingConversion::EncodingConversion(xmlCharEncodingHandlerPtr handler) : handler_(handler)
{
    // Room for a slice plus the part of a character the slice before left
    // over, and for its conversion at four bytes a character at most.
    in_ = xmlBufferCreateSize(kSlice + 16);
    out_ = xmlBufferCreateSize(4 * kSlice + 64);
    if (!in_ || !out_) {
        release();
        throw std::bad_alloc();
    }
}

EncodingConversion::~EncodingConversion()
{
    release();
}

void EncodingConversion::release()
{
    if (handler_)
        xmlCharEncCloseFunc(handler_);
    if (in_)
        xmlBufferFree(in_);
    if (out_)
        xmlBufferFree(out_);
    handler_ = nullptr;
    in_ = out_ = nullptr;
}

}  // namespace quillon
