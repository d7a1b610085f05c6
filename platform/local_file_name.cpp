#include "platform/local_file_name.h"

#include "text/characters.h"

#include <QFile>
#include <QStringList>

#include <dirent.h>

#include <memory>
#include <vector>

namespace quillon {

namespace {

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

// The bytes carried by a name, unpaired surrogates of U+DC80 to U+DCFF as
// the bytes they stand for; any other unpaired surrogate as U+FFFD.
QByteArray bytesOf(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            bytes += name.mid(i, 2).toUtf8();
            ++i;
        } else if (unit >= kFirstEscape && unit <= kLastEscape) {
            bytes += static_cast<char>(unit - 0xDC00);
        } else {
            bytes += QString(QChar(unit)).toUtf8();
        }
    }
    return bytes;
}

// The entries of a folder (the current one when empty) whose names Qt shows
// as `shown`.
std::vector<QByteArray> entriesShownAs(const QByteArray& folder, const QString& shown)
{
    std::vector<QByteArray> found;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.isEmpty() ? "." : folder.constData()), ::closedir);
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (QFile::decodeName(name) == shown)
            found.push_back(name);
    }
    return found;
}

// Each part of the path that holds U+FFFD is the one entry of its folder
// shown so; a part that none matches keeps its UTF-8 (a new name).
QByteArray lookedUp(const QString& name)
{
    const QStringList parts = name.split(QLatin1Char('/'));
    QByteArray path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            path += '/';
        const QString& part = parts[i];
        if (!part.contains(QChar::ReplacementCharacter)) {
            path += bytesOf(part);
            continue;
        }
        const std::vector<QByteArray> matches = entriesShownAs(path, part);
        if (matches.size() > 1) {
            throw FileNameError(
                "More than one file in its folder shows under this name (their names are not valid "
                "UTF-8), so the one meant cannot be told");
        }
        path += matches.empty() ? bytesOf(part) : matches.front();
    }
    return path;
}

}  // namespace

QString fileNameOfBytes(const QByteArray& bytes)
{
    QString name;
    name.reserve(bytes.size());
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t at = 0;
    while (at < view.size()) {
        const int length = wellFormedUtf8Length(view.substr(at));
        if (length == 0) {
            name += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(view[at])));
            ++at;
            continue;
        }
        name += QString::fromUtf8(view.data() + at, length);
        at += static_cast<std::size_t>(length);
    }
    return name;
}

std::string localFileBytes(const QString& name)
{
    const QByteArray bytes = name.contains(QChar::ReplacementCharacter) ? lookedUp(name) : bytesOf(name);
    return bytes.toStdString();
}

QString shownFileName(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace quillon
