// The command line of quillon and quillon-drive: what it is read as, and
// the real programs answering --help, --version and mistakes without a
// display.
#include "app/command_line.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace quillon {
namespace {

// Checks the command line at two levels. Tables of arguments go straight to parseCommandLine,
// whose result says which file to open, what to print, whether to end with an exit code and what
// to pass on to Qt; then the built programs are run as child processes and their exit codes and
// output compared. Expected file paths are made absolute against the current folder, as the parser
// is expected to do, so the parse tests hold wherever they are run.
QString absolute(const char* path)
{
    return QDir::current().absoluteFilePath(QString::fromUtf8(path));
}

struct ParseCase {
    const char* name;
    QStringList arguments;  // after the program's name
    // No value means that no file was named. An empty string means that an empty name was given,
    // which is kept as a file.
    std::optional<QString> file;
    // With a code the program is to end at once; without one it runs on, and just then are the
    // toolkit arguments compared.
    std::optional<int> exitCode;
    // The beginning of the text is enough, but an empty string here demands that nothing at all is
    // printed. The same holds for errorStart.
    QString outputStart;
    QString errorStart;
    QStringList toolkitArguments;  // after the program's name, when it runs on
};

TEST(CommandLine, IsReadAsTheProgramExpects)
{
    // Help prints this on standard output with code 0. An unknown option prints it on standard
    // error, after the message and an empty line, with code 2.
    const QString usage = QStringLiteral("Usage: quillon [options] [file]\n");
    // The cases also fix some less obvious readings: -hv is one unknown option and not -h with -v,
    // everything after -- is a file name, and --style=Fusion reaches Qt as two arguments.
    const ParseCase cases[] = {
        {"Nothing", {}, std::nullopt, std::nullopt, {}, {}, {}},
        {"AbsoluteFile", {"/tmp/a.xml"}, QStringLiteral("/tmp/a.xml"), std::nullopt, {}, {}, {}},
        {"RelativeFile", {"sub/../a.xml"}, absolute("a.xml"), std::nullopt, {}, {}, {}},
        {"EmptyFileName", {""}, QString(), std::nullopt, {}, {}, {}},
        {"FileThatLooksLikeAnOption", {"--", "-v"}, absolute("-v"), std::nullopt, {}, {}, {}},
        {"SeveralFiles",
         {"a.xml", "b.xml", "c.xml"},
         absolute("a.xml"),
         std::nullopt,
         {},
         "quillon: Quillon edits one file at a time; not opened: b.xml, c.xml\n",
         {}},
        {"Help", {"--help"}, std::nullopt, 0, usage, {}, {}},
        {"ShortHelp", {"-h", "a.xml"}, std::nullopt, 0, usage, {}, {}},
        {"Version", {"--version"}, std::nullopt, 0, "Quillon 1.03\n", {}, {}},
        {"VersionAfterAFile", {"a.xml", "-v"}, std::nullopt, 0, "Quillon 1.03\n", {}, {}},
        {"UnknownOption",
         {"--frobnicate", "a.xml"},
         std::nullopt,
         2,
         {},
         "quillon: Unknown option 'frobnicate'.\n\n" + usage,
         {}},
        {"CompactedShortOptions", {"-hv"}, std::nullopt, 2, {}, "quillon: Unknown option 'hv'.\n\n" + usage, {}},
        {"ToolkitOptionWithoutItsValue", {"-style"}, std::nullopt, 2, {}, "quillon: Missing value after '-style'.", {}},
        {"ToolkitOptionsGoToQt",
         {"-platform", "offscreen", "a.xml", "-reverse"},
         absolute("a.xml"),
         std::nullopt,
         {},
         {},
         {"-platform", "offscreen", "-reverse"}},
        {"ToolkitOptionWithEquals", {"--style=Fusion"}, std::nullopt, std::nullopt, {}, {}, {"-style", "Fusion"}},
        {"FileNamedLikeAToolkitOption", {"--", "-reverse"}, absolute("-reverse"), std::nullopt, {}, {}, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first argument is a full path, yet the expected texts begin with the bare name
        // quillon.
        const CommandLine line = parseCommandLine(QStringList{QStringLiteral("/usr/bin/quillon")} + c.arguments, {});
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.exitCode, c.exitCode);
        EXPECT_TRUE(line.standardOutput.startsWith(c.outputStart)) << line.standardOutput.toStdString();
        // startsWith accepts any text when the prefix is empty, so this comparison is what catches
        // unexpected output.
        EXPECT_EQ(c.outputStart.isEmpty(), line.standardOutput.isEmpty()) << line.standardOutput.toStdString();
        EXPECT_TRUE(line.standardError.startsWith(c.errorStart)) << line.standardError.toStdString();
        EXPECT_EQ(c.errorStart.isEmpty(), line.standardError.isEmpty()) << line.standardError.toStdString();
        if (!c.exitCode) {
            EXPECT_EQ(line.toolkitArguments, QStringList{QStringLiteral("/usr/bin/quillon")} + c.toolkitArguments);
        }
    }
}

TEST(CommandLine, HelpNamesTheProgramAndOurOptionsOnly)
{
    // Another program name and a description: the usage line must follow the name, and the
    // description must come right below it.
    const CommandLine line = parseCommandLine({QStringLiteral("/opt/q/quillon-drive"), QStringLiteral("--help")},
                                              QStringLiteral("Drives it."));
    EXPECT_TRUE(line.standardOutput.startsWith("Usage: quillon-drive [options] [file]\nDrives it.\n"))
        << line.standardOutput.toStdString();
    for (const char* shown : {"-h, --help", "-v, --version", "file "})
        EXPECT_TRUE(line.standardOutput.contains(QLatin1String(shown))) << shown;
    // The parser accepts the toolkit options, as the cases above show, but the help must not list
    // them. help-all is an option that QCommandLineParser can add by itself.
    for (const char* hidden : {"platform", "style", "reverse", "help-all"})
        EXPECT_FALSE(line.standardOutput.contains(QLatin1String(hidden))) << hidden;
}

TEST(ToolkitArgv, HandsQtTheArgumentsAsBytes)
{
    // The ü takes two bytes in UTF-8, C3 BC. The array must also end with a null pointer after its
    // three arguments, as a C program's argv does.
    ToolkitArgv argv({QStringLiteral("quillon"), QStringLiteral("-style"), QStringLiteral("Füsion")});
    ASSERT_EQ(argv.argc(), 3);
    EXPECT_STREQ(argv.argv()[0], "quillon");
    EXPECT_STREQ(argv.argv()[2], "F\xC3\xBCsion");
    EXPECT_EQ(argv.argv()[3], nullptr);
}

// --- The real programs ----------------------------------------------------------------

struct ProgramRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs a program with no display to be had: an X display that does not
// exist, no Wayland and no platform chosen. A program that tried to open a
// window would fail to start Qt and end abnormally.
ProgramRun runWithoutDisplay(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited platform such as offscreen would let Qt start without a display and hide a
    // program that opens a window too early.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99999"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // EXPECT and not ASSERT, since GoogleTest's ASSERT macros return without a value and this
    // function returns one.
    EXPECT_TRUE(process.waitForStarted(10000)) << program.toStdString();
    process.write(input);
    // Ends the child's standard input, so a program that reads commands from it sees their end and
    // does not wait for more.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    ProgramRun run;
    // The message is evaluated just when the check fails. Otherwise it would empty the error
    // channel before run.errors is filled below.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAllStandardError().toStdString();
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

struct ProgramCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    // %1 stands for the program's file name in both expected texts, so one table serves both
    // programs.
    const char* outputStart;
    const char* errorStart;
};

TEST(Programs, AnswerWithoutADisplay)
{
    const ProgramCase cases[] = {
        {"Version", {"--version"}, 0, "Quillon 1.03\n", ""},
        {"Help", {"--help"}, 0, "Usage: %1 [options] [file]\n", ""},
        {"UnknownOption", {"--frobnicate"}, 2, "", "%1: Unknown option 'frobnicate'.\n\nUsage: %1 [options] [file]\n"},
        {"MissingValue", {"a.xml", "-platform"}, 2, "", "%1: Missing value after '-platform'.\n\nUsage: %1 "},
    };
    for (const QString& program : {QStringLiteral(QUILLON_PROGRAM), QStringLiteral(QUILLON_DRIVE_PROGRAM)}) {
        // The part after the last slash, which is how the program names itself in its usage and
        // error lines.
        const QString name = program.section(QLatin1Char('/'), -1);
        for (const ProgramCase& c : cases) {
            SCOPED_TRACE(name.toStdString() + " " + c.name);
            const ProgramRun run = runWithoutDisplay(program, c.arguments);
            EXPECT_EQ(run.exitCode, c.exitCode);
            // replace leaves a text without %1 as it is, where QString::arg would print a warning.
            const QByteArray output = QString::fromUtf8(c.outputStart).replace(QStringLiteral("%1"), name).toUtf8();
            const QByteArray errors = QString::fromUtf8(c.errorStart).replace(QStringLiteral("%1"), name).toUtf8();
            EXPECT_TRUE(run.output.startsWith(output)) << run.output.toStdString();
            EXPECT_EQ(output.isEmpty(), run.output.isEmpty()) << run.output.toStdString();
            EXPECT_TRUE(run.errors.startsWith(errors)) << run.errors.toStdString();
            EXPECT_EQ(errors.isEmpty(), run.errors.isEmpty()) << run.errors.toStdString();
        }
    }
}

// quillon-drive FILE starts as quillon FILE does, then takes its commands.
TEST(Programs, DriveOpensTheFileNamedOnItsCommandLine)
{
    QTemporaryDir temp;
    QFile file(temp.filePath(QStringLiteral("doc.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<doc/>\n");
    // Closed before the child starts, so that the bytes are on disk when it reads them.
    file.close();
    QProcess process;
    // The file is named relative to this folder, while the caption must show its full path.
    process.setWorkingDirectory(temp.path());
    process.start(QStringLiteral(QUILLON_DRIVE_PROGRAM), {QStringLiteral("doc.xml"), QStringLiteral("more.xml")});
    ASSERT_TRUE(process.waitForStarted(10000));
    process.write("show caption\nshow status\nshow lines\nshow boxes\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // The current folder as the system reports it, with no symbolic link in it.
    const std::string path = QDir(temp.path()).canonicalPath().toStdString() + "/doc.xml";
    // The whole output is compared. show boxes adds no line, so opening the file raised no message
    // box; the note about the second file goes to standard error.
    EXPECT_EQ(process.readAllStandardOutput().toStdString(),
              "caption: Quillon - " + path + "\nstatus: Status: openned\nline 0: <doc/>\n");
    EXPECT_TRUE(process.readAllStandardError().contains(
        "quillon-drive: Quillon edits one file at a time; not opened: more.xml\n"));
}

}  // namespace
}  // namespace quillon
