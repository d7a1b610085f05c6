// The texts the platform layer derives: the error box's full stop, a file
// dialog's filter entry and the application title.
#include "platform/platform.h"

#include <QFileInfo>

namespace quillon {

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

QString fileDialogFilter(const FileDialogSpec& spec)
{
    return spec.filterDescription + QStringLiteral(" (") + spec.filterPattern + QLatin1Char(')');
}

QString applicationTitleFromPath(const QString& programPath)
{
    const QString name = QFileInfo(programPath).completeBaseName();
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

}  // namespace quillon
