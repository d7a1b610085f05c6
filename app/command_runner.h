#pragma once
// The one path every command takes, whatever started it (menu item, tool
// button, shortcut, context menu, dialog button, link, the command line, a
// dropped file): it runs the command to its end or to its first failure and
// shows a failure in the error box, worded the same way for every route.
// A command cancelled by the user ends with no box. While a command's long
// step runs, a command that a timer starts waits until it is over.

#include "app/command.h"

#include <QString>

class QWidget;

namespace quillon {

class EDOMParseError;
class LongWork;
class Platform;
class TAdvMemo;

class CommandRunner {
public:
    // The error box is owned by `window` (none: the desktop's); a parse
    // error's source line is shown in the character set of the editor's
    // text, and once its box has closed the editor shows the error's place.
    CommandRunner(Platform& platform, QWidget* window, TAdvMemo& editor, const LongWork& longWork);

    void run(const Command& command);

private:
    void reportFailure(const QString& message);
    QString parseErrorMessage(const EDOMParseError& error) const;
    void showErrorPlace(const EDOMParseError& error);

    Platform& platform_;
    QWidget* window_;
    TAdvMemo& editor_;
    const LongWork& longWork_;
};

}  // namespace quillon
