// Characters from outside stored in a document that is not UTF-8: the byte
// its declared encoding reads as the same character, or "?".
#include "text/stored_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

struct StoreCase {
    const char* encoding;
    std::u16string typed;
    std::string stored;
};

TEST(StoredEncoding, TypedCharacterStoredAsAnotherCharacter)
{
    const StoreCase cases[] = {
        // Latin-1 holds no character at 0x80-0x9F: Windows-1252's there
        // would read back as C1 control characters.
        {"ISO-8859-1", u"\u20AC\u201C\u201D\u2026\u2122\u0153\u0178", "???????"},
        {"ISO-8859-1", u"a\u00E9\u00FF\u00A0\u65E5", "a\xE9\xFF\xA0?"},
        {"iso-8859-1", u"\u00E9", "\xE9"},
        {"latin1", u"\u00E9\u20AC", "\xE9?"},
        {"ISO_8859-1", u"\u00D7", "\xD7"},
        {"US-ASCII", u"a\u00E9", "a?"},
        {"ISO-8859-15", u"\u20AC\u0153\u00A4", "\xA4\xBD?"},
        {"ISO-8859-2", u"\u0142\u00E9", "\xB3\xE9"},
        {"KOI8-R", u"\u0416", "\xF6"},
        // Windows-1252 keeps its own characters at 0x80-0x9F.
        {"windows-1252", u"\u20AC\u0178\u201C", "\x80\x9F\x93"},
        // An encoding of more than one byte a character stores ASCII alone.
        {"Shift_JIS", u"a\uFF71\u00E9", "a??"},
        // A name nobody knows keeps the Windows-1252 table.
        {"X-NO-SUCH-ENCODING", u"\u20AC\u00E9", "\x80\xE9"},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.encoding);
        EXPECT_EQ(StoredEncoding(c.encoding).encode(c.typed), c.stored);
    }
}

}  // namespace
}  // namespace quillon
