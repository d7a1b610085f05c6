#pragma once
// The file that takes the new content and then the target's place in its
// folder with one rename.

#include "xmldoc/file_io.h"

#include <string>
#include <sys/types.h>

namespace quillon {

// Unnamed (O_TMPFILE) while it is written, so a crash leaves nothing behind;
// named only for the moment between linking it into the folder and the
// rename. Where the file system makes no unnamed files, it is named
// .quillon-save-XXXXXX from the start and locked, so the next save into the
// folder removes it when a crash left it. The name is short, so a target
// name of any length works.
class ReplacementFile {
public:
    // Creates the file in the folder with `mode`. error() is errno when no
    // file could be created there. `unnamedAllowed` false makes a named file
    // even where unnamed ones work.
    ReplacementFile(int folderFd, mode_t mode, bool unnamedAllowed = true);
    // Removes a named file that did not take the target's place.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    int error() const { return error_; }
    int fd() const { return file_.get(); }
    bool unnamed() const { return unnamed_; }

    // Flushes the file to disk and renames it over `targetName` in the
    // folder, then flushes the folder. Throws SaveStepError.
    void replace(const std::string& targetName);

private:
    void giveName();

    int folderFd_;
    FileDescriptor file_;
    std::string name_;  // empty while the file has no name
    int error_ = 0;
    bool unnamed_ = false;
    bool replaced_ = false;
};

}  // namespace quillon
