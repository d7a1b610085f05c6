// Boxes say what happened in words a user can act on, whatever the library
// underneath called it.
#include "app/command.h"
#include "app/main_controller.h"
#include "app/program_windows.h"
#include "tests/app/drive_fixture.h"

#include <stdexcept>

namespace quillon {
namespace {

// Compares the complete text of error boxes, once for a document that the parser refuses and once
// for an exception thrown inside a command.
class ErrorWordsTest : public DriveTest {};

TEST_F(ErrorWordsTest, TooDeepANestingIsSaidInWordsByEveryParsingCommand)
{
    // 300 levels exceed the limit of 256. The text stays in the editor after the failed Open, so
    // the later commands meet the same error and must word it identically.
    const QByteArray deep = QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300) + "\n";
    const QString path = writeFile(QStringLiteral("deep.xml"), deep);
    const std::string expected =
        "box error \"Quillon\" \"The document nests its elements more than 256 levels deep, deeper than Quillon "
        "reads\\nLine: 1\\n<a><a><a><a><a><a><a><a><a><a><a><a><a><.\"";
    run("answer open " + path + "\nclick ToolButton1");
    EXPECT_EQ(one("show boxes"), expected) << "Open";
    for (const char* command : {"click ToolButton9", "click ToolButton2", "click ToolButton6"}) {
        run(QString::fromLatin1(command));
        EXPECT_EQ(one("show boxes"), expected) << command;
    }
}

TEST_F(ErrorWordsTest, ATextTooLongForAStringIsReportedAsMemory)
{
    // Throwing from the command's body stands for a text too long for a string without having to
    // build one. The runner has to catch the exception, drop the library's own words and name the
    // task of the control given, here formatting.
    session.windows().controller().runner().run(
        controlCommand(QStringLiteral("ToolButton2"), [] { throw std::length_error("basic_string::_M_create"); }));
    EXPECT_EQ(one("show boxes"), "box error \"Quillon\" \"There is not enough memory to format the document.\"");
}

}  // namespace
}  // namespace quillon
