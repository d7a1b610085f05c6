// The XPath commands.
#include "app/xpath_commands.h"

#include "app/document.h"
#include "app/long_work.h"
#include "app/xpath_results_panel.h"
#include "app/xpath_window.h"
#include "editor/view/tadv_memo.h"
#include "platform/platform.h"
#include "xmldoc/text_source.h"
#include "xmldoc/xpath_query.h"

namespace quillon {

// Connects the XPath window, the results panel and the stored history with the editor's document.
// An evaluation runs from the document's lines through the query into the history and the panel; a
// chosen row comes back through jumpTo() as a selection in the text. Window and panel are held by
// reference and have to outlive this object. Mistakes of the user leave as exceptions whose text
// is the message.
XPathCommands::XPathCommands(EditorCommandContext context, XPathWindow& window, XPathResultsPanel& panel)
    : context_(context), window_(window), panel_(panel), history_(xpathHistoryPath())
{
}

void XPathCommands::showWindow()
{
    window_.setHistory(history_.expressions());
    window_.show();
    window_.raise();
    window_.activateWindow();
}

void XPathCommands::evaluate(const QString& expression)
{
    if (expression.trimmed().isEmpty())
        throw std::runtime_error("Type an XPath expression to evaluate");
    BusyCursor busy(context_.platform);
    const LineList lines = context_.document.text().lines();
    const std::string query = expression.toStdString();
    XPathResult result;
    context_.longWork.run(QStringLiteral("Evaluating..."), sizeAsSource(lines),
                          [&] { result = evaluateXPath(lines, query); });
    // Reached only when the query has succeeded, so a failed expression never enters the history.
    history_.add(expression);
    window_.setHistory(history_.expressions());
    panel_.showResult(expression, std::move(result));
}

void XPathCommands::jumpTo(const XPathRow& row)
{
    TextModel& model = context_.document.text();
    const int last = model.lineCount() - 1;
    if (row.selectTo.line > last)
        return;  // the text changed since the evaluation
    model.setSelection(model.positionOfCharacterColumn(row.selectFrom.line, row.selectFrom.column),
                       model.positionOfCharacterColumn(row.selectTo.line, row.selectTo.column));
    context_.editor.ensureCaretVisible();
    context_.editor.setFocus();
}

void XPathCommands::copyXPath()
{
    TextModel& model = context_.document.text();
    const TextPos caret = model.caret();
    // The query wants a character column, so the caret's column is converted here, the reverse of
    // what jumpTo() does.
    const std::string path = xpathAt(model.lines(), {caret.line, model.characterColumn(caret)});
    if (path.empty())
        throw std::runtime_error("The caret is on no element of the document");
    context_.platform.setClipboardText(QString::fromStdString(path));
}

}  // namespace quillon
