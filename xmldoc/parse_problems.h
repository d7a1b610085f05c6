#pragma once
// Every error a validating parse reported, in the order it reported them, up
// to a limit; past it only counted, so a document with a million invalid
// elements costs a count rather than a million messages.

#include <cstddef>
#include <string>
#include <vector>

namespace quillon {

struct ParseProblem {
    int line = 0;    // from 1, as the parser counts
    int column = 0;  // from 1, in characters of the parsed text
    std::string message;
};

class ParseProblems {
public:
    static constexpr std::size_t kLimit = 10000;

    const std::vector<ParseProblem>& rows() const { return rows_; }
    // The problems past the limit.
    std::size_t more() const { return more_; }
    bool empty() const { return rows_.empty(); }
    bool full() const { return rows_.size() >= kLimit; }

    // Kept while there is room, else counted.
    void add(ParseProblem problem);
    void countOneMore() { ++more_; }
    void clear();

private:
    std::vector<ParseProblem> rows_;
    std::size_t more_ = 0;
};

}  // namespace quillon
