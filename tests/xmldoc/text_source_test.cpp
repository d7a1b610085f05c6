// The lines handed to the parser: each followed by CR LF, however the parser
// cuts its reads.
#include "xmldoc/text_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon {
namespace {

// Checks that a LinesSource hands out the same bytes whatever size of read is asked for. The
// helper drains a source until a read returns 0, then reads once more to prove that the end is
// stable.
std::string readInPieces(const LineList& lines, std::size_t piece)
{
    LinesSource source(lines);
    std::string text;
    std::vector<char> buffer(piece);
    while (const std::size_t n = source.read(buffer.data(), piece)) {
        EXPECT_LE(n, piece);
        text.append(buffer.data(), n);
    }
    EXPECT_EQ(source.read(buffer.data(), piece), 0u);
    return text;
}

TEST(LinesSourceTest, GivesEachLineWithItsCrLfWhateverThePieces)
{
    // The 5000-character line is longer than the 4000-byte piece, so it must be resumed across
    // reads; pieces of one byte also split CR from LF.
    const std::vector<std::string> texts = {
        "", "a", "<r>\n  <a/>\n</r>", "\n\n\n", std::string(5000, 'x') + "\n\ny\n" + std::string(3, 'z'),
    };
    for (const std::string& text : texts) {
        const LineList lines = LineList::fromText(text);
        std::string expected;
        for (int i = 0; i < lines.size(); ++i)
            expected.append(lines[i]).append("\r\n");
        EXPECT_EQ(sizeAsSource(lines), expected.size());
        for (std::size_t piece : {1u, 2u, 3u, 4u, 7u, 4000u, 65536u})
            EXPECT_EQ(readInPieces(lines, piece), expected) << "pieces of " << piece << " of \"" << text << "\"";
    }
}

}  // namespace
}  // namespace quillon
