#pragma once
// The commands that move the document between the editor, the XML document
// object and files: New, Open, Save, Save as, Config, Format and Validate.
// Each runs its steps in order; a failure ends it at the failing step.

#include "app/command_context.h"
#include "app/document.h"
#include "app/recovery_copy.h"
#include "editor/model/file_stamp.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>

namespace quillon {

class ParseProblems;
class TfrmConfig;
class TXMLDocument;

class DocumentCommands {
public:
    // Shows the problems list: Validate's findings, or an empty list after
    // Open and New.
    using ShowProblems = std::function<void(const ParseProblems&)>;

    DocumentCommands(CommandContext context, TXMLDocument& xmlDoc, TfrmConfig& config, ShowProblems showProblems);

    // New, Open and a drop first ask before they discard unsaved edits;
    // the answer No ends them with nothing changed.
    void newDocument();
    // Shows the open dialog and opens the chosen file.
    void open();
    // Open of a named file (the command line, Recent files, Reload): the
    // question about unsaved edits, then Open's steps after the dialog.
    void openFile(const QString& path);
    // Files dropped on the editor: each replaces the whole text, so the last
    // one stays; one that cannot be read ends the command.
    void loadDroppedFiles(const QStringList& paths);
    // Unsaved edits a recovery copy kept go into the editor as unsaved edits
    // to the file they were made on; false when the user kept the text.
    bool recover(RecoveryCopy copy);
    // Whether the editor's text may be replaced: yes when it holds no edits
    // since it was last opened, saved or made by New, else the user's answer.
    bool mayDiscardEdits();
    void save();
    void saveAs();
    // Shows the configuration dialog; its result is not used.
    void showConfiguration();
    // Shows the dialog, then applies its Encoding box to the editor's document.
    void configure();
    void format();
    void validate();
    // Shows a file dialog for a DTD, XML Schema or RELAX NG schema and
    // validates the editor's text against the chosen one.
    void validateAgainst();

private:
    TextModel& text() { return context_.document.text(); }
    DocumentState& state() { return context_.document.state(); }
    void handEditorTextToDocument();
    void openChosenFile(const QString& path);
    std::string readIntoEditor(const QString& path, FileStamp* stamp);
    bool askOverwriteChangedFile(const std::string& path);
    bool mayReplaceOtherFile(const std::string& path);
    void writeDocumentTo(const std::string& path);
    void listingProblems(std::uint64_t textSize, const std::function<void(ParseProblems&)>& check);
    void parseEditorTextInBackground(const QString& doing);

    CommandContext context_;
    TXMLDocument& xmlDoc_;
    TfrmConfig& config_;
    ShowProblems showProblems_;
};

}  // namespace quillon
