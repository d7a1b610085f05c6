// The Find window's controls and its two signals.
#include "dialogs/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillon {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AdvMemoFindDialog1"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findField = new QLineEdit(this);
    findField->setObjectName(QStringLiteral("FindText"));
    findField->setMaxLength(kMaxTextLength);
    // Makes the label's Alt+N shortcut move the focus to the field.
    label->setBuddy(findField);

    wholeWordBox = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    matchCaseBox = new QCheckBox(QStringLiteral("Match &case"), this);

    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    // Both buttons have the group box as parent, which makes them exclude each other. With Down
    // checked at the start, one of them is always on.
    upButton = new QRadioButton(QStringLiteral("&Up"), direction);
    downButton = new QRadioButton(QStringLiteral("&Down"), direction);
    downButton->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(upButton);
    directionLayout->addWidget(downButton);

    findNextButton = new QPushButton(QStringLiteral("&Find Next"), this);
    // Enter in the search field presses this button.
    findNextButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    // Signal to signal: the press is passed on without data, and the receiver reads the text and
    // options through the getters.
    connect(findNextButton, &QPushButton::clicked, this, &FindDialog::findNextPressed);
    connect(cancelButton, &QPushButton::clicked, this, &FindDialog::reject);

    // These two layouts start without a parent; adding them to the grid below hands over their
    // ownership.
    auto* options = new QVBoxLayout;
    options->addWidget(wholeWordBox);
    options->addWidget(matchCaseBox);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findNextButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(findField, 0, 1, 1, 2);
    grid->addLayout(options, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2);
    grid->addLayout(buttons, 0, 3, 2, 1);
    // Has to follow the layout work, since the size hint is computed from what the grid holds.
    setFixedSize(sizeHint());
}

void FindDialog::openAt(const QPoint& topLeft)
{
    // Only a hidden window is cleared and placed, and placed before it shows. The check boxes and
    // the direction are left alone either way.
    if (!isVisible()) {
        findField->clear();
        move(topLeft);
        show();
    }
    raise();
    activateWindow();
    findField->setFocus(Qt::OtherFocusReason);
}

QString FindDialog::searchText() const
{
    return findField->text();
}

bool FindDialog::searchDown() const
{
    // Up needs no getter of its own: false here means Up is checked.
    return downButton->isChecked();
}

bool FindDialog::wholeWord() const
{
    return wholeWordBox->isChecked();
}

bool FindDialog::matchCase() const
{
    return matchCaseBox->isChecked();
}

// Cancel, Esc and the close box all end here; the dialog only hides.
void FindDialog::done(int result)
{
    // The base class hides the window first, so a receiver of closed() already finds isOpen()
    // false.
    QDialog::done(result);
    emit closed();
}

}  // namespace quillon
