// The texts the platform layer derives: the error box's full stop, a file
// dialog's filter entry and clipboard text in the desktop's line breaks.
#include "platform/platform.h"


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
