// quillon-drive: runs the real main window on the scripted platform and
// reads commands from standard input, one per line (see tools/README.md).
#include "tools/drive_session.h"

#include <QApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    quillon::DriveSession session;
    std::string line;
    while (std::getline(std::cin, line)) {
        for (const QString& output : session.run(QString::fromUtf8(line)))
            std::cout << output.toStdString() << '\n';
        std::cout.flush();
    }
    return 0;
}
