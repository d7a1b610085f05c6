#pragma once
// TfrmConfig: the document configuration dialog with the Version, Encoding
// and DOM Vendor boxes. It has no logic of its own; the boxes keep their
// text between showings, and the commands read and write them.

#include <QDialog>

class QComboBox;
class QPushButton;

namespace quillon {

class TfrmConfig : public QDialog {
    Q_OBJECT

public:
    explicit TfrmConfig(QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr;  // Version
    QComboBox* ComboBox2 = nullptr;  // Encoding
    QComboBox* ComboBox3 = nullptr;  // DOM Vendor
    QPushButton* Button1 = nullptr;  // Apply
    QPushButton* Button2 = nullptr;  // Cancel
};

}  // namespace quillon
