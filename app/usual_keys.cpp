// The usual keys and the menus' access keys.
#include "app/usual_keys.h"

#include <QHash>

namespace quillon {

// Two lookups by control name in constant tables: the first gives the key sequences a control
// gets, the second its caption with an ampersand before the access key's letter. The functions
// share no state and may be called in any order, since each table is built on the first call of
// its function and only read afterwards. A name is matched exactly, case included. One that is in
// no table is no error: the first function then gives an empty list, the second the caller's own
// caption.
QList<QKeySequence> usualKeysOf(const QString& controlName)
{
    // Built once and kept for the run, so later calls cost one hash lookup. The value is a list,
    // which leaves room for a second key beside the first without a change for the callers.
    static const QHash<QString, QList<QKeySequence>> keys = {
        {QStringLiteral("New1"), {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {QStringLiteral("Open1"), {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {QStringLiteral("Save1"), {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {QStringLiteral("Saveas1"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
        {QStringLiteral("Find1"), {QKeySequence(Qt::CTRL | Qt::Key_F)}},
        {QStringLiteral("FindNext1"), {QKeySequence(Qt::Key_F3)}},
        {QStringLiteral("FindPrevious1"), {QKeySequence(Qt::SHIFT | Qt::Key_F3)}},
        {QStringLiteral("Goto1"), {QKeySequence(Qt::CTRL | Qt::Key_G)}},
    };
    // For a name such as "Print1", which has no entry, value() gives an empty list and adds
    // nothing to the table.
    return keys.value(controlName);
}

// One letter in each menu, none twice among the menu's items.
QString captionWithAccessKey(const QString& controlName, const QString& caption)
{
    // An entry replaces the caller's caption as a whole, so a reworded caption has to be changed
    // here as well. Where the first letter is taken another one is marked: Copy has the C, so Cut
    // takes the t, and Paste has the P, so Find Previous takes the v.
    static const QHash<QString, QString> marked = {
        {QStringLiteral("File1"), QStringLiteral("&File")},
        {QStringLiteral("New1"), QStringLiteral("&New")},
        {QStringLiteral("Open1"), QStringLiteral("&Open")},
        {QStringLiteral("Save1"), QStringLiteral("&Save")},
        {QStringLiteral("Saveas1"), QStringLiteral("Save &as ...")},
        {QStringLiteral("Print1"), QStringLiteral("&Print")},
        {QStringLiteral("Exit1"), QStringLiteral("E&xit")},
        {QStringLiteral("Edit1"), QStringLiteral("&Edit")},
        {QStringLiteral("Undo1"), QStringLiteral("&Undo")},
        {QStringLiteral("Redo1"), QStringLiteral("&Redo")},
        {QStringLiteral("Cut1"), QStringLiteral("Cu&t")},
        {QStringLiteral("Copy1"), QStringLiteral("&Copy")},
        {QStringLiteral("Paste1"), QStringLiteral("&Paste")},
        {QStringLiteral("Delete1"), QStringLiteral("&Delete")},
        {QStringLiteral("SelectAll1"), QStringLiteral("Select &All")},
        {QStringLiteral("DeleteLine1"), QStringLiteral("Delete &Line")},
        {QStringLiteral("Find1"), QStringLiteral("&Find...")},
        {QStringLiteral("FindNext1"), QStringLiteral("Find &Next")},
        {QStringLiteral("FindPrevious1"), QStringLiteral("Find Pre&vious")},
        {QStringLiteral("Goto1"), QStringLiteral("&Go to line...")},
        {QStringLiteral("CopyXPath1"), QStringLiteral("Copy XPat&h")},
        {QStringLiteral("View1"), QStringLiteral("&View")},
        {QStringLiteral("WordWrap1"), QStringLiteral("&Word Wrap")},
        {QStringLiteral("ViewinIE1"), QStringLiteral("View in &IE")},
        {QStringLiteral("ColourschemeTwilight1"), QStringLiteral("Colour scheme: &Twilight")},
        {QStringLiteral("ColourschemeClassic1"), QStringLiteral("Colour scheme: &Classic")},
        {QStringLiteral("XML1"), QStringLiteral("&XML")},
        {QStringLiteral("FormatTidy1"), QStringLiteral("&Format (Tidy)")},
        {QStringLiteral("Validate1"), QStringLiteral("&Validate")},
        {QStringLiteral("ValidateAgainst1"), QStringLiteral("Validate &against...")},
        {QStringLiteral("DocConfiguration1"), QStringLiteral("Doc &Configuration")},
        {QStringLiteral("XPath1"), QStringLiteral("&XPath...")},
        {QStringLiteral("Help1"), QStringLiteral("&Help")},
        {QStringLiteral("About1"), QStringLiteral("&About")},
    };
    // The second argument is the fallback, so an unlisted control keeps its text unchanged.
    return marked.value(controlName, caption);
}

}  // namespace quillon
