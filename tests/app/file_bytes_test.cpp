// A file's bytes through the real window: Open then Save give them back
// unchanged (UTF-16 and UTF-32 in their own form, each line with its own
// break); what the editor could not give back unchanged is refused, and so
// is what is not a regular file or is too large, at once and with nothing
// changed; a name in bytes that are not UTF-8 opens the file it names.
#include "app/command_line.h"
#include "editor/view/tadv_memo.h"
#include "app/tform1.h"
#include "tests/app/drive_fixture.h"
#include "tests/support/wide_bytes/wide_bytes.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {
namespace {

using namespace std::string_literals;

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class FileBytesTest : public DriveTest {
protected:
    // The folder may hold names Qt cannot give back; it goes by its bytes.
    void TearDown() override { std::filesystem::remove_all(folder()); }

    std::string folder() const { return QFile::encodeName(temp.path()).toStdString(); }
    std::string create(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder() + "/" + name;
        writeBytes(path, bytes);
        return path;
    }
    void open(const std::string& path) { run("answer open " + QString::fromStdString(path) + "\nclick ToolButton1"); }
    // What the window shows of the document, to see that nothing changed.
    std::string state() { return joined("show lines\nshow caption\nshow modified\nshow status\nshow encoding"); }
};

// --- Open then Save -----------------------------------------------------------------

struct RoundTripCase {
    const char* name;
    std::string bytes;
    const char* edit;   // a script run between Open and Save
    std::string saved;  // the file afterwards
    const char* encoding;
};

void PrintTo(const RoundTripCase& c, std::ostream* out)
{
    *out << c.name;
}

class FileRoundTripTest : public FileBytesTest, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(FileRoundTripTest, OpenThenSaveWritesTheFileAsItCameOrAsEdited)
{
    const RoundTripCase& c = GetParam();
    const std::string path = create("doc.xml", c.bytes);
    open(path);
    EXPECT_EQ(joined("show boxes"), "");
    EXPECT_EQ(one("show encoding"), c.encoding);
    run(QString::fromUtf8(c.edit));
    run("click ToolButton6");
    EXPECT_EQ(joined("show boxes"), "");
    EXPECT_EQ(readBytes(path), c.saved);
}

const std::u16string kUtf16Doc = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<r>caf\u00E9 \U0001F600</r>\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, FileRoundTripTest,
    testing::Values(
        RoundTripCase{"Utf16LeWithMark", "\xFF\xFE" + utf16le(kUtf16Doc), "", "\xFF\xFE" + utf16le(kUtf16Doc),
                      "encoding: UTF-16LE bom yes"},
        RoundTripCase{"Utf16BeWithMark", "\xFE\xFF" + utf16be(kUtf16Doc), "", "\xFE\xFF" + utf16be(kUtf16Doc),
                      "encoding: UTF-16BE bom yes"},
        RoundTripCase{"Utf16LeWithoutMark", utf16le(kUtf16Doc), "", utf16le(kUtf16Doc), "encoding: UTF-16LE bom no"},
        RoundTripCase{"Utf16BeDeclaringNoEncoding", utf16be(u"<?xml version=\"1.0\"?>\n<r>\u4E2D</r>"), "",
                      utf16be(u"<?xml version=\"1.0\"?>\n<r>\u4E2D</r>"), "encoding: UTF-16BE bom no"},
        RoundTripCase{"Utf32LeWithMark", "\xFF\xFE\0\0"s + utf32le(U"<r>\U0001F600</r>\n"), "",
                      "\xFF\xFE\0\0"s + utf32le(U"<r>\U0001F600</r>\n"), "encoding: UTF-32LE bom yes"},
        RoundTripCase{"Utf32BeWithoutMark", utf32be(U"<?xml version=\"1.0\" encoding=\"UTF-32\"?>\r<r/>\r"), "",
                      utf32be(U"<?xml version=\"1.0\" encoding=\"UTF-32\"?>\r<r/>\r"), "encoding: UTF-32BE bom no"},
        RoundTripCase{"Utf16WithATypedEdit", "\xFF\xFE" + utf16le(kUtf16Doc), "caret 1 3\ntype \xC3\xA9!",
                      "\xFF\xFE" + utf16le(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                                           u"<r>\u00E9!caf\u00E9 \U0001F600</r>\r\n"),
                      "encoding: UTF-16LE bom yes"},
        RoundTripCase{"MixedBreaks", "<r>\r\n<a/>\n<b/>\r</r>\n", "", "<r>\r\n<a/>\n<b/>\r</r>\n",
                      "encoding: bytes bom no"},
        // The break typed is the file's first kind; the line it split keeps
        // its old break at its end.
        RoundTripCase{"MixedBreaksWithALineAdded", "<r>\r\n<a/>\n<b/>\r</r>\n", "caret 1 4\nkey Return\ntype <c/>",
                      "<r>\r\n<a/>\r\n<c/>\n<b/>\r</r>\n", "encoding: bytes bom no"},
        RoundTripCase{"NoFinalBreak", "<r>\r\n<a/>\n</r>", "", "<r>\r\n<a/>\n</r>", "encoding: bytes bom no"}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// --- What the editor could not give back unchanged ------------------------------------

struct RefusedCase {
    const char* name;
    std::string bytes;
    const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedFileTest : public FileBytesTest, public testing::WithParamInterface<RefusedCase> {
protected:
    std::string box(const std::string& path)
    {
        return "box error \"Quillon\" \"Cannot open file \\\"" + path + "\\\". " + GetParam().reason + ".\"";
    }
};

// The box names the file and the place; the editor keeps the document it had,
// so a Save writes that document to its own file and nothing to this one.
TEST_P(RefusedFileTest, OpenRefusesItAndSaveCannotWriteACutText)
{
    const std::string kept = create("kept.xml", "<kept/>\n");
    open(kept);
    const std::string before = state();
    const std::string path = create("bad.xml", GetParam().bytes);
    open(path);
    EXPECT_EQ(joined("show boxes"), box(path));
    EXPECT_EQ(state(), before);
    run("click ToolButton6");
    EXPECT_EQ(joined("show boxes"), "");
    EXPECT_EQ(readBytes(path), GetParam().bytes);
    EXPECT_EQ(readBytes(kept), "<kept/>\n");
}

TEST_P(RefusedFileTest, DroppingItGivesTheSameBoxAndReplacesNothing)
{
    const std::string before = state();
    const std::string path = create("bad.xml", GetParam().bytes);
    run("drop " + QString::fromStdString(path));
    EXPECT_EQ(joined("show boxes"), box(path));
    EXPECT_EQ(state(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    testing::Values(RefusedCase{"NulAfterTheRoot", "<r/>\n\0<!--tail-->"s,
                                "The file contains a NUL byte at line 2, column 1; XML does not allow it"},
                    RefusedCase{"NulFirst", "\0<r/>"s,
                                "The file contains a NUL byte at line 1, column 1; XML does not allow it"},
                    RefusedCase{"Utf16WithALoneSurrogate", "\xFF\xFE" + utf16le(u"<r>\n\xD800</r>"),
                                "The file is UTF-16LE but has a surrogate without its partner at line 2, column 1"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// --- What is not a regular file, or too large -------------------------------------------

// Each is refused at once; an alarm ends the test program should Open hang.
TEST_F(FileBytesTest, OpenRefusesWhatIsNotARegularFileOrIsTooLargeAtOnce)
{
    const std::string pipe = folder() + "/pipe.xml";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string directory = folder() + "/folder.xml";
    ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
    const std::string huge = create("huge.xml", "");
    ASSERT_EQ(::truncate(huge.c_str(), 3LL << 30), 0);
    const std::pair<std::string, std::string> cases[] = {
        {pipe, "It is not a regular file but a named pipe."},
        {"/dev/zero", "It is not a regular file but a character device."},
        {directory, "Is a directory."},
        {huge, "The file is too large for the editor: it has 3072 MB, and the editor holds less than 2048 MB."},
    };
    const std::string before = state();
    ::alarm(30);
    for (const auto& [path, reason] : cases) {
        open(path);
        EXPECT_EQ(joined("show boxes"),
                  "box error \"Quillon\" \"Cannot open file \\\"" + path + "\\\". " + reason + "\"");
        EXPECT_EQ(state(), before);
    }
    ::alarm(0);
}

// --- Names in bytes that are not UTF-8 --------------------------------------------------

// Qt's open dialog shows caf\xE9.xml as "caf\uFFFD.xml" (as `answer open`
// with \xE9 gives it): that name opens caf\xE9.xml, and Save writes there.
TEST_F(FileBytesTest, TheOpenDialogsNameOfALatin1FileOpensAndSavesThatFile)
{
    const std::string path = create("caf\xE9.xml", "<r>1</r>\n");
    run("answer open " + QString::fromStdString(folder()) + "/caf\\xE9.xml\nclick ToolButton1");
    EXPECT_EQ(joined("show boxes\nshow lines"), "line 0: <r>1</r>");
    EXPECT_EQ(one("show caption"), "caption: Quillon - " + folder() + "/caf\\xEF\\xBF\\xBD.xml");
    run("caret 0 4\ntype 2\nclick ToolButton6");
    EXPECT_EQ(joined("show boxes"), "");
    EXPECT_EQ(readBytes(path), "<r>12</r>\n");
    EXPECT_FALSE(std::filesystem::exists(folder() + "/caf\xEF\xBF\xBD.xml"));
}

TEST_F(FileBytesTest, ANameThatFitsTwoFilesIsRefusedRatherThanOpeningEither)
{
    create("caf\xE9.xml", "<latin1/>");
    create("caf\xEF\xBF\xBD.xml", "<replacement/>");
    const std::string before = state();
    run("answer open " + QString::fromStdString(folder()) + "/caf\\xE9.xml\nclick ToolButton1");
    EXPECT_EQ(joined("show boxes"),
              "box error \"Quillon\" \"Cannot open file \\\"" + folder() +
                  "/caf\\xEF\\xBF\\xBD.xml\\\". More than one file in its folder shows under "
                  "this name (their names are not valid UTF-8), so the one meant cannot be told.\"");
    EXPECT_EQ(state(), before);
}

// The command line and a drop carry the bytes themselves: never in doubt.
TEST_F(FileBytesTest, TheCommandLineOpensTheFileItsBytesName)
{
    const std::string latin1 = create("caf\xE9.xml", "<latin1/>");
    create("caf\xEF\xBF\xBD.xml", "<replacement/>");
    std::string program = "quillon";
    std::string argument = latin1;
    char* argv[] = {program.data(), argument.data(), nullptr};
    const CommandLine commandLine = readCommandLine(2, argv, {});
    auto started = std::make_unique<DriveSession>(commandLine.file);
    const auto runIn = [&started](const QString& script) {
        QStringList out;
        for (const QString& line : script.split(QLatin1Char('\n')))
            out << started->run(line);
        return out.join(QLatin1Char('\n')).toStdString();
    };
    EXPECT_EQ(runIn("show boxes\nshow lines"), "line 0: <latin1/>");
    runIn("caret 0 1\ntype x\nclick ToolButton6");
    EXPECT_EQ(readBytes(latin1), "<xlatin1/>");
    EXPECT_EQ(readBytes(folder() + "/caf\xEF\xBF\xBD.xml"), "<replacement/>");
}

TEST_F(FileBytesTest, ADroppedFileUrlKeepsTheBytesOfItsName)
{
    create("caf\xE9.xml", "<latin1/>");
    create("caf\xEF\xBF\xBD.xml", "<replacement/>");
    const auto data = std::make_unique<QMimeData>();
    data->setUrls(
        {QUrl::fromEncoded("file://" + QByteArray::fromStdString(folder()).toPercentEncoding("/") + "/caf%E9.xml")});
    TAdvMemo& memo = *session.form().AdvMemo1();
    // As the desktop drops: the drag enters, is accepted, and drops.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo.viewport(), &drop);
    EXPECT_EQ(joined("show boxes\nshow lines"), "line 0: <latin1/>");
}

// --- A UTF-16 document through the XML commands ------------------------------------------

// Validate reads the characters; Config and Format write what the Encoding
// box names, and a wide encoding there gives a UTF-8 document declared so,
// which Save then writes in UTF-8.
TEST_F(FileBytesTest, AUtf16DocumentThroughValidateConfigAndFormat)
{
    const std::string path = create("wide.xml", "\xFE\xFF" + utf16be(kUtf16Doc));
    open(path);
    run("click ToolButton9");
    EXPECT_EQ(joined("show boxes"), "box info \"Information\" \"XML document is valid.\"");
    run("answer config - UTF-16 - apply\nclick ToolButton18");
    EXPECT_EQ(joined("show boxes\nshow lines\nshow encoding"),
              "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>\n"
              "line 1: <r>caf\\xC3\\xA9 \\xF0\\x9F\\x98\\x80</r>\n"
              "encoding: bytes bom no");
    run("click Undo1\nclick ToolButton2");
    EXPECT_EQ(joined("show boxes\nshow lines"),
              "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>\n"
              "line 1: <r>caf\\xC3\\xA9 \\xF0\\x9F\\x98\\x80</r>");
    const std::string copy = folder() + "/copy.xml";
    run("answer save " + QString::fromStdString(copy) + "\nclick Saveas1");
    EXPECT_EQ(readBytes(copy), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>caf\xC3\xA9 \xF0\x9F\x98\x80</r>\r\n");
    // Undone to the file's text, Save as writes UTF-16 again.
    run("click Undo1\nanswer save " + QString::fromStdString(copy) + "\nclick Saveas1");
    EXPECT_EQ(readBytes(copy), "\xFE\xFF" + utf16be(kUtf16Doc));
}

}  // namespace
}  // namespace quillon
