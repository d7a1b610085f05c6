#pragma once
// Replaces a file's content so that it is either the new bytes or, after any
// failure or crash, the old ones, and the file stays itself: its links,
// owner, permissions, extended attributes and ACLs.

#include "xmldoc/file_content.h"

#include <string>
#include <string_view>

namespace quillon {

struct SafeWriteOptions {
    // False makes the file of the new content named from the start, as on
    // a file system without unnamed (O_TMPFILE) files.
    bool unnamedTemporary = true;
};

// Writes the bytes to a new file beside the target, flushes it to disk and
// renames it over the target. The new file gets the old one's owner,
// permissions and extended attributes (ACLs among them). A symbolic link is
// followed and its target replaced. A file with other hard links, one whose
// owner or attributes the new file cannot be given, or one in a folder where
// no file may be created is written in place instead, after a backup of its
// old bytes (see rewriteInPlace). On failure the target keeps its bytes,
// nothing is left behind, and EXMLDocError says what failed and names the
// file. An empty name fails without writing. Files that an earlier save left
// in the folder when it was killed are removed (see save_leftovers.h).
void writeFileSafely(const std::string& path, std::string_view bytes);

// The same for bytes given piece by piece, so a large document need not be
// joined in memory first.
void writeFileSafely(const std::string& path, const FileContent& content, const SafeWriteOptions& options = {});

}  // namespace quillon
