// The About box, the web links, View in IE and the Add Node window.
#include "app/browser_commands.h"
#include "app/program_windows.h"
#include "app/tabout_box.h"
#include "app/tform1.h"
#include "dialogs/tfrm_add_node.h"
#include "platform/scripted_platform.h"
#include "tests/app/drive_fixture.h"
#include "tools/drive_text.h"

#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <utility>
#include <vector>

namespace quillon {
namespace {

using WindowsTest = DriveTest;

// The tests work the secondary windows by script commands and read back what was shown, started or
// changed. The session runs on a scripted platform, so a link or browser is recorded for "show
// shell", and a test decides which programs are installed and which fail. Several tests also check
// the main window's lines or caption, since opening or using these windows must not disturb the
// document.
TEST_F(WindowsTest, AboutBoxShowsTheProductAndLeavesTheDocumentAlone)
{
    run("about");
    EXPECT_EQ(joined("show about"),
              "about: shown\ncaption: \"About\"\nlabel ProductName: \"Quillon\"\n"
              "label Version: \"Version 1.03\"\n"
              "label Label2: \"Check the website for updates and additional information.\"\n"
              "label Label1: \"https://quillon.example\"");
    run("about link");
    EXPECT_EQ(one("show shell"), "open \"https://quillon.example\"");
    run("about ok");
    EXPECT_EQ(run("show about").value(0).toStdString(), "about: hidden");
    EXPECT_EQ(one("show caption"), "caption: * Quillon");
    EXPECT_EQ(run("show lines").size(), 4);
}

TEST_F(WindowsTest, AboutBoxClosesByOkOrEnterButNotByEsc)
{
    TAboutBox& box = *session.windows().AboutBox;
    run("about");
    // Esc goes to the window itself and Return to its button. The window must still be there after
    // the first, or the second would prove nothing.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    QTest::keyClick(box.OKButton, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    run("about\nabout ok");
    EXPECT_FALSE(box.isVisible());
}

TEST_F(WindowsTest, StatusLineLinkOpensTheWebPage)
{
    run("click Label2");
    EXPECT_EQ(one("show shell"), "open \"https://quillon.example\"");
    // A link that opens must not report anything to the user.
    EXPECT_TRUE(session.run("show boxes").isEmpty());
}

struct BrowserCase {
    const char* name;
    // The programs the platform is told are present. The expected text is the one start command
    // that should result, with each argument in its own quotes.
    QStringList installed;
    QString file;
    std::string expected;
};

TEST_F(WindowsTest, ViewInIePassesTheFileAsOneArgument)
{
    const QString odd = tempPath("-odd name \"q\" ;$(touch x).xml");
    const BrowserCase cases[] = {
        {"NoFileFirefox", {"firefox", "xdg-open"}, "", "start \"firefox\" \"--private-window\""},
        {"FirefoxWithSpaces",
         {"firefox", "chromium"},
         odd,
         "start \"firefox\" \"--private-window\" \"" + escapeBoxText(odd).toStdString() + "\""},
        {"Chromium",
         {"chromium", "x-www-browser"},
         "/tmp/a b.xml",
         "start \"chromium\" \"--incognito\" \"/tmp/a b.xml\""},
        // Without a browser that has a private mode: the desktop's browser,
        // then its default handler, with the document's URL or the web page.
        {"DesktopBrowser",
         {"x-www-browser", "sensible-browser", "xdg-open"},
         "/tmp/a b.xml",
         "start \"x-www-browser\" \"file:///tmp/a%20b.xml\""},
        // Without a document such a browser shows an empty page, never the
        // maker's page.
        {"SensibleBrowserWithoutFile",
         {"sensible-browser", "xdg-open"},
         "",
         "start \"sensible-browser\" \"about:blank\""},
        {"DefaultHandlerWithoutFile", {"xdg-open"}, "", "start \"xdg-open\" \"about:blank\""},
        {"DefaultHandler",
         {"xdg-open"},
         odd,
         "start \"xdg-open\" \"file://" + QUrl::fromLocalFile(odd).toString(QUrl::FullyEncoded).mid(7).toStdString() +
             "\""},
    };
    for (const BrowserCase& c : cases) {
        // Set anew for each case, so no program from the case before remains installed.
        session.platform().setInstalledPrograms(c.installed);
        // Gives the document its file name directly. The plain /tmp paths are not written by the
        // test, as only the command line is compared. An empty name stands for a document without
        // a file.
        session.form().documentState().fileRead(c.file.toStdString(), {});
        run("click ViewinIE1");
        EXPECT_EQ(joined("show shell"), c.expected) << c.name;
        EXPECT_TRUE(session.run("show boxes").isEmpty()) << c.name;
    }
}

TEST_F(WindowsTest, ViewInIeSaysSoWhenNoBrowserStarts)
{
    session.platform().setInstalledPrograms({});
    // The message must be the same with and without a file, as the programs tried are the same.
    for (const QString file : {"", "/tmp/a.xml"}) {
        session.form().documentState().fileRead(file.toStdString(), {});
        run("click ToolButton12");
        // Nothing was installed, so not even an attempt may be recorded.
        EXPECT_TRUE(session.run("show shell").isEmpty());
        EXPECT_EQ(one("show boxes"),
                  "box error \"Quillon\" \"No web browser could be started: none of Firefox, Chromium, Chrome, "
                  "x-www-browser, sensible-browser or xdg-open is installed or would start.\"");
    }
}

struct FailingBrowserCase {
    const char* name;
    QStringList installed;
    std::vector<std::pair<QString, int>> failing;  // programs that end at once with that status
    // Each start that was tried, in order, including those that failed. The boxes stay empty when
    // a later browser takes over.
    std::string shell;
    std::string boxes;
};

void PrintTo(const FailingBrowserCase& c, std::ostream* out)
{
    *out << c.name;
}

class ViewInIeFailingBrowser : public WindowsTest, public testing::WithParamInterface<FailingBrowserCase> {};

TEST_P(ViewInIeFailingBrowser, FailingBrowserToldTheUserNothing)
{
    const FailingBrowserCase& c = GetParam();
    session.platform().setInstalledPrograms(c.installed);
    // An installed program that is not listed as failing starts normally, as chromium does in the
    // first case.
    for (const auto& [program, status] : c.failing)
        session.platform().setProgramFailure(program, status);
    session.form().documentState().fileRead("/tmp/a.xml", {});
    run("click ToolButton12");
    EXPECT_EQ(joined("show shell"), c.shell);
    EXPECT_EQ(joined("show boxes"), c.boxes);
}

// In the first case firefox ends at once, so chromium is tried with its own private switch, and
// the user sees no box. In the second both end at once. The box then names each program with its
// exit status, where the test above expects the message for nothing installed.
INSTANTIATE_TEST_SUITE_P(
    Browsers, ViewInIeFailingBrowser,
    testing::Values(
        FailingBrowserCase{"TheNextBrowserStarts",
                           {"firefox", "chromium"},
                           {{"firefox", 1}},
                           "start \"firefox\" \"--private-window\" \"/tmp/a.xml\"\n"
                           "start \"chromium\" \"--incognito\" \"/tmp/a.xml\"",
                           ""},
        FailingBrowserCase{"AllFail",
                           {"firefox", "xdg-open"},
                           {{"firefox", 1}, {"xdg-open", 4}},
                           "start \"firefox\" \"--private-window\" \"/tmp/a.xml\"\n"
                           "start \"xdg-open\" \"file:///tmp/a.xml\"",
                           "box error \"Quillon\" \"No web browser could be started: firefox ended at once with exit "
                           "status 1; xdg-open ended at once with exit status 4.\""}),
    [](const testing::TestParamInfo<FailingBrowserCase>& info) { return std::string(info.param.name); });

TEST_F(WindowsTest, ViewInIeAfterSaveAsShowsTheSavedFile)
{
    session.platform().setInstalledPrograms({"firefox"});
    const QString path = tempPath("saved.xml");
    // The typing after Save as leaves the document changed, yet the browser still gets the saved
    // path. The command must neither save nor clear the changed mark, which the last check shows.
    run("answer save " + path + "\nclick Saveas1\ntype changed\nclick ToolButton12");
    EXPECT_EQ(one("show shell"), "start \"firefox\" \"--private-window\" \"" + path.toStdString() + "\"");
    EXPECT_EQ(one("show modified"), "modified: yes");
}

TEST_F(WindowsTest, AddPutsNewElementsOnTheirOwnLines)
{
    // The new element goes behind the last child of the root, on a line of its own with that
    // child's four spaces, and before </xml>.
    run("addnode open\naddnode name b\naddnode add");
    EXPECT_EQ(joined("show lines"),
              "line 0: <?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>\n"
              "line 1: <xml>\n"
              "line 2:     <a/>\n"
              "line 3:     <b/>\n"
              "line 4: </xml>");
    run("addnode add");
    EXPECT_EQ(run("show lines").value(4).toStdString(), "line 4:     <b/>");
    EXPECT_EQ(one("show caption"), "caption: * Quillon");
}

TEST_F(WindowsTest, AddNodeOpensWithTheFocusOnItsFirstControl)
{
    run("addnode open");
    TfrmAddNode& window = *session.windows().frmAddNode;
    // Asks the window for its own focus widget, which does not depend on the window being the
    // active one.
    EXPECT_EQ(window.focusWidget(), window.Button1);
}

TEST_F(WindowsTest, AddWithTheStartingNameShowsTheRefusal)
{
    // The literal stands for four printed backslashes, the name field's content before the user
    // types anything.
    EXPECT_EQ(run("addnode open\nshow addnode").value(1).toStdString(), "name: \"\\\\\\\\\"");
    // Taken before the click, to show that a refused name leaves the text as it was.
    const QStringList before = session.run("show lines");
    run("addnode add");
    const QStringList boxes = session.run("show boxes");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("box plain \"Quillon\"")) << boxes[0].toStdString();
    EXPECT_EQ(session.run("show lines"), before);
}

TEST_F(WindowsTest, AddOnAMalformedTextReportsTheParseError)
{
    const QString path = writeFile("bad.xml", "<a>");
    // The Add Node window is opened before the malformed file is loaded. The "show boxes" in the
    // middle takes away the box from the opening, so the error found below comes from the Add
    // button.
    run("addnode open\nanswer open " + path + "\nclick ToolButton1\nshow boxes\naddnode name b\naddnode add");
    EXPECT_NE(joined("show boxes").find("box error \"Quillon\""), std::string::npos);
    EXPECT_EQ(joined("show lines"), "line 0: <a>");
}

TEST_F(WindowsTest, ListShowsTheFirstTopLevelNodeAndKeepsEarlierLines)
{
    // Listing twice must append, so two equal items are expected behind the two leading lines of
    // the output. The first top-level node is the XML declaration and not <xml>, so the item shows
    // its version and encoding after a "#".
    run("addnode open\naddnode list\naddnode list");
    const QStringList shown = session.run("show addnode");
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[2].toStdString(), "item 0: \"#version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"\"");
    // Built from the first item by changing its index, so both must carry the same text.
    EXPECT_EQ(shown[3], QString(shown[2]).replace("item 0", "item 1"));
}

TEST_F(WindowsTest, ListOnAnEmptyDocumentFails)
{
    // The text is emptied first, then an empty file is opened, so there is no node left to list.
    run("click Delete1\nclick SelectAll1\nclick Delete1");
    const QString path = writeFile("empty.xml", "");
    openDiscarding(path);
    session.run("show boxes");  // the question before Open
    run("addnode open\naddnode list");
    const QStringList boxes = session.run("show boxes");
    // Exactly one box, as the one from opening was read away above.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("box error")) << boxes[0].toStdString();
}

TEST_F(WindowsTest, ReturningToTheMainWindowKeepsTheDocument)
{
    run("type keep\naddnode open");
    session.form().activateWindow();
    run("show caption");
    EXPECT_EQ(run("show lines").value(0).toStdString().substr(0, 12), "line 0: keep");
}

}  // namespace
}  // namespace quillon
