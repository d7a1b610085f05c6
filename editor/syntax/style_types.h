#pragma once
// The data a style set is made of: colours, character styles, element styles
// and the set itself, plus the configuration every XML style set shares.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

// Font style flags; a set of them is a plain byte.
using TFontStyles = std::uint8_t;
enum TFontStyle : TFontStyles {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

struct TCharStyle {
    Rgb TextColor = 0;
    Rgb BkColor = 0;
    TFontStyles Style = 0;

    bool operator==(const TCharStyle&) const = default;
};

// The stored font of an element style. Only Color and Style colour anything:
// text is always drawn in the editor's own face and size.
struct TFont {
    std::string Name;
    int Size = 0;  // points
    Rgb Color = 0;
    TFontStyles Style = 0;

    bool operator==(const TFont&) const = default;
};

enum class TStyleType : std::uint8_t { stKeyword, stBracket, stSymbol };

struct TElementStyle {
    std::vector<std::string> KeyWords;
    TFont Font;
    Rgb BGColor = 0;
    TStyleType StyleType = TStyleType::stKeyword;
    char BracketStart = '\0';  // '\0': none
    char BracketEnd = '\0';    // '\0': none, and the bracket never opens
    std::string Symbols;
    std::string Info;
};

struct TAdvXMLMemoStyler {
    std::string LineComment;
    std::string MultiCommentLeft;
    std::string MultiCommentRight;
    TCharStyle CommentStyle;
    TCharStyle NumberStyle;
    std::vector<TElementStyle> AllStyles;  // tried in this order
    // Descriptive only; the colouring never reads them.
    std::string Description;
    std::string Filter;
    std::string DefaultExtension;
    std::string StylerName;
    std::string Extensions;
};

// What every XML style set has in common and none of them changes.
namespace xml_styling {
constexpr std::string_view kNumberStartChars = "+-.0123456789";
constexpr std::string_view kNumberChars = "+-.0123456789E";
// The editor matches key words without regard to case.
constexpr bool kCaseSensitive = false;
}  // namespace xml_styling

}  // namespace quillon
