// A recovery copy reads back as it was written: the text with each line's
// break, the file name whatever its bytes, the file's stamp and encoding;
// anything that is not a whole copy reads as none.
#include "app/recovery_copy.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Writes recovery copies into a temporary folder and reads them back, first with whole data and
// then with spoiled bytes. Each round-trip case pairs a text with a header, and the loop derives
// the line breaks from the text before writing. The cases share one path, so a write replaces the
// copy before it. The second test makes one good copy, keeps its bytes and puts damaged variants
// in its place.
struct RoundTripCase {
    const char* name;
    std::string text;  // as a file holds it
    RecoveryHeader header;
};

TEST(RecoveryCopyTest, ReadsBackWhatWasWritten)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = 2049;
    stamp.inode = 123456789;
    stamp.size = 42;
    // Too large for a double to hold exactly, so a detour through floating point would lose the
    // last digits.
    stamp.modifiedNs = 1'700'000'000'123'456'789;
    // The top bit is set, so the value does not fit a signed 64-bit integer.
    stamp.contentHash = 0xFEDCBA9876543210ULL;
    const RoundTripCase cases[] = {
        {"no file, LF", "<a/>\n<b/>\n", {"", {}, {}, 1700000000}},
        {"mixed breaks, no final one", "<a>\r\n<b/>\r<c/>\n</a>", {"/tmp/x.xml", stamp, {}, 1}},
        {"file name with a line break and a byte not UTF-8", "<a/>", {"/tmp/a\nb\xff.xml", stamp, {}, 2}},
        {"UTF-16 file without a hash",
         "<a>\xc3\xa9</a>\r\n",
         {"/tmp/w.xml", FileStamp{true, 1, 2, 3, 4, std::nullopt}, {ByteForm::utf16be, true}, 3}},
        {"empty text", "", {"/tmp/e.xml", stamp, {}, 4}},
    };
    QTemporaryDir dir;
    const std::string path = dir.filePath("c.copy").toStdString();
    for (const RoundTripCase& c : cases) {
        // The breaks travel beside the lines because one kind cannot rebuild a text that mixes
        // CRLF, CR and LF.
        const LineBreaks breaks = LineBreaks::of(c.text);
        ASSERT_TRUE(writeRecoveryCopy(path, c.header, LineList::fromFileText(c.text, breaks.kind), breaks)) << c.name;
        const std::optional<RecoveryCopy> copy = readRecoveryCopy(path);
        ASSERT_TRUE(copy) << c.name;
        EXPECT_EQ(copy->text, c.text) << c.name;
        EXPECT_EQ(copy->header.file, c.header.file) << c.name;
        EXPECT_EQ(copy->header.encoding, c.header.encoding) << c.name;
        EXPECT_EQ(copy->header.savedAt, c.header.savedAt) << c.name;
        const FileStamp& s = copy->header.stamp;
        // Two stamps that both say the file does not exist count as equal, whatever sameState
        // answers for them.
        EXPECT_TRUE(s.sameState(c.header.stamp) || (!s.exists && !c.header.stamp.exists)) << c.name;
        // Compared as optionals: a missing hash must come back missing, not as 0.
        EXPECT_EQ(s.contentHash, c.header.stamp.contentHash) << c.name;
        // The mask covers the group and other permission bits.
        EXPECT_EQ(QFile::permissions(QString::fromStdString(path)) & 0x0077, 0) << "private to its owner";
    }
}

TEST(RecoveryCopyTest, WhatIsNotAWholeCopyReadsAsNone)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("c.copy").toStdString();
    ASSERT_TRUE(writeRecoveryCopy(path, {"/tmp/x.xml", {}, {}, 5}, LineList::fromText("<a/>\n<b/>"), {}));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    // QByteArray::replace works in place, hence the copies of the whole bytes.
    const QByteArray broken[] = {
        whole.left(whole.size() - 1),                           // cut short
        whole + "x",                                            // longer than it says
        QByteArray(whole).replace("encoding 0", "encoding 9"),  // no such encoding
        QByteArray(whole).replace("Quillon", "Quilloff"),       // not a copy
        QByteArray(),
    };
    for (const QByteArray& bytes : broken) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_FALSE(readRecoveryCopy(path)) << bytes.toStdString();
    }
    EXPECT_FALSE(readRecoveryCopy(dir.filePath("none.copy").toStdString()));
}

}  // namespace
}  // namespace quillon
