// quillon-drive's view of how the text goes back to its file: the encoding
// Save would write in, and the line break after each line.
#include "tools/drive_session.h"

#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "text/file_encoding.h"

namespace quillon {

namespace {

// A line feed leaves the switch for the return at the end, which gives every path a value.
QString breakName(LineBreakKind kind)
{
    switch (kind) {
    case LineBreakKind::crLf:
        return QStringLiteral("CRLF");
    case LineBreakKind::cr:
        return QStringLiteral("CR");
    case LineBreakKind::lf:
        break;
    }
    return QStringLiteral("LF");
}

void showEncoding(const TextModel& model, QStringList& out)
{
    const FileEncoding encoding = model.writeBackEncoding();
    // The name is passed with its length, so it need not end in a NUL.
    out << QStringLiteral("encoding: %1 bom %2")
               .arg(QString::fromLatin1(encoding.formName().data(), static_cast<qsizetype>(encoding.formName().size())),
                    encoding.byteOrderMark ? QStringLiteral("yes") : QStringLiteral("no"));
}

void showBreaks(const TextModel& model, QStringList& out)
{
    const LineBreaks& breaks = model.fileLineBreaks();
    const LineList& lines = model.lines();
    for (int i = 0; i < lines.size(); ++i) {
        // Every line but the last must end in a break; the last has one only with finalBreak. Two
        // lines without it show `break 0: CRLF` and `break 1: none` in a CRLF file.
        const bool ends = i + 1 < lines.size() || breaks.finalBreak;
        // A line's own break goes before the file's kind, which stands in where the line has none.
        out << QStringLiteral("break %1: ").arg(i) +
                   (ends ? breakName(lines.ownBreak(i).value_or(breaks.kind)) : QStringLiteral("none"));
    }
}

}  // namespace

void registerFileFormCommands(DriveSession& session)
{
    // The model is looked up at each call, not kept. The session is held by reference, so it must
    // outlive its commands.
    session.addShow(QStringLiteral("encoding"),
                    [&session](QStringList& out) { showEncoding(session.form().AdvMemo1()->model(), out); });
    session.addShow(QStringLiteral("breaks"),
                    [&session](QStringList& out) { showBreaks(session.form().AdvMemo1()->model(), out); });
}

}  // namespace quillon
