// Keystrokes at the top of the text, the view kept at its end.
#include "bench/editing_bench.h"

#include "bench/bench_session.h"
#include "bench/timing.h"
#include "editor/view/tadv_memo.h"
#include "text/char_set_conversion.h"

#include <QScrollBar>
#include <QString>

#include <string>

namespace quillon::bench {

namespace {

// Puts the caret at the start of line 1 and shows the end of the text,
// coloured once, as it looks before the user starts typing.
void showEndWithCaretAtTop(BenchSession& session)
{
    TAdvMemo& memo = session.memo();
    memo.model().placeCaret({0, 0});
    session.scrollToEnd();
    session.repaintNow();
    session.settle();
    if (memo.firstVisibleLine() + memo.visibleLineCount() < memo.model().lineCount())
        throw BenchError("The editor does not show the end of the text");
}

void prepare(BenchSession& session, const DocumentFile& file)
{
    session.open(file.path);
    showEndWithCaretAtTop(session);
}

// A key typed at the caret, then the view put back at the end (the caret
// scroll moved it to the top) and painted.
void typeKeyShowingEnd(BenchSession& session, char32_t key)
{
    session.memo().model().typeCharacter(key);
    session.scrollToEnd();
    session.repaintNow();
}

std::string styleSignature(TAdvMemo& memo, int line)
{
    std::string signature;
    for (const StyledSpan& span : memo.spansForLine(line))
        signature += std::to_string(span.start) + ':' + std::to_string(span.style.TextColor) + ' ';
    return signature;
}

}  // namespace

std::vector<Timing> timeKeystrokesAtTop(const DocumentFile& file, int count, char32_t key)
{
    BenchSession session;
    session.open(file.path);
    return timeKeystrokesAtTop(session, count, key);
}

std::vector<Timing> timeKeystrokesAtTop(BenchSession& session, int count, char32_t key)
{
    showEndWithCaretAtTop(session);
    std::vector<Timing> times;
    for (int i = 0; i < count; ++i) {
        times.push_back(timingOf([&] { typeKeyShowingEnd(session, key); }));
        session.settle();
    }
    std::string typed;
    for (int i = 0; i < count; ++i)
        typed += encodeCharacter(session.memo().model().charSet(), key);
    if (!session.memo().model().line(0).starts_with(typed))
        throw BenchError("The typed characters are not at the start of line 1");
    return times;
}

std::vector<Timing> timeCommentOpenerAtTop(const DocumentFile& file, int repeat)
{
    BenchSession session;
    prepare(session, file);
    TAdvMemo& memo = session.memo();
    TextModel& model = memo.model();
    const int lastLine = model.lineCount() - 1;
    const std::string plainEnd = styleSignature(memo, lastLine);
    const std::string firstLine(model.line(0));

    std::vector<Timing> times;
    for (int run = 0; run < repeat; ++run) {
        times.push_back(timingOf([&] {
            for (char key : std::string_view("<!--"))
                typeKeyShowingEnd(session, key);
        }));
        if (styleSignature(memo, lastLine) == plainEnd)
            throw BenchError("After typing <!-- at the top, the last line is coloured as before");
        // Back to the text as it was, coloured again, for the next run.
        model.setSelection({0, 0}, {0, 4});
        model.deleteSelection();
        model.placeCaret({0, 0});
        session.scrollToEnd();
        session.repaintNow();
        session.settle();
        if (model.line(0) != firstLine || styleSignature(memo, lastLine) != plainEnd)
            throw BenchError("Removing the typed <!-- did not restore the text and its colours");
    }
    return times;
}

Timing timeCtrlEndAfterTyping(const DocumentFile& file)
{
    BenchSession session;
    session.open(file.path);
    TAdvMemo& memo = session.memo();
    memo.setFocus();
    memo.model().placeCaret({0, 0});
    memo.verticalScrollBar()->setValue(0);
    session.repaintNow();
    session.run(QStringLiteral("type x"));
    session.settle();
    if (!memo.model().line(0).starts_with("x"))
        throw BenchError("The typed character is not at the start of line 1");
    if (session.showsEnd())
        throw BenchError("The editor shows the end of the text before Ctrl+End");

    const long seen = session.paintsShowingEnd();
    const Timing seconds = timingOf([&] {
        session.run(QStringLiteral("key Ctrl+End"));
        // A slow paint is what is measured; one that never comes is a failure.
        session.waitForPaintShowingEnd(seen, 600);
    });
    if (memo.model().caret() != memo.model().endOfText())
        throw BenchError("Ctrl+End left the caret before the end of the text");
    return seconds;
}

}  // namespace quillon::bench
