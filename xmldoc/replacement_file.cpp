// The file that takes the new content and then the target's place.

#include "xmldoc/replacement_file.h"

#include "xmldoc/save_leftovers.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quillon {

namespace {

// The errors of a file system (or kernel) that makes no unnamed files.
bool noUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

constexpr int kNameAttempts = 100;

}  // namespace

ReplacementFile::ReplacementFile(int folderFd, mode_t mode, bool unnamedAllowed) : folderFd_(folderFd)
{
    if (unnamedAllowed) {
        file_ = FileDescriptor(openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (file_.valid()) {
            unnamed_ = true;
            // Held from the start, so the moment it has a name no other save
            // takes it for a leftover.
            flock(file_.get(), LOCK_EX);
            return;
        }
        if (!noUnnamedFiles(errno)) {
            error_ = errno;
            return;
        }
    }
    LockedFile named = createLockedFile(folderFd, temporaryName, mode);
    if (!named.fd.valid()) {
        error_ = errno;
        return;
    }
    file_ = std::move(named.fd);
    name_ = std::move(named.name);
}

ReplacementFile::~ReplacementFile()
{
    if (!name_.empty() && !replaced_)
        unlinkat(folderFd_, name_.c_str(), 0);
}

void ReplacementFile::giveName()
{
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(file_.get());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = temporaryName();
        int linked = linkat(AT_FDCWD, byDescriptor.c_str(), folderFd_, name.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT) {
            // No /proc: linking the descriptor itself needs a privilege, but may be given.
            linked = linkat(file_.get(), "", folderFd_, name.c_str(), AT_EMPTY_PATH);
        }
        if (linked == 0) {
            name_ = name;
            return;
        }
        if (errno != EEXIST)
            throw SaveStepError("cannot give the new file a name", errno);
    }
    throw SaveStepError("cannot give the new file a name", EEXIST);
}

void ReplacementFile::replace(const std::string& targetName)
{
    if (fsync(file_.get()) != 0)
        throw SaveStepError("flushing to disk failed", errno);
    if (unnamed_)
        giveName();
    if (renameat(folderFd_, name_.c_str(), folderFd_, targetName.c_str()) != 0)
        throw SaveStepError("cannot replace the file", errno);
    replaced_ = true;
    // The rename itself reaches the disk with the folder.
    syncFolder(folderFd_);
}

}  // namespace quillon
