#pragma once
// The commands that move the document between the editor, the XML document
// object and files: New, Open, Save, Save as, Config, Format and Validate.
// Each runs its steps in order; a failure ends it at the failing step.

#include "app/command_context.h"

#include <QString>
#include <QStringList>

#include <string>

namespace quillon {

class TfrmConfig;
class TXMLDocument;

class DocumentCommands {
public:
    DocumentCommands(CommandContext context, TXMLDocument& document, TfrmConfig& config);

    void newDocument();
    // Shows the open dialog and opens the chosen file.
    void open();
    // Open's steps after the dialog, for a file named on the command line.
    void openFile(const QString& path);
    // Files dropped on the editor: each replaces the whole text, so the last
    // one stays; one that cannot be read ends the command.
    void loadDroppedFiles(const QStringList& paths);
    void save();
    void saveAs();
    // Shows the configuration dialog; its result is not used.
    void showConfiguration();
    // Shows the dialog, then applies its Encoding box to the editor's document.
    void configure();
    void format();
    void validate();

private:
    void handEditorTextToDocument();
    void activateDocument();
    void putDocumentIntoEditor();
    void saveDocumentTo(const std::string& path);

    CommandContext context_;
    TXMLDocument& document_;
    TfrmConfig& config_;
};

// The save dialog's default extension: a name typed without one gets ".XML".
QString withDefaultExtension(const QString& path);

}  // namespace quillon
