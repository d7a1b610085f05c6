// Hostile files through the real Open command: each gives a clear error or a
// correct result, never a crash or a hang, and the editor loses nothing.
#include "tests/app/drive_fixture.h"

#include <QRandomGenerator>

#include <unistd.h>

namespace quillon {
namespace {

// Builds awkward files in memory, writes them to disk and opens them through the Open command,
// then checks the boxes raised and the text the editor holds. A parse error still leaves the
// file's text in the editor, while a file with a NUL byte or one that cannot be read is turned
// away. Several tests accept more than one outcome and check only that the program answers and the
// text is intact.
QByteArray repeated(const QByteArray& piece, int count)
{
    QByteArray out;
    out.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

QByteArray deepDocument(int depth)
{
    return repeated("<d>", depth) + repeated("</d>", depth);
}

// Each level refers ten times to the one before it, so lol9 stands for 10^9 copies of "lol", 3 *
// 10^9 characters, from a file of under a kilobyte.
QByteArray billionLaughs()
{
    QByteArray doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n";
    QByteArray previous = "lol";
    for (int level = 1; level <= 9; ++level) {
        const QByteArray name = "lol" + QByteArray::number(level);
        doc += " <!ENTITY " + name + " \"" + repeated("&" + previous + ";", 10) + "\">\n";
        previous = name;
    }
    return doc + "]>\n<lolz>&" + previous + ";</lolz>\n";
}

// Reaches a similar size without nesting: 50,000 references to one entity of 50,000 characters
// make 2.5 * 10^9, from a file of about 200 KB. A limit on entity depth alone would not stop it.
QByteArray quadraticBlowup()
{
    const QByteArray big(50000, 'a');
    return "<!DOCTYPE r [<!ENTITY a \"" + big + "\">]>\n<r>" + repeated("&a;", 50000) + "</r>";
}

QByteArray randomBytes(int size)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated. The upper
    // bound of bounded is exclusive, so the values run from 1 to 255.
    QRandomGenerator generator(1234);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(1, 256));  // no NUL, so all of it is loaded
    return bytes;
}

class HostileInputTest : public DriveTest {
protected:
    // Opens a file and returns the boxes it raised.
    std::string open(const QString& name, const QByteArray& bytes)
    {
        const QString path = writeFile(name, bytes);
        run("answer open " + path + "\nclick ToolButton1");
        return joined("show boxes");
    }
    int lineCount() { return static_cast<int>(session.run("show lines").size()); }
};

// A non-empty errorPart must stand at the very start of the boxes' text, not just somewhere in it.
struct HostileCase {
    const char* name;
    QByteArray bytes;
    const char* errorPart;  // empty: the file opens without an error
    int lines;              // editor lines afterwards; -1: some
};

TEST_F(HostileInputTest, EachFileOpensOrFailsClearly)
{
    // The UTF-16 case passes its length, 2 bytes of mark and 4 characters of 2 bytes, because the
    // literal would otherwise end at its first NUL. A file with no bytes gives 0 lines, unlike an
    // editor emptied by Delete, which shows one empty line. Cases with an error box still expect
    // their lines, since the text is loaded all the same.
    const HostileCase cases[] = {
        {"EmptyFile", QByteArray(), "", 0},
        {"RandomBytes", randomBytes(65536), "box error \"Quillon\"", -1},
        {"Utf16File", QByteArray("\xFF\xFE<\0r\0/\0>\0", 10), "", 1},
        {"InvalidUtf8Byte", "<r>caf\xE9</r>", "box error \"Quillon\"", 1},
        {"TenThousandDeep", deepDocument(10000), "box error \"Quillon\"", 1},
        {"UnknownEncoding", "<?xml version=\"1.0\" encoding=\"x-no-such\"?>\n<r/>", "box error \"Quillon\"", 2},
        {"MegabyteAttribute", "<r a=\"" + QByteArray(1 << 20, 'v') + "\"/>", "", 1},
        {"ExternalDtd", "<!DOCTYPE r SYSTEM \"/etc/passwd\">\n<r/>", "", 2},
    };
    for (const HostileCase& c : cases) {
        const std::string boxes = open(QString::fromLatin1(c.name) + ".xml", c.bytes);
        if (*c.errorPart == '\0')
            EXPECT_EQ(boxes, "") << c.name;
        else
            EXPECT_EQ(boxes.find(c.errorPart), 0u) << c.name << ": " << boxes;
        EXPECT_EQ(one("show status").substr(0, 15), "status: Status:") << c.name;
        // The editor holds what was read, whatever the outcome.
        if (c.lines >= 0)
            EXPECT_EQ(lineCount(), c.lines) << c.name;
        else
            EXPECT_GT(lineCount(), 0) << c.name;
    }
}

TEST_F(HostileInputTest, BinaryFileWithANulIsRefusedAndTheEditorKeepsItsText)
{
    const std::string before = joined("show lines");
    // The NUL is added as a separate array because a plain literal would be cut there. Five bytes
    // come before it, hence column 6.
    const std::string boxes = open("binary.xml", QByteArray("<r>\x01\x02", 5) + QByteArray(1, '\0') + "rest");
    EXPECT_NE(boxes.find("NUL byte at line 1, column 6"), std::string::npos) << boxes;
    EXPECT_EQ(joined("show lines"), before);
}

TEST_F(HostileInputTest, EntityExpansionNeitherHangsNorExhaustsMemory)
{
    for (const QByteArray& doc : {billionLaughs(), quadraticBlowup()}) {
        open("entities.xml", doc);
        run("click ToolButton9\nclick ToolButton2\nshow boxes");
        // Whatever the outcome, the text is still the file's.
        EXPECT_EQ(run("show lines").value(1).left(18).toStdString(),
                  doc.contains("lolz") ? "line 1: <!DOCTYPE " : "line 1: <r>&a;&a;&");
    }
}

TEST_F(HostileInputTest, ExternalEntitiesReadNothing)
{
    const QString secret = writeFile("secret.txt", "TOP-SECRET-CONTENT");
    const QByteArray doc = "<!DOCTYPE r [<!ENTITY s SYSTEM \"" + secret.toUtf8() +
                           "\">"
                           "<!ENTITY u SYSTEM \"http://127.0.0.1:9/x\">]>\n<r>&s;&u;</r>";
    open("external.xml", doc);
    // Gathers every place where the entity's content could surface: the boxes of both commands,
    // the editor's lines and the XML shown. The search is for the file's content, since its name
    // rightly stays in the document's text.
    const std::string outputs =
        joined("click ToolButton9\nshow boxes\nclick ToolButton2\nshow boxes\nshow lines\nshow xml");
    EXPECT_EQ(outputs.find("TOP-SECRET"), std::string::npos) << outputs;
}

TEST_F(HostileInputTest, AFileThatDisappearsOrCannotBeReadIsReported)
{
    const QString gone = writeFile("gone.xml", "<r/>");
    QFile::remove(gone);
    run("answer open " + gone + "\nclick ToolButton1");
    EXPECT_EQ(one("show boxes"), "box error \"Quillon\" \"Cannot open file \\\"" + gone.toStdString() +
                                     "\\\". No such file or directory.\"");
    // Permission bits do not stop root from reading, so only the second half is skipped; the check
    // of the removed file has already run.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files without read permission";
    const QString locked = writeFile("locked.xml", "<r/>");
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    run("answer open " + locked + "\nclick ToolButton1");
    EXPECT_EQ(one("show boxes"),
              "box error \"Quillon\" \"Cannot open file \\\"" + locked.toStdString() + "\\\". Permission denied.\"");
}

TEST_F(HostileInputTest, TenMegabyteSingleLineOpensAndTakesTyping)
{
    const QByteArray line = "<r>" + repeated("<a b=\"1\">text</a>", 600000) + "</r>";
    EXPECT_EQ(open("oneline.xml", line), "");
    run("caret 0 3\ntype <c/>\nkey End");
    // Each of the 600,000 elements has 17 characters and the root's tags add 7, which makes
    // 10,200,007. The typed <c/> adds the 4, and as the text is all ASCII its bytes equal its
    // columns.
    EXPECT_EQ(one("show caret"), "caret: 0 " + std::to_string(line.size() + 4));
    EXPECT_EQ(one("show modified"), "modified: yes");
}

TEST_F(HostileInputTest, SaveThroughASymbolicLinkWritesItsTarget)
{
    const QString target = writeFile("target.xml", "<old/>");
    const QString link = tempPath("link.xml");
    ASSERT_TRUE(QFile::link(target, link));
    run("answer open " + link + "\nclick ToolButton1\ncaret 0 0\ntype <!--c-->\nclick ToolButton6");
    EXPECT_TRUE(session.run("show boxes").isEmpty());
    // A save that replaced the path with a new file would leave a regular file here and the target
    // with its old text. Both checks are needed to show that the link survived and the bytes went
    // through it.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(target), QByteArray("<!--c--><old/>"));
}

}  // namespace
}  // namespace quillon
