#pragma once
// The recovery copy of unsaved edits: the text with its line breaks, the
// file it belongs to (as the system's bytes) and what that file was when it
// was read, the file's encoding, and when the copy was made. Written whole
// to a new file and renamed into place, so a crash leaves the old copy or
// the new one; read back at the next start.

#include "editor/model/file_stamp.h"
#include "text/file_encoding.h"
#include "text/line_breaks.h"
#include "text/line_list.h"

#include <ctime>
#include <optional>
#include <string>

namespace quillon {

// What a copy says besides its text.
struct RecoveryHeader {
    std::string file;  // empty for a document that has no file
    FileStamp stamp;
    FileEncoding encoding;
    std::time_t savedAt = 0;
};

struct RecoveryCopy {
    RecoveryHeader header;
    std::string text;  // the lines joined by their breaks, as a file holds them
};

// Writes the copy to `path` (mode 0600) through a temporary file beside it
// that is synced and renamed over it. Returns false, leaving any former copy,
// when it cannot be written.
bool writeRecoveryCopy(const std::string& path, const RecoveryHeader& header, const LineList& lines,
                       const LineBreaks& breaks);

// The copy at `path`; nothing when there is none or it is not a whole copy.
std::optional<RecoveryCopy> readRecoveryCopy(const std::string& path);

}  // namespace quillon
