#pragma once
// The one path every command takes, whatever started it (menu item, tool
// button, shortcut, context menu, dialog button, link, the command line, a
// dropped file): it runs the command to its end or to its first failure and
// shows a failure in the error box, worded the same way for every route.

#include "app/command.h"

#include <QString>

class QWidget;

namespace quillon {

class EDOMParseError;
class Platform;
class TextModel;

class CommandRunner {
public:
    // The error box is owned by `window` (none: the desktop's); a parse
    // error's source line is shown in the character set of `text`.
    CommandRunner(Platform& platform, QWidget* window, const TextModel& text);

    void run(const Command& command);

private:
    void reportFailure(const QString& message);
    QString parseErrorMessage(const EDOMParseError& error) const;

    Platform& platform_;
    QWidget* window_;
    const TextModel& text_;
};

}  // namespace quillon
