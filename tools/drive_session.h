#pragma once
// One run of quillon-drive: the real main window on the scripted platform,
// driven one command line at a time. Each command returns the lines it
// prints; the language is described in tools/README.md.

#include "platform/scripted_platform.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quillon {

class ProgramWindows;
class TForm1;

class DriveSession {
public:
    // Starts the program as `quillon [FILE]` does: a file given is opened
    // after the start-up template.
    explicit DriveSession(const std::optional<QString>& startUpFile = std::nullopt);
    ~DriveSession();

    // Runs one command line and returns what it prints.
    QStringList run(const QString& line);

    ScriptedPlatform& platform() { return platform_; }
    TForm1& form();
    ProgramWindows& windows() { return *windows_; }
    // The program runs until its main window has closed, by whatever route.
    bool running() const;

    // A command word, and what `show WHAT` prints; features register theirs.
    using Command = std::function<void(DriveSession&, const QString& arguments, QStringList& out)>;
    void add(const QString& word, Command command) { commands_.insert(word, std::move(command)); }
    void addShow(const QString& what, std::function<void(QStringList&)> show) { shows_.insert(what, std::move(show)); }
    // A `show WHAT ARGUMENTS...`, given the words after WHAT.
    using ShowWithArguments = std::function<void(const QStringList& arguments, QStringList& out)>;
    void addShow(const QString& what, ShowWithArguments show) { showsWithArguments_.insert(what, std::move(show)); }

private:
    void addCommands();
    void settle();

    void click(const QString& arguments, QStringList& out);
    void key(const QString& arguments, QStringList& out);
    void type(const QString& arguments, QStringList& out);
    void caret(const QString& arguments, QStringList& out);
    void select(const QString& arguments, QStringList& out);
    void drop(const QString& arguments, QStringList& out);
    void answer(const QString& arguments, QStringList& out);
    void close(const QString& arguments, QStringList& out);
    void screenshot(const QString& arguments, QStringList& out);
    void show(const QString& arguments, QStringList& out);
    void showColours(const QString& lineText, QStringList& out);
    void showText(const QString& lineText, QStringList& out);
    int existingLine(const QString& lineText, const char* what, QStringList& out);
    void set(const QString& arguments, QStringList& out);
    void rightClick(const QString& arguments, QStringList& out);
    void chooseMenuItem(const QString& arguments, QStringList& out);
    void openContextMenu();

    ScriptedPlatform platform_;
    std::unique_ptr<ProgramWindows> windows_;
    QHash<QString, Command> commands_;
    QHash<QString, std::function<void(QStringList&)>> shows_;
    QHash<QString, ShowWithArguments> showsWithArguments_;
    std::optional<QPoint> lastRightClick_;  // in the editor's viewport
};

}  // namespace quillon
