#include "app/browser_commands.h"

#include "platform/platform.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace quillon {

namespace {

struct PrivateBrowser {
    const char* program;
    const char* privateOption;
};

constexpr PrivateBrowser kPrivateBrowsers[] = {
    {"firefox", "--private-window"},     {"firefox-esr", "--private-window"}, {"chromium", "--incognito"},
    {"chromium-browser", "--incognito"}, {"google-chrome", "--incognito"},    {"google-chrome-stable", "--incognito"},
};

// The desktop's own choices of browser, then its default handler.
constexpr const char* kFallbacks[] = {"x-www-browser", "sensible-browser", "xdg-open"};

// What a browser without a private mode is given when there is no document.
constexpr const char* kEmptyPage = "about:blank";

// How long the starts together wait for a browser that fails at once; the
// window takes no input meanwhile.
constexpr std::chrono::milliseconds kFailureWatch{300};

}  // namespace

std::vector<BrowserStart> browserStartsFor(Platform& platform, const QString& currentFile)
{
    // An absolute path or a URL can never be taken for an option, whatever
    // the file's name.
    const QString document = currentFile.isEmpty() ? QString() : QFileInfo(currentFile).absoluteFilePath();
    std::vector<BrowserStart> starts;
    for (const PrivateBrowser& browser : kPrivateBrowsers) {
        const QString program = QString::fromLatin1(browser.program);
        if (!platform.programExists(program))
            continue;
        QStringList arguments{QString::fromLatin1(browser.privateOption)};
        if (!document.isEmpty())
            arguments << document;
        starts.push_back({program, arguments});
    }
    const QString page = document.isEmpty() ? QString::fromLatin1(kEmptyPage)
                                            : QUrl::fromLocalFile(document).toString(QUrl::FullyEncoded);
    for (const char* fallback : kFallbacks) {
        const QString program = QString::fromLatin1(fallback);
        if (platform.programExists(program))
            starts.push_back({program, {page}});
    }
    return starts;
}

void viewInBrowser(Platform& platform, const QString& currentFile)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kFailureWatch;
    QStringList failures;
    for (const BrowserStart& start : browserStartsFor(platform, currentFile)) {
        const auto left = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                                   std::chrono::milliseconds(0));
        const ProgramStart outcome = platform.startProgram(start.program, start.arguments, left);
        if (outcome.started)
            return;
        failures << start.program + QLatin1Char(' ') + outcome.failure;
    }
    if (failures.isEmpty())
        throw std::runtime_error(
            "No web browser could be started: none of Firefox, Chromium, Chrome, "
            "x-www-browser, sensible-browser or xdg-open is installed or would start");
    throw std::runtime_error("No web browser could be started: " + failures.join(QStringLiteral("; ")).toStdString());
}

}  // namespace quillon
