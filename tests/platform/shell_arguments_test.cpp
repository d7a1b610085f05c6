// Programs started by the platform layer get each argument as one argument,
// never through a shell: nothing in an address or path can run anything.
#include "platform/qt_platform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace quillon {
namespace {

// A program that writes each of its arguments on a line of its own.
QString writeRecorder(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // Quoted "$@" and printf '%s\n' put each argument out untouched, one to a line. The output
    // goes to the script's own path plus ".out", which is where recordedArguments looks for it.
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out\"\n");
    // Closing flushes the text and gives up the write handle; Linux refuses to execute a file that
    // is still open for writing.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Polls for the recorder's output because the program runs on its own after the start call
// returns. A recorder started without arguments still creates the file, and the result is then an
// empty list.
QStringList recordedArguments(const QString& recorder)
{
    QFile out(recorder + ".out");
    QElapsedTimer waited;
    waited.start();
    while (!out.exists() && waited.elapsed() < 20000)
        QThread::msleep(20);
    QThread::msleep(100);  // let the program finish writing
    EXPECT_TRUE(out.open(QIODevice::ReadOnly)) << "the program was not started";
    QStringList lines = QString::fromUtf8(out.readAll()).split(QLatin1Char('\n'));
    // Every argument ends in a line break, so the split leaves an empty piece at the end: "a\nb\n"
    // gives "a", "b" and "".
    lines.removeLast();
    return lines;
}

// A shell that expanded any of the three touch forms would leave a file SHELL_RAN in the current
// directory. No argument may contain a line break, since the recorder would then show it as two.
const QStringList kAwkwardArguments = {
    QStringLiteral("/tmp/a file with spaces.xml"), QStringLiteral("\"quoted\" and 'single'"),
    QStringLiteral("x; touch SHELL_RAN"),          QStringLiteral("$(touch SHELL_RAN)"),
    QStringLiteral("`touch SHELL_RAN`"),           QStringLiteral("-leading-dash"),
};

TEST(ShellArguments, ProgramsReceiveEveryArgumentUnchanged)
{
    QTemporaryDir dir;
    const QString recorder = writeRecorder(dir, QStringLiteral("browser"));
    const QString before = QDir::currentPath();
    // The touch commands name a relative path, so the program has to start in the folder where the
    // test later looks for SHELL_RAN.
    QDir::setCurrent(dir.path());
    QtPlatform platform(QStringLiteral("Quillon"));
    EXPECT_TRUE(platform.startProgram(recorder, kAwkwardArguments, std::chrono::milliseconds(300)).started);
    EXPECT_EQ(recordedArguments(recorder), kAwkwardArguments);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("SHELL_RAN"))));
    // Put back while the folder still exists; dir removes it when the test returns.
    QDir::setCurrent(before);
}

TEST(ShellArguments, ShellOpenHandsTheAddressOverAsOneArgument)
{
    QTemporaryDir dir;
    // The desktop's opener is looked up on the search path; ours records.
    const QString recorder = writeRecorder(dir, QStringLiteral("xdg-open"));
    const QByteArray path = qgetenv("PATH");
    // The test's folder goes first so that its xdg-open is found before an installed one; the old
    // path follows so that other programs are still found.
    qputenv("PATH", QFile::encodeName(dir.path()) + ":" + path);
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QtPlatform platform(QStringLiteral("Quillon"));
    const QString address = QStringLiteral("http://example.org/a b?q=\"x\";$(touch SHELL_RAN)");
    platform.shellOpen(address);
    const QStringList received = recordedArguments(recorder);
    ASSERT_EQ(received.size(), 1);
    // Only the part before the first space is compared, so the test holds whether or not the space
    // and quotes arrive percent-encoded. The size check above is what shows that the address was
    // not split.
    EXPECT_TRUE(received[0].startsWith(QStringLiteral("http://example.org/a")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("SHELL_RAN"))));
    QDir::setCurrent(before);
    qputenv("PATH", path);
}

// A program that ends at once with a failure status did not start; one that
// runs on, or ends well, did. The watch never waits for a running program.
TEST(ShellArguments, ABrowserThatFailsAtOnceIsNotStarted)
{
    QTemporaryDir dir;
    // Writes an executable shell script with the given body and returns its full path, so each
    // case below starts a real process.
    auto script = [&dir](const char* name, const char* body) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("#!/bin/sh\n") + body + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    };
    struct StartCase {
        const char* name;
        QString program;
        bool started;
        QString failure;
    };
    // Both ways of failing are covered: a program that starts and soon ends badly, and one that
    // can't be started at all. A kill by signal 9 is expected as status 137, which is 128 + 9.
    // "sleep 5" outlasts the 300 ms watch and so counts as started.
    const StartCase cases[] = {
        {"fails at once", script("fails", "exit 3"), false, QStringLiteral("ended at once with exit status 3")},
        {"killed at once", script("killed", "kill -9 $$"), false, QStringLiteral("ended at once with exit status 137")},
        {"hands over and ends well", script("hands-over", "exit 0"), true, {}},
        {"runs on", script("runs-on", "sleep 5"), true, {}},
        {"not a program", dir.filePath(QStringLiteral("missing")), false,
         QStringLiteral("could not be started: No such file or directory")},
        {"not on the search path", QStringLiteral("quillon-no-such-browser"), false,
         QStringLiteral("is not installed")},
    };
    QtPlatform platform(QStringLiteral("Quillon"));
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        const ProgramStart outcome = platform.startProgram(c.program, {}, std::chrono::milliseconds(300));
        EXPECT_EQ(outcome.started, c.started);
        EXPECT_EQ(outcome.failure.toStdString(), c.failure.toStdString());
        // The limit lies between the 300 ms watch and the 5 s sleep: waiting for "runs on" to end
        // would take about 5000 ms and fail, while a slow machine still has some 1700 ms to spare.
        EXPECT_LT(timer.elapsed(), 2000) << "the watch waited for the program to end";
    }
}

}  // namespace
}  // namespace quillon
