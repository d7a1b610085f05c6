#pragma once
// Notices when another program changes, replaces or deletes the current
// file while it is open: it watches the file and its folder (a file
// replaced by a rename is a new file the watch on the old one misses) and
// compares the file on disk with what was last read or written.

#include "editor/model/file_stamp.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <optional>
#include <string>

namespace quillon {

class DocumentState;

class DiskWatch : public QObject {
    Q_OBJECT

public:
    enum class Change { none, changed, deleted };

    explicit DiskWatch(DocumentState& state);
    ~DiskWatch() override;

    // What the file on disk is now, next to what was read or written.
    Change change() const { return change_; }
    // The user chose to keep the text: this state of the file on disk is
    // no longer reported; a later change is.
    void keep();

signals:
    // After every change of change().
    void changeNoticed();

private:
    void follow();
    void check();
    void report(Change change);

    DocumentState& state_;
    int stateListener_ = 0;
    QFileSystemWatcher watcher_;
    QTimer settle_;  // one check for a burst of events
    std::string watched_;
    FileStamp known_;  // what the file was when last read or written
    Change change_ = Change::none;
    std::optional<FileStamp> kept_;  // the file on disk when the user chose to keep the text
};

}  // namespace quillon
