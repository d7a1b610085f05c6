#pragma once
// One tab of the panel under the editor (the problems list, the XPath
// results). A page does not show or hide itself: it asks the panel, which
// brings its tab forward or drops it.

#include <QWidget>

namespace quillon {

class PanelPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Whether the user can see the page: the panel shows and its tab is the
    // current one.
    bool isOnShow() const { return isVisibleTo(window()); }

signals:
    // The page has something new or was asked for: its tab comes forward.
    void showRequested();
    // The page has nothing left to show: its tab goes.
    void emptied();
};

}  // namespace quillon
