/*
 * Makes each platform request act on the user's session; the object holds nothing but its title,
 * so the clipboard, the cursor stack and the printers are Qt's and are shared by all instances.
 */
#pragma once
// The platform layer on the real desktop, through Qt.

#include "platform/platform.h"

namespace quillon {

// Construction just stores the title, but the dialogs, boxes and cursor calls need a running
// QApplication. A pure virtual added to Platform has to be overridden here too, or this class can
// no longer be created.
class QtPlatform : public Platform {
public:
    // The title is the caption of the program's error and plain boxes.
    explicit QtPlatform(QString applicationTitle) : title_(std::move(applicationTitle)) {}

    // Blocks until the user closes the dialog, as the boxes below do.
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
    void queuePrintFile(const QString& printerName, const QString& pdfPath, const QString& title) override;
    QString applicationTitle() override { return title_; }

private:
    // Set by the constructor and changed by no method, so the captions stay the same for the
    // object's life.
    QString title_;
};

}  // namespace quillon
