// Preparing and looking up key words.

#include "editor/syntax/key_word_table.h"

#include "text/code_page_case.h"

#include <algorithm>

namespace quillon {

namespace {

// Turns the key words of a style set into one sorted index that finds a word's style by binary
// search. The constructor prepares each style's words, merges them into the index and derives from
// it the longest length and the possible first characters, which let callers rule a word out
// early. A lookup folds case under the same switch as the preparation, since the search compares
// bytes exactly.
std::string prepared(std::string_view word)
{
    return xml_styling::kCaseSensitive ? std::string(word) : lowerCase(word);
}

}  // namespace

KeyWordTable::KeyWordTable(const std::vector<TElementStyle>& styles) : words_(styles.size())
{
    for (std::size_t index = 0; index < styles.size(); ++index) {
        if (styles[index].StyleType != TStyleType::stKeyword)
            continue;
        std::vector<std::string>& words = words_[index];
        // Empty words are dropped here, so reading the first character of an index entry below is
        // valid.
        for (const std::string& word : styles[index].KeyWords)
            if (!word.empty())
                words.push_back(prepared(word));
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        for (const std::string& word : words)
            index_.emplace_back(word, static_cast<std::int8_t>(index));
    }
    // Stable, so that of two styles listing a word the earlier stays first.
    std::stable_sort(index_.begin(), index_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Keeps the first of equal words: if styles 2 and 5 both list "begin", the index holds it with
    // 2, while wordsOf(5) still lists it.
    index_.erase(std::unique(index_.begin(), index_.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 index_.end());

    for (const auto& entry : index_) {
        longest_ = std::max(longest_, static_cast<int>(entry.first.size()));
        const auto first = static_cast<unsigned char>(entry.first[0]);
        for (int c = 0; c < 256; ++c)
            if (c == first || (!xml_styling::kCaseSensitive && kCodePageCase.lower[c] == first))
                mayBegin_[c] = true;
    }
}

std::int8_t KeyWordTable::styleOf(std::string_view word) const
{
    // With no key words longest_ is 0, so every word is turned away here.
    if (word.empty() || static_cast<int>(word.size()) > longest_)
        return -1;
    // Words are short; lower-case them on the stack.
    char buffer[64];
    std::string longWord;
    char* lowered = buffer;
    // Words over 64 bytes take a heap buffer instead.
    if (word.size() > sizeof buffer) {
        longWord.resize(word.size());
        lowered = longWord.data();
    }
    for (std::size_t k = 0; k < word.size(); ++k) {
        const auto c = static_cast<unsigned char>(word[k]);
        lowered[k] = static_cast<char>(xml_styling::kCaseSensitive ? c : kCodePageCase.lower[c]);
    }
    const std::string_view key(lowered, word.size());
    const auto found = std::lower_bound(index_.begin(), index_.end(), key,
                                        [](const auto& entry, std::string_view k) { return entry.first < k; });
    return found != index_.end() && found->first == key ? found->second : -1;
}

}  // namespace quillon
