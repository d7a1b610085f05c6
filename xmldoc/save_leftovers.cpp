// The files a save makes beside the target, and their removal after a save
// that did not finish.

#include "xmldoc/save_leftovers.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

namespace {

constexpr std::size_t kRandomLength = 6;
constexpr std::string_view kRandomAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kBackupPrefix = ".quillon-backup-";
constexpr int kNameAttempts = 100;

std::string randomCharacters()
{
    unsigned char bytes[kRandomLength];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // Without the kernel's randomness a clock and a counter still make
        // names unlikely to meet; a taken name is tried again anyway.
        static unsigned counter = 0;
        unsigned long long seed =
            static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<unsigned long long>(getpid()) << 20) ^ ++counter;
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(seed);
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        }
    }
    std::string result;
    for (const unsigned char byte : bytes)
        result += kRandomAlphabet[byte % kRandomAlphabet.size()];
    return result;
}

bool isRandomPart(std::string_view part)
{
    return part.size() == kRandomLength && part.find_first_not_of(kRandomAlphabet) == std::string_view::npos;
}

// The longest start of a name that fits `room` bytes without cutting a
// UTF-8 sequence apart.
std::string_view cutToFit(std::string_view name, std::size_t room)
{
    if (name.size() <= room)
        return name;
    std::size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

// Locks a file just created under a name. A save removing leftovers may
// have opened it and hold the lock for a moment; when it removed the file
// meanwhile, the file has no name left and false is returned. Where the file
// system has no locks, no save removes the file either: it removes only
// what it could lock.
bool lockNewFile(int fd)
{
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat info;
    return fstat(fd, &info) == 0 && info.st_nlink > 0;
}

// Removes one leftover, if no running save holds it and the name still
// belongs to the file that was locked.
void removeIfAbandoned(int folderFd, const std::string& name)
{
    const FileDescriptor file(openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    if (!file.valid() || fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return;
    if (flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return;  // a save is using it
    struct stat named;
    if (fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_ino != opened.st_ino ||
        named.st_dev != opened.st_dev)
        return;
    unlinkat(folderFd, name.c_str(), 0);
}

}  // namespace

bool isTemporaryName(std::string_view name)
{
    return name.starts_with(kTemporaryPrefix) && isRandomPart(name.substr(kTemporaryPrefix.size()));
}

std::string temporaryName()
{
    return std::string(kTemporaryPrefix) + randomCharacters();
}

std::string backupPrefixBeside(ino_t inode)
{
    return std::string(kBackupPrefix) + std::to_string(inode) + "-";
}

std::string backupPrefixAway(dev_t device, ino_t inode)
{
    return std::to_string(device) + "-" + std::to_string(inode) + "-";
}

std::string backupName(const std::string& prefix, const std::string& targetName)
{
    std::string name = prefix + randomCharacters() + "-";
    const std::size_t room = NAME_MAX > name.size() ? NAME_MAX - name.size() : 0;
    name += cutToFit(targetName, room);
    return name;
}

LockedFile createLockedFile(int folderFd, const std::function<std::string()>& makeName, mode_t mode)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        LockedFile file;
        file.name = makeName();
        file.fd = FileDescriptor(
            openat(folderFd, file.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file.fd.valid()) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        if (lockNewFile(file.fd.get()))
            return file;
    }
    errno = EEXIST;
    return {};
}

FolderLeftovers::FolderLeftovers(int folderFd, const std::string& backupPrefix) : folderFd_(folderFd)
{
    const int listed = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR* folder = fdopendir(listed);
    if (!folder) {
        close(listed);
        return;
    }
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (isTemporaryName(name))
            temporaries_.emplace_back(name);
        else if (!backupPrefix.empty() && name.starts_with(backupPrefix))
            backups_.emplace_back(name);
    }
    closedir(folder);
}

void FolderLeftovers::removeTemporaries() const
{
    for (const std::string& name : temporaries_)
        removeIfAbandoned(folderFd_, name);
}

void FolderLeftovers::removeBackups() const
{
    for (const std::string& name : backups_)
        removeIfAbandoned(folderFd_, name);
}

}  // namespace quillon
