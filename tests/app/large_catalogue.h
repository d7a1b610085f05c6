#pragma once
// A generated catalogue for the tests of long commands: a declaration, then
// one short record a line.

#include <QByteArray>
#include <QString>

namespace quillon {

inline QByteArray largeCatalogue(int records)
{
    QByteArray text(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<catalog>\n");
    text.reserve(text.size() + records * 80);
    for (int i = 0; i < records; ++i) {
        text += QStringLiteral("<book id=\"b%1\"><title>Title %1</title><price>%2.50</price></book>\n")
                    .arg(i)
                    .arg(i % 100)
                    .toUtf8();
    }
    text += "</catalog>\n";
    return text;
}

}  // namespace quillon
