#pragma once
// What the editor makes of a file's bytes: the text it holds (the bytes as
// they are, or a UTF-16 or UTF-32 file's characters in UTF-8) and how the
// file laid them out, or why the file cannot be taken without losing bytes.

#include "text/file_encoding.h"
#include "text/wide_text.h"

#include <stdexcept>
#include <string>

namespace quillon {

struct FileText {
    std::string text;
    FileEncoding encoding;
};

// Why a file's bytes cannot become the editor's text: a sentence without a
// final full stop.
class FileTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Takes a file's bytes. A file in UTF-16 or UTF-32 (see detectFileEncoding)
// is decoded, its byte order mark kept aside; any other file is taken as it
// is. Refused, with the place (line and column counted from 1, the column in
// characters): a NUL byte or character, which XML does not allow and the
// editor cannot hold, and wide units that are not characters. Refused too: a
// wide file whose declaration names another encoding.
FileText fileTextOf(std::string bytes);

// The same for a wide file decoded as it was read (`encoding` as found).
FileText wideFileText(WideDecoding decoding, const FileEncoding& encoding);

}  // namespace quillon
