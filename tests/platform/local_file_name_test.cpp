// File names whose bytes are not UTF-8: carried whole, and found again from
// the form Qt's dialogs give them.
#include "platform/local_file_name.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {
namespace {

TEST(LocalFileName, EveryNameKeepsItsBytes)
{
    for (const QByteArray& bytes :
         {QByteArray("/tmp/plain.xml"), QByteArray("/tmp/caf\xC3\xA9.xml"), QByteArray("/tmp/caf\xE9.xml"),
          QByteArray("/tmp/\xFF\xFE\xC3/\xF0\x9F\x98\x80.xml"), QByteArray("/tmp/real-\xEF\xBF\xBD.xml")}) {
        const QString name = fileNameOfBytes(bytes);
        EXPECT_EQ(localFileBytes(name), bytes.toStdString()) << bytes.toHex().toStdString();
        // What the user sees: U+FFFD for each byte that is not UTF-8.
        EXPECT_EQ(shownFileName(bytes.toStdString()), QFile::decodeName(bytes));
    }
    EXPECT_EQ(fileNameOfBytes("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"));
}

class DialogNameTest : public testing::Test {
protected:
    // Qt cannot name what is inside, so the folder goes by its bytes.
    void TearDown() override { std::filesystem::remove_all(QFile::encodeName(folder.path()).toStdString()); }

    QByteArray create(const QByteArray& name)
    {
        const QByteArray path = QFile::encodeName(folder.path()) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        ::close(fd);
        return path;
    }
    QTemporaryDir folder;
};

// Qt shows caf\xE9.xml as "caf\uFFFD.xml"; that name finds the file that is
// there, a new name keeps its UTF-8, and two files shown alike are refused.
TEST_F(DialogNameTest, ANameAsQtShowsItFindsTheFileChosen)
{
    const QByteArray latin1 = create("caf\xE9.xml");
    EXPECT_EQ(localFileBytes(QFile::decodeName(latin1)), latin1.toStdString());
    const QByteArray fresh = QFile::encodeName(folder.path()) + "/new\xEF\xBF\xBD.xml";
    EXPECT_EQ(localFileBytes(QFile::decodeName(fresh)), fresh.toStdString());

    create("caf\xEF\xBF\xBD.xml");
    EXPECT_THROW(localFileBytes(QFile::decodeName(latin1)), FileNameError);
    // The name that carries the bytes is never in doubt.
    EXPECT_EQ(localFileBytes(fileNameOfBytes(latin1)), latin1.toStdString());
}

TEST_F(DialogNameTest, AFolderNamedInOtherBytesIsFoundToo)
{
    const QByteArray sub = QFile::encodeName(folder.path()) + "/d\xE9j\xE0";
    ASSERT_EQ(::mkdir(sub.constData(), 0700), 0);
    const QByteArray file = sub + "/a.xml";
    ::close(::open(file.constData(), O_WRONLY | O_CREAT, 0600));
    EXPECT_EQ(localFileBytes(QFile::decodeName(file)), file.toStdString());
}

}  // namespace
}  // namespace quillon
