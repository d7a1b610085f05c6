// Reading a file whole: its bytes as they are, files the system sizes as
// empty, and a clear reason, given at once, for every file that cannot be
// read: not a regular file, too large, or bytes the editor cannot keep.
#include "editor/model/file_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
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

    // The same, from a child that an alarm ends after `seconds`, optionally
    // under an address-space limit leaving `room` bytes beside what it holds.
    static std::string outcomeWithin(const std::string& path, unsigned seconds, long long room = 0)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return "no pipe";
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ends[0]);
            ::alarm(seconds);
            if (room > 0 && !limitAddressSpace(room))
                ::_exit(2);
            const std::string result = outcome(path);
            const bool written = ::write(ends[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(ends[1]);
        std::string result;
        char buffer[512];
        for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
            result.append(buffer, static_cast<std::size_t>(got));
        ::close(ends[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status))
            return "the reader did not return within " + std::to_string(seconds) + " s";
        return result;
    }

    static bool limitAddressSpace(long long room)
    {
        long pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        if (!statm || std::fscanf(statm, "%ld", &pages) != 1)
            return false;
        std::fclose(statm);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + room);
        return ::setrlimit(RLIMIT_AS, &limit) == 0;
    }

    std::string sparse(const std::string& name, long long size)
    {
        const std::string path = folder_ + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
        return path;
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

// What is not a regular file is refused before anything is read: a named
// pipe without a writer would wait for ever, /dev/zero never end. The reader
// runs in a child that an alarm ends, so a hang fails the test at once.
TEST_F(FileReaderTest, WhatIsNotARegularFileIsRefusedAtOnce)
{
    const std::string pipe = folder_ + "/pipe.xml";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string missing = folder_ + "/missing.xml";
    const std::pair<std::string, std::string> cases[] = {
        {missing, "No such file or directory"},
        {folder_, "Is a directory"},
        {pipe, "It is not a regular file but a named pipe"},
        {"/dev/zero", "It is not a regular file but a character device"},
    };
    for (const auto& [path, reason] : cases)
        EXPECT_EQ(outcomeWithin(path, 5), "Cannot open file \"" + path + "\". " + reason);
}

// Sizes are taken from the system before reading: a sparse file takes no
// room on disk and is never read.
TEST_F(FileReaderTest, AFileTooLargeIsRefusedBeforeItIsRead)
{
    const std::string huge = sparse("huge.xml", 3LL << 30);
    EXPECT_EQ(outcomeWithin(huge, 5), "Cannot open file \"" + huge +
                                          "\". The file is too large for the editor: it has 3072 MB, and the editor "
                                          "holds less than 2048 MB");
    // Under an address-space limit that leaves 64 MB, a 100 MB file cannot
    // be held.
    const std::string large = sparse("large.xml", 100 << 20);
    EXPECT_EQ(outcomeWithin(large, 5, 64 << 20)
                  .rfind("Cannot open file \"" + large +
                             "\". The file is too large for "
                             "the memory the program can use: it has 100 MB, and at most 6",
                         0),
              0U);
}

TEST_F(FileReaderTest, TheEditorsRefusalsNameTheFile)
{
    const std::string nul = write("nul.xml", std::string("<r/>\n\0", 6));
    try {
        readFileText(nul);
        ADD_FAILURE() << "read";
    } catch (const FileOpenError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file \"" + nul +
                                                 "\". The file contains a NUL byte at line 2, column 1; XML does not "
                                                 "allow it");
    }
    EXPECT_EQ(readFileText(write("fine.xml", std::string("\xFE\xFF\0<\0/", 6))).text, "</");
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
