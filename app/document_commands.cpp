#include "app/document_commands.h"

#include "app/document_state.h"
#include "dialogs/tfrm_config.h"
#include "editor/model/file_reader.h"
#include "editor/view/tadv_memo.h"
#include "platform/platform.h"
#include "text/char_set.h"
#include "xmldoc/xml_document.h"
#include "xmldoc/xml_formatter.h"
#include "xmldoc/xml_text_decoder.h"
#include "xmldoc/xml_validation.h"

#include <QFile>
#include <QFileInfo>

namespace quillon {

namespace {

const FileDialogSpec kOpenDialog{QStringLiteral("XML Files"), QStringLiteral("*.XML *.xml")};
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

DocumentCommands::DocumentCommands(CommandContext context, TXMLDocument& document, TfrmConfig& config)
    : context_(context), document_(document), config_(config)
{
}

void DocumentCommands::handEditorTextToDocument()
{
    document_.setXML(context_.editor.model().lines());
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
    context_.editor.model().replaceLines(document_.XML());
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
    context_.editor.model().loadText(document_.XMLText());

    config_.showDocument(QString::fromUtf8(document_.version()), QString::fromUtf8(document_.encoding()),
                         QString::fromStdString(document_.DOMVendorDesc()));
}

// --- Open, Save, Save as ---------------------------------------------------------

void DocumentCommands::open()
{
    const std::optional<QString> chosen = context_.platform.openFileName(&context_.window, kOpenDialog);
    if (!chosen)
        return;
    openFile(*chosen);
}

void DocumentCommands::openFile(const QString& path)
{
    // The file is read before the current file changes, so a file that
    // cannot be opened leaves the document's name as it was.
    std::string bytes = readWholeFile(localPath(path));
    context_.editor.model().loadFile(std::move(bytes));
    document_.setActive(false);
    handEditorTextToDocument();
    context_.state.fileRead(path.toStdString());
    document_.setActive(true);
    context_.state.opened();
}

// The text is parsed first, and only a text that parses is written: as it
// stands in the editor, in the line breaks of the file it came from.
void DocumentCommands::saveDocumentTo(const QString& path)
{
    handEditorTextToDocument();
    activateDocument();
    document_.saveToFile(localPath(path), context_.editor.model().fileLineBreaks());
}

void DocumentCommands::save()
{
    BusyCursor busy(context_.platform);
    const QString path = QString::fromStdString(context_.state.currentFile());
    saveDocumentTo(path);
    busy.restore();
    context_.state.saved(path.toStdString());
}

void DocumentCommands::saveAs()
{
    const std::optional<QString> chosen = context_.platform.saveFileName(&context_.window, kSaveDialog);
    if (!chosen)
        return;
    const QString path = withDefaultExtension(*chosen);
    BusyCursor busy(context_.platform);
    saveDocumentTo(path);
    busy.restore();
    context_.state.saved(path.toStdString());
}

// --- Configuration --------------------------------------------------------------

void DocumentCommands::showConfiguration()
{
    context_.platform.runModal(config_);
}

// Config starts from the editor's text, so typing done since the last XML
// command is kept; Apply, Cancel and the close box all go on alike.
void DocumentCommands::configure()
{
    handEditorTextToDocument();
    showConfiguration();
    activateDocument();
    document_.setEncoding(config_.encoding().toStdString());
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
    BusyCursor busy(context_.platform);
    handEditorTextToDocument();
    document_.activateWith(formatToDocument(decodeXmlText(document_.XMLText())));
    document_.setEncoding(config_.encoding().toStdString());
    putDocumentIntoEditor();
}

// Validation is done on a parse of its own; the document's parse options
// stay as they were for the commands that follow. The Unicode parse reads the
// editor's bytes by the document's own encoding, as Format does, so a
// document the first parse finds valid reads the same the second time.
void DocumentCommands::validate()
{
    BusyCursor busy(context_.platform);
    TextModel& model = context_.editor.model();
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
        context_.platform.infoMessage(&context_.window, QStringLiteral("XML document is valid."));
        return;
    }
    const ParseErrorRecord& record = outcome.record;
    context_.platform.errorMessage(&context_.window,
                                   QStringLiteral("Error in %1, position %2: ").arg(record.line).arg(record.linePos) +
                                       QString::fromUtf8(record.srcText) + QStringLiteral(": ") +
                                       QString::fromUtf8(record.reason));
}

}  // namespace quillon
