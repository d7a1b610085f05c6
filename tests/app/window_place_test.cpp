// The main window's first place: the designed size where it fits, shrunk to
// the screen's available area where it does not, frame included, centred.
#include "app/window_place.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

// The tests check the placing in two ways. The first calls firstWindowPlace with made-up screens
// and frames and compares rectangles. The second starts the drive program on a simulated scaled
// screen and reads back the place it reports.
const QSize kDesigned(828, 455);

std::string describe(const QRect& r)
{
    // Rectangles are compared as text, so a failure shows size and position in the same order as
    // the program's "show window" line.
    return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at " + std::to_string(r.x()) + " " +
           std::to_string(r.y());
}

struct PlaceCase {
    const char* name;
    // The area may start away from 0 0, as with a panel at the top and left, and the expected
    // place has to move with it.
    QRect available;
    QMargins frame;
    QRect expected;  // the client area
};

TEST(FirstWindowPlace, IsTheDesignedSizeShrunkToTheAvailableArea)
{
    // Centring halves what is left over: (1600 - 828) / 2 is 386, and (1000 - 455) / 2 is 272,
    // rounded down. A frame is counted first. With 2, 30, 2 and 2 on 800 x 500, the width is 800 -
    // 4 = 796. The height takes 455 + 32 = 487, leaving 13, so the top is 6 + 30 = 36.
    const PlaceCase cases[] = {
        {"fits: designed and centred", QRect(0, 0, 1600, 1000), {}, QRect(386, 272, 828, 455)},
        {"narrow screen: width shrunk", QRect(0, 0, 800, 500), {}, QRect(0, 22, 800, 455)},
        {"low screen: height shrunk", QRect(0, 0, 1600, 400), {}, QRect(386, 0, 828, 400)},
        {"a panel at the top and left", QRect(60, 30, 700, 300), {}, QRect(60, 30, 700, 300)},
        {"the frame fits too", QRect(0, 0, 800, 500), QMargins(2, 30, 2, 2), QRect(2, 36, 796, 455)},
        {"the frame shrinks the height", QRect(0, 0, 1000, 470), QMargins(1, 20, 1, 1), QRect(86, 20, 828, 449)},
        {"no screen: the designed size", QRect(), {}, QRect(0, 0, 828, 455)},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect place = firstWindowPlace(kDesigned, c.available, c.frame);
        EXPECT_EQ(describe(place), describe(c.expected));
        // An empty area contains nothing, so the check is left out for the case without a screen.
        // Elsewhere the client area with its frame added must lie inside.
        if (!c.available.isEmpty()) {
            EXPECT_TRUE(c.available.contains(place.marginsAdded(c.frame)));
        }
    }
}

// The whole program on a 1600 x 1000 screen scaled by two: 800 x 500
// logical pixels, narrower than the designed window.
TEST(FirstWindowPlace, ScaledScreenFirstWindowWiderThanTheScreen)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1600, "height": 1000,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // Closing writes out the buffered text before the program reads the file.
    file.close();

    QProcess drive;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt takes the scale factor when an application starts, so the case needs its own process.
    // Setting it in the child's environment leaves this test program unscaled.
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    drive.setProcessEnvironment(environment);
    drive.start(QStringLiteral(QUILLON_DRIVE_PROGRAM),
                {QStringLiteral("-platform"), QStringLiteral("offscreen:configfile=") + config});
    ASSERT_TRUE(drive.waitForStarted());
    drive.write("show window\n");
    // Ends the program's input after the one command. The wait below gives it thirty seconds to
    // finish.
    drive.closeWriteChannel();
    ASSERT_TRUE(drive.waitForFinished(30000));
    const QString out = QString::fromUtf8(drive.readAllStandardOutput()).trimmed();
    const QRegularExpressionMatch match =
        QRegularExpression(
            QStringLiteral(
                "^window: (\\d+) x (\\d+) at (-?\\d+) (-?\\d+) screen (\\d+) x (\\d+) at (-?\\d+) (-?\\d+)$"))
            .match(out);
    ASSERT_TRUE(match.hasMatch()) << out.toStdString();
    auto number = [&match](int n) { return match.captured(n).toInt(); };
    // The line prints the size before the position, while QRect takes the position first, hence
    // the order 3, 4, 1, 2.
    const QRect window(number(3), number(4), number(1), number(2));
    const QRect available(number(7), number(8), number(5), number(6));
    EXPECT_EQ(available, QRect(0, 0, 800, 500));
    EXPECT_TRUE(available.contains(window)) << out.toStdString();
    // The screen is 800 wide, so the window may give up at most twenty more.
    EXPECT_GE(window.width(), 780) << "shrunk only as far as the screen asks";
    EXPECT_EQ(window.height(), kDesigned.height()) << "the height fits as designed";
}

}  // namespace
}  // namespace quillon
