#pragma once
// File names as the system gives them: bytes, which need not be UTF-8. A
// QString carries such a name whole: each byte that is not part of UTF-8
// stands as one of the unpaired surrogates U+DC80 to U+DCFF, which no text
// holds, and becomes that byte again when the file is opened or written.

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <string>

namespace quillon {

// The name of these bytes, as the program carries it.
QString fileNameOfBytes(const QByteArray& bytes);

// A name whose bytes cannot be told: the reason, without a final full stop.
class FileNameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system's bytes of a name: the bytes a name from fileNameOfBytes stands
// for, else its UTF-8. Qt's own dialogs and file URLs show each byte that is
// not UTF-8 as U+FFFD, which loses it; a name holding U+FFFD is therefore
// looked up part by part in its folders, so the file chosen is the one
// opened. Raises FileNameError when more than one file there shows as the
// same name.
std::string localFileBytes(const QString& name);

// The bytes of a name for showing it (a caption, a message): UTF-8, with
// U+FFFD for each byte that is not.
QString shownFileName(const std::string& bytes);

}  // namespace quillon
