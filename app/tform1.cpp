#include "app/tform1.h"

#include "app/add_node_commands.h"
#include "app/clickable_label.h"
#include "app/command_table.h"
#include "app/document_commands.h"
#include "app/edit_commands.h"
#include "app/product.h"
#include "app/search_print_commands.h"
#include "editor/view/tadv_memo.h"
#include "platform/memory_message.h"
#include "platform/platform.h"
#include "text/char_set_conversion.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>

#include <exception>
#include <new>
#include <utility>

namespace quillon {

TForm1::TForm1(Platform& platform, ProgramWindows& windows)
    : platform_(platform), windows_(windows)
{
    setObjectName(QStringLiteral("Form1"));
    buildLayout();
    state_.setListener([this] { showDocumentState(); });
    showDocumentState();
    editCommands_ = std::make_unique<EditCommands>(commandContext());
    searchPrintCommands_ = std::make_unique<SearchPrintCommands>(commandContext());
    wireCommands();
    FormCreate();
}

TForm1::~TForm1() = default;

QAction* TForm1::action(const QString& name) const
{
    return actions_.value(name, nullptr);
}

void TForm1::click(const QString& name)
{
    if (QAction* target = action(name))
        target->trigger();
}

void TForm1::runCommand(const std::function<void()>& command, const QString& controlName)
{
    try {
        command();
    } catch (const std::bad_alloc&) {
        reportFailure(notEnoughMemoryText(commandInWords(controlName)));
    } catch (const EDOMParseError& error) {
        reportFailure(parseErrorMessage(error));
    } catch (const std::exception& error) {
        reportFailure(QString::fromUtf8(error.what()));
    }
}

// The reason is UTF-8; the start of the source line, its first 40
// characters, is shown as the editor shows its bytes, unless it came from a
// text parsed as Unicode.
QString TForm1::parseErrorMessage(const EDOMParseError& error) const
{
    if (error.sourceIsUtf8())
        return QString::fromUtf8(error.what());
    const ParseErrorRecord& record = error.record();
    const CharSet set = advMemo1_->model().charSet();
    return QString::fromUtf8(record.reason) + QStringLiteral("\r\nLine: %1\r\n").arg(record.line) +
           advMemo1_->textOfBytes(leadingCharacters(set, record.srcText, 40));
}

void TForm1::reportFailure(const QString& message)
{
    platform_.errorBox(this, errorBoxText(message));
}

// --- Document state ---------------------------------------------------------------

CommandContext TForm1::commandContext()
{
    return {state_, *advMemo1_, platform_, *this};
}

QString TForm1::statusText() const
{
    return label4_->text();
}

QString TForm1::caption() const
{
    return QString::fromStdString(state_.caption());
}

void TForm1::showDocumentState()
{
    // In a Qt window title "[*]" marks where the modified mark goes; doubled,
    // it shows as itself, so a file name holding it is shown exactly.
    QString title = caption();
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
    label4_->setText(QString::fromStdString(state_.statusText()));
    label4_->adjustSize();
}

void TForm1::AdvMemo1Change()
{
    state_.changed();
}

bool TForm1::FormCloseQuery()
{
    if (!state_.modified())
        return true;
    return platform_.askYesNo(this, QStringLiteral("Unsaved chances"),
                              QStringLiteral("Are you sure you wish to exit"));
}

// --- Window events ---------------------------------------------------------------

void TForm1::FormCreate() {}

// The template replaces the document only on the first activation; coming
// back from another window of the program keeps the user's document.
void TForm1::FormActivate()
{
    if (activatedOnce_)
        return;
    activatedOnce_ = true;
    click(QStringLiteral("New1"));
    if (startUpFile_)
        openAfterStartUp(*std::exchange(startUpFile_, std::nullopt));
}

// Posted, so an error box does not open inside the activation event.
void TForm1::openAfterStartUp(const QString& path)
{
    if (!activatedOnce_) {
        startUpFile_ = path;
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, path] { runCommand([this, &path] { documentCommands_->openFile(path); }); },
        Qt::QueuedConnection);
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    if (event->type() == QEvent::Show && !placedWithFrame_) {
        placedWithFrame_ = true;
        placeOnScreen();
    }
    return QWidget::event(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

}  // namespace quillon
