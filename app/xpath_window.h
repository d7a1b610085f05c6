#pragma once
// The XPath window: an expression field with the last expressions
// evaluated, Evaluate and Close. It only holds the expression and emits its
// button; the command does the work.

#include <QDialog>

class QComboBox;
class QLabel;

namespace quillon {

class XPathWindow : public QDialog {
    Q_OBJECT

public:
    explicit XPathWindow(QWidget* parent);

    QString expression() const;
    void setExpression(const QString& expression);
    // The expressions offered in the field, newest first.
    void setHistory(const QStringList& expressions);
    // Presses Evaluate, as a click does.
    void evaluate();

signals:
    void evaluateClicked(const QString& expression);

private:
    QComboBox* expression_ = nullptr;
};

}  // namespace quillon
