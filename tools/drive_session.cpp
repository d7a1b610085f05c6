/*
 * Drives the program's real windows from lines of text and returns what each line printed. The
 * constructor builds the windows, fills the tables of commands and shows and brings up the main
 * window; run() then looks up a line's first word, calls its handler and lets Qt work through the
 * events that follow. Handlers act on the widgets, actions and models themselves. Answers for file
 * dialogs, questions, the config dialog and the context menu are queued in platform_, so a script
 * gives them before the step that needs them, and what the program showed is read back from there
 * with show.
 */
#include "tools/drive_session.h"

#include "app/clickable_label.h"
#include "app/main_controller.h"
#include "app/product.h"
#include "app/program_windows.h"
#include "app/tform1.h"
#include "dialogs/tfrm_config.h"
#include "dialogs/tfrm_goto.h"
#include "editor/syntax/style_sets.h"
#include "editor/view/tadv_memo.h"
#include "tools/drive_text.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace quillon {

// These declarations must match the definitions beside the commands in name, namespace and
// parameters; a mismatch shows up only when linking.
void registerWindowCommands(DriveSession& session);
void registerEditorCommands(DriveSession& session);
void registerSearchPrintCommands(DriveSession& session);
void registerProblemCommands(DriveSession& session);
void registerFileFormCommands(DriveSession& session);
void registerKeepEditsCommands(DriveSession& session);
void registerXPathCommands(DriveSession& session);
void registerLongWorkCommands(DriveSession& session);

