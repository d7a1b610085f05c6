/*
 * Keeps the list of recent files in memory, newest first, and mirrors it in a text file with one
 * encoded path per line. Adding a file reads the store again, moves the file to the front, cuts
 * the list to the limit and writes it all back. An empty store path means that the list lives in
 * memory only.
 */
#include "app/recent_files.h"

#include "app/user_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace quillon {

namespace {

QByteArray encodedLine(const std::string& file)
{
    QByteArray line;
    for (const char c : file) {
        const auto byte = static_cast<unsigned char>(c);
        // A line break in a name would split its entry, so it becomes %0A; a percent sign becomes
        // %25 to keep decoding exact. Bytes from 0x80 up pass unchanged, which needs the unsigned
        // value.
        if (byte < 0x20 || byte == 0x7F || c == '%')
            line += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        else
            line += c;
    }
    return line;
}

std::string decodedLine(const QByteArray& line)
{
    return QByteArray::fromPercentEncoding(line).toStdString();
}

}  // namespace

std::string configFilePath(const std::string& name)
{
    const std::string folder = quillonFolder("XDG_CONFIG_HOME", "/.config");
    return folder.empty() ? folder : folder + "/" + name;
}

std::string recentFilesPath()
{
    return configFilePath("recent-files");
}

RecentFiles::RecentFiles(std::string storePath) : storePath_(std::move(storePath))
{
    load();
}

void RecentFiles::load()
{
    files_.clear();
    QFile store(QString::fromStdString(storePath_));
    if (storePath_.empty() || !store.open(QIODevice::ReadOnly))
        return;
    while (files_.size() < kLimit && !store.atEnd()) {
        QByteArray line = store.readLine(65536);
        if (line.endsWith('\n'))
            line.chop(1);
        const std::string file = decodedLine(line);
        // Blank and repeated lines are skipped and do not count towards the limit.
        if (!file.empty() && std::find(files_.begin(), files_.end(), file) == files_.end())
            files_.push_back(file);
    }
}

void RecentFiles::add(const std::string& file)
{
    // Reading again first keeps entries that another running copy has stored meanwhile.
    load();
    files_.erase(std::remove(files_.begin(), files_.end(), file), files_.end());
    files_.insert(files_.begin(), file);
    if (files_.size() > kLimit)
        files_.resize(kLimit);
    if (storePath_.empty())
        return;
    const QString path = QString::fromStdString(storePath_);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile store(path);
    if (!store.open(QIODevice::WriteOnly))
        return;  // the list stays in memory for this run
    for (const std::string& name : files_)
        store.write(encodedLine(name) + '\n');
    // QSaveFile replaces the old list only here, so a failed write leaves it whole.
    store.commit();
}

}  // namespace quillon
