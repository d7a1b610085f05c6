#pragma once
// Reads a fuzz input as a stream of small decisions followed by free text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon::fuzz {

// No target looks at more than this many bytes, so one input never takes long.
constexpr std::size_t kMaxInputSize = 64 * 1024;

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size < kMaxInputSize ? size : kMaxInputSize)
    {
    }

    bool empty() const { return pos_ >= bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - pos_; }

    // 0 once the input is used up, so a short input still decodes.
    std::uint8_t byte() { return empty() ? 0 : static_cast<std::uint8_t>(bytes_[pos_++]); }
    bool flag() { return (byte() & 1) != 0; }
    int below(int bound) { return bound <= 0 ? 0 : byte() % bound; }
    int uint16() { return byte() | (byte() << 8); }

    // A piece of text: one length byte, then up to that many bytes.
    std::string_view text(std::size_t maxLength = 255)
    {
        std::size_t length = byte();
        if (length > maxLength)
            length = maxLength;
        if (length > remaining())
            length = remaining();
        const std::string_view piece = bytes_.substr(pos_, length);
        pos_ += length;
        return piece;
    }

    std::string_view rest()
    {
        const std::string_view piece = bytes_.substr(pos_);
        pos_ = bytes_.size();
        return piece;
    }

    // Every byte the target may look at, whatever has been read.
    std::string_view whole() const { return bytes_; }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// An input is a text, then optionally "@@OPS@@" and the bytes that choose the
// operations; without the marker the text's own bytes choose them.
struct TextAndOperations {
    std::string_view text;
    FuzzInput operations;
};

inline TextAndOperations splitTextAndOperations(const std::uint8_t* data, std::size_t size)
{
    constexpr std::string_view kOpsMarker = "@@OPS@@";
    const std::string_view whole = FuzzInput(data, size).whole();
    const std::size_t marker = whole.find(kOpsMarker);
    const std::string_view operations =
        marker == std::string_view::npos ? whole : whole.substr(marker + kOpsMarker.size());
    return {whole.substr(0, marker),
            FuzzInput(reinterpret_cast<const std::uint8_t*>(operations.data()), operations.size())};
}

}  // namespace quillon::fuzz
