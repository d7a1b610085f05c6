#pragma once
// The last 20 XPath expressions evaluated, newest first, kept across runs in
// $XDG_CONFIG_HOME/quillon/xpath-history (else ~/.config/quillon), one a line.

#include <QString>
#include <QStringList>

namespace quillon {

class XPathHistory {
public:
    static constexpr int kLimit = 20;

    // The list as stored at `storePath` (xpathHistoryPath() for the program's).
    explicit XPathHistory(QString storePath);

    const QStringList& expressions() const { return expressions_; }
    // The expression goes to the front (once) and the list is stored again.
    void add(const QString& expression);

private:
    void load();

    QString storePath_;
    QStringList expressions_;
};

QString xpathHistoryPath();

}  // namespace quillon
