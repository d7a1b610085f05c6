// The XPath window.
#include "app/xpath_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillon {

// Builds a dialog around an editable combo box, whose text and list are all the state it has. The
// Evaluate button and a call of evaluate() take the same way: evaluateClicked() carries the text
// as typed, neither trimmed nor checked. The list is filled from outside through setHistory().
XPathWindow::XPathWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("XPathWindow"));
    setWindowTitle(QStringLiteral("XPath"));
    // The editor stays usable while the window is open.
    setModal(false);
    auto* column = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("&Expression:"), this);
    expression_ = new QComboBox(this);
    expression_->setObjectName(QStringLiteral("XPathExpression"));
    expression_->setEditable(true);
    // By default Enter would add the typed text to the list, which is to hold only what
    // setHistory() gives it.
    expression_->setInsertPolicy(QComboBox::NoInsert);
    expression_->setMinimumContentsLength(40);
    // The width follows the 40 characters set above, so one long expression in the list doesn't
    // widen the window.
    expression_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Alt+E on the label moves the focus to the field.
    prompt->setBuddy(expression_);
    auto* note = new QLabel(QStringLiteral("A default namespace is bound to the prefix \"default\" "
                                           "(//default:book); the prefixes the document declares may be used."),
                            this);
    note->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    auto* evaluateButton = new QPushButton(QStringLiteral("E&valuate"), this);
    evaluateButton->setObjectName(QStringLiteral("XPathEvaluate"));
    evaluateButton->setDefault(true);
    auto* closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("XPathClose"));
    buttons->addStretch(1);
    buttons->addWidget(evaluateButton);
    buttons->addWidget(closeButton);
    column->addWidget(prompt);
    column->addWidget(expression_);
    column->addWidget(note);
    column->addLayout(buttons);
    connect(evaluateButton, &QPushButton::clicked, this, &XPathWindow::evaluate);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

QString XPathWindow::expression() const
{
    return expression_->currentText();
}

void XPathWindow::setExpression(const QString& expression)
{
    expression_->setEditText(expression);
}

void XPathWindow::setHistory(const QStringList& expressions)
{
    // Refilling changes the field: clear() empties it, and the first item added to an empty box
    // becomes the current one. The typed text is therefore put back afterwards, even when it was
    // empty.
    const QString typed = expression_->currentText();
    expression_->clear();
    expression_->addItems(expressions);
    expression_->setEditText(typed);
}

void XPathWindow::evaluate()
{
    emit evaluateClicked(expression());
}

}  // namespace quillon
