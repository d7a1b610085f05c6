// A save killed at any moment leaves the old bytes or the new ones whole,
// and no named file behind where unnamed temporary files work; the next
// save into the folder removes what a killed one left, but never a file a
// running save holds.

#include "xmldoc/safe_file_writer.h"
#include "xmldoc/save_leftovers.h"
#include "xmldoc_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillon {
namespace {

using test::readFile;
using test::TempFolder;
using test::writeFile;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Clock = std::chrono::steady_clock;

// Forks child processes that save a file of 50 << 20 (52,428,800) bytes, kills them part way and
// inspects the folder, then plants leftovers by hand to see which ones a save clears. A Save
// carries one request: saveNow runs it in the calling process, startSaveInChild in a fork, and the
// timing and killing helpers build on the fork. The kill test must measure a whole save before it
// can place its kills, and must inspect the folder before the next save tidies it. The leftover
// test depends on locks that stay held while the save runs.
constexpr std::size_t kLargeBytes = 50 << 20;
constexpr int kKillsPerPath = 3;

// Appends whole lines until the size reaches kLargeBytes, so the result can run over by less than
// one line; the reserve covers that and avoids reallocation. The line must not be empty, or the
// loop would never end.
std::string repeatedToLargeSize(std::string_view line)
{
    std::string bytes;
    bytes.reserve(kLargeBytes + line.size());
    while (bytes.size() < kLargeBytes)
        bytes += line;
    return bytes;
}

struct Save {
    std::string path;
    // Not owned: the string must outlive the Save.
    const std::string* bytes;
    SafeWriteOptions options;
};

// Hands the whole content over as a single piece and passes on the result of write. Whatever
// writeFileSafely throws reaches the caller.
void saveNow(const Save& save)
{
    writeFileSafely(
        save.path, [&](const PieceWriter& write) { return write(*save.bytes); }, save.options);
}

// The child leaves through _exit on both paths, so it never returns into the test runner and does
// not flush output buffers copied by the fork. The caller must wait for the returned process.
pid_t startSaveInChild(const Save& save)
{
    const pid_t child = fork();
    if (child == 0) {
        try {
            saveNow(save);
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    return child;
}

// Runs the save in a child process and kills it (SIGKILL) after `delay`.
void saveAndKillAfter(const Save& save, Clock::duration delay)
{
    const pid_t child = startSaveInChild(save);
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    // Reaps the child, so it is certainly gone before the folder is inspected. A child that ended
    // before the kill is still unreaped at that point, so its process number cannot have passed to
    // another process.
    waitpid(child, nullptr, 0);
}

// The time includes the fork, as the delay before a kill does. The exit status is dropped, so the
// caller has to check the file itself.
Clock::duration timeOfAWholeSave(const Save& save)
{
    const Clock::time_point start = Clock::now();
    waitpid(startSaveInChild(save), nullptr, 0);
    return Clock::now() - start;
}

// Probes the folder itself, because support for O_TMPFILE depends on the file system. The probe
// file has no name, so closing it leaves nothing behind.
bool unnamedFilesWork(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR, 0600);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

std::vector<std::string> without(std::vector<std::string> names, const std::vector<std::string>& known)
{
    std::erase_if(names, [&](const std::string& name) { return std::ranges::find(known, name) != known.end(); });
    return names;
}

TEST(XmlSaveCrashTest, KillAtAnyMomentLeavesTheOldOrTheNewBytesWhole)
{
    // The old and new texts repeat different lines, so a file that mixes the two equals neither.
    const std::string oldBytes = repeatedToLargeSize("<old>the bytes before the save</old>\n");
    const std::string newBytes = repeatedToLargeSize("<new>what the save writes</new>\n");
    const std::string nextBytes = "<next/>\n";
    struct Case {
        const char* name;
        bool unnamedTemporary;
        bool hardLink;  // written in place after a backup
    };
    const Case cases[] = {
        {"unnamed temporary file", true, false},
        {"named temporary file", false, false},
        {"written in place", true, true},
    };
    std::mt19937 random(std::random_device{}());
    std::uniform_real_distribution<double> withinAStep(0.0, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("out.xml");
        writeFile(path, oldBytes);
        if (c.hardLink) {
            ASSERT_EQ(link(path.c_str(), folder.file("other.xml").c_str()), 0);
        }
        // Taken after the hard link is made, so other.xml counts as known and not as a leftover.
        const std::vector<std::string> names = folder.names();
        // Where the folder has no unnamed files, the first case accepts a named leftover instead
        // of demanding none.
        const bool unnamed = c.unnamedTemporary && unnamedFilesWork(folder.path());
        const Save save{path, &newBytes, {c.unnamedTemporary}};
        const Clock::duration whole = timeOfAWholeSave(save);
        // Compared with == inside ASSERT_TRUE, so a mismatch does not print megabytes of text.
        ASSERT_TRUE(readFile(path) == newBytes) << "a save that was not killed did not write the file";

        int killedBeforeTheEnd = 0;
        // Starts as the measured time and shrinks to the last delay when a save finishes before
        // its kill, which moves later kills earlier. With 300 ms, three kills and a draw of 0.5,
        // the second kill comes at 300 * 1.5 / 3 = 150 ms; if that was too late, the third at 150
        // * 2.5 / 3 = 125 ms.
        Clock::duration window = whole;
        for (int kill = 0; kill < kKillsPerPath; ++kill) {
            writeFile(path, oldBytes);
            // Spread over the save: each kill in its own part of the time a whole save takes.
            const auto delay =
                std::chrono::duration_cast<Clock::duration>(window * (kill + withinAStep(random)) / kKillsPerPath);
            saveAndKillAfter(save, delay);

            const std::string bytes = readFile(path);
            const std::vector<std::string> leftovers = without(folder.names(), names);
            ASSERT_LE(leftovers.size(), 1u);
            const bool intact = bytes == oldBytes || bytes == newBytes;
            // A leftover beside complete new bytes still counts as a kill before the end, since
            // the save had not yet tidied up.
            if (bytes != newBytes || !leftovers.empty())
                ++killedBeforeTheEnd;
            else
                window = delay;  // saves end sooner than the first one did
            if (c.hardLink) {
                // Killed while writing in place: the old bytes are whole in the backup.
                if (!intact) {
                    ASSERT_EQ(leftovers.size(), 1u) << "the file is neither old nor new, and there is no backup";
                    EXPECT_TRUE(leftovers[0].starts_with(".quillon-backup-")) << leftovers[0];
                    EXPECT_TRUE(readFile(folder.file(leftovers[0])) == oldBytes) << "the backup is not the old bytes";
                }
            } else {
                EXPECT_TRUE(intact) << "the file is neither the old bytes nor the new ones";
                if (unnamed) {
                    EXPECT_THAT(leftovers, IsEmpty());
                } else if (!leftovers.empty()) {
                    EXPECT_TRUE(isTemporaryName(leftovers[0])) << leftovers[0];
                }
            }

            // Uses the same options as the killed save but different, short content, so its result
            // cannot be mistaken for what the killed save wrote.
            const Save next{path, &nextBytes, save.options};
            saveNow(next);
            EXPECT_TRUE(readFile(path) == nextBytes) << "the next save did not write the file";
            if (c.hardLink) {
                EXPECT_TRUE(readFile(folder.file("other.xml")) == nextBytes) << "the other name kept other bytes";
            }
            EXPECT_THAT(folder.names(), ElementsAreArray(names)) << "the next save left something behind";
        }
        // Only reported, not asserted: the number of kills that came in time depends on the
        // machine's speed.
        std::printf("%s: a whole save took %lld ms; %d of %d kills came before it ended\n", c.name,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(whole).count()),
                    killedBeforeTheEnd, kKillsPerPath);
    }
}

// Holds a lock on a file as a running save does.
class HeldFile {
public:
    // An flock lock belongs to the open file, not to the process, so a save in this same process
    // that opens the path anew also finds it locked. Opening for reading is enough to take it.
    explicit HeldFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY)) { flock(fd_, LOCK_EX); }
    ~HeldFile() { close(fd_); }
    // A copy would close the same descriptor twice and drop the lock early.
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
    int fd_;
};

