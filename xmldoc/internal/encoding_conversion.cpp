// One conversion through a libxml2 encoding handler.

#include "xmldoc/internal/encoding_conversion.h"

#include <new>

namespace quillon {

// Room for a slice plus the part of a character the slice before left over,
// and for its conversion at four bytes a character at most.
EncodingConversion::EncodingConversion(xmlCharEncodingHandlerPtr handler)
    : handler_(handler), in_(xmlBufferCreateSize(kSlice + 16)), out_(xmlBufferCreateSize(4 * kSlice + 64))
{
    if (!in_ || !out_)
        throw std::bad_alloc();
}

}  // namespace quillon
