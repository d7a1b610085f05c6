#include "app/tform1.h"

#include "app/add_node_commands.h"
#include "app/clickable_label.h"
#include "app/command_table.h"
#include "app/document_commands.h"
#include "app/edit_commands.h"
#include "app/search_print_commands.h"
#include "editor/view/tadv_memo.h"
#include "platform/platform.h"
#include "text/char_set_conversion.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>

#include <exception>

namespace quillon {

namespace {

const QString kProductCaption = QStringLiteral("Quillon");

}  // namespace

TForm1::TForm1(Platform& platform, ProgramWindows& windows)
    : platform_(platform), windows_(windows)
{
    setObjectName(QStringLiteral("Form1"));
    setCaption(kProductCaption);
    buildLayout();
    documentCommands_ = std::make_unique<DocumentCommands>(*this, XMLDoc1);
    editCommands_ = std::make_unique<EditCommands>(*this);
    searchPrintCommands_ = std::make_unique<SearchPrintCommands>(*this);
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

void TForm1::bind(const QString& name, void (TForm1::*handler)())
{
    QAction* target = action(name);
    Q_ASSERT(target);
    connect(target, &QAction::triggered, this, [this, handler] { runCommand([this, handler] { (this->*handler)(); }); });
}

void TForm1::runCommand(const std::function<void()>& command)
{
    try {
        command();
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
    const CharSet set = AdvMemo1->model().charSet();
    return QString::fromUtf8(record.reason) + QStringLiteral("\r\nLine: %1\r\n").arg(record.line) +
           AdvMemo1->textOfBytes(leadingCharacters(set, record.srcText, 40));
}

void TForm1::reportFailure(const QString& message)
{
    platform_.errorBox(this, errorBoxText(message));
}

// --- Document state ---------------------------------------------------------------

QString TForm1::statusText() const
{
    return Label4->text();
}

void TForm1::setStatusText(const QString& text)
{
    Label4->setText(text);
    Label4->adjustSize();
}

void TForm1::setCaption(const QString& caption)
{
    caption_ = caption;
    // In a Qt window title "[*]" marks where the modified mark goes; doubled,
    // it shows as itself, so a file name holding it is shown exactly.
    QString title = caption;
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
}

void TForm1::showFileInCaption()
{
    setCaption(kProductCaption + QStringLiteral(" - ") + CurrentFile);
}

void TForm1::AdvMemo1Change()
{
    Modified = true;
    setStatusText(QStringLiteral("Status: changed"));
    if (!caption_.startsWith(QLatin1Char('*')))
        setCaption(QStringLiteral("* ") + caption_);
}

bool TForm1::FormCloseQuery()
{
    if (!Modified)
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
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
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
