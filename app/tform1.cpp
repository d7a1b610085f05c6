// The main window: its document state, activation and close question.
#include "app/tform1.h"

#include "app/caret_position_label.h"
#include "app/problems_panel.h"
#include "editor/view/tadv_memo.h"
#include "platform/platform.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>

namespace quillon {

TForm1::TForm1(Platform& platform, Document& document) : platform_(platform), document_(document)
{
    setObjectName(QStringLiteral("Form1"));
    buildLayout();
    document_.state().addListener([this] { showDocumentState(); });
    showDocumentState();
    connect(advMemo1_, &TAdvMemo::changed, this, &TForm1::AdvMemo1Change);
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

// --- Document state ---------------------------------------------------------------

QString TForm1::statusText() const
{
    return label4_->text();
}

QString TForm1::caretPositionText() const
{
    return caretPosition_->text();
}

QString TForm1::caption() const
{
    return QString::fromStdString(document_.state().caption());
}

void TForm1::showDocumentState()
{
    // In a Qt window title "[*]" marks where the modified mark goes; doubled,
    // it shows as itself, so a file name holding it is shown exactly.
    QString title = caption();
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
    label4_->setText(QString::fromStdString(document_.state().statusText()));
    label4_->adjustSize();
}

void TForm1::AdvMemo1Change()
{
    document_.state().changed();
}

bool TForm1::FormCloseQuery()
{
    if (!document_.state().modified())
        return true;
    return platform_.askYesNo(this, QStringLiteral("Unsaved chances"), QStringLiteral("Are you sure you wish to exit"));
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
    emit firstActivated();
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
