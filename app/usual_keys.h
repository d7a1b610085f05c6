#pragma once
// What a desktop user expects beyond the command table's own shortcuts: the
// usual keys of an editor (Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+G, F3 ...), given to
// the rows that have none of their own or beside the one they have, and the
// access keys (Alt+letter) of the menus and their items.

#include <QKeySequence>
#include <QList>
#include <QString>

namespace quillon {

// The keys a control gets in addition to its row's own shortcut.
QList<QKeySequence> usualKeysOf(const QString& controlName);

// The caption with its access key marked ("&File"); a control without one
// keeps its caption.
QString captionWithAccessKey(const QString& controlName, const QString& caption);

}  // namespace quillon
