/*
 * Carries text both ways between the program and its one-line commands. escapeBytes is the base of
 * every escaper: the others turn text into UTF-8, deal with the control characters they show by
 * name, and hand the rest to it. In the other direction splitWords only finds where words begin
 * and end, leaving the backslash pairs inside quotes whole, and unescape decodes each finished
 * word. textArgument chooses between the two for commands that take the rest of a line.
 */
#include "tools/drive_text.h"

namespace quillon {

// A line feed byte comes out as \x0A: two digits even for small values, because unescape reads
// exactly two after the x.
QString escapeBytes(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative, so the range test and the
        // hex digits work on the unsigned value.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\')
            out += QStringLiteral("\\\\");
        else if (byte == '"')
            out += QStringLiteral("\\\"");
        else if (byte >= 0x20 && byte <= 0x7E)
            out += QLatin1Char(c);
        else
            out += QStringLiteral("\\x") + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString escapeText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return escapeBytes(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString escapeBoxText(const QString& text)
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList parts = normalised.split(QLatin1Char('\n'));
    // The breaks are taken out before escaping and put back after it; otherwise the backslash of
    // each \n would itself be doubled.
    QStringList escaped;
    for (const QString& part : parts)
        escaped << escapeBytes(part.toStdString());
    return escaped.join(QStringLiteral("\\n"));
}

QString escapeControls(const QString& text)
{
    QString out;
    const QByteArray bytes = text.toUtf8();
    for (char c : bytes) {
        if (c == '\r')
            out += QStringLiteral("\\r");
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (c == '\t')
            out += QStringLiteral("\\t");
        else
            out += escapeBytes(std::string_view(&c, 1));
    }
    return out;
}

QString unescape(const QString& text)
{
    // Decoding works on bytes, so \xC3\xA9 is joined into one character when the whole is read as
    // UTF-8 at the end.
    QByteArray out;
    const QByteArray in = text.toUtf8();
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c != '\\' || i + 1 >= in.size()) {
            out += c;
            continue;
        }
        const char next = in[++i];
        switch (next) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x':
            // Without two valid digits only the \x is written here, and the characters after it
            // pass through as ordinary text.
            if (i + 2 < in.size()) {
                bool ok = false;
                const int value = in.mid(i + 1, 2).toInt(&ok, 16);
                if (ok) {
                    out += static_cast<char>(value);
                    i += 2;
                    break;
                }
            }
            out += "\\x";
            break;
        default:
            out += next;
            break;
        }
    }
    return QString::fromUtf8(out);
}

QStringList splitWords(const QString& text)
{
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Both characters are kept, so \" does not end the quotes; unescape decodes the pair
            // later.
            if (c == u'\\' && i + 1 < text.size()) {
                word += c;
                word += text[++i];
            } else if (c == u'"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == u'"') {
            quoted = true;
            // Set at the quote itself, so that "" counts as an empty word.
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words << unescape(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << unescape(word);
    return words;
}

QString textArgument(const QString& rest)
{
    if (rest.trimmed().startsWith(QLatin1Char('"'))) {
        const QStringList words = splitWords(rest);
        if (words.size() == 1)
            return words.front();
    }
    return unescape(rest);
}

}  // namespace quillon
