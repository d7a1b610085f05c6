#pragma once
// The platform layer for tests and quillon-drive: dialogs and questions are
// answered from queues, every box and shell start is logged, the clipboard
// lives in memory. A dialog with no answer queued is cancelled and noted.

#include "platform/platform.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quillon {

struct LoggedBox {
    BoxKind kind;
    QString caption;
    QString text;
};

struct LoggedDialog {
    bool save = false;  // the save dialog, else the open dialog
    QString filter;     // the filter entry it was given
};

struct MenuEntry {
    QString caption;  // empty for a separator
    bool enabled = true;
};

struct LoggedStart {
    QString program;  // the program, or the document or address for a shell open
    QStringList arguments;
    bool shellOpen = false;
};

class ScriptedPlatform : public Platform {
public:
    explicit ScriptedPlatform(QString applicationTitle);

    // An answer for one of the program's own modal dialogs: it fills the
    // dialog and returns the result the dialog closes with.
    using ModalAnswer = std::function<int(QDialog&)>;

    // A null QString answers by cancelling the dialog.
    void queueOpenAnswer(QString path) { openAnswers_.push_back(std::move(path)); }
    void queueSaveAnswer(QString path) { saveAnswers_.push_back(std::move(path)); }
    void queueQuestionAnswer(bool yes) { questionAnswers_.push_back(yes); }
    void queueModalAnswer(QString dialogName, ModalAnswer answer);
    // Dialogs that are shown without blocking instead of answered (the About box).
    void showModelessWhenUnanswered(QString dialogName) { modeless_.push_back(std::move(dialogName)); }

    std::vector<LoggedBox> takeBoxes();
    std::vector<LoggedStart> takeStarts();
    std::vector<LoggedDialog> takeDialogs();
    // Notes such as "open dialog shown with no answer queued", for the runner.
    QStringList takeProblems();

    // The items of the last pop-up menu shown; a queued caption is chosen in
    // the next one.
    const std::vector<MenuEntry>& lastMenu() const { return lastMenu_; }
    void queueMenuChoice(QString caption) { menuChoices_.push_back(std::move(caption)); }

    void setClipboardFails(bool fails) { clipboardFails_ = fails; }
    void setClipboard(std::optional<QString> text) { clipboard_ = std::move(text); }
    std::optional<QString> clipboard() const { return clipboard_; }
    int busyDepth() const { return busyDepth_; }
    void setDefaultPrinter(std::optional<QString> name) { printer_ = std::move(name); }
    void setInstalledPrograms(QStringList programs) { installed_ = std::move(programs); }
    // An installed program that ends at once with this failure status.
    void setProgramFailure(const QString& program, int exitStatus) { failures_[program] = exitStatus; }

    std::optional<QString> openFileName(QWidget* parent, const FileDialogSpec& spec) override;
    std::optional<QString> saveFileName(QWidget* parent, const FileDialogSpec& spec) override;
    void errorBox(QWidget* parent, const QString& text) override;
    void infoMessage(QWidget* parent, const QString& text) override;
    void errorMessage(QWidget* parent, const QString& text) override;
    void plainMessage(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& caption, const QString& text) override;
    int runModal(QDialog& dialog) override;
    void runPopupMenu(QMenu& menu, const QPoint& globalPos) override;
    void shellOpen(const QString& target) override;
    ProgramStart startProgram(const QString& program, const QStringList& arguments,
                              std::chrono::milliseconds watch) override;
    bool programExists(const QString& program) override;
    bool clipboardHasText() override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
    void setBusyCursor(bool busy) override;
    QString defaultPrinterName() override;
    // A real printer takes the job for real, as it is the real default printer.
    void queuePrintFile(const QString& printerName, const QString& pdfPath, const QString& title) override;
    QString applicationTitle() override { return title_; }

private:
    QString title_;
    std::deque<QString> openAnswers_;
    std::deque<QString> saveAnswers_;
    std::deque<bool> questionAnswers_;
    std::deque<std::pair<QString, ModalAnswer>> modalAnswers_;
    QStringList modeless_;
    std::vector<MenuEntry> lastMenu_;
    std::deque<QString> menuChoices_;
    std::vector<LoggedBox> boxes_;
    std::vector<LoggedStart> starts_;
    std::vector<LoggedDialog> dialogs_;
    QStringList problems_;
    std::optional<QString> clipboard_;
    bool clipboardFails_ = false;
    int busyDepth_ = 0;
    std::optional<QString> printer_;
    std::optional<QStringList> installed_;
    std::map<QString, int> failures_;
};

}  // namespace quillon
