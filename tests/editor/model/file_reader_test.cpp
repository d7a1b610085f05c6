// Reading a file whole: its bytes as they are, files the system sizes as
// empty, and a clear reason for every file that cannot be read.
#include "editor/model/file_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon {
namespace {

class FileReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillon-reader-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // Others may pass through, so an unprivileged reader meets the
        // file's own permission and not the folder's.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all | std::filesystem::perms::others_exec |
                                                  std::filesystem::perms::group_exec);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The reason readWholeFile gives, or "read" when it read the file.
    static std::string outcome(const std::string& path)
    {
        try {
            readWholeFile(path);
            return "read";
        } catch (const FileOpenError& error) {
            return error.what();
        }
    }

    std::string folder_;
};

TEST_F(FileReaderTest, ReadsTheBytesAsTheyAre)
{
    const std::string bytes("a\r\nb\rc\nd\0e\t\xE9", 12);
    EXPECT_EQ(readWholeFile(write("bytes.xml", bytes)), bytes);
    EXPECT_EQ(readWholeFile(write("empty.xml", "")), "");
}

TEST_F(FileReaderTest, ReadsFilesTheSystemSizesAsEmpty)
{
    // Files under /proc report no size but have content.
    EXPECT_EQ(readWholeFile("/proc/self/status").rfind("Name:", 0), 0U);
}

TEST_F(FileReaderTest, NamesTheFileAndTheReasonItCannotBeRead)
{
    const std::string missing = folder_ + "/missing.xml";
    EXPECT_EQ(outcome(missing), "Cannot open file \"" + missing + "\". No such file or directory");
    EXPECT_EQ(outcome(folder_), "Cannot open file \"" + folder_ + "\". Is a directory");
}

// Root reads any file, so the reader runs in a child as the unprivileged
// user "nobody" when the tests run as root.
TEST_F(FileReaderTest, AFileWithoutReadPermissionIsRefused)
{
    const std::string locked = write("locked.xml", "<r/>");
    ASSERT_EQ(::chmod(locked.c_str(), S_IWUSR), 0);
    const std::string expected = "Cannot open file \"" + locked + "\". Permission denied";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(77);
        ::_exit(outcome(locked) == expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "cannot become an unprivileged user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the reader in the child did not refuse with: " << expected;
}

}  // namespace
}  // namespace quillon
