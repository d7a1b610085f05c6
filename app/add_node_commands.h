#pragma once
// The hidden Add Node window's commands: show it over the parsed editor
// text, add an element to the document's root, list the first top-level node.

#include "app/command_context.h"

namespace quillon {

class TXMLDocument;
class TfrmAddNode;

class AddNodeCommands {
public:
    AddNodeCommands(CommandContext context, TXMLDocument& document, TfrmAddNode& window);

    void showWindow();
    void addElement();
    void listFirstNode();

private:
    CommandContext context_;
    TXMLDocument& document_;
    TfrmAddNode& window_;
};

}  // namespace quillon
