// The XPath expressions last evaluated.
#include "app/xpath_history.h"

#include "app/recent_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quillon {

// Keeps a short list of expressions, newest first, in a plain text file. The constructor loads it;
// add() loads it again, moves the expression to the front, cuts the list to kLimit and writes it
// back. A store that can't be opened raises no error.
QString xpathHistoryPath()
{
    return QString::fromStdString(configFilePath("xpath-history"));
}

XPathHistory::XPathHistory(QString storePath) : storePath_(std::move(storePath))
{
    load();
}

void XPathHistory::load()
{
    expressions_.clear();
    QFile store(storePath_);
    if (storePath_.isEmpty() || !store.open(QIODevice::ReadOnly))
        return;
    while (expressions_.size() < kLimit && !store.atEnd()) {
        QString line = QString::fromUtf8(store.readLine(65536));
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        // Blank lines and repeats don't count towards the limit, and of two equal lines the
        // earlier, newer one stays.
        if (!line.isEmpty() && !expressions_.contains(line))
            expressions_ << line;
    }
}

// An expression with a line break is kept for this run only: the store
// holds one expression a line.
void XPathHistory::add(const QString& expression)
{
    // Picks up what another running instance has stored meanwhile, which the write below would
    // otherwise drop.
    load();
    expressions_.removeAll(expression);
    expressions_.prepend(expression);
    while (expressions_.size() > kLimit)
        expressions_.removeLast();
    if (storePath_.isEmpty())
        return;
    QDir().mkpath(QFileInfo(storePath_).absolutePath());
    // The old store is replaced only at commit(), so a broken write leaves it whole.
    QSaveFile store(storePath_);
    if (!store.open(QIODevice::WriteOnly))
        return;
    for (const QString& kept : expressions_) {
        if (!kept.contains(QLatin1Char('\n')) && !kept.contains(QLatin1Char('\r')))
            store.write(kept.toUtf8() + '\n');
    }
    store.commit();
}

}  // namespace quillon
