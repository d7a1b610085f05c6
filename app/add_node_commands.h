#pragma once
// The hidden Add Node window's commands: show it over the parsed editor
// text, add an element to the document's root, list the first top-level node.

#include "app/command_context.h"

#include <QString>
#include <QStringList>

namespace quillon {

class TXMLDocument;
class TfrmAddNode;

class AddNodeCommands {
public:
    AddNodeCommands(CommandContext context, TXMLDocument& xmlDoc, TfrmAddNode& window);

    void showWindow();
    // Adds an element of that name to the document's root.
    void addElement(const QString& name);
    // The list box's lines for the first top-level node: "#" and its text,
    // then "-" and the text of each of its children.
    QStringList firstNodeLines() const;

private:
    CommandContext context_;
    TXMLDocument& xmlDoc_;
    TfrmAddNode& window_;
};

}  // namespace quillon
