// The main window's commands, timed one click at a time.
#include "bench/command_bench.h"

#include "app/search_print_commands.h"
#include "app/tform1.h"
#include "app/xpath_results_panel.h"
#include "bench/bench_session.h"
#include "bench/timing.h"
#include "editor/view/tadv_memo.h"

#include <QFileInfo>

#include <cstdio>

namespace quillon::bench {

namespace {

// Times the main window's commands, each in a BenchSession of its own so that no state carries
// over. A timing function first brings the window to the starting point untimed, then times the
// command itself, and last checks what it left behind: line counts, boxes, file size, clipboard or
// spans. A failed check throws BenchError, so a command that did too little never yields a time.
QString quoted(const std::string& path)
{
    return QStringLiteral("\"%1\"").arg(QString::fromStdString(path));
}

void expectLines(BenchSession& session, const DocumentFile& file)
{
    const int lines = session.memo().model().lineCount();
    if (static_cast<std::size_t>(lines) != file.lines)
        throw BenchError("The editor holds " + std::to_string(lines) + " lines, the file has " +
                         std::to_string(file.lines));
}

}  // namespace

Timing timeOpen(const DocumentFile& file)
{
    BenchSession session;
    // The file is not opened through session.open() here, since that would do untimed the very
    // work to be measured. Only the dialog's answer is prepared.
    session.run(QStringLiteral("answer open ") + quoted(file.path));
    const Timing seconds = session.timedRun(QStringLiteral("click ToolButton1"));
    expectLines(session, file);
    if (!session.form().XMLDoc1().Active())
        throw BenchError("Open left the XML document object inactive");
    return seconds;
}

Timing timeSaveAs(const DocumentFile& file, const std::string& target)
{
    BenchSession session;
    session.open(file.path);
    session.run(QStringLiteral("answer save ") + quoted(target));
    const Timing seconds = session.timedRun(QStringLiteral("click Saveas1"));
    // A missing file has size 0 here, so a save that wrote nothing fails the check below as well.
    const qint64 written = QFileInfo(QString::fromStdString(target)).size();
    // Removed before the size is checked, so that a throw leaves no output file behind.
    std::remove(target.c_str());
    // The saved text is the parsed document again, with CR LF line breaks.
    if (written < static_cast<qint64>(file.bytes * 9 / 10))
        throw BenchError("Save as wrote " + std::to_string(written) + " bytes of a " + std::to_string(file.bytes) +
                         " byte document");
    return seconds;
}

Timing timeFormat(const DocumentFile& file)
{
    BenchSession session;
    session.open(file.path);
    const Timing seconds = session.timedRun(QStringLiteral("click ToolButton2"));
    // The generated text is indented already; formatting keeps its lines.
    const int lines = session.memo().model().lineCount();
    // Half the lines is a loose lower bound, with integer division: a file of 1001 lines needs at
    // least 500 afterwards.
    if (lines < static_cast<int>(file.lines / 2))
        throw BenchError("Format left " + std::to_string(lines) + " lines of " + std::to_string(file.lines));
    return seconds;
}

Timing timeValidate(const DocumentFile& file)
{
    BenchSession session;
    session.open(file.path);
    std::vector<LoggedBox> boxes;
    const Timing seconds = session.timedRun(QStringLiteral("click ToolButton9"), &boxes);
    expectInfoBox(boxes, QStringLiteral("XML document is valid."));
    return seconds;
}

Timing timeFindMissing(const DocumentFile& file)
{
    BenchSession session;
    session.open(file.path);
    session.run(QStringLiteral("click ToolButton11"));  // the Find window opens first
    std::vector<LoggedBox> boxes;
    const Timing seconds =
        session.timedRun(QStringLiteral("find ") + QString::fromLatin1(kMissingWord.data(), kMissingWord.size()),
                         &boxes);
    // The not-found message is the expected outcome. A match would have ended the search early and
    // made the time too short.
    expectInfoBox(boxes, QString::fromLatin1(SearchPrintCommands::kNotFoundMessage));
    return seconds;
}

Timing timeXPath(const DocumentFile& file)
{
    BenchSession session;
    session.open(file.path);
    // The length is passed along because the constant is given as data and size, so no terminator
    // is relied on.
    const QString expression = QString::fromLatin1(kOneItemExpression.data(), kOneItemExpression.size());
    const Timing seconds = session.timedRun(QStringLiteral("xpath \"%1\"").arg(expression));
    const XPathResult& result = session.form().xpathResults()->model().result();
    // The result must be a node list with exactly one entry; a number, a string or an empty list
    // would mean that the expression did not do the intended lookup.
    if (result.kind != XPathResult::Kind::nodes || result.count() != 1)
        throw BenchError("XPath of " + std::string(kOneItemExpression) + " did not list one node");
    return seconds;
}

Timing timeSelectAllCopy(const DocumentFile& file)
{
    BenchSession session;
    session.open(file.path);
    // Two statements: the order of the operands of + is not fixed.
    Timing seconds = session.timedRun(QStringLiteral("click SelectAll1"));
    seconds += session.timedRun(QStringLiteral("click Copy1"));
    // The check below compares characters with bytes, which fits only text with one byte per
    // character. The 2 allows for the final CR LF: a 1000 byte file needs at least 998 characters
    // copied.
    const std::optional<QString> copied = session.drive().platform().clipboard();
    // The copy holds every line and every line break but the last one.
    if (!copied || static_cast<std::size_t>(copied->size()) + 2 < file.bytes)
        throw BenchError("Copy after Select All holds " + std::to_string(copied ? copied->size() : 0) +
                         " characters of a " + std::to_string(file.bytes) + " byte document");
    return seconds;
}

Timing timeColourAll(const DocumentFile& file)
{
    BenchSession session;
    session.open(file.path);
    TAdvMemo& memo = session.memo();
    const int lines = memo.model().lineCount();
    std::size_t spans = 0;
    // The line count is read beforehand, so the timed part is only the loop asking for each line's
    // spans. Summing their sizes uses each result and feeds the check below: 1000 lines need at
    // least 2000 spans.
    const Timing seconds = timingOf([&] {
        for (int line = 0; line < lines; ++line)
            spans += memo.spansForLine(line).size();
    });
    // Coloured tags give several spans a line; plain text would give one.
    if (spans < static_cast<std::size_t>(lines) * 2)
        throw BenchError("Colouring gave only " + std::to_string(spans) + " spans for " + std::to_string(lines) +
                         " lines: is a style set attached?");
    return seconds;
}

}  // namespace quillon::bench
