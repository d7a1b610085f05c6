#pragma once
// The command line of quillon and quillon-drive: `[options] [FILE]`. It is
// read before anything opens a window, so --help, --version and mistakes
// are answered without a display.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quillon {

struct CommandLine {
    // The file to open after start-up, made absolute from the current folder.
    std::optional<QString> file;
    // The program name and Qt's own options (-platform, -style, ...), for
    // QApplication; nothing of ours reaches Qt, so a file named like one of
    // its options stays a file.
    QStringList toolkitArguments;
    QString standardOutput;  // the help or the version
    QString standardError;   // a mistake and the usage, or the files left out
    // Set when the program ends here without a window: 0 after --help or
    // --version, 2 after a mistake.
    std::optional<int> exitCode;
};

// Reads the arguments, the program's own path first. The description is the
// help's second line.
CommandLine parseCommandLine(const QStringList& arguments, const QString& description);

// Reads argv, prints what the command line says on standard output and
// standard error, and returns it.
CommandLine readCommandLine(int argc, char* argv[], const QString& description);

// argc and argv for QApplication, which keeps both for the whole run.
class ToolkitArgv {
public:
    explicit ToolkitArgv(const QStringList& arguments);
    ToolkitArgv(const ToolkitArgv&) = delete;
    ToolkitArgv& operator=(const ToolkitArgv&) = delete;

    int& argc() { return argc_; }
    char** argv() { return pointers_.data(); }

private:
    std::vector<QByteArray> bytes_;
    std::vector<char*> pointers_;
    int argc_ = 0;
};

}  // namespace quillon
