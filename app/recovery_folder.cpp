/*
 * Gives a running program a copy path under a session name and a locked file beside it, and finds
 * copies whose lock nobody holds. The constructor sets lock_ last, so ready() is true only once
 * folder, names and lock are in place; until then removeCopy(), orphanedCopies() and adopt() do
 * nothing. The kernel drops the lock when a program dies, which is what makes its copy an orphan.
 */
#include "app/recovery_folder.h"

#include "app/user_folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillon {

namespace {

constexpr std::string_view kCopySuffix = ".copy";
constexpr std::string_view kLockSuffix = ".lock";

// The path must end in kCopySuffix: "/q/session-7-0000000a.copy" gives "/q/session-7-0000000a".
std::string stemOf(const std::string& copy)
{
    return copy.substr(0, copy.size() - kCopySuffix.size());
}

// Makes each missing folder of an absolute path; the last one private.
bool makeFolders(const std::string& path)
{
    // Failures are passed over here because parents usually exist already; the last mkdir() shows
    // whether the path could be made.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    // lstat() does not follow a link, so a link in the folder's place is refused, as is another
    // user's folder.
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// Process numbers are reused, so the random part keeps a later program from taking the name of a
// copy left behind.
std::string sessionName()
{
    std::random_device random;
    char name[64];
    std::snprintf(name, sizeof name, "session-%ld-%08x", static_cast<long>(::getpid()), random());
    return name;
}

// Whether a program holds the lock beside this copy.
bool lockHeld(const std::string& lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // The file is opened anew, so this conflicts with the holder's lock; a lock gained here goes
    // again with the close.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace

std::string recoveryFolderPath()
{
    return quillonFolder("XDG_STATE_HOME", "/.local/state");
}

RecoveryFolder::RecoveryFolder() : folder_(recoveryFolderPath())
{
    if (folder_.empty() || !makeFolders(folder_))
        return;
    const std::string stem = folder_ + '/' + sessionName();
    copyPath_ = stem + std::string(kCopySuffix);
    lockPath_ = stem + std::string(kLockSuffix);
    const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    // The descriptor stays open as long as the object lives, since closing it would release the
    // lock.
    lock_ = fd;
}

RecoveryFolder::~RecoveryFolder()
{
    if (lock_ < 0)
        return;
    // A copy kept for the next start needs no lock: its program has ended.
    ::unlink(lockPath_.c_str());
    ::close(lock_);
}

void RecoveryFolder::removeCopy() const
{
    if (ready())
        ::unlink(copyPath_.c_str());
}

std::vector<std::string> RecoveryFolder::orphanedCopies() const
{
    std::vector<std::pair<std::int64_t, std::string>> found;
    if (!ready())
        return {};
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir)
        return {};
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() <= kCopySuffix.size() || !name.ends_with(kCopySuffix))
            continue;
        const std::string copy = folder_ + '/' + name;
        struct stat info {};
        if (copy == copyPath_ || ::lstat(copy.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            lockHeld(stemOf(copy) + std::string(kLockSuffix)))
            continue;
        // Nanoseconds tell apart copies made within one second: 5 s and 20 ns give 5000000020.
        found.emplace_back(static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec, copy);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> copies;
    for (auto& [time, copy] : found)
        copies.push_back(std::move(copy));
    return copies;
}

bool RecoveryFolder::adopt(const std::string& orphan) const
{
    // A failed rename leaves the orphan where it was; after a good one, removeOrphan() has only
    // its lock and a leftover ".new" file to delete.
    if (!ready() || std::rename(orphan.c_str(), copyPath_.c_str()) != 0)
        return false;
    removeOrphan(orphan);
    return true;
}

void RecoveryFolder::removeOrphan(const std::string& orphan)
{
    ::unlink(orphan.c_str());
    ::unlink((orphan + ".new").c_str());
    ::unlink((stemOf(orphan) + std::string(kLockSuffix)).c_str());
}

}  // namespace quillon
