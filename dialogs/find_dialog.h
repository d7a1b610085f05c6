#pragma once
// The non-modal Find window: the search field, Whole word, Match case, the
// direction and the Find Next and Cancel buttons. It only reports presses
// and its closing; the main window does the searching. Its options stay as
// the user left them for the rest of the run, also after closing.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quillon {

class FindDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxTextLength = 255;

    explicit FindDialog(QWidget* parent = nullptr);

    // A closed dialog opens at `topLeft` with an empty search field; an open
    // one comes to the front where it is and keeps its field.
    void openAt(const QPoint& topLeft);
    bool isOpen() const { return isVisible(); }

    QString searchText() const;
    bool searchDown() const;
    bool wholeWord() const;
    bool matchCase() const;

    QLineEdit* findField = nullptr;
    QCheckBox* wholeWordBox = nullptr;
    QCheckBox* matchCaseBox = nullptr;
    QRadioButton* upButton = nullptr;
    QRadioButton* downButton = nullptr;
    QPushButton* findNextButton = nullptr;
    QPushButton* cancelButton = nullptr;

signals:
    void findNextPressed();
    // Cancel, Esc or the close box.
    void closed();

protected:
    void done(int result) override;
};

}  // namespace quillon
