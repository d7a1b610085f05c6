// UTF-16 and UTF-32: which names and first bytes mean them, decoding into
// UTF-8 and encoding back byte for byte, and the form a text is written in.
#include "text/file_encoding.h"
#include "text/wide_text.h"
#include "tests/support/wide_bytes/wide_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

TEST(WideEncodingNamed, KnowsTheNamesOfUtf16AndUtf32AndNothingElse)
{
    struct Case {
        const char* name;
        std::optional<std::size_t> unitSize;
        std::optional<bool> bigEndian;
    };
    const Case cases[] = {
        {"UTF-16", 2, std::nullopt},
        {"utf16", 2, std::nullopt},
        {"UTF-16LE", 2, false},
        {"UTF-16BE", 2, true},
        {"ISO-10646-UCS-2", 2, std::nullopt},
        {"UCS-2", 2, std::nullopt},
        {"UTF-32", 4, std::nullopt},
        {"UTF-32BE", 4, true},
        {"ISO-10646-UCS-4", 4, std::nullopt},
        {"UTF-8", std::nullopt, std::nullopt},
        {"ISO-8859-1", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"UTF-16X", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<WideEncodingName> name = wideEncodingNamed(c.name);
        ASSERT_EQ(name.has_value(), c.unitSize.has_value()) << c.name;
        if (name) {
            EXPECT_EQ(name->unitSize, *c.unitSize) << c.name;
            EXPECT_EQ(name->bigEndian, c.bigEndian) << c.name;
        }
    }
}

// Save writes what the declaration names, the file's own form where it fits.
TEST(WriteBackEncoding, FollowsTheDeclarationAndTheFile)
{
    const FileEncoding bytes;
    const FileEncoding le16Marked{ByteForm::utf16le, true};
    const FileEncoding be16Bare{ByteForm::utf16be, false};
    const FileEncoding be32Marked{ByteForm::utf32be, true};
    struct Case {
        const char* what;
        FileEncoding read;
        const char* declared;
        FileEncoding expected;
    };
    const Case cases[] = {
        {"an 8-bit file stays bytes", bytes, "ISO-8859-1", bytes},
        {"no declaration keeps the file's form", le16Marked, "", le16Marked},
        {"UTF-16 keeps the file's order and mark", be16Bare, "UTF-16", be16Bare},
        {"a name with the file's order keeps its mark", le16Marked, "UTF-16LE", le16Marked},
        {"a declaration changed to UTF-8 writes bytes", le16Marked, "UTF-8", bytes},
        {"UTF-16 declared in an 8-bit file: little-endian with a mark", bytes, "UTF-16", le16Marked},
        {"a named order without a mark", bytes, "UTF-16BE", be16Bare},
        {"UTF-16 declared in a UTF-32 file", be32Marked, "utf-16", le16Marked},
        {"UCS-4 in a UTF-32 file", be32Marked, "ISO-10646-UCS-4", be32Marked},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writeBackEncoding(c.read, c.declared), c.expected) << c.what;
}

// Every form, astral characters and all: what is decoded encodes back to the
// same units.
TEST(WideText, DecodesAndEncodesBackByteForByte)
{
    const std::u16string text16 = u"<r a='\u00E9'>\u4E2D\U0001F600\r\n</r>";
    const std::u32string text32 = U"<r a='\u00E9'>\u4E2D\U0001F600\r\n</r>";
    const std::string utf8 = "<r a='\xC3\xA9'>\xE4\xB8\xAD\xF0\x9F\x98\x80\r\n</r>";
    const std::pair<ByteForm, std::string> forms[] = {
        {ByteForm::utf16le, utf16le(text16)},
        {ByteForm::utf16be, utf16be(text16)},
        {ByteForm::utf32le, utf32le(text32)},
        {ByteForm::utf32be, utf32be(text32)},
    };
    for (const auto& [form, units] : forms) {
        const WideDecoding decoded = decodeWideText(units, form);
        EXPECT_EQ(decoded.problem, WideDecoding::Problem::none);
        EXPECT_EQ(decoded.text, utf8);
        std::string encoded;
        EXPECT_TRUE(WideEncoder(form).encode(utf8, encoded));
        EXPECT_EQ(encoded, units);
    }
}

// A file is decoded as it is read, piece by piece: a unit or a surrogate
// pair split between pieces decodes as it does whole, problems included.
TEST(WideText, DecodesTheSameInPiecesOfAnySize)
{
    const std::string cases[][2] = {
        {"UTF-16LE", utf16le(u"aé😀中😁z")},  {"UTF-16BE", utf16be(u"😀😀x")},
        {"UTF-32BE", utf32be(U"a😀é")},      {"UTF-16LE", utf16le(u"abÜ00")},  // a low surrogate alone
        {"UTF-16LE", utf16le(u"abØ00")},                                      // a high surrogate at the end
        {"UTF-16LE", utf16le(u"abØ00x")},                                     // a high surrogate before another unit
        {"UTF-16BE", utf16be(u"ab") + "c"},                                   // cut short
        {"UTF-32LE", utf32le(U"a0000")},
    };
    for (const auto& [name, units] : cases) {
        const ByteForm form = name == "UTF-16LE"   ? ByteForm::utf16le
                              : name == "UTF-16BE" ? ByteForm::utf16be
                              : name == "UTF-32BE" ? ByteForm::utf32be
                                                   : ByteForm::utf32le;
        const WideDecoding whole = decodeWideText(units, form);
        for (std::size_t piece = 1; piece <= 9; ++piece) {
            WideDecoder decoder(form);
            for (std::size_t at = 0; at < units.size(); at += piece)
                decoder.decode(std::string_view(units).substr(at, piece));
            const WideDecoding pieces = decoder.finish();
            EXPECT_EQ(pieces.text, whole.text) << name << " in pieces of " << piece;
            EXPECT_EQ(pieces.problem, whole.problem) << name << " in pieces of " << piece;
        }
    }
}

TEST(WideText, BytesThatAreNotUtf8CannotBeEncoded)
{
    std::string out;
    for (const std::string bad : {"caf\xE9", "\xED\xA0\x80", "\xC0\xAF", "\xF0\x9F\x98"})
        EXPECT_FALSE(WideEncoder(ByteForm::utf16le).encode(bad, out)) << bad;
    const LineList lines = LineList::fromText("<r>\n\xE9\n</r>");
    EXPECT_EQ(firstLineNotUtf8(lines), 1);
    EXPECT_EQ(firstLineNotUtf8(LineList::fromText("<r>\xC3\xA9</r>")), std::nullopt);
}

TEST(WideText, LinesAreWrittenWithTheMarkAndEachLinesOwnBreak)
{
    const std::string text = "<r>\r\n\xC3\xA9\n</r>";
    const LineBreaks breaks = LineBreaks::of(text);
    std::string out;
    writeEncodedLines(LineList::fromFileText(text, breaks.kind), breaks, {ByteForm::utf16be, true},
                      [&out](std::string_view piece) {
                          out.append(piece);
                          return true;
                      });
    EXPECT_EQ(out, "\xFE\xFF" + utf16be(u"<r>\r\n\u00E9\n</r>"));
}

}  // namespace
}  // namespace quillon
