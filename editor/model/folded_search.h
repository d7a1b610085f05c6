#pragma once
// Search in the bytes of a UTF-8 document without regard to case: the
// search text and the line are compared character by character after
// Unicode simple case folding, so an occurrence may take another number of
// bytes than the search text ("K" and the kelvin sign). A byte outside a
// well-formed sequence matches only the same byte.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class FoldedSearch {
public:
    explicit FoldedSearch(std::string_view utf8Text);

    struct Hit {
        std::size_t at = 0;
        std::size_t length = 0;
    };
    std::optional<Hit> first(std::string_view part) const;
    std::optional<Hit> last(std::string_view part) const;

    // The folded search text, when every folded character is ASCII: an
    // ASCII-only part can be searched for it byte by byte. Nothing when it
    // holds a character beyond ASCII, which no ASCII-only part holds.
    const std::optional<std::string>& asciiFolded() const { return asciiFolded_; }

private:
    // Bytes of the occurrence that starts at `at`, or 0.
    std::size_t lengthAt(std::string_view part, std::size_t at) const;

    std::vector<char32_t> folded_;
    std::array<bool, 256> startsMatch_{};  // first bytes that can begin an occurrence
    std::optional<std::string> asciiFolded_;
};

}  // namespace quillon
