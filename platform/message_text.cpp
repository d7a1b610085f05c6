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

QString endedAtOnceText(int exitStatus)
{
    return QStringLiteral("ended at once with exit status %1").arg(exitStatus);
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
    // One pass: QString::replace moves the rest of a long text again for
    // every batch of matches.
    QString lines(text.size(), Qt::Uninitialized);
    const QChar* from = text.constData();
    const QChar* const end = from + text.size();
    QChar* to = lines.data();
    for (; from != end; ++from) {
        if (*from == u'\r' && from + 1 != end && from[1] == u'\n')
            continue;
        *to++ = *from;
    }
    lines.resize(to - lines.constData());
    return lines;
#endif
}

}  // namespace quillon
