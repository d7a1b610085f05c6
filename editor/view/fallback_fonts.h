#pragma once
// Fonts for the characters the editor font lacks (Chinese, Japanese, emoji,
// ...), found through fontconfig: a fallback font already loaded that holds
// the character, else the first font of fontconfig's ordered list for a
// monospaced face that holds it, loaded at the editor font's pixel size. Each
// character is looked up once.

#include <QRawFont>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillon {

class FallbackFonts {
public:
    explicit FallbackFonts(qreal pixelSize) : pixelSize_(pixelSize) {}

    // A font with a glyph for `c`, or null when no installed font has one.
    const QRawFont* fontFor(char32_t c);

private:
    int findFont(char32_t c);

    qreal pixelSize_;
    std::unordered_map<char32_t, int> fontOfCharacter_;  // index into fonts_, -1: none
    std::map<std::string, int> fontOfFile_;
    std::vector<std::unique_ptr<QRawFont>> fonts_;
};

}  // namespace quillon
