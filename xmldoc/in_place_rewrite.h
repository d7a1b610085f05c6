#pragma once
// Writes new content over a file itself (the same inode), for a file whose
// other hard links or owner a rename would lose, or in a folder where no
// file may be created.

#include "xmldoc/file_content.h"

#include <string>
#include <sys/stat.h>

namespace quillon {

// Before the first new byte, a complete copy of the old bytes is flushed to
// disk as a backup: beside the file (.quillon-backup-INODE-XXXXXX-NAME), or,
// when its folder refuses new files, in backupFolderAway(). The new bytes
// are then written over the file, cut to their length and flushed, and the
// backup removed. A crash meanwhile leaves the old bytes whole in the
// backup; the next successful save of the same file removes it (see
// FolderLeftovers and removeBackupsAway). A write that fails puts the old bytes back from the
// backup. Throws SaveStepError; the message names the backup when the old
// bytes could not be put back.
void rewriteInPlace(const std::string& target, int folderFd, const struct stat& old, const FileContent& content);

// Removes the backups of the file (by the inode it had, which writing in
// place keeps) that no running save holds from the folder of backups away
// from it.
void removeBackupsAway(const struct stat& file);

// Where backups go when the file's own folder refuses them:
// $XDG_STATE_HOME/quillon/backups, by default ~/.local/state/quillon/backups.
// Empty when neither is known.
std::string backupFolderAway();

}  // namespace quillon
