#pragma once
// One conversion through a libxml2 encoding handler: the handler and the two
// buffers it converts between, owned together. Text goes through in slices
// of at most kSlice bytes, so the buffers never grow.

#include "xmldoc/internal/owners.h"

#include <cstddef>

namespace quillon {

class EncodingConversion {
public:
    static constexpr std::size_t kSlice = 64 * 1024;

    // Takes the handler over (it may be null); throws std::bad_alloc when
    // the buffers cannot be had.
    explicit EncodingConversion(xmlCharEncodingHandlerPtr handler);

    xmlCharEncodingHandlerPtr handler() const { return handler_.get(); }
    xmlBufferPtr in() const { return in_.get(); }
    xmlBufferPtr out() const { return out_.get(); }

private:
    XmlEncodingHandlerPtr handler_;
    XmlBufferPtr in_;
    XmlBufferPtr out_;
};

}  // namespace quillon
