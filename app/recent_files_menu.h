#pragma once
// The File menu's "Recent files": the files last opened or saved, newest
// first, each an Open of that file; a file that is no longer there is
// greyed out. The list follows the document state's current file.

#include "app/recent_files.h"

#include <QObject>
#include <QString>

class QMenu;

namespace quillon {

class DocumentState;

class RecentFilesMenu : public QObject {
    Q_OBJECT

public:
    // Puts the submenu into `fileMenu` before `before` (none: at the end);
    // the submenu belongs to the File menu, this object to its maker.
    RecentFilesMenu(QMenu& fileMenu, QAction* before, DocumentState& state);
    ~RecentFilesMenu() override;

    QMenu& menu() { return *menu_; }
    // The entries as the menu shows them now.
    void refresh();

signals:
    // The name as platform/local_file_name.h carries it.
    void openRequested(const QString& file);

private:
    void follow();

    DocumentState& state_;
    int stateListener_ = 0;
    RecentFiles files_;
    QMenu* menu_;
    std::string recorded_;  // the current file last put on the list
};

}  // namespace quillon
