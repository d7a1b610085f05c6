#pragma once
// View in IE: the current file in the desktop's web browser, in a private
// window where the browser offers one.

#include <QString>
#include <QStringList>

namespace quillon {

class Platform;

// The program to start and its arguments, each passed as one argument.
struct BrowserStart {
    QString program;     // empty: open `arguments[0]` with the default handler
    QStringList arguments;
};

// Firefox gets --private-window, Chromium and Chrome --incognito; without
// them the desktop's default handler opens the file, without private mode.
// An empty file name asks for the private window alone.
BrowserStart browserStartFor(Platform& platform, const QString& currentFile);

void viewInBrowser(Platform& platform, const QString& currentFile);

}  // namespace quillon
