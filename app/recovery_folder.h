#pragma once
// Where recovery copies live ($XDG_STATE_HOME/quillon, else
// ~/.local/state/quillon, private to the user) and this program's place
// there: its copy, and a lock file it holds while it runs, so a later start
// can tell the copies of programs that have ended from those still running.

#include <string>
#include <vector>

namespace quillon {

class RecoveryFolder {
public:
    // Makes the folder (0700) and takes this program's lock; without a
    // usable folder, ready() is false and there are no copies.
    RecoveryFolder();
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;

    bool ready() const { return lock_ >= 0; }
    // This program's copy.
    const std::string& copyPath() const { return copyPath_; }
    void removeCopy() const;

    // Copies left by programs that no longer run, the newest first.
    std::vector<std::string> orphanedCopies() const;
    // An orphaned copy becomes this program's own, so it is not lost if
    // this program ends before it writes a copy of its own.
    bool adopt(const std::string& orphan) const;
    static void removeOrphan(const std::string& orphan);

private:
    std::string folder_;
    std::string copyPath_;
    std::string lockPath_;
    int lock_ = -1;
};

// The folder's path from the environment; empty when neither
// XDG_STATE_HOME (an absolute path) nor HOME is set.
std::string recoveryFolderPath();

}  // namespace quillon
