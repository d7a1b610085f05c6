// The errors of a validating parse, up to a limit.
#include "xmldoc/parse_problems.h"

namespace quillon {

void ParseProblems::add(ParseProblem problem)
{
    if (full())
        countOneMore();
    else
        rows_.push_back(std::move(problem));
}

void ParseProblems::clear()
{
    rows_.clear();
    more_ = 0;
}

}  // namespace quillon
