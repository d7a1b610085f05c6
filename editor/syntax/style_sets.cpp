// The two XML style sets as fixed data. Colours are written as the layouts
// store them (0x00BBGGRR) and converted once, so they can be compared with the
// layouts digit for digit.

#include "editor/syntax/style_sets.h"

namespace quillon {

namespace {

// Named layout colours, in layout byte order.
constexpr std::uint32_t clBlack = 0x000000;
constexpr std::uint32_t clNavy = 0x800000;
constexpr std::uint32_t clBlue = 0xFF0000;
constexpr std::uint32_t clGray = 0x808080;
constexpr std::uint32_t clWhite = 0xFFFFFF;

// Colours of the six element styles, in list order.
struct ElementColours {
    std::uint32_t font;
    std::uint32_t background;
};

TFont storedFont(std::uint32_t colour, TFontStyles style)
{
    return TFont{"Courier New", 8, rgbFromLayoutColour(colour), style};
}

TAdvXMLMemoStyler makeXmlStyler(const ElementColours (&colours)[6], TCharStyle commentStyle, TCharStyle numberStyle)
{
    TAdvXMLMemoStyler set;
    set.LineComment = "//";
    set.MultiCommentLeft = "<!--";
    set.MultiCommentRight = "-->";
    set.CommentStyle = commentStyle;
    set.NumberStyle = numberStyle;

    auto element = [&](int index, TStyleType type, TFontStyles fontStyle, std::string info) {
        TElementStyle style;
        style.Font = storedFont(colours[index].font, fontStyle);
        style.BGColor = rgbFromLayoutColour(colours[index].background);
        style.StyleType = type;
        style.Info = std::move(info);
        return style;
    };

    TElementStyle markup = element(0, TStyleType::stKeyword, 0, "");
    markup.KeyWords = {"/>", "?>", "<", "<?", ">"};
    TElementStyle xmlDefault = element(1, TStyleType::stKeyword, 0, "XML Default");
    xmlDefault.KeyWords = {"encoding", "val", "xml version"};
    TElementStyle singleQuote = element(2, TStyleType::stBracket, 0, "Single quote");
    singleQuote.BracketStart = '\'';
    singleQuote.BracketEnd = '\'';
    TElementStyle doubleQuote = element(3, TStyleType::stBracket, fsBold, "Double Quote");
    doubleQuote.BracketStart = '"';
    doubleQuote.BracketEnd = '"';
    TElementStyle delimiters = element(4, TStyleType::stSymbol, 0, "XML delimiters");
    delimiters.Symbols = " =<?/>#\r\n";
    // Everything between a tag's ">" and the next "<".
    TElementStyle content = element(5, TStyleType::stBracket, 0, "");
    content.BracketStart = '>';
    content.BracketEnd = '<';
    set.AllStyles = {markup, xmlDefault, singleQuote, doubleQuote, delimiters, content};

    set.Description = "XML Files (XML)";
    set.Filter = "XML Files (*.xml)|*.xml";
    set.DefaultExtension = ".xml";
    set.StylerName = "XML Files";
    set.Extensions = "xml";
    return set;
}

TCharStyle charStyle(std::uint32_t text, std::uint32_t background, TFontStyles style)
{
    return TCharStyle{rgbFromLayoutColour(text), rgbFromLayoutColour(background), style};
}

}  // namespace

const TAdvXMLMemoStyler& AdvXMLMemoStyler1()
{
    static const TAdvXMLMemoStyler classic =
        makeXmlStyler({{clNavy, clWhite},
                       {clBlue, clWhite},
                       {clBlue, clWhite},
                       {clBlack, clWhite},
                       {clBlue, clWhite},
                       {clBlack, clWhite}},
                      charStyle(clGray, clWhite, fsItalic), charStyle(clBlack, clWhite, fsBold));
    return classic;
}

const TAdvXMLMemoStyler& AdvXMLMemoStyler2()
{
    // Numbers keep Classic's black on white, so they show as light boxes.
    static const TAdvXMLMemoStyler twilight =
        makeXmlStyler({{4950911, clBlack},
                       {4157595, clBlack},
                       {6987135, clBlack},
                       {6987151, clBlack},
                       {4157595, clBlack},
                       {13421772, clBlack}},
                      charStyle(clGray, clBlack, fsItalic), charStyle(clBlack, clWhite, fsBold));
    return twilight;
}

}  // namespace quillon
