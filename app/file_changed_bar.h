#pragma once
// The bar above the editor that says another program changed or deleted
// the open file, with Reload (open it again) and Keep (go on with the text
// in the editor).

#include <QWidget>

class QLabel;
class QPushButton;

namespace quillon {

class FileChangedBar : public QWidget {
    Q_OBJECT

public:
    explicit FileChangedBar(QWidget* parent = nullptr);

    // Shows the bar for the file (as the user reads its name); a deleted
    // file cannot be reloaded, so only Keep is offered.
    void showChanged(const QString& file);
    void showDeleted(const QString& file);

    QString text() const;
    bool reloadOffered() const;

signals:
    void reloadClicked();
    void keepClicked();

private:
    QLabel* message_;
    QPushButton* reload_;
    QPushButton* keep_;
};

}  // namespace quillon
