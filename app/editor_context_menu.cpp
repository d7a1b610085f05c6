// The editor's context menu, built afresh for each right click.
#include "app/editor_context_menu.h"

#include "app/command_runner.h"
#include "app/edit_commands.h"
#include "editor/view/tadv_memo.h"
#include "platform/platform.h"

#include <QAction>
#include <QMenu>

namespace quillon {

void showEditorContextMenu(const EditorContextMenuParts& parts, const QPoint& globalPos)
{
    const TextModel& model = parts.editor.model();
    bool clipboardHasText = false;
    // A clipboard that cannot be read only greys out Paste; the rest of the menu still opens.
    try {
        clipboardHasText = parts.platform.clipboardHasText();
    } catch (const ClipboardError&) {
        clipboardHasText = false;
    }
    const bool selected = model.hasSelection();

    QMenu menu(&parts.editor);
    menu.setObjectName(QStringLiteral("EditorContextMenu"));
    EditCommands& commands = parts.commands;
    CommandRunner& runner = parts.runner;
    // Takes a pointer to a member of EditCommands, so one helper serves the edit items. The
    // enabled state is fixed when the item is added and does not follow later changes.
    auto add = [&](const QString& caption, bool enabled, void (EditCommands::*edit)(), const char* inWords) {
        QAction* item = menu.addAction(caption);
        item->setEnabled(enabled);
        // The member pointer is captured by value because it is a parameter of this helper and
        // gone when a click comes; the commands object and the runner belong to the caller and are
        // held by reference.
        const Command command{QString::fromLatin1(inWords), [&commands, edit] { (commands.*edit)(); }};
        QObject::connect(item, &QAction::triggered, &menu, [&runner, command] { runner.run(command); });
    };
    add(QStringLiteral("Undo"), model.history().canUndo(), &EditCommands::undo, "undo the last edit");
    add(QStringLiteral("Redo"), model.history().canRedo(), &EditCommands::redo, "redo the edit");
    menu.addSeparator();
    add(QStringLiteral("Copy\tCtrl-C"), selected, &EditCommands::copy, "copy the text");
    add(QStringLiteral("Cut\tCtrl-X"), selected, &EditCommands::cut, "cut the text");
    add(QStringLiteral("Paste\tCtrl-V"), clipboardHasText, &EditCommands::paste, "paste the text");
    add(QStringLiteral("Delete"), selected, &EditCommands::deleteSelection, "delete the text");
    menu.addSeparator();
    add(QStringLiteral("Select All\tCtrl-A"), true, &EditCommands::selectAll, "select the text");
    QAction* copyXPath = menu.addAction(QStringLiteral("Copy XPath"));
    // Connected separately because this command comes ready-made from the caller and is no member
    // of EditCommands. It is copied into the connection.
    QObject::connect(copyXPath, &QAction::triggered, &menu,
                     [&runner, command = parts.copyXPath] { runner.run(command); });
    // The menu is a local object, so it must be finished with when this call returns; its items
    // and their connections are destroyed with it.
    parts.platform.runPopupMenu(menu, globalPos);
}

}  // namespace quillon
