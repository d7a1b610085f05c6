#pragma once
// A test fixture that drives the real main window through quillon-drive's
// session, with helpers for the lines it prints.

#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "tools/drive_session.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace quillon {

class DriveTest : public testing::Test {
protected:
    // Runs each line of a script and returns everything printed.
    QStringList run(const QString& script)
    {
        QStringList out;
        for (const QString& line : script.split(QLatin1Char('\n')))
            out << session.run(line);
        // A question the script did not expect is a fault of the test.
        for (const QString& line : out)
            EXPECT_FALSE(line.contains(QLatin1String("question asked with no answer queued"))) << line.toStdString();
        return out;
    }
    // The one line a command prints.
    std::string one(const QString& command)
    {
        const QStringList out = session.run(command);
        EXPECT_EQ(out.size(), 1) << out.join(QLatin1Char('|')).toStdString();
        return out.value(0).toStdString();
    }
    std::string joined(const QString& script) { return run(script).join(QLatin1Char('\n')).toStdString(); }

    // Answers Yes in advance to the question New, Open and a drop ask while
    // the editor holds unsaved edits: a test's own edits are not worth keeping.
    void discardingEdits()
    {
        if (session.form().AdvMemo1()->model().hasUnsavedEdits())
            session.run("answer question yes");
    }
    // Open of a file, whatever the editor held.
    void openDiscarding(const QString& path)
    {
        discardingEdits();
        run("answer open " + path + "\nclick ToolButton1");
    }

    QString tempPath(const QString& name) const { return temp.filePath(name); }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = tempPath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QByteArray readFile(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    QTemporaryDir temp;
    DriveSession session;
};

}  // namespace quillon
