/*
 * Finds a font for a character through a cache by character, then a search that tries the loaded
 * fonts before it asks fontconfig. Both maps store indexes into one list of fonts, with -1 for a
 * failure, so a file that would not load is not opened again. The list only grows, which keeps
 * stored indexes right, and its fonts sit behind unique_ptr, so pointers handed out survive its
 * growth.
 */
#include "editor/view/fallback_fonts.h"

#include <fontconfig/fontconfig.h>

namespace quillon {

namespace {

// Owns what fontconfig hands out.
template <typename T, void (*Destroy)(T*)>
struct FcPointer {
    T* p;
    explicit FcPointer(T* pointer) : p(pointer) {}
    ~FcPointer()
    {
        if (p)
            Destroy(p);
    }
    FcPointer(const FcPointer&) = delete;
    FcPointer& operator=(const FcPointer&) = delete;
};

}  // namespace

const QRawFont* FallbackFonts::fontFor(char32_t c)
{
    auto found = fontOfCharacter_.find(c);
    if (found == fontOfCharacter_.end())
        found = fontOfCharacter_.emplace(c, findFont(c)).first;
    return found->second < 0 ? nullptr : fonts_[static_cast<std::size_t>(found->second)].get();
}

int FallbackFonts::findFont(char32_t c)
{
    // A font already loaded for another character is asked first: Chinese
    // text then comes from one face, and fontconfig sorts its list only for
    // a script no loaded font covers.
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i]->supportsCharacter(c))
            return static_cast<int>(i);
    }
    FcPointer<FcPattern, FcPatternDestroy> pattern(FcNameParse(reinterpret_cast<const FcChar8*>("monospace")));
    FcPointer<FcCharSet, FcCharSetDestroy> wanted(FcCharSetCreate());
    // The pattern takes its own reference to the set, so both owners can still destroy theirs.
    if (!pattern.p || !wanted.p || !FcCharSetAddChar(wanted.p, c) ||
        !FcPatternAddCharSet(pattern.p, FC_CHARSET, wanted.p))
        return -1;
    // FcFontSort expects a pattern that has been through both substitutions.
    FcConfigSubstitute(nullptr, pattern.p, FcMatchPattern);
    FcDefaultSubstitute(pattern.p);
    FcResult result = FcResultNoMatch;
    // FcFalse leaves the list untrimmed: fonts that add no new characters stay in it and can serve
    // when an earlier file fails to load.
    FcPointer<FcFontSet, FcFontSetDestroy> sorted(FcFontSort(nullptr, pattern.p, FcFalse, nullptr, &result));
    if (!sorted.p)
        return -1;
    for (int i = 0; i < sorted.p->nfont; ++i) {
        FcPattern* font = sorted.p->fonts[i];
        FcCharSet* holds = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &holds) != FcResultMatch || !FcCharSetHasChar(holds, c) ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        // The file name belongs to the font set, which is destroyed on return, so the map key is a
        // copy.
        const std::string path(reinterpret_cast<const char*>(file));
        auto known = fontOfFile_.find(path);
        if (known == fontOfFile_.end()) {
            auto raw = std::make_unique<QRawFont>(QString::fromStdString(path), pixelSize_);
            // The index is taken before the push: with two fonts loaded, the new one gets 2.
            const int index = raw->isValid() ? static_cast<int>(fonts_.size()) : -1;
            if (index >= 0)
                fonts_.push_back(std::move(raw));
            known = fontOfFile_.emplace(path, index).first;
        }
        // A collection's first face may not be the one that holds it.
        if (known->second >= 0 && fonts_[static_cast<std::size_t>(known->second)]->supportsCharacter(c))
            return known->second;
    }
    return -1;
}

}  // namespace quillon
