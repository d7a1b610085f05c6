// The status line's "Ln L, Col C": counted from 1, in characters, a tab
// reaching to its stop, following every caret move and edit.
#include "tests/app/drive_fixture.h"

namespace quillon {
namespace {

// Moves the caret by script and compares the status line's position with hand-counted columns. The
// caret command and show caret count lines and characters from 0, while the position counts from 1
// and widens a tab to the next multiple of four columns.
class CaretPositionTest : public DriveTest {};

TEST_F(CaretPositionTest, ShowsLineAndCharacterColumnWithTabsExpanded)
{
    struct Case {
        const char* name;
        QByteArray file;
        const char* caret;  // line and character column, from 0
        const char* position;
    };
    // In xy, tab, z the caret after three characters stands at the stop 4, so Col 5. After <a> and
    // one wide character, which counts as one, a tab starts at 4 and runs to 8, so Col 9.
    const Case cases[] = {
        {"start of the text", "<a/>\n", "0 0", "position: Ln 1, Col 1"},
        {"plain characters", "<a>\n<bcd/>\n</a>\n", "1 3", "position: Ln 2, Col 4"},
        {"a tab at the start", "<a>\n\t<b/>\n</a>\n", "1 1", "position: Ln 2, Col 5"},
        {"a tab after two characters", "<a>\nxy\tz\n</a>\n", "1 3", "position: Ln 2, Col 5"},
        {"two characters after a tab", "<a>\nxy\tz\n</a>\n", "1 4", "position: Ln 2, Col 6"},
        {"UTF-8 with a wide character", "<a>\xC3\xA9\xE4\xB8\xADx</a>\n", "0 5", "position: Ln 1, Col 6"},
        {"UTF-8 wide character then a tab", "<a>\xE4\xB8\xAD\tx</a>\n", "0 5", "position: Ln 1, Col 9"},
        {"Latin-1 bytes", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xE9\xE9x</a>\n", "1 5",
         "position: Ln 2, Col 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(QStringLiteral("position.xml"), c.file);
        run("answer open " + path + "\nclick ToolButton1\nshow boxes");
        run(QStringLiteral("caret ") + QLatin1String(c.caret));
        EXPECT_EQ(one("show position"), c.position);
    }
}

TEST_F(CaretPositionTest, FollowsTypingKeysAndEditsAboveTheCaret)
{
    EXPECT_EQ(one("show position"), "position: Ln 1, Col 1");
    // The script's \t is a tab: it reaches 4, then a and b add two, so the position is Col 7.
    run("caret 2 0\ntype \\tab");
    EXPECT_EQ(one("show position"), "position: Ln 3, Col 7");
    run("key Left");
    EXPECT_EQ(one("show position"), "position: Ln 3, Col 6");
    run("key Home\nkey Down");
    EXPECT_EQ(one("show position"), "position: Ln 4, Col 1");
    // Undo also puts the caret back where the typing began, on the line above the present one.
    run("key Ctrl+Z");
    EXPECT_EQ(one("show caret"), "caret: 2 0");
    EXPECT_EQ(one("show position"), "position: Ln 3, Col 1");
}

}  // namespace
}  // namespace quillon
