#include "app/browser_commands.h"

#include "platform/platform.h"

#include <QFileInfo>

namespace quillon {

namespace {

struct KnownBrowser {
    const char* program;
    const char* privateOption;
};

constexpr KnownBrowser kBrowsers[] = {
    {"firefox", "--private-window"},
    {"firefox-esr", "--private-window"},
    {"chromium", "--incognito"},
    {"chromium-browser", "--incognito"},
    {"google-chrome", "--incognito"},
    {"google-chrome-stable", "--incognito"},
};

}  // namespace

BrowserStart browserStartFor(Platform& platform, const QString& currentFile)
{
    // An absolute path can never be taken for an option, whatever its name.
    const QString document = currentFile.isEmpty() ? QString() : QFileInfo(currentFile).absoluteFilePath();
    for (const KnownBrowser& browser : kBrowsers) {
        const QString program = QString::fromLatin1(browser.program);
        if (!platform.programExists(program))
            continue;
        QStringList arguments{QString::fromLatin1(browser.privateOption)};
        if (!document.isEmpty())
            arguments << document;
        return {program, arguments};
    }
    if (document.isEmpty())
        return {};
    return {QString(), {document}};
}

void viewInBrowser(Platform& platform, const QString& currentFile)
{
    const BrowserStart start = browserStartFor(platform, currentFile);
    if (!start.program.isEmpty())
        platform.startProgram(start.program, start.arguments);
    else if (!start.arguments.isEmpty())
        platform.shellOpen(start.arguments.constFirst());
}

}  // namespace quillon
