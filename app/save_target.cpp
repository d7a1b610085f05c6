#include "app/save_target.h"

#include "platform/local_file_name.h"
#include "xmldoc/xml_errors.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace quillon {

namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& reason)
{
    throw EXMLDocError("Cannot save file \"" + path + "\": " + reason);
}

std::string localBytes(const QString& path)
{
    try {
        return localFileBytes(path);
    } catch (const FileNameError& error) {
        refuse(path.toStdString(), error.what());
    }
}

// Refuses a name that stands for something other than a file of data; a
// name that does not exist yet, or a link to a file, is fine.
void requireFileOrNothing(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return;
    if (S_ISDIR(info.st_mode))
        refuse(path, "it is a folder");
    refuse(path, "it is not a file but a device, a pipe or a socket");
}

}  // namespace

QString withDefaultExtension(const QString& path)
{
    if (QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QStringLiteral(".XML");
}

std::string saveAsTarget(const QString& chosen)
{
    requireFileOrNothing(localBytes(chosen));
    const std::string path = localBytes(withDefaultExtension(chosen));
    requireFileOrNothing(path);
    return path;
}

}  // namespace quillon
