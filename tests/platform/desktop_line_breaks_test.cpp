// Text handed to the desktop's clipboard carries its own line breaks: every
// CR LF becomes LF, and nothing else changes.
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(DesktopLineBreaks, EveryCrLfBecomesLfAndNothingElseChanges)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\nb\n")},
        {QStringLiteral("a\rb\r"), QStringLiteral("a\rb\r")},
        {QStringLiteral("\r\r\n\n"), QStringLiteral("\r\n\n")},
        {QStringLiteral("\u00E9\r\n\U0001F600"), QStringLiteral("\u00E9\n\U0001F600")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withDesktopLineBreaks(c.text), c.expected) << c.text.toStdString();
}

TEST(DesktopLineBreaks, AnyNumberOfLines)
{
    QString text;
    QString expected;
    for (int i = 0; i < 5000; ++i) {
        text += QString::number(i) + QStringLiteral("\r\n");
        expected += QString::number(i) + u'\n';
    }
    EXPECT_EQ(withDesktopLineBreaks(text), expected);
}

}  // namespace
}  // namespace quillon
