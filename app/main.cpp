// Quillon: a desktop editor for XML files.
#include "app/program_windows.h"
#include "app/tform1.h"
#include "platform/qt_platform.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setDesktopFileName(QStringLiteral("quillon"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/quillon.svg")));

    quillon::QtPlatform platform;
    quillon::ProgramWindows windows(platform);
    quillon::TForm1& main = *windows.Form1;

    // The system's shutdown or log-off query asks the close question too; a
    // refusal is reported back to the system.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &main,
                     [&main](QSessionManager& manager) {
                         if (!main.sessionMayEnd())
                             manager.cancel();
                     });
    main.show();
    main.activateWindow();
    return QApplication::exec();
}
