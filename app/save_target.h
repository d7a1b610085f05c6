#pragma once
// Where Save as may write: the name chosen, with ".XML" added when it has no
// extension, refused when it is a folder or a device rather than a file.

#include <QString>

#include <string>

namespace quillon {

// The save dialog's default extension: a name typed without one gets ".XML".
QString withDefaultExtension(const QString& path);

// The system's bytes of the name Save as writes: the chosen name when it is
// an existing folder, device or other non-file, refused as it is (never
// given the extension); else the name with the default extension, refused
// in turn when that is no file. Throws EXMLDocError "Cannot save file ...".
std::string saveAsTarget(const QString& chosen);

}  // namespace quillon
