// Copying a message box's text.
#include "platform/copyable_box_text.h"

#include "platform/platform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

namespace quillon {

namespace {

// Qt's own copy of a box puts its caption and button texts around the
// message; the user wants the message alone.
class BoxTextCopier : public QObject {
public:
    explicit BoxTextCopier(QMessageBox& box) : QObject(&box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return QObject::eventFilter(watched, event);
        const auto* label = box_.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QString text = label && label->hasSelectedText() ? label->selectedText() : box_.text();
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(withDesktopLineBreaks(text));
        return true;
    }

private:
    QMessageBox& box_;
};

}  // namespace

void makeTextCopyable(QMessageBox& box)
{
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* copier = new BoxTextCopier(box);
    box.installEventFilter(copier);
    // The label takes the keys once the user has clicked into it.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->installEventFilter(copier);
}

}  // namespace quillon
