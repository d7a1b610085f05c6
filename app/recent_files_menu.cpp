/*
 * Fills a submenu of the File menu from the stored list of recent files and turns a chosen entry
 * into openRequested. A listener on the document state feeds the list, while the entries are
 * rebuilt when the submenu is about to show, so follow() need not touch the menu.
 */
#include "app/recent_files_menu.h"

#include "app/document_state.h"
#include "platform/local_file_name.h"

#include <QMenu>

#include <sys/stat.h>

namespace quillon {

RecentFilesMenu::RecentFilesMenu(QMenu& fileMenu, QAction* before, DocumentState& state)
    : state_(state), files_(recentFilesPath()), menu_(new QMenu(QStringLiteral("&Recent files"), &fileMenu))
{
    menu_->setObjectName(QStringLiteral("RecentFiles1"));
    fileMenu.insertMenu(before, menu_);
    connect(menu_, &QMenu::aboutToShow, this, &RecentFilesMenu::refresh);
    stateListener_ = state_.addListener([this] { follow(); });
    refresh();
}

RecentFilesMenu::~RecentFilesMenu()
{
    state_.removeListener(stateListener_);
}

// A file opened or saved becomes the newest entry; the state's other
// changes (each keystroke) cost a comparison.
void RecentFilesMenu::follow()
{
    const std::string& file = state_.currentFile();
    if (file == recorded_)
        return;
    // An empty name is recorded too, so reopening the same file after the document had none puts
    // it at the front again.
    recorded_ = file;
    if (!file.empty())
        files_.add(file);
}

void RecentFilesMenu::refresh()
{
    menu_->clear();
    int number = 0;
    for (const std::string& file : files_.files()) {
        const QString name = fileNameOfBytes(QByteArray::fromStdString(file));
        const QString shown = shownFileName(file);
        // The number goes in first, so a "%1" in a file name stays as it is; "a&b.xml" as the
        // first entry becomes "&1 a&&b.xml", with 1 as its key.
        QAction* entry = menu_->addAction(
            QStringLiteral("&%1 %2").arg(++number).arg(QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        struct stat info {};
        entry->setEnabled(::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode));
        connect(entry, &QAction::triggered, this, [this, name] { emit openRequested(name); });
    }
    if (number == 0)
        menu_->addAction(QStringLiteral("No recent files"))->setEnabled(false);
}

}  // namespace quillon
