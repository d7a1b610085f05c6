#pragma once
// Everything that leaves the program's own windows goes through this one
// interface: file dialogs, message boxes, the shell, the clipboard, the busy
// cursor and the default printer. QtPlatform talks to the desktop;
// ScriptedPlatform answers from queues and logs, for tests and quillon-drive.

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stdexcept>

class QDialog;
class QMenu;
class QPoint;
class QWidget;

namespace quillon {

// A file dialog's settings: one filter entry of a caption and its patterns.
// Qt's own dialog matches patterns without regard to case, but some
// desktops' native dialogs match them exactly, so a pattern is given in each
// case the files may be named in ("*.XML *.xml").
struct FileDialogSpec {
    QString filterDescription;  // "XML Files"
    QString filterPattern;      // patterns separated by spaces
};

enum class BoxKind { Error, Info, Plain, Question };

// How starting a program went: started, or why not ("ended at once with
// exit status 1").
struct ProgramStart {
    bool started = false;
    QString failure;
};

// Raised when the clipboard cannot be had; the message is the one the user sees.
class ClipboardError : public std::runtime_error {
public:
    ClipboardError() : std::runtime_error("Cannot open clipboard") {}
};

class Platform {
public:
    virtual ~Platform() = default;

    // --- File dialogs: nullopt when cancelled ---------------------------------
    virtual std::optional<QString> openFileName(QWidget* parent, const FileDialogSpec& spec) = 0;
    virtual std::optional<QString> saveFileName(QWidget* parent, const FileDialogSpec& spec) = 0;

    // --- Message boxes ----------------------------------------------------------
    // The error box: application title as caption, error icon, "OK". The
    // text is shown as given; errorBoxText() adds the full stop.
    virtual void errorBox(QWidget* parent, const QString& text) = 0;
    // ShowInfo and ShowError: captioned "Information" and "Error".
    virtual void infoMessage(QWidget* parent, const QString& text) = 0;
    virtual void errorMessage(QWidget* parent, const QString& text) = 0;
    // The plain box: application title as caption, no icon, "OK".
    virtual void plainMessage(QWidget* parent, const QString& text) = 0;
    // A Yes/No question with the warning icon and No as the default button.
    virtual bool askYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;

    // Shows one of the program's own dialogs modally; returns its result.
    virtual int runModal(QDialog& dialog) = 0;
    // Shows a pop-up menu at a screen position and runs the chosen item.
    virtual void runPopupMenu(QMenu& menu, const QPoint& globalPos) = 0;

    // --- Shell ------------------------------------------------------------------
    // Opens a document or address with the desktop's default handler.
    virtual void shellOpen(const QString& target) = 0;
    // Starts a program with each argument passed as one argument, no shell,
    // and waits up to `watch` for it to fail: one that ends within it with a
    // failure status did not start; one still running then has started.
    virtual ProgramStart startProgram(const QString& program, const QStringList& arguments,
                                      std::chrono::milliseconds watch) = 0;
    // Whether a program of that name can be found on the search path.
    virtual bool programExists(const QString& program) = 0;

    // --- Clipboard (plain text); ClipboardError when it cannot be had --------------
    virtual bool clipboardHasText() = 0;
    virtual QString clipboardText() = 0;
    // Puts the editor's text on the clipboard in the desktop's line breaks.
    virtual void setClipboardText(const QString& text) = 0;

    // --- Cursor and printer ---------------------------------------------------------
    virtual void setBusyCursor(bool busy) = 0;
    // The default printer's name, or empty when none is selected.
    virtual QString defaultPrinterName() = 0;
    // Hands a finished PDF file of pages to a printer as one job titled
    // `title`; std::runtime_error when the printer does not take it.
    virtual void queuePrintFile(const QString& printerName, const QString& pdfPath, const QString& title) = 0;

    // The caption of the program's error and plain boxes: the product's
    // name, whatever the program file is called.
    virtual QString applicationTitle() = 0;
};

// The busy cursor for the lifetime of the guard, restored on every path.
class BusyCursor {
public:
    explicit BusyCursor(Platform& platform) : platform_(platform) { platform_.setBusyCursor(true); }
    ~BusyCursor() { restore(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    void restore()
    {
        if (busy_)
            platform_.setBusyCursor(false);
        busy_ = false;
    }
    // Busy again after a question.
    void show()
    {
        if (!busy_)
            platform_.setBusyCursor(true);
        busy_ = true;
    }

private:
    Platform& platform_;
    bool busy_ = true;
};

// The error box's text: a full stop is added when the message's last
// character sorts after "." (a letter or a digit, not ".", "!", ")" or a space).
QString errorBoxText(const QString& message);

// Why a program did not start: it ended at once with this exit status.
QString endedAtOnceText(int exitStatus);

// The filter entry a file dialog is given: "XML Files (*.XML *.xml)".
QString fileDialogFilter(const FileDialogSpec& spec);

// The editor's text (lines joined by CR LF) as other programs of the desktop
// expect it on the clipboard: lines joined by LF, or by CR LF on Windows.
QString withDesktopLineBreaks(const QString& text);

}  // namespace quillon
