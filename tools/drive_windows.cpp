// quillon-drive commands for the About box, the Add Node window and the
// shell: about, addnode, show about, show addnode, show window, show shell.
#include "app/program_windows.h"
#include "app/tabout_box.h"
#include "app/tform1.h"
#include "app/clickable_label.h"
#include "dialogs/tfrm_add_node.h"
#include "tools/drive_session.h"
#include "tools/drive_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace quillon {

namespace {

// Double quotes inside the text are escaped, so the closing one printed here is the only bare
// quote after the opening one.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + escapeBoxText(text) + QLatin1Char('"');
}

// With no argument the program's own About1 click is used, while ok and link press controls of the
// box directly. Anything else only adds the error line.
void about(DriveSession& session, const QString& arguments, QStringList& out)
{
    TAboutBox& box = *session.windows().AboutBox;
    const QString what = arguments.trimmed();
    if (what.isEmpty()) {
        session.form().click(QStringLiteral("About1"));
    } else if (what == QLatin1String("ok")) {
        box.OKButton->click();
    } else if (what == QLatin1String("link")) {
        box.Label1->click();
    } else {
        out << QStringLiteral("error: about takes nothing, ok or link");
    }
}

void addNode(DriveSession& session, const QString& arguments, QStringList& out)
{
    TfrmAddNode& window = *session.windows().frmAddNode;
    // Only the first space divides the arguments: in "name Foo bar" the action is name and the
    // text is "Foo bar". With no space, name empties the field. Words after open, add or list are
    // ignored.
    const qsizetype space = arguments.indexOf(QLatin1Char(' '));
    const QString what = space < 0 ? arguments.trimmed() : arguments.left(space);
    if (what == QLatin1String("open"))
        session.form().click(QStringLiteral("ToolButton13"));
    else if (what == QLatin1String("name"))
        window.Edit1->setText(space < 0 ? QString() : textArgument(arguments.mid(space + 1)));
    else if (what == QLatin1String("add"))
        window.Button2->click();
    else if (what == QLatin1String("list"))
        window.Button1->click();
    else
        out << QStringLiteral("error: addnode takes open, name TEXT, add or list");
}

}  // namespace

// The session is captured by reference in functions the session itself stores, so the reference
// lasts as long as they do. Windows are looked up when a command runs, not when it is registered.
void registerWindowCommands(DriveSession& session)
{
    // about ok and about link arrive as later command lines, so the box has to stay up after the
    // first about has returned.
    session.platform().showModelessWhenUnanswered(QStringLiteral("AboutBox"));
    session.add(QStringLiteral("about"), about);
    session.add(QStringLiteral("addnode"), addNode);

    // The lambda's single parameter selects the addShow overload whose shows take no arguments.
    session.addShow(QStringLiteral("about"), [&session](QStringList& out) {
        TAboutBox& box = *session.windows().AboutBox;
        out << QStringLiteral("about: ") + (box.isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
        out << QStringLiteral("caption: ") + quoted(box.windowTitle());
        // A braced list in a for loop needs one element type, hence the cast of Label1 to QLabel*.
        for (const QLabel* label : {box.ProductName, box.Version, box.Label2, static_cast<QLabel*>(box.Label1)})
            out << QStringLiteral("label %1: ").arg(label->objectName()) + quoted(label->text());
    });
    session.addShow(QStringLiteral("addnode"), [&session](QStringList& out) {
        TfrmAddNode& window = *session.windows().frmAddNode;
        out << QStringLiteral("addnode: ") + (window.isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
        out << QStringLiteral("name: ") + quoted(window.Edit1->text());
        // Items are numbered from 0 in list order; an empty list prints no item line.
        for (int i = 0; i < window.ListBox1->count(); ++i)
            out << QStringLiteral("item %1: ").arg(i) + quoted(window.ListBox1->item(i)->text());
    });
    // The main window's client area and the screen's available area, in
    // logical pixels.
    session.addShow(QStringLiteral("window"), [&session](QStringList& out) {
        const QRect window = session.form().geometry();
        const QScreen* screen = session.form().screen();
        // Without a screen the empty rectangle prints as "screen 0 x 0 at 0 0", so the line keeps
        // its shape.
        const QRect available = screen ? screen->availableGeometry() : QRect();
        // Each arg call fills the lowest-numbered marker still left, so the calls must stay in the
        // order of the markers: size before position, window before screen.
        out << QStringLiteral("window: %1 x %2 at %3 %4 screen %5 x %6 at %7 %8")
                   .arg(window.width())
                   .arg(window.height())
                   .arg(window.x())
                   .arg(window.y())
                   .arg(available.width())
                   .arg(available.height())
                   .arg(available.x())
                   .arg(available.y());
    });
    session.addShow(QStringLiteral("shell"), [&session](QStringList& out) {
        for (const LoggedStart& start : session.platform().takeStarts()) {
            // A start of prog with the single argument "a b" prints as start "prog" "a b". Quoting
            // each argument by itself keeps one that holds spaces apart from two separate ones.
            QString line = start.shellOpen ? QStringLiteral("open ") : QStringLiteral("start ");
            line += quoted(start.program);
            for (const QString& argument : start.arguments)
                line += QLatin1Char(' ') + quoted(argument);
            out << line;
        }
    });
}

}  // namespace quillon
