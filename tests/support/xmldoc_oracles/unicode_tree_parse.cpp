// A Unicode text parsed into a whole tree.

#include "tests/support/xmldoc_oracles/unicode_tree_parse.h"

namespace quillon {

TreeOutcome parseUnicodeTree(std::string_view head, std::string_view rest, unsigned parseOptions)
{
    PiecesSource source(head, rest);
    return parseXmlUnicode(
        source,
        [head, rest](int line) {
            PiecesSource text(head, rest);
            return lineOfSource(text, line);
        },
        [head, rest] { return std::make_unique<PiecesSource>(head, rest); }, parseOptions);
}

}  // namespace quillon
