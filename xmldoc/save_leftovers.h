#pragma once
// The files a save makes beside the target under recognisable names, and
// their removal when a save that made them ended without doing so (a crash,
// a kill). A file is in use while its save holds a lock on it (flock); only
// files nobody holds are removed.
//
//   .quillon-save-XXXXXX                 the new content before it replaces the target
//   .quillon-backup-INODE-XXXXXX-NAME    the old content of a file written in place
//
// XXXXXX is random, INODE the target's inode number and NAME the target's
// name, cut to fit. A backup copy outside the target's folder (which may
// refuse new files) is named DEVICE-INODE-XXXXXX-NAME.

#include "xmldoc/file_io.h"

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace quillon {

constexpr std::string_view kTemporaryPrefix = ".quillon-save-";

// Whether a name is a temporary file's, as temporaryName() makes them.
bool isTemporaryName(std::string_view name);
// A fresh temporary file name.
std::string temporaryName();

// The start of the names of a target's backup copies in its own folder, and
// in a folder of backups away from it.
std::string backupPrefixBeside(ino_t inode);
std::string backupPrefixAway(dev_t device, ino_t inode);
// A fresh backup name: the prefix, random characters, and the target's name
// as far as it fits into a file name.
std::string backupName(const std::string& prefix, const std::string& targetName);

// Creates a new file in the folder under a name from `makeName` (retried
// while the name is taken) and locks it. An invalid descriptor, errno set,
// when no file can be created.
struct LockedFile {
    FileDescriptor fd;
    std::string name;
};
LockedFile createLockedFile(int folderFd, const std::function<std::string()>& makeName, mode_t mode);

// What earlier saves left in a folder, from one reading of it: temporary
// files, and the backups of one file. Only files no running save holds are
// removed; a folder that cannot be read has none.
class FolderLeftovers {
public:
    // Backups are those whose names start with `backupPrefix` (none when empty).
    FolderLeftovers(int folderFd, const std::string& backupPrefix);
    void removeTemporaries() const;
    // Once the file's new bytes are safe on disk.
    void removeBackups() const;

private:
    int folderFd_;
    std::vector<std::string> temporaries_;
    std::vector<std::string> backups_;
};

}  // namespace quillon
