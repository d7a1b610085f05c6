// Saving keeps the file itself: the other names of a hard-linked file, its
// owner, permissions, extended attributes and ACLs; names of any length.

#include "xmldoc/extended_attributes.h"
#include "xmldoc/xml_document.h"
#include "xmldoc_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace quillon {
namespace {

using test::activeDocument;
using test::readFile;
using test::TempFolder;
using test::writeFile;
using ::testing::IsEmpty;

constexpr const char* kOldBytes = "<old/>\n";
constexpr uid_t kOtherUser = 4242;

// A POSIX ACL as the kernel stores it in system.posix_acl_access or
// system.posix_acl_default: a version, then (tag, permissions, id) entries
// ordered by tag. This one also lets kOtherUser read, and everyone read and
// write (so the unprivileged saver may write the file).
std::string aclGrantingTheOtherUser()
{
    enum : std::uint16_t { userObj = 0x01, user = 0x02, groupObj = 0x04, mask = 0x10, other = 0x20 };
    constexpr std::uint32_t noId = 0xFFFFFFFF;
    std::string acl;
    const auto add32 = [&](std::uint32_t value) { acl.append(reinterpret_cast<const char*>(&value), 4); };
    const auto entry = [&](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
        acl.append(reinterpret_cast<const char*>(&tag), 2);
        acl.append(reinterpret_cast<const char*>(&permissions), 2);
        add32(id);
    };
    add32(2);
    entry(userObj, 6, noId);
    entry(user, 4, kOtherUser);
    entry(groupObj, 4, noId);
    entry(mask, 6, noId);
    entry(other, 6, noId);
    return acl;
}

// Every extended attribute but the security ones the system sets itself.
std::map<std::string, std::string> attributesOf(const std::string& path)
{
    std::map<std::string, std::string> result;
    char names[4096];
    const ssize_t size = listxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
        const std::string name = names + at;
        if (name.starts_with("security."))
            continue;
        char value[4096];
        const ssize_t length = getxattr(path.c_str(), name.c_str(), value, sizeof value);
        result[name] = length < 0 ? "unreadable" : std::string(value, static_cast<std::size_t>(length));
    }
    return result;
}

