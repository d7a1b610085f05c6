// quillon-drive: runs the real main window on the scripted platform and
// reads commands from standard input, one per line (see tools/README.md).
// It takes quillon's command line: `quillon-drive FILE` starts as
// `quillon FILE` does.
#include "app/command_line.h"
#include "app/termination_signals.h"
#include "tools/drive_session.h"
#include "xmldoc/libxml_session.h"

#include <QApplication>

#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    const quillon::CommandLine commandLine = quillon::readCommandLine(
        argc, argv,
        QStringLiteral("Runs Quillon's main window without a screen and reads commands from standard input."));
    if (commandLine.exitCode)
        return *commandLine.exitCode;

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const quillon::LibxmlSession libxml;
    quillon::ToolkitArgv toolkitArgv(commandLine.toolkitArguments);
    QApplication application(toolkitArgv.argc(), toolkitArgv.argv());
    quillon::DriveSession session(commandLine.file);
    std::string line;
    // A termination signal ends the script as it ends the program's session.
    while (!quillon::TerminationSignals::received() && std::getline(std::cin, line)) {
        for (const QString& output : session.run(QString::fromUtf8(line)))
            std::cout << output.toStdString() << '\n';
        std::cout.flush();
    }
    return 0;
}
