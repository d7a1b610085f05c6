#include "app/document_commands.h"

#include "app/program_windows.h"
#include "app/tform1.h"
#include "dialogs/tfrm_config.h"
#include "editor/model/file_reader.h"
#include "editor/view/tadv_memo.h"
#include "platform/platform.h"
#include "text/char_set.h"
#include "xmldoc/xml_document.h"
#include "xmldoc/xml_formatter.h"
#include "xmldoc/xml_text_decoder.h"
#include "xmldoc/xml_validation.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>

namespace quillon {

namespace {

const FileDialogSpec kOpenDialog{QStringLiteral("XML Files"), QStringLiteral("*.XML")};
const FileDialogSpec kSaveDialog{QStringLiteral("XML File (*.XML)"), QStringLiteral("*.XML")};

std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

}  // namespace

QString withDefaultExtension(const QString& path)
{
    if (QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QStringLiteral(".XML");
}

DocumentCommands::DocumentCommands(TForm1& form, TXMLDocument& document)
    : form_(form), document_(document)
{
}

void DocumentCommands::handEditorTextToDocument()
{
    document_.setXML(form_.AdvMemo1->model().lines());
}

void DocumentCommands::activateDocument()
{
    if (!document_.Active())
        document_.setActive(true);
}

// The editor's lines become the document's serialisation, as one step that
// Undo can take back.
void DocumentCommands::putDocumentIntoEditor()
{
    form_.AdvMemo1->model().replaceLines(document_.XML());
}

// --- New ------------------------------------------------------------------------

void DocumentCommands::newDocument()
{
    document_.clearXML();
    document_.setActive(true);
    document_.setVersion("1.0");
    document_.setEncoding("ISO-8859-1");
    document_.setOptions(doNodeAutoIndent);
    XMLNode root = document_.documentNode().addChild("xml");
    root.addChild("a");
    // Setting the whole text from a string starts a new undo history.
    form_.AdvMemo1->model().loadText(document_.XMLText());

    TfrmConfig& config = *form_.windows().frmConfig;
    config.ComboBox1->setEditText(QString::fromUtf8(document_.version()));
    config.ComboBox2->setEditText(QString::fromUtf8(document_.encoding()));
    config.ComboBox3->setEditText(QString::fromStdString(document_.DOMVendorDesc()));
}

// --- Open, Save, Save as ---------------------------------------------------------

void DocumentCommands::open()
{
    const std::optional<QString> chosen = form_.platform().openFileName(&form_, kOpenDialog);
    if (!chosen)
        return;
    // The file is read before CurrentFile changes, so a file that cannot be
    // opened leaves the document's name as it was.
    std::string bytes = readWholeFile(localPath(*chosen));
    form_.CurrentFile = *chosen;
    form_.AdvMemo1->model().loadFile(std::move(bytes));
    document_.setActive(false);
    handEditorTextToDocument();
    form_.Modified = false;
    form_.showFileInCaption();
    document_.setActive(true);
    form_.setStatusText(QStringLiteral("Status: openned"));
}

// The text is parsed first, and only a text that parses is written: as it
// stands in the editor, in the line breaks of the file it came from.
void DocumentCommands::saveDocumentTo(const QString& path)
{
    handEditorTextToDocument();
    activateDocument();
    document_.saveToFile(localPath(path), form_.AdvMemo1->model().fileLineBreaks());
}

void DocumentCommands::save()
{
    BusyCursor busy(form_.platform());
    saveDocumentTo(form_.CurrentFile);
    form_.Modified = false;
    form_.showFileInCaption();
    busy.restore();
    form_.setStatusText(QStringLiteral("Status: saved"));
}

void DocumentCommands::saveAs()
{
    const std::optional<QString> chosen = form_.platform().saveFileName(&form_, kSaveDialog);
    if (!chosen)
        return;
    const QString path = withDefaultExtension(*chosen);
    BusyCursor busy(form_.platform());
    saveDocumentTo(path);
    form_.CurrentFile = path;
    form_.Modified = false;
    form_.showFileInCaption();
    busy.restore();
    form_.setStatusText(QStringLiteral("Status: saved"));
}

// --- Configuration --------------------------------------------------------------

void DocumentCommands::showConfiguration()
{
    form_.platform().runModal(*form_.windows().frmConfig);
}

// Config starts from the editor's text, so typing done since the last XML
// command is kept; Apply, Cancel and the close box all go on alike.
void DocumentCommands::configure()
{
    handEditorTextToDocument();
    form_.click(QStringLiteral("DocConfiguration1"));
    activateDocument();
    document_.setEncoding(form_.windows().frmConfig->ComboBox2->currentText().toStdString());
    putDocumentIntoEditor();
}

// --- Format and Validate --------------------------------------------------------

// The XML text is read by the document's own encoding and the formatted
// document goes on as Unicode, so accents survive whatever the declaration
// said and no character is lost to the 8-bit code page. The formatted tree is
// handed to the document object as it is, rather than written as text and
// parsed again; the editor receives the same text either way.
void DocumentCommands::format()
{
    BusyCursor busy(form_.platform());
    handEditorTextToDocument();
    document_.activateWith(formatToDocument(decodeXmlText(document_.XMLText())));
    document_.setEncoding(form_.windows().frmConfig->ComboBox2->currentText().toStdString());
    putDocumentIntoEditor();
}

// Validation is done on a parse of its own; the document's parse options
// stay as they were for the commands that follow. The Unicode parse reads the
// editor's bytes by the document's own encoding, as Format does, so a
// document the first parse finds valid reads the same the second time.
void DocumentCommands::validate()
{
    BusyCursor busy(form_.platform());
    TextModel& model = form_.AdvMemo1->model();
    const ValidationOutcome outcome = validateXml(document_, model.lines(), [&model] {
        // Text handed over as Unicode carries no byte order mark: it is a
        // signature of the bytes, and the parser would take it for content.
        std::string text = decodeXmlText(model.text());
        if (text.starts_with(kUtf8ByteOrderMark))
            text.erase(0, kUtf8ByteOrderMark.size());
        return text;
    });
    busy.restore();
    if (outcome.valid) {
        form_.platform().infoMessage(&form_, QStringLiteral("XML document is valid."));
        return;
    }
    const ParseErrorRecord& record = outcome.record;
    form_.platform().errorMessage(&form_, QStringLiteral("Error in %1, position %2: ").arg(record.line).arg(record.linePos) +
                                              QString::fromUtf8(record.srcText) + QStringLiteral(": ") +
                                              QString::fromUtf8(record.reason));
}

}  // namespace quillon
