// The main window's layout: menu strip, tool strip, banner, editor and
// status line from top to bottom, and the command table's actions (their
// handlers are wired by MainController).
#include "app/caret_position_label.h"
#include "app/clickable_label.h"
#include "app/command_table.h"
#include "app/file_changed_bar.h"
#include "app/bottom_panel.h"
#include "app/picture_panel.h"
#include "app/problems_panel.h"
#include "app/product.h"
#include "app/tform1.h"
#include "app/usual_keys.h"
#include "app/web_page.h"
#include "app/window_place.h"
#include "app/work_progress_bar.h"
#include "app/xpath_results_panel.h"
#include "editor/syntax/style_sets.h"
#include "editor/view/tadv_memo.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace quillon {

namespace {

// The size of the window's inside in pixels, without the frame, which placeOnScreen passes on
// separately.
constexpr int kClientWidth = 828;
constexpr int kClientHeight = 455;

QFont tahoma(int points, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

}  // namespace

// The constructor calls this before anything else uses the child widgets. The order matters: the
// editor must exist before the bottom panel, the problems panel and the status line, whose caret
// label takes a reference to it. The two strips also fill actions_, which action() and click()
// search.
void TForm1::buildLayout()
{
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    setPalette(page);
    setAutoFillBackground(true);
    // Child widgets inherit this font unless they set their own, as the banner and the status line
    // do.
    setFont(tahoma(8));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/quillon.svg")));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildMenuStrip());
    column->addWidget(buildToolStrip());
    column->addWidget(buildBanner());
    fileChangedBar_ = new FileChangedBar(this);
    column->addWidget(fileChangedBar_);
    advMemo1_ = new TAdvMemo(platform_, document_.text(), this);
    advMemo1_->setObjectName(QStringLiteral("AdvMemo1"));
    advMemo1_->setSyntaxStyles(&AdvXMLMemoStyler1());
    bottomPanel_ = new BottomPanel(*advMemo1_, this);
    problemsPanel_ = new ProblemsPanel(*advMemo1_, this);
    bottomPanel_->addPage(problemsPanel_, QStringLiteral("Problems"));
    xpathResults_ = new XPathResultsPanel(this);
    bottomPanel_->addPage(xpathResults_, QStringLiteral("XPath results"));
    // The user sets the share of the panel by dragging; the editor takes what grows.
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("EditorSplitter"));
    // Dragging the divider stops at a part's minimum size instead of hiding it completely.
    split->setChildrenCollapsible(false);
    split->addWidget(advMemo1_);
    split->addWidget(bottomPanel_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    // The strips, banner and status line have fixed heights of 20, 55, 30 and 27, together 132. Of
    // the designed 455 that leaves 323 for the splitter and the file changed bar, and the stretch
    // of 1 gives the splitter whatever the bar does not use.
    column->addWidget(split, 1);
    column->addWidget(buildStatusLine());

    // A first placing, normally before the native window exists, so without its frame. event()
    // repeats it once at the first show.
    placeOnScreen();
    advMemo1_->setFocus(Qt::OtherFocusReason);
}

// The designed size, shrunk on a small screen or one scaled up, centred;
// once the window exists, its frame is fitted in too.
void TForm1::placeOnScreen()
{
    // A maximized, minimized or full-screen window keeps its state; setting a normal geometry
    // would work against it.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    // windowHandle() is null until the native window is created. Until then the primary screen
    // stands in and the frame counts as zero.
    const QScreen* screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // setGeometry places the inside of the window without its frame, which is why the margins go
    // along as an argument. With no screen at all, firstWindowPlace gets an empty rectangle and
    // has to cope with it.
    setGeometry(firstWindowPlace({kClientWidth, kClientHeight}, screen ? screen->availableGeometry() : QRect(), frame));
}

// Turns each menu of the command table into a QMenu and each of its rows into an action.
// Separators go through addCommand too, so a row can hide them like other entries.
QWidget* TForm1::buildMenuStrip()
{
    auto* strip = new PicturePanel(QStringLiteral(":/pictures/strip-menu.svg"), PicturePanel::Fill::Tile, this);
    strip->setObjectName(QStringLiteral("CoolBar2"));
    strip->setFixedHeight(20);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    toolBar2_ = new QMenuBar(strip);
    toolBar2_->setObjectName(QStringLiteral("ToolBar2"));
    // Keeps the menu bar inside the strip on desktops that would otherwise move it to a global
    // menu.
    toolBar2_->setNativeMenuBar(false);
    // Together with the style sheet below, this lets the strip's tiled picture show through.
    toolBar2_->setAttribute(Qt::WA_TranslucentBackground);
    toolBar2_->setStyleSheet(QStringLiteral("QMenuBar { background: transparent; }"));
    for (const MenuRows& spec : mainMenuRows()) {
        const QString name = QString::fromLatin1(spec.name);
        QMenu* menu = toolBar2_->addMenu(captionWithAccessKey(name, QString::fromLatin1(spec.caption)));
        menu->setObjectName(QString::fromLatin1(spec.name));
        for (const CommandRow& item : spec.items) {
            const QString itemName = QString::fromLatin1(item.name);
            QAction* entry = item.isSeparator()
                                 ? menu->addSeparator()
                                 : menu->addAction(captionWithAccessKey(itemName, QString::fromLatin1(item.caption)));
            // Qt shows the first key of the list beside the menu item, so the row's own shortcut
            // goes in front. With usual keys A and B and a shortcut S, the list is S, A, B, and
            // all three work.
            QList<QKeySequence> keys = usualKeysOf(itemName);
            if (!item.shortcut.isEmpty())
                keys.prepend(item.shortcut);
            entry->setShortcuts(keys);
            entry->setCheckable(item.checkable);
            // No handler is connected yet, so setting the initial check mark runs no command.
            entry->setChecked(item.checked);
            addCommand(entry, item);
        }
    }
    row->addWidget(toolBar2_);
    row->addStretch(1);
    return strip;
}

QWidget* TForm1::buildToolStrip()
{
    auto* strip = new PicturePanel(QStringLiteral(":/pictures/strip-toolbar.svg"), PicturePanel::Fill::Tile, this);
    strip->setObjectName(QStringLiteral("CoolBar1"));
    strip->setFixedHeight(55);
    strip->setBottomEdge(true);
    auto* row = new QHBoxLayout(strip);
    // The bottom margin of 1 keeps the tool bar off the strip's last pixel row.
    row->setContentsMargins(0, 0, 0, 1);
    toolBar1_ = new QToolBar(strip);
    toolBar1_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar1_->setIconSize(QSize(32, 32));
    toolBar1_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar1_->setMovable(false);
    toolBar1_->setFloatable(false);
    // Equal minimum and maximum sizes hold each button at 60 by 50 inside its border, so 62 by 52
    // in all, which fits the 54 pixels left in the strip. The normal state has a transparent
    // border of the same width as the hover state, so nothing shifts under the mouse.
    toolBar1_->setStyleSheet(
        QStringLiteral("QToolBar { background: transparent; border: none; spacing: 0px; }"
                       "QToolButton { min-width: 60px; max-width: 60px; min-height: 50px; max-height: 50px;"
                       " padding: 0px; border: 1px solid transparent; border-radius: 2px; }"
                       "QToolButton:hover { border: 1px solid #9DB3CA; background: rgba(255,255,255,120); }"
                       "QToolButton:pressed { background: rgba(157,179,202,120); }"));
    for (const CommandRow& spec : toolBarRows()) {
        QAction* entry = nullptr;
        if (spec.isSeparator()) {
            entry = toolBar1_->addSeparator();
        } else {
            entry = toolBar1_->addAction(QIcon(toolBarPicturePath(spec.picture)), QString::fromLatin1(spec.caption));
            // The tool bar makes the button itself, so it can be named only after the action is
            // added. The action gets the same name in addCommand.
            if (auto* button = qobject_cast<QToolButton*>(toolBar1_->widgetForAction(entry)))
                button->setObjectName(QString::fromLatin1(spec.name));
        }
        addCommand(entry, spec);
    }
    row->addWidget(toolBar1_);
    row->addStretch(1);
    return strip;
}

QWidget* TForm1::buildBanner()
{
    auto* banner = new PicturePanel(QStringLiteral(":/pictures/band-gradient.svg"), PicturePanel::Fill::Stretch, this);
    banner->setObjectName(QStringLiteral("Panel1"));
    banner->setFixedHeight(30);
    label5_ = new QLabel(productName(), banner);
    label5_->setObjectName(QStringLiteral("Label5"));
    label5_->setFont(tahoma(12, true));
    QPalette grey = label5_->palette();
    // Without a colour group, setColor covers all groups, including Disabled, which the label uses
    // once it is switched off below.
    grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    label5_->setPalette(grey);
    label5_->setEnabled(false);  // drawn in the greyed, disabled style
    label5_->adjustSize();
    label5_->move(12, 5);
    return banner;
}

// Needs advMemo1_ for the caret label. The status text is placed by hand, outside the layout that
// holds the progress bar, caret position and link.
QWidget* TForm1::buildStatusLine()
{
    auto* status = new PicturePanel(QStringLiteral(":/pictures/band-gradient.svg"), PicturePanel::Fill::Stretch, this);
    status->setObjectName(QStringLiteral("Panel2"));
    status->setFixedHeight(27);
    // The constructor replaces this text through showDocumentState right after buildLayout, and
    // that method sizes the label again at each change, as no layout does it.
    label4_ = new QLabel(QStringLiteral("Status:"), status);
    label4_->setObjectName(QStringLiteral("Label4"));
    label4_->setFont(tahoma(8, true));
    label4_->adjustSize();
    label4_->move(10, 7);

    label2_ = new ClickableLabel(webPageAddress(), status);
    label2_->setObjectName(QStringLiteral("Label2"));
    QFont link(QStringLiteral("Verdana"));
    link.setPointSize(10);
    link.setBold(true);
    link.setUnderline(true);
    label2_->setFont(link);
    QPalette grey = label2_->palette();
    grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    label2_->setPalette(grey);
    label2_->setCursor(Qt::PointingHandCursor);
    label2_->adjustSize();
    caretPosition_ = new CaretPositionLabel(*advMemo1_, status);
    caretPosition_->setFont(tahoma(8));
    // The link keeps its distance from the right edge when the window is resized.
    auto* anchor = new QHBoxLayout(status);
    // The right margin puts the link's end 121 pixels from the edge, so at x 707 in the designed
    // width of 828.
    anchor->setContentsMargins(0, 6, 121, 0);
    // A long command's progress stands right of the status text.
    workProgress_ = new WorkProgressBar(status);
    // The layout does not know the hand-placed status text. This spacing steps past it: the text
    // starts at x 10 and the progress bar at 130.
    anchor->addSpacing(130);
    anchor->addWidget(workProgress_, 0, Qt::AlignVCenter);
    // This stretch takes up the spare width, which pushes the caret position and the link to the
    // right.
    anchor->addStretch(1);
    // The caret's place stands in the free room left of the link.
    anchor->addWidget(caretPosition_, 0, Qt::AlignVCenter);
    anchor->addSpacing(32);
    anchor->addWidget(label2_, 0, Qt::AlignTop);
    return status;
}

// Names the action after its row and keeps it; a hidden one takes no room
// and cannot be reached.
void TForm1::addCommand(QAction* entry, const CommandRow& row)
{
    entry->setObjectName(QString::fromLatin1(row.name));
    entry->setVisible(row.visible);
    // Menu items and tool buttons share this one table, and insert() replaces an entry of the same
    // name. Names must therefore differ across both, or action() and click() reach only the one
    // added last.
    actions_.insert(entry->objectName(), entry);
}

}  // namespace quillon
