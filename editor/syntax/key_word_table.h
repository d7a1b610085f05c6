#pragma once
// The key words of a style set, prepared for matching: each style's words in
// lower case and sorted, and one index over all of them.

#include "editor/syntax/style_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillon {

class KeyWordTable {
public:
    explicit KeyWordTable(const std::vector<TElementStyle>& styles);

    // The prepared words of one style; empty for styles of other types.
    const std::vector<std::string>& wordsOf(int styleIndex) const { return words_.at(styleIndex); }
    int longest() const { return longest_; }
    // Whether some key word begins with this character, in either case.
    bool mayBegin(unsigned char c) const { return mayBegin_[c]; }
    // The first key-word style that lists the word, compared without regard
    // to case; -1 if none does.
    std::int8_t styleOf(std::string_view word) const;

private:
    std::vector<std::vector<std::string>> words_;
    std::vector<std::pair<std::string, std::int8_t>> index_;  // sorted by word, each word once
    int longest_ = 0;
    std::array<bool, 256> mayBegin_{};
};

}  // namespace quillon
