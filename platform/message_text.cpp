// The texts the platform layer derives: the error box's full stop, the
// application title and clipboard text in the desktop's line breaks.
#include "platform/platform.h"

#include <QFileInfo>

namespace quillon {

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

QString applicationTitleFromPath(const QString& programPath)
{
    const QString name = QFileInfo(programPath).completeBaseName();
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString withDesktopLineBreaks(const QString& text)
{
#ifdef Q_OS_WIN
    return text;
#else
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lines;
#endif
}

}  // namespace quillon
