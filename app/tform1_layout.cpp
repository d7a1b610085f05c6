// The main window's layout: menu strip, tool strip, banner, editor and
// status line from top to bottom, and the command table's actions.
#include "app/clickable_label.h"
#include "app/command_table.h"
#include "app/picture_panel.h"
#include "app/product.h"
#include "app/tform1.h"
#include "app/web_page.h"
#include "editor/syntax/style_sets.h"
#include "editor/view/tadv_memo.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <string>

namespace quillon {

namespace {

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

void TForm1::buildLayout()
{
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    setPalette(page);
    setAutoFillBackground(true);
    setFont(tahoma(8));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/quillon.svg")));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildMenuStrip());
    column->addWidget(buildToolStrip());
    column->addWidget(buildBanner());
    AdvMemo1 = new TAdvMemo(platform_, this);
    AdvMemo1->setObjectName(QStringLiteral("AdvMemo1"));
    AdvMemo1->setSyntaxStyles(&AdvXMLMemoStyler1());
    column->addWidget(AdvMemo1, 1);
    column->addWidget(buildStatusLine());

    resize(kClientWidth, kClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    AdvMemo1->setFocus(Qt::OtherFocusReason);
}

QWidget* TForm1::buildMenuStrip()
{
    auto* strip = new PicturePanel(QStringLiteral(":/pictures/strip-menu.svg"), PicturePanel::Fill::Tile, this);
    strip->setObjectName(QStringLiteral("CoolBar2"));
    strip->setFixedHeight(20);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    ToolBar2 = new QMenuBar(strip);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setNativeMenuBar(false);
    ToolBar2->setAttribute(Qt::WA_TranslucentBackground);
    ToolBar2->setStyleSheet(QStringLiteral("QMenuBar { background: transparent; }"));
    for (const MenuRows& spec : mainMenuRows()) {
        QMenu* menu = ToolBar2->addMenu(QString::fromLatin1(spec.caption));
        menu->setObjectName(QString::fromLatin1(spec.name));
        for (const CommandRow& item : spec.items) {
            QAction* entry = item.isSeparator() ? menu->addSeparator() : menu->addAction(QString::fromLatin1(item.caption));
            entry->setShortcut(item.shortcut);
            entry->setCheckable(item.checkable);
            entry->setChecked(item.checked);
            addCommand(entry, item);
        }
    }
    row->addWidget(ToolBar2);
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
    row->setContentsMargins(0, 0, 0, 1);
    ToolBar1 = new QToolBar(strip);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setStyleSheet(QStringLiteral(
        "QToolBar { background: transparent; border: none; spacing: 0px; }"
        "QToolButton { min-width: 60px; max-width: 60px; min-height: 50px; max-height: 50px;"
        " padding: 0px; border: 1px solid transparent; border-radius: 2px; }"
        "QToolButton:hover { border: 1px solid #9DB3CA; background: rgba(255,255,255,120); }"
        "QToolButton:pressed { background: rgba(157,179,202,120); }"));
    for (const CommandRow& spec : toolBarRows()) {
        QAction* entry = nullptr;
        if (spec.isSeparator()) {
            entry = ToolBar1->addSeparator();
        } else {
            entry = ToolBar1->addAction(QIcon(toolBarPicturePath(spec.picture)), QString::fromLatin1(spec.caption));
            if (auto* button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(entry)))
                button->setObjectName(QString::fromLatin1(spec.name));
        }
        addCommand(entry, spec);
    }
    row->addWidget(ToolBar1);
    row->addStretch(1);
    return strip;
}

QWidget* TForm1::buildBanner()
{
    auto* banner = new PicturePanel(QStringLiteral(":/pictures/band-gradient.svg"), PicturePanel::Fill::Stretch, this);
    banner->setObjectName(QStringLiteral("Panel1"));
    banner->setFixedHeight(30);
    Label5 = new QLabel(productName(), banner);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFont(tahoma(12, true));
    QPalette grey = Label5->palette();
    grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    Label5->setPalette(grey);
    Label5->setEnabled(false);  // drawn in the greyed, disabled style
    Label5->adjustSize();
    Label5->move(12, 5);
    return banner;
}

QWidget* TForm1::buildStatusLine()
{
    auto* status = new PicturePanel(QStringLiteral(":/pictures/band-gradient.svg"), PicturePanel::Fill::Stretch, this);
    status->setObjectName(QStringLiteral("Panel2"));
    status->setFixedHeight(27);
    Label4 = new QLabel(QStringLiteral("Status:"), status);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(tahoma(8, true));
    Label4->adjustSize();
    Label4->move(10, 7);

    Label2 = new ClickableLabel(webPageAddress(), status);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont link(QStringLiteral("Verdana"));
    link.setPointSize(10);
    link.setBold(true);
    link.setUnderline(true);
    Label2->setFont(link);
    QPalette grey = Label2->palette();
    grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    Label2->setPalette(grey);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->adjustSize();
    // The link keeps its distance from the right edge when the window is resized.
    auto* anchor = new QHBoxLayout(status);
    anchor->setContentsMargins(0, 6, 121, 0);
    anchor->addStretch(1);
    anchor->addWidget(Label2, 0, Qt::AlignTop);
    connect(Label2, &ClickableLabel::clicked, this, [this] { runCommand([this] { Label2Click(); }); });
    return status;
}

// Names the action after its row and keeps it; a hidden one takes no room
// and cannot be reached.
void TForm1::addCommand(QAction* entry, const CommandRow& row)
{
    entry->setObjectName(QString::fromLatin1(row.name));
    entry->setVisible(row.visible);
    actions_.insert(entry->objectName(), entry);
}

// Every row's action runs its handler, or clicks the control it forwards to.
// A row that forwards to a name no control has stops the program at start-up.
void TForm1::wireCommands()
{
    const auto wire = [this](const CommandRow& row) {
        QAction* source = action(QString::fromLatin1(row.name));
        if (row.forwardsTo) {
            QAction* target = action(QString::fromLatin1(row.forwardsTo));
            if (!target)
                throw std::logic_error(std::string("The command ") + row.name + " forwards to " + row.forwardsTo +
                                       ", which is no menu item or tool button");
            connect(source, &QAction::triggered, target, [target] { target->trigger(); });
        } else if (row.handler) {
            connect(source, &QAction::triggered, this,
                    [this, handler = row.handler] { runCommand([this, handler] { (this->*handler)(); }); });
        }
    };
    for (const MenuRows& menu : mainMenuRows()) {
        for (const CommandRow& item : menu.items)
            wire(item);
    }
    for (const CommandRow& button : toolBarRows())
        wire(button);

    connect(AdvMemo1, &TAdvMemo::changed, this, &TForm1::AdvMemo1Change);
}

}  // namespace quillon
