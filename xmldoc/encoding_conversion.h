#pragma once
// One conversion through a libxml2 encoding handler: the handler and the two
// buffers it converts between, released together. Text goes through in
// slices of at most kSlice bytes, so the buffers never grow.

#include <libxml/encoding.h>
#include <libxml/tree.h>

#include <cstddef>

namespace quillon {

class EncodingConversion {
public:
    static constexpr std::size_t kSlice = 64 * 1024;

    // Takes the handler over (it may be null); throws std::bad_alloc when
    // the buffers cannot be had.
    explicit EncodingConversion(xmlCharEncodingHandlerPtr handler);
    ~EncodingConversion();
    EncodingConversion(const EncodingConversion&) = delete;
    EncodingConversion& operator=(const EncodingConversion&) = delete;

    xmlCharEncodingHandlerPtr handler() const { return handler_; }
    xmlBufferPtr in() const { return in_; }
    xmlBufferPtr out() const { return out_; }

private:
    void release();

    xmlCharEncodingHandlerPtr handler_ = nullptr;
    xmlBufferPtr in_ = nullptr;
    xmlBufferPtr out_ = nullptr;
};

}  // namespace quillon
