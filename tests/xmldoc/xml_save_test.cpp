// Saving the document: what is written, and failures that keep the old file
// byte for byte and leave no temporary file behind.

#include "xmldoc/xml_document.h"
#include "xmldoc_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {
namespace {

using test::activeDocument;
using test::readFile;
using test::TempFolder;
using test::writeFile;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Saves documents into fresh temporary folders and checks the written bytes, the permission bits
// and the folder listing, which would show a stray temporary file. Most tests save in the test
// process and catch errors through saveError. Those that need missing rights or a file-size limit
// pass a ChildSave to test::runInChild, and the child reports through its exit code, where 0 means
// that the save failed as expected. Folder modes are set before the child starts and opened again
// before the listing is read. The old content differs from everything the tests save, so its
// survival is unmistakable.
constexpr const char* kOldBytes = "old bytes\n";

// Gives "saved" when nothing was thrown, so a save that wrongly succeeds shows up as readable text
// in the failed comparison. Exceptions other than EXMLDocError pass through to the test runner.
std::string saveError(TXMLDocument& doc, const std::string& path)
{
    try {
        doc.saveToFile(path);
    } catch (const EXMLDocError& error) {
        return error.what();
    }
    return "saved";
}

// An unchanged document is its text: the lines as they stand, in the
// breaks asked for, whatever the declared encoding.
TEST(XmlSaveTest, WritesTheTextAsItStandsInTheGivenLineBreaks)
{
    struct Case {
        const char* name;
        std::string text;
        LineBreaks breaks;
        std::string expected;
    };
    // The lone byte E9 is not valid UTF-8, and the odd spacing, mixed quotes and &apos; would
    // hardly survive being written out anew from a tree, so any conversion or reformatting shows.
    const std::string latin1 = "<?xml version = '1.0' encoding='ISO-8859-1'?>\r\n<r  b='2' a=\"1\" >\xE9&apos;</r >";
    // The first case turns the one CR LF into LF and adds a final LF, which the source lacks; the
    // second keeps CR LF and adds nothing. In the third both CR LF pairs become a single CR and
    // one more CR ends the file.
    const Case cases[] = {
        {"LF with a final break",
         latin1,
         {},
         "<?xml version = '1.0' encoding='ISO-8859-1'?>\n<r  b='2' a=\"1\" >\xE9&apos;</r >\n"},
        {"CR LF without one",
         latin1,
         {LineBreaks::Kind::crLf, false},
         "<?xml version = '1.0' encoding='ISO-8859-1'?>\r\n<r  b='2' a=\"1\" >\xE9&apos;</r >"},
        {"lone CR", "<r>\r\n<a />\r\n</r>", {LineBreaks::Kind::cr, true}, "<r>\r<a />\r</r>\r"},
        {"UTF-8 undeclared", "<r>\xC3\xA9</r>", {}, "<r>\xC3\xA9</r>\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        auto doc = activeDocument(c.text);
        doc->saveToFile(folder.file("out.xml"), c.breaks);
        EXPECT_EQ(readFile(folder.file("out.xml")), c.expected) << c.name;
    }
}

TEST(XmlSaveTest, AChangedDocumentIsWrittenInItsDeclaredEncoding)
{
    TempFolder folder;
    // A file in UTF-16 is real UTF-16 with its byte order mark.
    auto wide = activeDocument("<r/>");
    // Setting the encoding changes the document, so it is no longer written simply as its original
    // text.
    wide->setEncoding("UTF-16");
    wide->saveToFile(folder.file("wide.xml"));
    const std::string bytes = readFile(folder.file("wide.xml"));
    ASSERT_GE(bytes.size(), 4u);
    // FF FE is the little-endian byte order mark, and the opening bracket follows as 3C 00. The
    // explicit length 4 is needed because the literal contains a zero byte, where a plain
    // conversion would stop.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
}

TEST(XmlSaveTest, SavingKeepsTheXmlTextInStepWithTheDocument)
{
    TempFolder folder;
    auto doc = activeDocument("<r/>");
    doc->documentElement().addChild("a");
    doc->saveToFile(folder.file("out.xml"));
    // The change was never read into the XML text; saving must not hide it.
    EXPECT_EQ(doc->XMLText(), readFile(folder.file("out.xml")));
}

TEST(XmlSaveTest, ReplacesAnExistingFileAndKeepsItsPermissions)
{
    TempFolder folder;
    const std::string path = folder.file("out.xml");
    writeFile(path, kOldBytes);
    // With the common umask 022 a new file would get 0644, so finding 0640 afterwards shows that
    // the mode was carried over.
    chmod(path.c_str(), 0640);
    auto doc = activeDocument("<r/>");
    doc->saveToFile(path);
    EXPECT_EQ(readFile(path), "<r/>\n");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits, which st_mode holds as well.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_THAT(folder.names(), ElementsAre("out.xml"));
}

TEST(XmlSaveTest, FollowsASymbolicLinkAndReplacesItsTarget)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.file("real"));
    const std::string target = folder.file("real/target.xml");
    writeFile(target, kOldBytes);
    chmod(target.c_str(), 0604);
    // A relative link target is resolved from the folder that holds the link, not from the working
    // directory.
    ASSERT_EQ(symlink("real/target.xml", folder.file("link.xml").c_str()), 0);

