#pragma once
// The text the formatter parses: a Unicode text whose declaration loses its
// encoding attribute (unless it names UTF-16, UCS-2 or UNICODE) and which
// loses a leading byte order mark, read piece by piece.

#include "xmldoc/text_source.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace quillon {

// Where the encoding attribute of a leading declaration lies: from the
// separating white space to the closing quote of its value, when "encoding"
// stands within the first 50 characters. {0, 0} when the text keeps its
// encoding. Only the text up to the first "?>" counts.
std::pair<std::size_t, std::size_t> declaredEncodingSpan(std::string_view text);

class FormatSource final : public TextSource {
public:
    explicit FormatSource(TextSource& unicode) : unicode_(unicode) {}
    std::size_t read(char* buffer, std::size_t length) override;
    bool canFail() const override { return unicode_.canFail(); }

private:
    void readHead();
    bool fillHead(std::size_t atLeast);

    TextSource& unicode_;
    bool started_ = false;
    std::string head_;  // the beginning, cut, until it is read
    std::size_t headAt_ = 0;
};

}  // namespace quillon
