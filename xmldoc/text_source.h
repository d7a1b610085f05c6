#pragma once
// Text handed to the parser piece by piece, as it asks for it, so that a large
// document is never joined into one string.

#include "text/line_list.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quillon {

class TextSource {
public:
    virtual ~TextSource() = default;
    // Copies the next bytes into `buffer`, at most `length` of them (length
    // is at least 1); 0 at the end of the text. May throw.
    virtual std::size_t read(char* buffer, std::size_t length) = 0;
    // Whether read may raise (a text that cannot be decoded).
    virtual bool canFail() const { return false; }
};

// Makes a fresh reading of one text, from its start.
using SourceFactory = std::function<std::unique_ptr<TextSource>()>;

// The lines, each followed by CR LF.
class LinesSource final : public TextSource {
public:
    explicit LinesSource(const LineList& lines) : lines_(lines) {}
    std::size_t read(char* buffer, std::size_t length) override;

private:
    const LineList& lines_;
    int index_ = 0;
    std::size_t offset_ = 0;  // within the current line and its CR LF
};

// The number of bytes a LinesSource gives for these lines.
std::uint64_t sizeAsSource(const LineList& lines);

// Up to two pieces of text, the second read after the first.
class PiecesSource final : public TextSource {
public:
    explicit PiecesSource(std::string_view first, std::string_view second = {}) : first_(first), second_(second) {}
    std::size_t read(char* buffer, std::size_t length) override;

private:
    std::string_view first_;
    std::string_view second_;
};

// Reads a whole source into one string (for small texts and tests).
std::string readAll(TextSource& source);

// Line `number` (counted from 1) of what the source gives, whose lines end in
// CR LF, a lone CR or a lone LF; empty when there is no such line.
std::string lineOfSource(TextSource& source, int number);

}  // namespace quillon
