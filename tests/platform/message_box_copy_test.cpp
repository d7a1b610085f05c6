// A message box's text can be copied: Ctrl+C copies the message alone (all
// of it, or what the user selected), in the desktop's line breaks.
#include "platform/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace quillon {
namespace {

// Runs `act` on the box once it is shown, then closes it with Esc.
void whenTheBoxShows(std::function<void(QMessageBox&)> act)
{
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(*box);
        QTest::keyClick(box, Qt::Key_Escape);
    });
}

TEST(MessageBoxCopyTest, CtrlCCopiesTheMessageOfEveryKindOfBox)
{
    QtPlatform platform(QStringLiteral("Quillon"));
    const std::function<void(const QString&)> boxes[] = {
        [&](const QString& text) { platform.errorBox(nullptr, text); },
        [&](const QString& text) { platform.errorMessage(nullptr, text); },
        [&](const QString& text) { platform.infoMessage(nullptr, text); },
        [&](const QString& text) { platform.plainMessage(nullptr, text); },
    };
    for (const auto& show : boxes) {
        QApplication::clipboard()->setText(QStringLiteral("before"));
        whenTheBoxShows([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier); });
        show(QStringLiteral("Opening and ending tag mismatch\r\nLine: 3\r\n</b>"));
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Opening and ending tag mismatch\nLine: 3\n</b>");
    }
}

TEST(MessageBoxCopyTest, TheSelectedPartIsCopiedWhenThereIsOne)
{
    QtPlatform platform(QStringLiteral("Quillon"));
    whenTheBoxShows([](QMessageBox& box) {
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
        label->setSelection(9, 4);
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    });
    platform.errorBox(nullptr, QStringLiteral("Error in line 12."));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "line");
}

}  // namespace
}  // namespace quillon
