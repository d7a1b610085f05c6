#pragma once
// Gives a new file the extended attributes of the file it replaces: user
// attributes, POSIX ACLs (system.posix_acl_access) and the rest.

#include <string>

namespace quillon {

// Whether the new file got every attribute that matters. Security
// attributes (security.*, such as an SELinux label) that cannot be read or
// set are left to the system's defaults; any other that cannot be copied,
// or removed where the old file lacks it, makes the copy incomplete.
struct AttributeCopy {
    bool complete = true;
    std::string attribute;  // the one that failed
    int error = 0;          // its errno
};

// Copies every extended attribute of the file at `fromPath` (a symbolic link
// is not followed) to the open file `toFd`, and removes from it those the
// old file lacks (such as an ACL inherited from the folder's default ACL).
AttributeCopy copyExtendedAttributes(const std::string& fromPath, int toFd);

}  // namespace quillon
