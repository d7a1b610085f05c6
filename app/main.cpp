// Quillon: a desktop editor for XML files.
#include "app/command_line.h"
#include "app/main_controller.h"
#include "app/product.h"
#include "app/program_windows.h"
#include "app/tform1.h"
#include "platform/qt_platform.h"
#include "xmldoc/libxml_session.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>

int main(int argc, char* argv[])
{
    // Read before QApplication exists, which needs a display.
    const quillon::CommandLine commandLine =
        quillon::readCommandLine(argc, argv, QStringLiteral("Quillon, a desktop editor for XML files."));
    if (commandLine.exitCode)
        return *commandLine.exitCode;

    const quillon::LibxmlSession libxml;
    quillon::ToolkitArgv toolkitArgv(commandLine.toolkitArguments);
    QApplication application(toolkitArgv.argc(), toolkitArgv.argv());
    QApplication::setApplicationName(quillon::productName());
    QApplication::setApplicationVersion(quillon::productVersion());
    QApplication::setDesktopFileName(quillon::applicationId());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/quillon.svg")));

    quillon::QtPlatform platform(quillon::productName());
    quillon::ProgramWindows windows(platform);
    quillon::TForm1& main = *windows.Form1;

    // The system's shutdown or log-off query asks the close question too; a
    // refusal is reported back to the system.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &main, [&main](QSessionManager& manager) {
        if (!main.sessionMayEnd())
            manager.cancel();
    });
    if (commandLine.file)
        windows.controller().openAfterStartUp(*commandLine.file);
    windows.controller().offerRecoveryAfterStartUp();
    main.show();
    main.activateWindow();
    return QApplication::exec();
}
