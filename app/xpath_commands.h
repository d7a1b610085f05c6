#pragma once
// The XPath commands: evaluate an expression over the editor's text into the
// results panel, jump to a node of the results, copy the path of the node
// at the caret.

#include "app/command_context.h"
#include "app/xpath_history.h"

#include <QString>

namespace quillon {

class XPathResultsPanel;
class XPathWindow;
struct XPathRow;

class XPathCommands {
public:
    XPathCommands(EditorCommandContext context, XPathWindow& window, XPathResultsPanel& panel);

    // Shows the XPath window with the expressions last evaluated.
    void showWindow();
    // An invalid expression raises its error and changes nothing.
    void evaluate(const QString& expression);
    // The caret goes to the node and its start tag (an attribute: its value)
    // is selected.
    void jumpTo(const XPathRow& row);
    void copyXPath();

private:
    EditorCommandContext context_;
    XPathWindow& window_;
    XPathResultsPanel& panel_;
    XPathHistory history_;
};

}  // namespace quillon