TEST(XmlSaveCrashTest, NextSaveRemovesLeftoversNoRunningSaveHolds)
{
    TempFolder folder;
    TempFolder stateHome;
    const std::string path = folder.file("out.xml");
    writeFile(path, "<old/>");
    writeFile(folder.file("b.xml"), "<b/>");
    struct stat out;
    struct stat b;
    ASSERT_EQ(stat(path.c_str(), &out), 0);
    ASSERT_EQ(stat(folder.file("b.xml").c_str(), &b), 0);
    // Backup names carry the inode number of the file they copy: inode 1234 gives
    // ".quillon-backup-1234-". Names in the state folder put the device number first, such as
    // "2049-1234-", because inode numbers are unique only within one device.
    const std::string outBackup = ".quillon-backup-" + std::to_string(out.st_ino) + "-";
    const std::string outBackupAway = std::to_string(out.st_dev) + "-" + std::to_string(out.st_ino) + "-";
    const std::string awayFolder = stateHome.file("quillon/backups");
    std::filesystem::create_directories(awayFolder);

    const std::vector<std::string> removed = {
        ".quillon-save-Ab3dEf",        // a killed save's new content
        outBackup + "Gh4jKl-out.xml",  // a killed in-place save's copy of out.xml
    };
    // Only the first two are locked below; the other three must survive by name alone. The last
    // has five characters after the prefix where the removed one has six.
    const std::vector<std::string> kept = {
        ".quillon-save-Mn5pQr",                                           // held by a running save
        outBackup + "St6vWx-out.xml",                                     // held by a running save
        ".quillon-backup-" + std::to_string(b.st_ino) + "-Yz7aBc-b.xml",  // another file's: it may be half-written
        ".quillon-save-notes.xml",                                        // not a name a save makes
        ".quillon-save-Ab3dE",
    };
    for (const std::string& name : removed)
        writeFile(folder.file(name), "left");
    for (const std::string& name : kept)
        writeFile(folder.file(name), "kept");
    writeFile(awayFolder + "/" + outBackupAway + "De8fGh-out.xml", "left");
    writeFile(awayFolder + "/" + outBackupAway + "Ij9kLm-out.xml", "kept");
    // The locks must be taken before the save and last until the objects go out of scope at the
    // end of the test.
    const HeldFile heldTemporary(folder.file(kept[0]));
    const HeldFile heldBackup(folder.file(kept[1]));
    const HeldFile heldAway(awayFolder + "/" + outBackupAway + "Ij9kLm-out.xml");

    // Points the save at the test's own state folder, where the two planted copies lie.
    setenv("XDG_STATE_HOME", stateHome.path().c_str(), 1);
    writeFileSafely(path, "<new/>");
    unsetenv("XDG_STATE_HOME");

    EXPECT_EQ(readFile(path), "<new/>");
    // ElementsAreArray compares position by position, so the expected names are sorted first.
    std::vector<std::string> expected = kept;
    expected.push_back("b.xml");
    expected.push_back("out.xml");
    std::ranges::sort(expected);
    EXPECT_THAT(folder.names(), ElementsAreArray(expected));
    EXPECT_THAT(test::namesIn(awayFolder), ElementsAre(outBackupAway + "Ij9kLm-out.xml"));
}

}  // namespace
}  // namespace quillon
