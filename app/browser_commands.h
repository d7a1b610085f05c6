#pragma once
// View in IE: the current file in the desktop's web browser, in a private
// window where the browser offers one.

#include <QString>
#include <QStringList>

#include <vector>

namespace quillon {

class Platform;

// A program to start and its arguments, each passed as one argument.
struct BrowserStart {
    QString program;
    QStringList arguments;
};

// The starts to try, in order: Firefox with --private-window, Chromium and
// Chrome with --incognito (the document as an absolute path, or nothing for
// the private window alone); then, without private mode, x-www-browser,
// sensible-browser and xdg-open with the page: the document's file:// URL,
// or an empty page when there is no document. Only programs found on the
// search path are listed.
std::vector<BrowserStart> browserStartsFor(Platform& platform, const QString& currentFile);

// Starts the first of those that starts and does not end at once with a
// failure status; when none does, fails with a message that says why.
void viewInBrowser(Platform& platform, const QString& currentFile);

}  // namespace quillon
