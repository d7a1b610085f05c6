#include "app/disk_watch.h"

#include "app/document_state.h"
#include "platform/local_file_name.h"

#include <QFileInfo>

namespace quillon {

DiskWatch::DiskWatch(DocumentState& state) : state_(state)
{
    settle_.setSingleShot(true);
    settle_.setInterval(50);
    connect(&settle_, &QTimer::timeout, this, &DiskWatch::check);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
    stateListener_ = state_.addListener([this] { follow(); });
}

DiskWatch::~DiskWatch()
{
    state_.removeListener(stateListener_);
}

// A new current file, or the same one read or written again; the state's
// other changes (each keystroke) cost a comparison.
void DiskWatch::follow()
{
    const std::string& file = state_.currentFile();
    const FileStamp& stamp = state_.fileStamp();
    if (file == watched_ && stamp == known_)
        return;
    known_ = stamp;
    kept_.reset();
    // Just read or written: what is on disk is what the editor knows.
    report(Change::none);
    if (file != watched_) {
        if (!watcher_.files().isEmpty())
            watcher_.removePaths(watcher_.files());
        if (!watcher_.directories().isEmpty())
            watcher_.removePaths(watcher_.directories());
        watched_ = file;
        if (!file.empty()) {
            const QString path = fileNameOfBytes(QByteArray::fromStdString(file));
            watcher_.addPath(QFileInfo(path).absolutePath());
            watcher_.addPath(path);
        }
    }
    settle_.start();
}

void DiskWatch::check()
{
    if (watched_.empty()) {
        report(Change::none);
        return;
    }
    // A file replaced by a rename drops out of the watch; the new one joins it.
    const QString path = fileNameOfBytes(QByteArray::fromStdString(watched_));
    if (!watcher_.files().contains(path) && QFileInfo::exists(path))
        watcher_.addPath(path);
    const FileStamp now = stampOfPath(watched_);
    if (kept_ && (now.sameState(*kept_) || (!now.exists && !kept_->exists)))
        return;
    kept_.reset();
    if (!known_.exists)
        report(Change::none);
    else if (!now.exists)
        report(Change::deleted);
    else
        report(fileStillAsStamped(watched_, known_) ? Change::none : Change::changed);
}

void DiskWatch::report(Change change)
{
    if (change == change_)
        return;
    change_ = change;
    emit changeNoticed();
}

void DiskWatch::keep()
{
    kept_ = stampOfPath(watched_);
    report(Change::none);
}

}  // namespace quillon
