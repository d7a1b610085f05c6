// The words of the out-of-memory box, for the editor's input and the commands.
#include "platform/memory_message.h"

#include <QHash>

namespace quillon {

// Builds the sentence by plain joining, so `what` has to start with a verb and suit the words
// before it. An empty `what` leaves the sentence cut off after "to".
QString notEnoughMemoryText(const QString& what)
{
    // No full stop is added here; errorBoxText() adds one to a text that ends in a letter.
    return QStringLiteral("There is not enough memory to ") + what;
}

// Looks the control up by its exact name, case included, so a control renamed in the window has to
// be renamed here too or it gets the general words.
QString commandInWords(const QString& controlName)
{
    // Built on the first call and kept for later ones. Two controls may share their words, as
    // ToolButton6 and Saveas1 do.
    static const QHash<QString, QString> words = {
        {QStringLiteral("New1"), QStringLiteral("start a new document")},
        {QStringLiteral("ToolButton1"), QStringLiteral("open the document")},
        {QStringLiteral("ToolButton6"), QStringLiteral("save the document")},
        {QStringLiteral("Saveas1"), QStringLiteral("save the document")},
        {QStringLiteral("ToolButton8"), QStringLiteral("print the document")},
        {QStringLiteral("Undo1"), QStringLiteral("undo the last edit")},
        {QStringLiteral("Redo1"), QStringLiteral("redo the edit")},
        {QStringLiteral("Cut1"), QStringLiteral("cut the text")},
        {QStringLiteral("Copy1"), QStringLiteral("copy the text")},
        {QStringLiteral("Paste1"), QStringLiteral("paste the text")},
        {QStringLiteral("Delete1"), QStringLiteral("empty the editor")},
        {QStringLiteral("SelectAll1"), QStringLiteral("select the text")},
        {QStringLiteral("DeleteLine1"), QStringLiteral("delete the line")},
        {QStringLiteral("WordWrap1"), QStringLiteral("wrap the lines")},
        {QStringLiteral("ToolButton2"), QStringLiteral("format the document")},
        {QStringLiteral("ToolButton9"), QStringLiteral("validate the document")},
        {QStringLiteral("DocConfiguration1"), QStringLiteral("show the document's configuration")},
        {QStringLiteral("ToolButton18"), QStringLiteral("configure the document")},
        {QStringLiteral("ToolButton11"), QStringLiteral("search the document")},
        {QStringLiteral("ToolButton13"), QStringLiteral("add a node")},
        {QStringLiteral("ToolButton16"), QStringLiteral("go to the line")},
    };
    // An unlisted or empty name still gives a whole sentence: "There is not enough memory to carry
    // out the command".
    return words.value(controlName, QStringLiteral("carry out the command"));
}

}  // namespace quillon
