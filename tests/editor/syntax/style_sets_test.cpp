// The Classic and Twilight style sets hold the layouts' data, colours in RGB.

#include "editor/syntax/style_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon {
namespace {

// Each result literal is spelled in a different byte order from its input, so a converter that
// returned its argument unchanged would fail every line here.
TEST(LayoutColour, BgrNumbersBecomeRgb)
{
    // 4950911 is 0x4B8B7F. Swapping the outer bytes and keeping the middle one gives 0x7F8B4B, the
    // Twilight font colour of element 0 in kElements.
    EXPECT_EQ(rgbFromLayoutColour(4950911), 0x7F8B4Bu);
    EXPECT_EQ(rgbFromLayoutColour(0x800000), 0x000080u);  // clNavy
    EXPECT_EQ(rgbFromLayoutColour(0x000080), 0x800000u);  // clMaroon
}

// One row holds what both sets must have at the same index of AllStyles. The type, font style and
// info are shared, while the four colours belong to one set each and are already in RGB order.
struct ElementRow {
    TStyleType type;
    TFontStyles fontStyle;
    const char* info;
    Rgb classicFont, classicBack, twilightFont, twilightBack;
};

// The six element styles, in list order.
const ElementRow kElements[] = {
    {TStyleType::stKeyword, 0, "", 0x000080, 0xFFFFFF, 0x7F8B4B, 0x000000},
    {TStyleType::stKeyword, 0, "XML Default", 0x0000FF, 0xFFFFFF, 0x9B703F, 0x000000},
    {TStyleType::stBracket, 0, "Single quote", 0x0000FF, 0xFFFFFF, 0x7F9D6A, 0x000000},
    {TStyleType::stBracket, fsBold, "Double Quote", 0x000000, 0xFFFFFF, 0x8F9D6A, 0x000000},
    {TStyleType::stSymbol, 0, "XML delimiters", 0x0000FF, 0xFFFFFF, 0x9B703F, 0x000000},
    {TStyleType::stBracket, 0, "", 0x000000, 0xFFFFFF, 0xCCCCCC, 0x000000},
};

TEST(StyleSets, ElementStylesInListOrder)
{
    const TAdvXMLMemoStyler& classic = AdvXMLMemoStyler1();
    const TAdvXMLMemoStyler& twilight = AdvXMLMemoStyler2();
    // These sizes are asserted, not just expected, because the loop below indexes both lists up to
    // 5 and must not run on a shorter one.
    ASSERT_EQ(classic.AllStyles.size(), 6u);
    ASSERT_EQ(twilight.AllStyles.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("element style " + std::to_string(i));
        const ElementRow& row = kElements[i];
        // Keywords, symbols and brackets are compared with Classic's own, so the Classic pass
        // holds trivially and the Twilight pass does the checking. The actual values are pinned
        // down in KeyWordsBracketsAndSymbols.
        for (const TAdvXMLMemoStyler* set : {&classic, &twilight}) {
            const TElementStyle& style = set->AllStyles[i];
            EXPECT_EQ(style.StyleType, row.type);
            EXPECT_EQ(style.Font.Style, row.fontStyle);
            EXPECT_EQ(style.Info, row.info);
            EXPECT_EQ(style.Font.Name, "Courier New");
            EXPECT_EQ(style.Font.Size, 8);
            // Apart from colours the sets are the same.
            EXPECT_EQ(style.KeyWords, classic.AllStyles[i].KeyWords);
            EXPECT_EQ(style.Symbols, classic.AllStyles[i].Symbols);
            EXPECT_EQ(style.BracketStart, classic.AllStyles[i].BracketStart);
            EXPECT_EQ(style.BracketEnd, classic.AllStyles[i].BracketEnd);
        }
        // The colours differ between the sets, so they are checked outside the inner loop, each
        // against its own columns.
        EXPECT_EQ(classic.AllStyles[i].Font.Color, row.classicFont);
        EXPECT_EQ(classic.AllStyles[i].BGColor, row.classicBack);
        EXPECT_EQ(twilight.AllStyles[i].Font.Color, row.twilightFont);
        EXPECT_EQ(twilight.AllStyles[i].BGColor, row.twilightBack);
    }
}

TEST(StyleSets, KeyWordsBracketsAndSymbols)
{
    // Reading Classic alone is enough, since ElementStylesInListOrder holds Twilight to the same
    // values.
    const auto& styles = AdvXMLMemoStyler1().AllStyles;
    // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
    // inside the braces. Vector equality also fixes the order of the words.
    EXPECT_EQ(styles[0].KeyWords, (std::vector<std::string>{"/>", "?>", "<", "<?", ">"}));
    EXPECT_EQ(styles[1].KeyWords, (std::vector<std::string>{"encoding", "val", "xml version"}));
    EXPECT_EQ(styles[2].BracketStart, '\'');
    EXPECT_EQ(styles[2].BracketEnd, '\'');
    EXPECT_EQ(styles[3].BracketStart, '"');
    EXPECT_EQ(styles[3].BracketEnd, '"');
    EXPECT_EQ(styles[4].Symbols, std::string(" =<?/>#\r\n"));
    // Start and end are reversed compared with a tag: this bracket covers the text between one
    // tag's '>' and the next '<'.
    EXPECT_EQ(styles[5].BracketStart, '>');
    EXPECT_EQ(styles[5].BracketEnd, '<');
    // '\0' marks an element without a bracket, here a keyword style.
    EXPECT_EQ(styles[0].BracketEnd, '\0');
    EXPECT_TRUE(styles[4].KeyWords.empty());
}

TEST(StyleSets, CommentsNumbersAndDescriptions)
{
    const TAdvXMLMemoStyler& classic = AdvXMLMemoStyler1();
    const TAdvXMLMemoStyler& twilight = AdvXMLMemoStyler2();
    // The values are font colour, background and font style, so only the background differs
    // between the two sets.
    EXPECT_EQ(classic.CommentStyle, (TCharStyle{0x808080, 0xFFFFFF, fsItalic}));
    EXPECT_EQ(twilight.CommentStyle, (TCharStyle{0x808080, 0x000000, fsItalic}));
    // Twilight keeps Classic's numbers: black on white.
    EXPECT_EQ(classic.NumberStyle, (TCharStyle{0x000000, 0xFFFFFF, fsBold}));
    EXPECT_EQ(twilight.NumberStyle, (TCharStyle{0x000000, 0xFFFFFF, fsBold}));
    for (const TAdvXMLMemoStyler* set : {&classic, &twilight}) {
        EXPECT_EQ(set->LineComment, "//");
        EXPECT_EQ(set->MultiCommentLeft, "<!--");
        EXPECT_EQ(set->MultiCommentRight, "-->");
        EXPECT_EQ(set->Description, "XML Files (XML)");
        EXPECT_EQ(set->Filter, "XML Files (*.xml)|*.xml");
        // The default extension carries its dot, while the Extensions entry below does not.
        EXPECT_EQ(set->DefaultExtension, ".xml");
        EXPECT_EQ(set->StylerName, "XML Files");
        EXPECT_EQ(set->Extensions, "xml");
    }
}

}  // namespace
}  // namespace quillon
