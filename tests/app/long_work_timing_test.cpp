// How long the window's event loop stops during long commands on a large
// document: a timer ticking every few milliseconds measures the longest gap
// between its ticks while each command runs. Compared with the command's
// own time in the same run, never with a fixed time.
#include "tests/app/drive_fixture.h"
#include "tests/app/large_catalogue.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace quillon {
namespace {

struct Pause {
    double longestGapMs = 0;
    double commandMs = 0;
};

struct TimedCommand {
    const char* name;
    QString script;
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

    // The long commands on the catalogue at `path`; Format comes last, as it
    // changes the text.
    std::vector<TimedCommand> longCommands(const QString& path)
    {
        return {
            {"Open", "answer open " + path + "\nclick ToolButton1"},
            {"Validate", "click ToolButton9"},
            {"Save as", "answer save " + tempPath("copy.xml") + "\nclick Saveas1"},
            {"Format", "click ToolButton2"},
        };
    }
};

TEST_F(LongWorkTimingTest, TheWindowKeepsRunningDuringLongCommands)
{
    const QString path = writeFile("catalogue.xml", largeCatalogue(1200000));
    std::vector<TimedCommand> commands = longCommands(path);
    commands.insert(commands.end() - 1, {"XPath", "xpath \"//book[@id='b1100000']\""});
    for (const TimedCommand& command : commands) {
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

// Esc pressed as a long step starts ends the command in a small part of the
// time it takes to its end: reading, splitting, parsing and checking all
// stop between pieces, and what the stopped step made is freed elsewhere.
TEST_F(LongWorkTimingTest, EscEndsEachCommandSoonAfterItsStepStarts)
{
    const QString path = writeFile("catalogue.xml", largeCatalogue(1200000));
    run("answer open " + path + "\nclick ToolButton1");
    for (const TimedCommand& command : longCommands(path)) {
        const double stoppedMs = measure("cancel after 0\n" + command.script).commandMs;
        const double fullMs = measure(command.script).commandMs;
        std::printf("%-9s took %8.1f ms; stopped by Esc as it began, %7.1f ms\n", command.name, fullMs, stoppedMs);
        EXPECT_LT(stoppedMs, fullMs / 4) << command.name;
    }
}

}  // namespace
}  // namespace quillon
