#include "app/command_line.h"

#include "app/product.h"
#include "platform/local_file_name.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace quillon {

namespace {

// Qt's own options, which QApplication reads: accepted here so that they
// keep working, and handed on to it. They stay out of the help.
const char* const kToolkitOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowicon",
    "qwindowtitle",
    "title",
    "display",
    "name",
    "session",
    "style",
    "stylesheet",
};
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb"};

QString programName(const QStringList& arguments)
{
    const QString name = QFileInfo(arguments.value(0)).fileName();
    return name.isEmpty() ? QStringLiteral("quillon") : name;
}

// The parser writes its own first line, which names no program before a
// QCoreApplication exists; ours names the program as it was started.
QString helpText(const QCommandLineParser& parser, const QString& program)
{
    QString text = parser.helpText();
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    return QStringLiteral("Usage: %1 [options] [file]").arg(program) +
           text.mid(firstBreak < 0 ? text.size() : firstBreak);
}

// The current folder's name, its bytes kept as fileNameOfBytes keeps them
// (Qt's own current path shows a byte that is not UTF-8 as U+FFFD).
QString currentFolder()
{
    const std::unique_ptr<char, void (*)(void*)> folder(::getcwd(nullptr, 0), std::free);
    return folder ? fileNameOfBytes(QByteArray(folder.get())) : QDir::currentPath();
}

QString absolutePath(const QString& path)
{
    // An empty name stays empty, so Open reports it like any missing file.
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(path.startsWith(QLatin1Char('/')) ? path : currentFolder() + QLatin1Char('/') + path);
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments, const QString& description)
{
    QCommandLineParser parser;
    // Qt's options are single-dash words ("-platform offscreen").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(description);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's name and version and ends."));
    parser.addOption(help);
    parser.addOption(version);
    std::vector<QCommandLineOption> toolkitOptions;
    for (const char* name : kToolkitOptionsWithValue)
        toolkitOptions.emplace_back(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    for (const char* name : kToolkitFlags)
        toolkitOptions.emplace_back(QString::fromLatin1(name));
    for (QCommandLineOption& option : toolkitOptions) {
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The XML file to open, as the Open command does; a relative path is "
                                                "taken from the current folder."),
                                 QStringLiteral("[file]"));

    CommandLine result;
    const QString program = programName(arguments);
    if (!parser.parse(arguments)) {
        result.standardError =
            program + QStringLiteral(": ") + parser.errorText() + QStringLiteral("\n\n") + helpText(parser, program);
        result.exitCode = 2;
        return result;
    }
    if (parser.isSet(help)) {
        result.standardOutput = helpText(parser, program);
        result.exitCode = 0;
        return result;
    }
    if (parser.isSet(version)) {
        result.standardOutput = productName() + QLatin1Char(' ') + productVersion() + QLatin1Char('\n');
        result.exitCode = 0;
        return result;
    }

    result.toolkitArguments << arguments.value(0);
    for (const QCommandLineOption& option : toolkitOptions) {
        if (!parser.isSet(option))
            continue;
        const QString word = QLatin1Char('-') + option.names().constFirst();
        if (option.valueName().isEmpty()) {
            result.toolkitArguments << word;
            continue;
        }
        for (const QString& value : parser.values(option))
            result.toolkitArguments << word << value;
    }

    // One document at a time: the first file is opened, the rest are named.
    QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        result.file = absolutePath(files.takeFirst());
    if (!files.isEmpty()) {
        result.standardError = program + QStringLiteral(": ") + productName() +
                               QStringLiteral(" edits one file at a time; not opened: ") +
                               files.join(QStringLiteral(", ")) + QLatin1Char('\n');
    }
    return result;
}

CommandLine readCommandLine(int argc, char* argv[], const QString& description)
{
    // The arguments keep their bytes, so a file named in bytes that are not
    // UTF-8 is the file opened.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << fileNameOfBytes(QByteArray(argv[i]));
    CommandLine commandLine = parseCommandLine(arguments, description);
    std::fputs(commandLine.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(commandLine.standardError.toLocal8Bit().constData(), stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    return commandLine;
}

ToolkitArgv::ToolkitArgv(const QStringList& arguments)
{
    for (const QString& argument : arguments)
        bytes_.push_back(argument.toLocal8Bit());
    for (QByteArray& bytes : bytes_)
        pointers_.push_back(bytes.data());
    argc_ = static_cast<int>(bytes_.size());
    pointers_.push_back(nullptr);
}

}  // namespace quillon
