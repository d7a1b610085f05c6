#pragma once
// The hidden Add Node window's commands: show it over the parsed editor
// text, add an element to the document's root, list the first top-level node.

namespace quillon {

class TForm1;
class TXMLDocument;
class TfrmAddNode;

class AddNodeCommands {
public:
    AddNodeCommands(TForm1& form, TXMLDocument& document, TfrmAddNode& window);

    void showWindow();
    void addElement();
    void listFirstNode();

private:
    TForm1& form_;
    TXMLDocument& document_;
    TfrmAddNode& window_;
};

}  // namespace quillon
