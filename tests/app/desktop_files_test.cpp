// The desktop entry and the AppStream metainfo name the program, its id and
// its version as the program itself does, so a rename cannot leave them behind.
#include "app/product.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace quillon {
namespace {

QByteArray resource(const QString& name)
{
    QFile file(QStringLiteral(QUILLON_SOURCE_DIR "/resources/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll();
}

TEST(DesktopFiles, NameTheProgramAsItIsBuilt)
{
    const QByteArray program = QFileInfo(QStringLiteral(QUILLON_PROGRAM)).fileName().toUtf8();
    const QByteArray id = applicationId().toUtf8();
    const QByteArray entry = resource(applicationId() + QStringLiteral(".desktop"));
    const QByteArray metainfo = resource(applicationId() + QStringLiteral(".metainfo.xml"));
    const QByteArray expectations[][2] = {
        {entry, "\nExec=" + program + " %f\n"},
        {entry, "\nTryExec=" + program + "\n"},
        {entry, "\nName=" + productName().toUtf8() + "\n"},
        {entry, "\nStartupWMClass=" + productName().toUtf8() + "\n"},
        {metainfo, "<id>" + id + "</id>"},
        {metainfo, "<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"},
        {metainfo, "<binary>" + program + "</binary>"},
        {metainfo, "<release version=\"" + productVersion().toUtf8() + "\""},
    };
    for (const auto& [text, line] : expectations)
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
}

}  // namespace
}  // namespace quillon
