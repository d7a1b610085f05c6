#pragma once
// Search and Print: the Find window bound to the editor, each Find Next
// press, and printing the whole text on the default printer. Neither changes
// the text, raises the change event or touches the undo history.

#include "app/command_context.h"

#include <QPoint>
#include <QString>

#include <memory>
#include <optional>

namespace quillon {

class FindDialog;

class SearchPrintCommands {
public:
    static constexpr const char* kNotFoundMessage = "Finished searching the document. The search item was not found.";
    static constexpr const char* kNoPrinterMessage = "There is no default printer currently selected";

    explicit SearchPrintCommands(EditorCommandContext context);
    ~SearchPrintCommands();
    SearchPrintCommands(const SearchPrintCommands&) = delete;
    SearchPrintCommands& operator=(const SearchPrintCommands&) = delete;

    // Search: collapses the selection at the start of the text (the caret
    // stays) and opens the Find window or brings it to the front.
    void openFindDialog();
    // Find Next: selects the next occurrence, or reports that there is none.
    void findNext();
    // F3 and Shift+F3: the last Find Next's search again, down or up; with
    // no search yet, the Find window opens as Search opens it.
    void findAgain(bool down);
    // The Find window has closed: the selection is shown only with the focus.
    void findDialogClosed();
    // Print: the whole text on the default printer; std::runtime_error when
    // there is none or it fails.
    void print();

    FindDialog& findDialog() { return *AdvMemoFindDialog1; }

private:
    struct Search {
        QString text;
        bool wholeWord = false;
        bool matchCase = false;
    };
    void search(const Search& what, bool down, QWidget* boxOwner);

    // Where a newly opened Find window goes, in screen coordinates.
    QPoint findDialogPlace() const;

    EditorCommandContext context_;
    std::unique_ptr<FindDialog> AdvMemoFindDialog1;
    std::optional<Search> lastSearch_;
};

}  // namespace quillon
