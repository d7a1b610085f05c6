// XPath through the real window: the window evaluates into the panel under
// the editor, a row jumps to its node, an invalid expression or a text that
// does not parse changes nothing, Copy XPath, the history across runs.

#include "app/xpath_history.h"
#include "drive_fixture.h"

#include <gmock/gmock.h>

namespace quillon {
namespace {

using ::testing::HasSubstr;

// Evaluates XPath expressions against one small document and checks the results panel, the
// selection, the copied paths and the stored history. The document is pasted into a new editor
// before each window test, so the line and column numbers in the tests are counted from this text,
// starting at 0. Its line breaks are written as a backslash and n because a real one would end the
// clipboard command. The last test needs no window and works on the history store alone.
const char* const kShelf =
    "<shelf xmlns='urn:s' xmlns:d='urn:d'>\\n"
    "  <book id='b1'><title>One</title></book>\\n"
    "  <book id='b2'><d:note>two</d:note></book>\\n"
    "</shelf>";

class XPathDrive : public DriveTest {
protected:
    void SetUp() override
    {
        run(QStringLiteral("click New1\nclick SelectAll1\nset clipboard \"%1\"\nclick Paste1").arg(kShelf));
    }
};

TEST_F(XPathDrive, NodeSetListsEachNodeAndTheCountInTheTitle)
{
    EXPECT_EQ(joined("show results"), "results: none");
    // An unprefixed name in XPath 1.0 matches only elements in no namespace, so the document's
    // default namespace is reached through the prefix "default". Each row gives line, column, path
    // and value: id starts at column 8.
    EXPECT_EQ(joined("xpath \"//default:book/@id\"\nshow results"),
              "results: \"XPath results (2): //default:book/@id\"\n"
              "result 1 8 \"/shelf/book[1]/@id\" \"b1\"\n"
              "result 2 8 \"/shelf/book[2]/@id\" \"b2\"");
    EXPECT_EQ(joined("xpath \"count(//d:note)\"\nshow results"),
              "results: \"XPath results (1): count(//d:note)\"\nvalue number \"1\"");
}

TEST_F(XPathDrive, ChoosingARowSelectsTheStartTagOrTheAttributesValue)
{
    run("xpath \"//default:book[2]\"\nresult 0");
    // The start tag is 14 characters long, from column 2 up to 16. For the attribute below, only
    // the value between the quotes is selected, columns 12 to 14.
    EXPECT_EQ(one("show selection"), "selection: 2 2 2 16");
    run("xpath \"//default:book[2]/@id\"\nresult 0");
    EXPECT_EQ(one("show selection"), "selection: 2 12 2 14");
}

TEST_F(XPathDrive, InvalidExpressionShowsTheReasonAndPositionAndKeepsTheResults)
{
    run("xpath \"//default:book\"\nshow boxes");
    const QStringList before = run("show results");
    const std::string boxes = joined("xpath \"//default:book[\"\nshow boxes");
    EXPECT_THAT(boxes, HasSubstr("box error"));
    // The expression has 15 characters, so position 16, counted from 1, is just past its end,
    // where the predicate is missing.
    EXPECT_THAT(boxes, HasSubstr("Invalid expression at character 16"));
    EXPECT_EQ(run("show results"), before);
}

TEST_F(XPathDrive, TextThatDoesNotParseShowsTheParseErrorAndMovesTheCaret)
{
    run("caret 3 0\ntype <x>");
    const std::string boxes = joined("xpath \"/*\"\nshow boxes");
    EXPECT_THAT(boxes, HasSubstr("box error"));
    EXPECT_EQ(one("show marks"), "mark 3");
}

TEST_F(XPathDrive, CopyXPathCopiesThePathOfTheNodeAtTheCaret)
{
    // Column 25 lies inside the text "two", and the path is that of the element around it. Column
    // 9 below lies in an attribute name and gives the attribute's path.
    run("caret 2 25\ncopy xpath");
    EXPECT_EQ(one("show clipboard"), "clipboard: \"/shelf/book[2]/d:note\"");
    run("caret 1 9\nrightclick 1 9\nmenu \"Copy XPath\"");
    EXPECT_EQ(one("show clipboard"), "clipboard: \"/shelf/book[1]/@id\"");
}

TEST_F(XPathDrive, HistoryKeepsTheLastExpressionsNewestFirst)
{
    run("xpath \"/*\"\nxpath \"//default:book\"\nxpath \"/*\"");
    const QStringList kept = XPathHistory(xpathHistoryPath()).expressions();
    ASSERT_GE(kept.size(), 2);
    EXPECT_EQ(kept[0], QStringLiteral("/*"));
    EXPECT_EQ(kept[1], QStringLiteral("//default:book"));
    // Running an expression again moves it to the front instead of storing it twice.
    EXPECT_EQ(kept.count(QStringLiteral("/*")), 1);
}

TEST(XPathHistoryStore, KeepsTwentyAndDropsTheOldest)
{
    QTemporaryDir folder;
    // The subfolder does not exist yet, so the store has to create it for anything to be kept.
    const QString path = folder.filePath(QStringLiteral("quillon/xpath-history"));
    {
        // The inner scope ends this object before the file is read by a new one, so the check sees
        // what was stored on disk.
        XPathHistory history(path);
        for (int i = 0; i < 25; ++i)
            history.add(QStringLiteral("/e%1").arg(i));
    }
    const QStringList kept = XPathHistory(path).expressions();
    ASSERT_EQ(kept.size(), XPathHistory::kLimit);
    EXPECT_EQ(kept.front(), QStringLiteral("/e24"));
    // Of /e0 to /e24 the newest twenty remain, and 24 - 20 + 1 = 5 is the oldest of them.
    EXPECT_EQ(kept.back(), QStringLiteral("/e5"));
}

}  // namespace
}  // namespace quillon
