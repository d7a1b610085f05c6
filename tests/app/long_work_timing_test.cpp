// How long the window's event loop stops during long commands on a large
// document: a timer ticking every few milliseconds measures the longest gap
// between its ticks while each command runs. Compared with the command's
// own time in the same run, never with a fixed time.
#include "tests/app/drive_fixture.h"
#include "tests/app/large_catalogue.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace quillon {
namespace {

struct Pause {
    double longestGapMs = 0;
    double commandMs = 0;
};

class LongWorkTimingTest : public DriveTest {
protected:
    // The script runs from outside any event loop, as a click does: the time
    // before the first tick and after the last counts as a gap too.
    Pause measure(const QString& script)
    {
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setInterval(2);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        ticker.start();
        clock.start();
        run(script);
        const qint64 total = clock.nsecsElapsed();
        longest = std::max(longest, total - last);
        ticker.stop();
        return {static_cast<double>(longest) / 1e6, static_cast<double>(total) / 1e6};
    }
};

TEST_F(LongWorkTimingTest, TheWindowKeepsRunningDuringLongCommands)
{
    const QString path = writeFile("catalogue.xml", largeCatalogue(1200000));
    const struct {
        const char* name;
        QString script;
    } commands[] = {
        {"Open", "answer open " + path + "\nclick ToolButton1"},
        {"Validate", "click ToolButton9"},
        {"Save as", "answer save " + tempPath("copy.xml") + "\nclick Saveas1"},
        {"XPath", "xpath \"//book[@id='b1100000']\""},
        {"Format", "click ToolButton2"},
    };
    for (const auto& command : commands) {
        const Pause pause = measure(command.script);
        std::printf("%-9s took %8.1f ms; the longest pause of the window %7.1f ms\n", command.name, pause.commandMs,
                    pause.longestGapMs);
        EXPECT_LT(pause.longestGapMs, pause.commandMs / 4) << command.name;
    }
    EXPECT_EQ(joined("show boxes"), "box info \"Information\" \"XML document is valid.\"");
    EXPECT_EQ(one("show caption"), "caption: * Quillon - " + tempPath("copy.xml").toStdString());
    // A command that runs long shows what it does in the status line.
    EXPECT_EQ(one("show progress").rfind("progress: \"Formatting... ", 0), 0u);
}

}  // namespace
}  // namespace quillon