bool setAttribute(const std::string& path, const char* name, const std::string& value)
{
    return setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// Sets the attribute where the file system has such attributes (tmpfs before
// Linux 6.6 has no user ones); says so when it has not.
void setAttributeWhereSupported(const std::string& path, const char* name, const std::string& value,
                                const char* caseName)
{
    if (setAttribute(path, name, value))
        return;
    if (errno == ENOTSUP)
        std::printf("[  SKIPPED ] %s: the file system has no %s\n", caseName, name);
    else
        ADD_FAILURE() << caseName << ": cannot set " << name << ": " << std::strerror(errno);
}

struct ChildSave {
    TXMLDocument* doc;
    std::string path;
    std::string stateHome;
};

int saveInChild(void* argument)
{
    auto* save = static_cast<ChildSave*>(argument);
    setenv("XDG_STATE_HOME", save->stateHome.c_str(), 1);
    try {
        save->doc->saveToFile(save->path);
    } catch (const EXMLDocError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

TEST(XmlSaveKeepsFileTest, SaveKeepsLinksOwnerAttributesAndNamesOfAnyLength)
{
    struct Case {
        const char* name;
        std::string fileName = "out.xml";
        bool hardLink = false;          // other.xml is a second name of the file
        bool attributes = false;        // a user attribute and an ACL
        bool folderDefaultAcl = false;  // new files in the folder inherit an ACL
        bool otherOwner = false;        // owned by kOtherUser (set up as root)
        bool unprivileged = false;      // saved by nobody (when the test runs as root)
        mode_t folderMode = 0777;
        bool inPlace = false;  // the same inode written over, else a new file renamed over it
    };
    const Case cases[] = {
        {.name = "hard link", .hardLink = true, .inPlace = true},
        {.name = "user attribute and ACL", .attributes = true},
        {.name = "no ACL in a folder whose new files inherit one", .folderDefaultAcl = true},
        {.name = "owner the saver cannot set",
         .attributes = true,
         .otherOwner = true,
         .unprivileged = true,
         .inPlace = true},
        {.name = "255-byte name", .fileName = std::string(251, 'n') + ".xml"},
        {.name = "read-only folder, writable file",
         .attributes = true,
         .unprivileged = true,
         .folderMode = 0555,
         .inPlace = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherOwner && geteuid() != 0) {
            std::printf("[  SKIPPED ] %s: making a file of another owner needs root\n", c.name);
            continue;
        }
        TempFolder folder;
        TempFolder stateHome;
        chmod(stateHome.path().c_str(), 0777);
        const std::string path = folder.file(c.fileName);
        writeFile(path, kOldBytes);
        chmod(path.c_str(), 0666);
        if (c.hardLink) {
            ASSERT_EQ(link(path.c_str(), folder.file("other.xml").c_str()), 0);
        }
        if (c.attributes) {
            setAttributeWhereSupported(path, "user.origin", "kept", c.name);
            setAttributeWhereSupported(path, "system.posix_acl_access", aclGrantingTheOtherUser(), c.name);
        }
        if (c.folderDefaultAcl) {
            setAttributeWhereSupported(folder.path(), "system.posix_acl_default", aclGrantingTheOtherUser(), c.name);
        }
        if (c.otherOwner) {
            ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
        }
        struct stat before;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        const auto attributesBefore = attributesOf(path);
        const auto namesBefore = folder.names();
        chmod(folder.path().c_str(), c.folderMode);

        auto doc = activeDocument("<new/>");
        ChildSave save{doc.get(), path, stateHome.path()};
        const int status = test::runInChild(c.unprivileged, saveInChild, &save);
        chmod(folder.path().c_str(), 0700);
        if (status == 77) {
            std::printf("[  SKIPPED ] %s: cannot drop privileges\n", c.name);
            continue;
        }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readFile(path), "<new/>\n");
        if (c.hardLink) {
            EXPECT_EQ(readFile(folder.file("other.xml")), "<new/>\n");
        }
        struct stat after;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        if (c.inPlace) {
            EXPECT_EQ(after.st_ino, before.st_ino);
        } else {
            EXPECT_NE(after.st_ino, before.st_ino) << "written in place, which a crash could leave half-written";
        }
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(attributesOf(path), attributesBefore);
        EXPECT_EQ(folder.names(), namesBefore);
        EXPECT_THAT(stateHome.names(), ::testing::AnyOf(IsEmpty(), ::testing::ElementsAre("quillon")));
        if (std::filesystem::exists(stateHome.file("quillon/backups"))) {
            EXPECT_TRUE(std::filesystem::is_empty(stateHome.file("quillon/backups")));
        }
    }
}

// The copy says which attribute it could not give, so the save writes in
// place instead of losing it.
int copyToAFileTheSaverMayNotChange(void* argument)
{
    const auto* folder = static_cast<const TempFolder*>(argument);
    const int to = open(folder->file("theirs.xml").c_str(), O_RDONLY);
    if (to < 0)
        return 3;
    const AttributeCopy copy = copyExtendedAttributes(folder->file("mine.xml"), to);
    close(to);
    return !copy.complete && copy.attribute == "user.origin" && copy.error != 0 ? 0 : 1;
}

TEST(XmlSaveKeepsFileTest, AttributeCopyNamesTheAttributeItCouldNotSet)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a file the saver may not change needs root";
    TempFolder folder;
    chmod(folder.path().c_str(), 0755);
    writeFile(folder.file("mine.xml"), kOldBytes);
    chmod(folder.file("mine.xml").c_str(), 0644);
    if (!setAttribute(folder.file("mine.xml"), "user.origin", "kept"))
        GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
    writeFile(folder.file("theirs.xml"), kOldBytes);
    chmod(folder.file("theirs.xml").c_str(), 0644);
    const int status = test::runInChild(true, copyToAFileTheSaverMayNotChange, &folder);
    if (status == 77)
        GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace quillon
