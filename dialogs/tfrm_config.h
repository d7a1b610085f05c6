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

    // The Encoding box's text, which Format and Config write into the
    // document's declaration.
    QString encoding() const;
    // Fills the three boxes, as New does with the new document's values.
    void showDocument(const QString& version, const QString& encoding, const QString& vendor);

    QComboBox* ComboBox1 = nullptr;  // Version
    QComboBox* ComboBox2 = nullptr;  // Encoding
    QComboBox* ComboBox3 = nullptr;  // DOM Vendor
    QPushButton* Button1 = nullptr;  // Apply
    QPushButton* Button2 = nullptr;  // Cancel
};

}  // namespace quillon
