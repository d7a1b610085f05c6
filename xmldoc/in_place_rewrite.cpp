// Writes new content over a file itself, after a backup of its old bytes.

#include "xmldoc/in_place_rewrite.h"

#include "xmldoc/file_io.h"
#include "xmldoc/save_leftovers.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillon {

namespace {

// Creates the folder and those above it that are missing, private to the
// user; each new one is flushed into its parent, so a backup inside
// outlives a power cut.
bool makeFolders(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) == 0) {
            const FileDescriptor parent(open(folderOf(part).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (parent.valid())
                syncFolder(parent.get());
        } else if (errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos)
            return true;
    }
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// A copy of the old bytes, flushed to disk and locked while the save runs.
class Backup {
public:
    Backup(const std::string& target, int targetFolderFd, const struct stat& old, int targetFd);
    ~Backup() { remove(); }
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;

    int fd() const { return file_.fd.get(); }
    const std::string& path() const { return path_; }
    void remove();
    // Kept on disk when the old bytes could not be put back.
    void keep() { kept_ = true; }

private:
    // Makes the copy in one folder; false, errno set and nothing left there, when that fails.
    bool makeIn(int folderFd, const std::string& folder, const std::string& prefix, const std::string& targetName,
                const struct stat& old, int targetFd);

    FileDescriptor awayFolder_;
    int folderFd_ = -1;
    LockedFile file_;
    std::string path_;
    bool kept_ = false;
};

Backup::Backup(const std::string& target, int targetFolderFd, const struct stat& old, int targetFd)
{
    const std::string targetName = nameOf(target);
    if (makeIn(targetFolderFd, folderOf(target), backupPrefixBeside(old.st_ino), targetName, old, targetFd))
        return;
    const int besideError = errno;
    const std::string away = backupFolderAway();
    if (!away.empty() && makeFolders(away)) {
        awayFolder_ = FileDescriptor(open(away.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (awayFolder_.valid() &&
            makeIn(awayFolder_.get(), away, backupPrefixAway(old.st_dev, old.st_ino), targetName, old, targetFd))
            return;
    }
    throw SaveStepError("no copy of the old content can be kept in its folder, " +
                            (away.empty() ? std::string("and no folder for backups is known")
                                          : "nor in \"" + away + "\""),
                        besideError);
}

bool Backup::makeIn(int folderFd, const std::string& folder, const std::string& prefix, const std::string& targetName,
                    const struct stat& old, int targetFd)
{
    file_ = createLockedFile(
        folderFd, [&] { return backupName(prefix, targetName); }, 0600);
    folderFd_ = folderFd;
    if (!file_.fd.valid())
        return false;
    path_ = folder + "/" + file_.name;
    // As readable as the file itself, by the same owner where that may be set.
    [[maybe_unused]] const int ignored = fchown(fd(), old.st_uid, old.st_gid);
    fchmod(fd(), old.st_mode & 0666);
    if (!copyWholeFile(targetFd, fd())) {
        const int error = errno;
        remove();
        errno = error;
        return false;
    }
    // The backup's name reaches the disk before the first new byte does.
    syncFolder(folderFd);
    return true;
}

void Backup::remove()
{
    if (!file_.fd.valid() || kept_)
        return;
    unlinkat(folderFd_, file_.name.c_str(), 0);
    file_.fd.reset();
}

}  // namespace

std::string backupFolderAway()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return std::string(state) + "/quillon/backups";
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + "/.local/state/quillon/backups";
}

void rewriteInPlace(const std::string& target, int folderFd, const struct stat& old, const FileContent& content)
{
    const FileDescriptor file(open(target.c_str(), O_RDWR | O_CLOEXEC));
    if (!file.valid())
        throw SaveStepError("cannot open the file for writing", errno);
    Backup backup(target, folderFd, old, file.get());

    // A failure puts the old bytes back; when even that fails, the backup stays and is named.
    const auto putOldBytesBack = [&] {
        if (copyWholeFile(backup.fd(), file.get()))
            return true;
        backup.keep();
        return false;
    };
    const auto damaged = [&](int error) {
        return SaveStepError("writing failed, and so did writing the old content back: it is kept in \"" +
                                 backup.path() + "\"",
                             error);
    };
    bool written = false;
    try {
        written = replaceContent(file.get(), content);
    } catch (...) {
        if (!putOldBytesBack())
            throw damaged(errno);
        throw;
    }
    if (written) {
        backup.remove();
        return;
    }
    const int error = errno;
    if (!putOldBytesBack())
        throw damaged(error);
    throw SaveStepError("writing failed; the file keeps its old content", error);
}

void removeBackupsAway(const struct stat& file)
{
    const std::string away = backupFolderAway();
    const FileDescriptor awayFolder(away.empty() ? -1 : open(away.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (awayFolder.valid())
        FolderLeftovers(awayFolder.get(), backupPrefixAway(file.st_dev, file.st_ino)).removeBackups();
}

}  // namespace quillon