    auto doc = activeDocument("<r/>");
    doc->saveToFile(folder.file("link.xml"));
    // Renaming a new file over the given path would have replaced the link itself and left the
    // target with its old bytes.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.xml")));
    EXPECT_EQ(readFile(target), "<r/>\n");
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_THAT(folder.names(), ElementsAre("link.xml", "real"));
}

TEST(XmlSaveTest, FailuresKeepTheOldFileAndLeaveNothingBehind)
{
    struct Case {
        const char* name;
        std::string target;  // relative to the folder
        std::string expectedMessagePart;
    };
    const Case cases[] = {
        {"empty name", "", "No file name given"},
        {"missing folder", "missing/out.xml", "cannot create a file in folder"},
        {"a folder as the target", "sub", "it is a folder"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        writeFile(folder.file("out.xml"), kOldBytes);
        std::filesystem::create_directory(folder.file("sub"));
        auto doc = activeDocument("<r/>");
        // The empty name is passed on as it is; joined to the folder it would no longer be empty.
        const std::string path = c.target.empty() ? std::string() : folder.file(c.target);
        const std::string message = saveError(*doc, path);
        EXPECT_THAT(message, HasSubstr(c.expectedMessagePart)) << c.name;
        if (!path.empty()) {
            EXPECT_THAT(message, HasSubstr(path)) << c.name;
        }
        EXPECT_EQ(readFile(folder.file("out.xml")), kOldBytes) << c.name;
        EXPECT_THAT(folder.names(), ElementsAre("out.xml", "sub")) << c.name;
        // The listing above covers only the top level, so the folder used as a target is checked
        // for stray files separately.
        EXPECT_TRUE(std::filesystem::is_empty(folder.file("sub"))) << c.name;
    }
}

TEST(XmlSaveTest, UnknownEncodingWritesNothing)
{
    TempFolder folder;
    writeFile(folder.file("out.xml"), kOldBytes);
    auto doc = activeDocument("<r/>");
    // Called outside saveError, so the unknown name must be accepted here and refused only by the
    // save.
    doc->setEncoding("x-foo");
    EXPECT_EQ(saveError(*doc, folder.file("out.xml")), "Unknown encoding \"x-foo\"");
    EXPECT_EQ(readFile(folder.file("out.xml")), kOldBytes);
    EXPECT_THAT(folder.names(), ElementsAre("out.xml"));
}

// The checks below run in a forked child: as an unprivileged user (root may
// write anywhere) or under a file-size limit.
struct ChildSave {
    TXMLDocument* doc;
    std::string path;
    std::string expectedMessagePart;
    // When empty, the child keeps the XDG_STATE_HOME it inherited.
    std::string stateHome = {};  // where backups go when the folder refuses them
};

// Returns 0 when the save fails with a message holding both the expected part and the path, 1 when
// it succeeds and 2 when the message differs. The environment change stays in the child.
int saveMustFail(void* argument)
{
    auto* save = static_cast<ChildSave*>(argument);
    if (!save->stateHome.empty())
        setenv("XDG_STATE_HOME", save->stateHome.c_str(), 1);
    try {
        save->doc->saveToFile(save->path);
    } catch (const EXMLDocError& error) {
        const std::string message = error.what();
        return message.find(save->expectedMessagePart) != std::string::npos &&
                       message.find(save->path) != std::string::npos
                   ? 0
                   : 2;
    }
    return 1;
}

int saveUnderFileSizeLimit(void* argument)
{
    // By default SIGXFSZ ends a process that writes past its limit. Ignored, it lets the write
    // fail with EFBIG instead, whose text is "File too large".
    std::signal(SIGXFSZ, SIG_IGN);
    // A lowered hard limit cannot be raised again without privileges, which is one reason this
    // runs in a child.
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 3;
    return saveMustFail(argument);
}

TEST(XmlSaveTest, ReadOnlyFolderOrFileKeepsTheOldFile)
{
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        const char* messagePart;
    };
    // Renaming over a file needs write permission on the folder only, so in the first case the
    // system would allow the replacement and the refusal has to come from the save's own look at
    // the file.
    const Case cases[] = {
        {"read-only file", 0777, 0444, "read-only"},
        {"read-only file in a read-only folder", 0555, 0444, "read-only"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("out.xml");
        writeFile(path, kOldBytes);
        chmod(path.c_str(), c.fileMode);
        chmod(folder.path().c_str(), c.folderMode);
        auto doc = activeDocument("<r/>");
        ChildSave save{doc.get(), path, c.messagePart};
        const int status = test::runInChild(true, saveMustFail, &save);
        // 77 is the status for a child that could not drop its privileges; as root the mode bits
        // would not stop the save.
        if (status == 77)
            GTEST_SKIP() << "cannot drop privileges";
        EXPECT_EQ(status, 0) << c.name;
        chmod(folder.path().c_str(), 0700);
        EXPECT_EQ(readFile(path), kOldBytes) << c.name;
        EXPECT_THAT(folder.names(), ElementsAre("out.xml")) << c.name;
    }
}

// A writable file in a folder where no new file may be created is written
// in place, after a backup of its old bytes away from the folder; a write
// that fails part way puts the old bytes back, and without a place for the
// backup nothing is written.
TEST(XmlSaveTest, WritingInPlaceThatFailsKeepsTheOldBytes)
{
    struct Case {
        const char* name;
        bool backupPlace;
        std::string messagePart;
    };
    const Case cases[] = {
        {"write fails part way", true, "writing failed; the file keeps its old content: File too large"},
        {"no place for a backup", false, "no copy of the old content can be kept"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        TempFolder stateHome;
        // The unprivileged child has to create the backup folders in here.
        chmod(stateHome.path().c_str(), 0777);
        const std::string path = folder.file("out.xml");
        writeFile(path, kOldBytes);
        chmod(path.c_str(), 0666);
        chmod(folder.path().c_str(), 0555);
        // The text is 20,007 bytes against a limit of 4,096, so writing it must fail, while a
        // backup of the 10 old bytes fits.
        auto doc = activeDocument("<r>" + std::string(20000, 'x') + "</r>");
        // For the case without a backup place, the state folder would have to be created inside
        // the read-only folder, which fails.
        ChildSave save{doc.get(), path, c.messagePart, c.backupPlace ? stateHome.path() : folder.file("state")};
        const int status = test::runInChild(true, saveUnderFileSizeLimit, &save);
        chmod(folder.path().c_str(), 0700);
        if (status == 77)
            GTEST_SKIP() << "cannot drop privileges";
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(readFile(path), kOldBytes) << c.name;
        EXPECT_THAT(folder.names(), ElementsAre("out.xml")) << c.name;
        // The quillon folder may stay after a save, but no backup may remain in it.
        EXPECT_THAT(test::namesIn(stateHome.path()), AnyOf(IsEmpty(), ElementsAre("quillon"))) << c.name;
        if (c.backupPlace) {
            EXPECT_THAT(test::namesIn(stateHome.file("quillon/backups")), IsEmpty()) << c.name;
        }
    }
}

// Unlike the test above, new files can be created in this folder and the child keeps its user, so
// the limit is the only obstacle.
TEST(XmlSaveTest, FileSizeLimitKeepsTheOldFile)
{
    TempFolder folder;
    const std::string path = folder.file("out.xml");
    writeFile(path, kOldBytes);
    auto doc = activeDocument("<r>" + std::string(20000, 'x') + "</r>");
    ChildSave save{doc.get(), path, "File too large"};
    EXPECT_EQ(test::runInChild(false, saveUnderFileSizeLimit, &save), 0);
    EXPECT_EQ(readFile(path), kOldBytes);
    EXPECT_THAT(folder.names(), ElementsAre("out.xml"));
}

}  // namespace
}  // namespace quillon
