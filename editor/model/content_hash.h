#pragma once
// A fast 64-bit hash of a run of bytes, fed in pieces of any size: the same
// bytes give the same value however they were cut. It tells whether a file
// still holds the bytes once read; it is no defence against a chosen clash.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace quillon {

class ContentHash {
public:
    void add(std::string_view bytes)
    {
        length_ += bytes.size();
        std::size_t at = 0;
        if (pendingCount_ > 0) {
            while (pendingCount_ < sizeof pending_ && at < bytes.size())
                pending_[pendingCount_++] = bytes[at++];
            if (pendingCount_ < sizeof pending_)
                return;
            mix(word(pending_));
            pendingCount_ = 0;
        }
        for (; at + 8 <= bytes.size(); at += 8)
            mix(word(bytes.data() + at));
        while (at < bytes.size())
            pending_[pendingCount_++] = bytes[at++];
    }

    std::uint64_t value() const
    {
        ContentHash end = *this;
        char last[8] = {};
        std::memcpy(last, pending_, pendingCount_);
        end.mix(word(last));
        end.mix(length_);
        std::uint64_t h = end.state_;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ULL;
        h ^= h >> 29;
        return h;
    }

private:
    static std::uint64_t word(const char* bytes)
    {
        std::uint64_t w;
        std::memcpy(&w, bytes, sizeof w);
        return w;
    }

    void mix(std::uint64_t w)
    {
        state_ = (state_ ^ w) * 0xFF51AFD7ED558CCDULL;
        state_ ^= state_ >> 31;
    }

    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
    std::uint64_t length_ = 0;
    char pending_[8] = {};
    std::size_t pendingCount_ = 0;
};

}  // namespace quillon