namespace {

// The lines `show lines` or `show xml` prints: all of them, or those from A
// to B; nothing after printing the error when the range is wrong.
std::optional<std::pair<int, int>> shownRange(const QStringList& range, int count, const char* what, QStringList& out)
{
    // With no numbers the range is the whole text. A count of 0 gives 0 to -1, for which the
    // callers' loops print nothing.
    if (range.isEmpty())
        return std::pair(0, count - 1);
    bool firstOk = false;
    bool lastOk = false;
    // value() gives an empty string for a missing word and toInt() fails on it, so a single number
    // is refused as well as a word that is not a number.
    const int first = range.value(0).toInt(&firstOk);
    const int last = range.value(1).toInt(&lastOk);
    if (range.size() != 2 || !firstOk || !lastOk || first < 0 || first > last) {
        out << QStringLiteral("error: show %1 takes no numbers, or the first and last line to show")
                   .arg(QLatin1String(what));
        return std::nullopt;
    }
    // Only the end is cut to the text. With 10 lines, 8 to 20 becomes 8 to 9, while 12 to 20
    // becomes 12 to 9 and prints nothing, without an error.
    return std::pair(first, std::min(last, count - 1));
}

QString boxKindWord(BoxKind kind)
{
    // There is no default label, so a compiler can warn when BoxKind gains a value that has no
    // word here.
    switch (kind) {
    case BoxKind::Error:
        return QStringLiteral("error");
    case BoxKind::Info:
        return QStringLiteral("info");
    case BoxKind::Plain:
        return QStringLiteral("plain");
    case BoxKind::Question:
        return QStringLiteral("question");
    }
    return {};
}

// Reads exactly count whole numbers. A word that is not a number, or does not fit an int, fails
// the call and leaves values partly filled, so callers use them only after true.
bool parseInts(const QString& arguments, int count, std::vector<int>& values)
{
    const QStringList words = splitWords(arguments);
    if (words.size() != count)
        return false;
    values.clear();
    for (const QString& word : words) {
        bool ok = false;
        values.push_back(word.toInt(&ok));
        if (!ok)
            return false;
    }
    return true;
}

QString hexColour(Rgb rgb)
{
    // The number is padded with zeros to six hexadecimal digits, so 255 prints as #0000FF.
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// A path as the file dialogs return it: absolute.
QString dialogPath(const QString& path)
{
    // A relative path is resolved against the driver's current directory; the file need not exist.
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

DriveSession::DriveSession(const std::optional<QString>& startUpFile) : platform_(productName())
{
    // The windows must exist before addCommands(), which takes references to the main form and its
    // editor.
    windows_ = std::make_unique<ProgramWindows>(platform_);
    addCommands();
    registerWindowCommands(*this);
    registerEditorCommands(*this);
    registerSearchPrintCommands(*this);
    registerProblemCommands(*this);
    registerFileFormCommands(*this);
    registerKeepEditsCommands(*this);
    registerXPathCommands(*this);
    registerLongWorkCommands(*this);
    TForm1& main = form();
    if (startUpFile)
        windows_->controller().openAfterStartUp(*startUpFile);
    main.show();
    main.activateWindow();
    QApplication::setActiveWindow(&main);
    // The events from showing and activating the window have to be delivered before
    // isActiveWindow() below can tell whether the activation arrived.
    settle();
    // Start-up gives the main window the focus, and with it the activation.
    if (!main.isActiveWindow())
        main.FormActivate();
    // key and type send to the widget that has the focus, so a script starts out typing into the
    // editor.
    main.AdvMemo1()->setFocus(Qt::OtherFocusReason);
    settle();
    // Posted and not yet run: the script's first command can queue the answer.
    windows_->controller().offerRecoveryAfterStartUp();
}

// Defined here, where ProgramWindows is a complete type, because destroying windows_ has to delete
// one.
DriveSession::~DriveSession() = default;

TForm1& DriveSession::form()
{
    return *windows_->Form1;
}

// The main window being visible is what counts as running. Once closed, the form object is still
// held by windows_, which is why show can go on reading its state.
bool DriveSession::running() const
{
    return windows_->Form1->isVisible();
}

// The second pass gives a turn to work queued by handlers during the first. Neither pass waits for
// events still to come, such as a timer that is not yet due.
void DriveSession::settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

QStringList DriveSession::run(const QString& line)
{
    QStringList out;
    const QString trimmed = line.trimmed();
    // Blank lines and comments return before anything is settled or collected, so problems already
    // logged wait for the next real command.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return out;
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    // The arguments are cut from the untrimmed line, so spaces beyond the separating one survive
    // for commands such as type. From "  type  hi" the word is "type", found at 2, and the rest
    // starts at 2 + 4 + 1 = 7, which gives " hi".
    const QString word = space < 0 ? trimmed : trimmed.left(space);
    // The rest of the line, with one separating space removed.
    const QString arguments = space < 0 ? QString() : line.mid(line.indexOf(word) + word.size() + 1);
    const auto found = commands_.constFind(word);
    if (found == commands_.constEnd()) {
        out << QStringLiteral("error: unknown command: ") + escapeText(word);
        return out;
    }
    // After the main window has closed, only show is let through, so a script can still check how
    // the program ended.
    if (!running() && word != QLatin1String("show")) {
        out << QStringLiteral("error: the program has ended");
        return out;
    }
    try {
        // A handler that throws does not end the session: the failure becomes an error line after
        // whatever the handler had already printed.
        found.value()(*this, arguments, out);
    } catch (const std::exception& failure) {
        out << QStringLiteral("error: ") + escapeText(QString::fromUtf8(failure.what()));
    }
    // Settling also happens after a failure, so leftover events do not run in the middle of the
    // next command.
    settle();
    // Problems are collected after settling, so that those raised by queued events are reported
    // with the command that caused them.
    for (const QString& problem : platform_.takeProblems())
        out << QStringLiteral("error: ") + escapeText(problem);
    return out;
}

void DriveSession::addCommands()
{
    // The table calls each entry with the session, the arguments and the output list. For a member
    // function the session serves as the object, so members and free functions can share one
    // table.
    add(QStringLiteral("click"), &DriveSession::click);
    add(QStringLiteral("key"), &DriveSession::key);
    add(QStringLiteral("type"), &DriveSession::type);
    add(QStringLiteral("caret"), &DriveSession::caret);
    add(QStringLiteral("select"), &DriveSession::select);
    add(QStringLiteral("drop"), &DriveSession::drop);
    add(QStringLiteral("answer"), &DriveSession::answer);
    add(QStringLiteral("close"), &DriveSession::close);
    add(QStringLiteral("screenshot"), &DriveSession::screenshot);
    add(QStringLiteral("show"), &DriveSession::show);
    add(QStringLiteral("set"), &DriveSession::set);
    add(QStringLiteral("rightclick"), &DriveSession::rightClick);
    add(QStringLiteral("menu"), &DriveSession::chooseMenuItem);

    // The shows below keep these references for as long as the session lives, so the form and its
    // editor must not be replaced while windows_ exists.
    TForm1& main = form();
    TAdvMemo& memo = *main.AdvMemo1();
    // The title the desktop shows, after Qt's own processing of it.
    shows_.insert(QStringLiteral("caption"), [&main](QStringList& out) {
        // windowHandle() is null until the window has a native one; the form's own caption is
        // printed in that case.
        out << QStringLiteral("caption: ") +
                   escapeText(main.windowHandle() ? main.windowHandle()->title() : main.caption());
    });
    shows_.insert(QStringLiteral("status"),
                  [&main](QStringList& out) { out << QStringLiteral("status: ") + escapeText(main.statusText()); });
    shows_.insert(QStringLiteral("modified"), [&main](QStringList& out) {
        out << QStringLiteral("modified: ") + yesNo(main.documentState().modified());
    });
    // Columns count characters, as the user sees them.
    shows_.insert(QStringLiteral("caret"), [&memo](QStringList& out) {
        const TextModel& model = memo.model();
        const TextPos caret = model.caret();
        // The caret command converts the other way with positionOfCharacterColumn(), so the pair
        // printed here can be given back to it.
        out << QStringLiteral("caret: %1 %2").arg(caret.line).arg(model.characterColumn(caret));
    });
    shows_.insert(QStringLiteral("selection"), [&memo](QStringList& out) {
        const TextModel& model = memo.model();
        const TextRange range = model.selection();
        out << QStringLiteral("selection: %1 %2 %3 %4")
                   .arg(range.start.line)
                   .arg(model.characterColumn(range.start))
                   .arg(range.end.line)
                   .arg(model.characterColumn(range.end));
    });
    // All lines, or lines A to B only, so that a check on a large document
    // need not print it all.
    showsWithArguments_.insert(QStringLiteral("lines"), [&memo](const QStringList& range, QStringList& out) {
        // The line's stored bytes are printed, escaped; show text prints the same line decoded to
        // characters.
        const TextModel& model = memo.model();
        if (const auto shown = shownRange(range, model.lineCount(), "lines", out))
            for (int i = shown->first; i <= shown->second; ++i)
                out << QStringLiteral("line %1: ").arg(i) + escapeBytes(model.line(i));
    });
    showsWithArguments_.insert(QStringLiteral("xml"), [&main](const QStringList& range, QStringList& out) {
        // Printed before XML() is read, so this line is still in the output when the reading
        // throws and run() adds the error after it.
        out << QStringLiteral("active: ") + yesNo(main.XMLDoc1().Active());
        // Reading the text may fail (a document that cannot be written).
        const LineList& xml = main.XMLDoc1().XML();
        if (const auto shown = shownRange(range, xml.size(), "xml", out))
            for (int i = shown->first; i <= shown->second; ++i)
                out << QStringLiteral("xml %1: ").arg(i) + escapeBytes(xml[i]);
    });
    shows_.insert(QStringLiteral("boxes"), [this](QStringList& out) {
        for (const LoggedBox& box : platform_.takeBoxes()) {
            // The three strings go into one arg() call, so a percent marker inside a message is
            // printed and not filled in.
            out << QStringLiteral("box %1 \"%2\" \"%3\"")
                       .arg(boxKindWord(box.kind), escapeBoxText(box.caption), escapeBoxText(box.text));
        }
    });
    shows_.insert(QStringLiteral("dialogs"), [this](QStringList& out) {
        for (const LoggedDialog& dialog : platform_.takeDialogs()) {
            out << QStringLiteral("dialog %1 \"%2\"")
                       .arg(dialog.save ? QStringLiteral("save") : QStringLiteral("open"),
                            escapeBoxText(dialog.filter));
        }
    });
    shows_.insert(QStringLiteral("running"),
                  [this](QStringList& out) { out << QStringLiteral("running: ") + yesNo(running()); });
    shows_.insert(QStringLiteral("clipboard"), [this](QStringList& out) {
        const std::optional<QString> text = platform_.clipboard();
        // An empty text prints as a pair of quotes and a clipboard without text as none, so the
        // two can be told apart.
        out << (text ? QStringLiteral("clipboard: \"") + escapeControls(*text) + QStringLiteral("\"")
                     : QStringLiteral("clipboard: none"));
    });
    shows_.insert(QStringLiteral("undo"), [&memo](QStringList& out) {
        const UndoHistory& history = memo.model().history();
        out << QStringLiteral("undo: %1 redo: %2").arg(history.undoableCount()).arg(history.redoableCount());
    });
    shows_.insert(QStringLiteral("menu"), [this](QStringList& out) {
        // An entry without a caption prints as a bare dash. An item whose caption really is a dash
        // would have quotes and its state after it.
        for (const MenuEntry& entry : platform_.lastMenu()) {
            if (entry.caption.isEmpty())
                out << QStringLiteral("menu: -");
            else
                out << QStringLiteral("menu: \"%1\" %2")
                           .arg(escapeControls(entry.caption),
                                entry.enabled ? QStringLiteral("enabled") : QStringLiteral("greyed"));
        }
    });
    shows_.insert(QStringLiteral("scheme"), [&main, &memo](QStringList& out) {
        // Each item is tested by itself, so with neither checked the output begins with the
        // colours. text() returns a copy, and removing the ampersand from it leaves the menu
        // unchanged.
        for (const char* item : {"ColourschemeTwilight1", "ColourschemeClassic1"}) {
            if (main.action(QString::fromLatin1(item))->isChecked())
                out << QStringLiteral("checked: ") +
                           escapeText(main.action(QString::fromLatin1(item))->text().remove(QLatin1Char('&')));
        }
        const MemoColours& colours = memo.colours();
        const std::pair<const char*, Rgb> properties[] = {
            {"Font.Color", colours.font},
            {"BkColor", colours.background},
            {"SelColor", colours.selText},
            {"RightMarginColor", colours.rightMargin},
            {"Gutter.GutterColor", colours.gutterFrom},
            {"Gutter.GutterColorTo", colours.gutterTo},
            {"Gutter.LineNumberTextColor", colours.lineNumbers},
            {"SelBkColor", colours.selBackground},
        };
        for (const auto& [name, rgb] : properties)
            out << QString::fromLatin1(name) + QLatin1Char(' ') + hexColour(rgb);
        // The styler is recognised by its address, not its contents; a null pointer or another
        // styler object prints none.
        const TAdvXMLMemoStyler* styles = memo.syntaxStyles();
        out << QStringLiteral("SyntaxStyles ") + (styles == &AdvXMLMemoStyler1()   ? QStringLiteral("AdvXMLMemoStyler1")
                                                  : styles == &AdvXMLMemoStyler2() ? QStringLiteral("AdvXMLMemoStyler2")
                                                                                   : QStringLiteral("none"));
    });
    shows_.insert(QStringLiteral("config"), [this](QStringList& out) {
        // These are the texts now in the dialog's boxes, read whether or not the dialog is open.
        const TfrmConfig& config = *windows_->frmConfig;
        out << QStringLiteral("config: \"%1\" \"%2\" \"%3\"")
                   .arg(escapeBoxText(config.ComboBox1->currentText()), escapeBoxText(config.ComboBox2->currentText()),
                        escapeBoxText(config.ComboBox3->currentText()));
    });
}

// --- Commands -------------------------------------------------------------------

void DriveSession::click(const QString& arguments, QStringList& out)
{
    const QString name = arguments.trimmed();
    TForm1& main = form();
    if (QAction* target = main.action(name)) {
        // Separators are actions too and can be found by name, so they are refused here to keep a
        // script from believing it had clicked something.
        if (target->isSeparator()) {
            out << QStringLiteral("error: ") + escapeText(name) + QStringLiteral(" is a separator");
            return;
        }
        // Slots connected directly run before trigger() returns. A box or dialog that the action
        // opens is therefore met inside this call, and its answer must be queued by an earlier
        // command.
        target->trigger();
        return;
    }
    // This label is a widget and not an action, so the lookup above cannot find it.
    if (name == QLatin1String("Label2")) {
        main.Label2()->click();
        return;
    }
    out << QStringLiteral("error: no menu item or tool button named ") + escapeText(name);
}

void DriveSession::key(const QString& arguments, QStringList& out)
{
    // key during KEYS: pressed while the next command's long step runs.
    if (arguments.trimmed().startsWith(QLatin1String("during "))) {
        // run() ends a command word at the first space, so no script line can reach this entry by
        // name; it is called only from here. The arguments still begin with "during".
        commands_.value(QStringLiteral("key during"))(*this, arguments, out);
        return;
    }
    // PortableText reads the same key names on every platform and in every language. One text may
    // hold several presses: "Ctrl+K, Ctrl+C" gives two, sent in turn below.
    const QKeySequence sequence = QKeySequence::fromString(arguments.trimmed(), QKeySequence::PortableText);
    if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown) {
        out << QStringLiteral("error: unknown key: ") + escapeText(arguments.trimmed());
        return;
    }
    for (int i = 0; i < sequence.count(); ++i) {
        // The focus is looked up again for each press, because the one before may have opened a
        // window or moved the focus. The editor gets the key when no widget has it.
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = form().AdvMemo1();
        QTest::keyClick(target, sequence[i].key(), sequence[i].keyboardModifiers());
        // Each press must have taken full effect before the next one looks for its target.
        settle();
    }
}

// One key event for each character, as a keyboard or an input method sends
// them: a character beyond U+FFFF arrives whole, not as two halves.
void DriveSession::type(const QString& arguments, QStringList&)
{
    for (char32_t c : textArgument(arguments).toStdU32String()) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = form().AdvMemo1();
        const QString text = QString::fromUcs4(&c, 1);
        // The key code is unknown, so a widget has only the text to go by. For U+1F600 that text
        // is two UTF-16 units long, sent in one press and one release.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

void DriveSession::caret(const QString& arguments, QStringList& out)
{
    std::vector<int> values;
    if (!parseInts(arguments, 2, values)) {
        out << QStringLiteral("error: caret takes a line and a column");
        return;
    }
    TextModel& model = form().AdvMemo1()->model();
    // The caret is placed through the model, with no mouse or key event. Only the form of the
    // numbers was checked above; the model is handed them as typed.
    model.placeCaret(model.positionOfCharacterColumn(values[0], values[1]));
}

void DriveSession::select(const QString& arguments, QStringList& out)
{
    std::vector<int> values;
    if (!parseInts(arguments, 4, values)) {
        out << QStringLiteral("error: select takes two positions: L1 C1 L2 C2");
        return;
    }
    TextModel& model = form().AdvMemo1()->model();
    // The two ends are passed on in the order they were typed, without sorting them here.
    model.setSelection(model.positionOfCharacterColumn(values[0], values[1]),
                       model.positionOfCharacterColumn(values[2], values[3]));
}

void DriveSession::drop(const QString& arguments, QStringList& out)
{
    const QStringList paths = splitWords(arguments);
    if (paths.isEmpty()) {
        out << QStringLiteral("error: drop takes one or more paths");
        return;
    }
    QStringList absolute;
    for (const QString& path : paths)
        absolute << dialogPath(path);
    // The paths go over in one call, as a single drop of several files, and in the order given.
    form().AdvMemo1()->dropFiles(absolute);
}

void DriveSession::answer(const QString& arguments, QStringList& out)
{
    const QStringList words = splitWords(arguments);
    // value() gives an empty string for a missing word, so the tests below can compare without
    // checking the count first.
    const QString kind = words.value(0);
    const QString value = words.value(1);
    if ((kind == QLatin1String("open") || kind == QLatin1String("save")) && words.size() == 2) {
        // An empty path is what cancel queues below, so an empty name could not be told apart from
        // it.
        if (value.isEmpty()) {
            out << QStringLiteral("error: a file dialog cannot return an empty name; answer a path or cancel");
            return;
        }
        // The bare word cancel is taken as the button; a file of that name has to be given as
        // ./cancel.
        const QString path = value == QLatin1String("cancel") ? QString() : dialogPath(value);
        if (kind == QLatin1String("open"))
            platform_.queueOpenAnswer(path);
        else
            platform_.queueSaveAnswer(path);
        return;
    }
    if (kind == QLatin1String("question") && (value == QLatin1String("yes") || value == QLatin1String("no"))) {
        platform_.queueQuestionAnswer(value == QLatin1String("yes"));
        return;
    }
    // The five words are config, the texts for the three boxes and the way to close. `answer
    // config - 14 - apply` changes only the second box and accepts.
    if (kind == QLatin1String("config") && words.size() == 5) {
        const QString closing = words[4];
        // Checked now because the answer runs during a later command, where a wrong word could no
        // longer be reported against this line.
        if (closing != QLatin1String("apply") && closing != QLatin1String("cancel") &&
            closing != QLatin1String("close")) {
            out << QStringLiteral("error: answer config ends with apply, cancel or close");
            return;
        }
        const QStringList boxes = words.mid(1, 3);
        // The function runs after this call has returned, so it holds its own copies of the texts
        // and the closing word.
        platform_.queueModalAnswer(QStringLiteral("frmConfig"), [boxes, closing](QDialog& dialog) {
            // The cast is unchecked and relies on the name frmConfig being used for a TfrmConfig
            // only.
            auto& config = static_cast<TfrmConfig&>(dialog);
            QComboBox* targets[] = {config.ComboBox1, config.ComboBox2, config.ComboBox3};
            for (int i = 0; i < 3; ++i) {
                if (boxes[i] != QLatin1String("-"))
                    targets[i]->setEditText(boxes[i]);
            }
            // The texts are typed in whichever way the dialog closes; cancel and close both come
            // back as Rejected.
            return closing == QLatin1String("apply") ? QDialog::Accepted : QDialog::Rejected;
        });
        return;
    }
    if (kind == QLatin1String("goto") && words.size() == 3) {
        // Unlike the queued answers above, this one fills in the goto form and presses its button
        // within this command.
        TFrmGoto& goTo = *windows_->FrmGoto;
        goTo.Edit1->setText(value);
        if (words[2] == QLatin1String("ok"))
            goTo.BitBtn1->click();
        else if (words[2] == QLatin1String("cancel"))
            goTo.BitBtn2->click();
        else
            out << QStringLiteral("error: answer goto ends with ok or cancel");
        return;
    }
    // A known kind with the wrong number or choice of words also ends here, such as `answer open`
    // without a path.
    out << QStringLiteral("error: unknown answer: ") + escapeText(arguments.trimmed());
}

void DriveSession::close(const QString&, QStringList&)
{
    // This goes through the form's close event, which may refuse; show running tells whether the
    // program ended. An answer to any question asked on the way must already be queued.
    form().close();
}

void DriveSession::screenshot(const QString& arguments, QStringList& out)
{
    // screenshot during MS PATH: taken while the next command's long step runs.
    if (arguments.trimmed().startsWith(QLatin1String("during "))) {
        // As with key during, the space in the name keeps this entry out of reach of a script
        // line, so this is the way to it.
        commands_.value(QStringLiteral("screenshot during"))(*this, arguments, out);
        return;
    }
    const QString path = splitWords(arguments).value(0);
    // grab() draws the main window itself, so other windows lying over it are not in the picture.
    // The format is PNG whatever the file name ends with.
    if (path.isEmpty() || !form().grab().save(path, "PNG"))
        out << QStringLiteral("error: cannot save a screenshot to ") + escapeText(path);
}

void DriveSession::show(const QString& arguments, QStringList& out)
{
    const QStringList words = splitWords(arguments);
    if (words.value(0) == QLatin1String("colours")) {
        showColours(words.value(1), out);
        return;
    }
    if (words.value(0) == QLatin1String("text")) {
        showText(words.value(1), out);
        return;
    }
    // This table is tried before the plain shows, so a name present in both would be taken from
    // here. The shows in the other table get no arguments, and extra words after their names are
    // ignored.
    if (const auto taking = showsWithArguments_.constFind(words.value(0)); taking != showsWithArguments_.constEnd()) {
        taking.value()(words.mid(1), out);
        return;
    }
    const auto found = shows_.constFind(words.value(0));
    if (found == shows_.constEnd()) {
        out << QStringLiteral("error: unknown show: ") + escapeText(arguments.trimmed());
        return;
    }
    found.value()(out);
}

// The editor line a `show` names, or -1 after printing the error.
int DriveSession::existingLine(const QString& lineText, const char* what, QStringList& out)
{
    // Lines count from 0, so with 10 lines the last is 9. A missing number fails as well, because
    // toInt() refuses an empty string, and -1 can never be a valid result.
    bool ok = false;
    const int line = lineText.toInt(&ok);
    if (!ok || line < 0 || line >= form().AdvMemo1()->model().lineCount()) {
        out << QStringLiteral("error: show %1 takes the number of an existing line").arg(QLatin1String(what));
        return -1;
    }
    return line;
}

// Line N's characters as UTF-8, escaped as every printed text is.
void DriveSession::showText(const QString& lineText, QStringList& out)
{
    const int line = existingLine(lineText, "text", out);
    if (line < 0)
        return;
    TAdvMemo& memo = *form().AdvMemo1();
    // The bytes are kept in a named variable because the string_view below only points into them.
    const QByteArray utf8 = memo.textOfBytes(memo.model().line(line)).toUtf8();
    out << QStringLiteral("text %1: \"").arg(line) + escapeBytes(std::string_view(utf8.constData(), utf8.size())) +
               QLatin1Char('"');
}

// The pieces of one line, neighbours of the same look merged.
void DriveSession::showColours(const QString& lineText, QStringList& out)
{
    const int line = existingLine(lineText, "colours", out);
    if (line < 0)
        return;
    TAdvMemo& memo = *form().AdvMemo1();
    // This is a view into the model's line, and the spans count bytes in it, so the text must not
    // change while the pieces are printed.
    const std::string_view text = memo.model().line(line);
    for (const StyledSpan& span : memo.spansForLine(line)) {
        QString style;
        const char letters[] = {'b', 'i', 'u', 's'};
        // Bit 0 stands for b, bit 1 for i, bit 2 for u and bit 3 for s, so a Style of 5 prints as
        // "bu". A dash is printed for 0, to keep the number of fields the same.
        for (int bit = 0; bit < 4; ++bit) {
            if (span.style.Style & (1 << bit))
                style += QLatin1Char(letters[bit]);
        }
        out << QStringLiteral("piece \"%1\" %2 %3 %4")
                   .arg(escapeBytes(text.substr(span.start, span.length)), hexColour(span.style.TextColor),
                        hexColour(span.style.BkColor), style.isEmpty() ? QStringLiteral("-") : style);
    }
}

void DriveSession::set(const QString& arguments, QStringList& out)
{
    const qsizetype space = arguments.indexOf(QLatin1Char(' '));
    const QString what = space < 0 ? arguments.trimmed() : arguments.left(space);
    // Only the one separating space is dropped, so further spaces reach textArgument() as part of
    // the text.
    const QString value = space < 0 ? QString() : arguments.mid(space + 1);
    if (what == QLatin1String("clipboard")) {
        // none empties the clipboard with std::nullopt, which differs from setting an empty text.
        if (value.trimmed() == QLatin1String("none"))
            platform_.setClipboard(std::nullopt);
        else
            platform_.setClipboard(textArgument(value));
        return;
    }
    if (what == QLatin1String("clipboard-fails")) {
        // yes turns the failures on; any other word, or no word, turns them off.
        platform_.setClipboardFails(value.trimmed() == QLatin1String("yes"));
        return;
    }
    out << QStringLiteral("error: unknown set: ") + escapeText(what);
}

void DriveSession::rightClick(const QString& arguments, QStringList& out)
{
    std::vector<int> values;
    if (!parseInts(arguments, 2, values)) {
        out << QStringLiteral("error: rightclick takes a line and a column");
        return;
    }
    TAdvMemo& memo = *form().AdvMemo1();
    const TextPos position = memo.model().positionOfCharacterColumn(values[0], values[1]);
    // Scrolling comes first, because the point is measured in the viewport and would be out of
    // date after a scroll.
    memo.ensureVisible(position);
    // The shift moves the point off the cell's edge and into the line: with a line height of 18 it
    // lies 1 to the right and 9 down. It is kept for the menu command.
    lastRightClick_ = memo.pointOf(position) + QPoint(1, memo.lineHeight() / 2);
    openContextMenu();
}

// lastRightClick_ must be set before this is called: rightClick() sets it just before, and
// chooseMenuItem() checks it first.
void DriveSession::openContextMenu()
{
    TAdvMemo& memo = *form().AdvMemo1();
    const QPoint at = *lastRightClick_;
    // The event carries the same spot twice, in viewport and in screen coordinates, and the two
    // must agree.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, memo.viewport()->mapToGlobal(at));
    QApplication::sendEvent(memo.viewport(), &event);
}

// The menu closed when it was shown; choosing from it opens it again where
// the last right click was and picks the item, as a person would.
void DriveSession::chooseMenuItem(const QString& arguments, QStringList& out)
{
    const QStringList words = splitWords(arguments);
    if (words.size() != 1) {
        out << QStringLiteral("error: menu takes the caption of one item");
        return;
    }
    // openContextMenu() dereferences the stored point, so a menu command before the first
    // rightclick has to stop here.
    if (!lastRightClick_) {
        out << QStringLiteral("error: no context menu has been shown");
        return;
    }
    // The choice must be queued before the menu opens, since sendEvent() handles the event before
    // it returns. The stored point is a place in the viewport, so after scrolling it may lie over
    // other text than the right click did.
    platform_.queueMenuChoice(words.front());
    openContextMenu();
}

}  // namespace quillon
