#include "app/document_commands.h"

#include "app/background_parse.h"
#include "app/long_work.h"
#include "app/save_target.h"
#include "dialogs/tfrm_config.h"
#include "editor/model/file_reader.h"
#include "platform/local_file_name.h"
#include "platform/platform.h"
#include "text/background_release.h"
#include "text/char_set.h"
#include "text/work_progress.h"
#include "xmldoc/external_reads.h"
#include "xmldoc/schema_validation.h"
#include "xmldoc/xml_document.h"
#include "xmldoc/xml_errors.h"
#include "xmldoc/xml_formatter.h"
#include "xmldoc/xml_text_decoder.h"
#include "xmldoc/xml_validation.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace quillon {

namespace {

const FileDialogSpec kOpenDialog{QStringLiteral("XML Files"), QStringLiteral("*.XML *.xml")};
const FileDialogSpec kSaveDialog{QStringLiteral("XML File (*.XML)"), QStringLiteral("*.XML")};
const QString kValidating = QStringLiteral("Validating...");
const QString kSaving = QStringLiteral("Saving...");
const FileDialogSpec kSchemaDialog{QStringLiteral("DTD, XML Schema and RELAX NG files"),
                                   QStringLiteral("*.dtd *.xsd *.rng *.DTD *.XSD *.RNG")};

// The editor's lines, each followed by CR LF, as Unicode: decoded by the
// document's own encoding (as decodeXmlText decodes), without a leading byte
// order mark, which is a signature of the bytes that the parser would take
// for content. Read piece by piece, so the text is never joined.
class EditorTextAsUnicode final : public TextSource {
public:
    explicit EditorTextAsUnicode(const LineList& lines) : bytes_(lines), decoded_(bytes_) {}

    std::size_t read(char* buffer, std::size_t length) override
    {
        if (!started_) {
            started_ = true;
            skipByteOrderMark();
        }
        if (headAt_ < head_.size()) {
            const std::size_t n = std::min(length, head_.size() - headAt_);
            std::memcpy(buffer, head_.data() + headAt_, n);
            headAt_ += n;
            return n;
        }
        return decoded_.read(buffer, length);
    }

    bool canFail() const override { return true; }

private:
    void skipByteOrderMark()
    {
        char start[3];
        std::size_t got = 0;
        while (got < sizeof start) {
            const std::size_t n = decoded_.read(start + got, sizeof start - got);
            if (n == 0)
                break;
            got += n;
        }
        head_.assign(start, got);
        if (std::string_view(head_) == kUtf8ByteOrderMark)
            head_.clear();
    }

    LinesSource bytes_;
    DecodedSource decoded_;
    bool started_ = false;
    std::string head_;  // the first bytes, unless they were the mark
    std::size_t headAt_ = 0;
};

// The system's bytes of a file's name; a name that has none is a file that
// cannot be opened.
std::string localNameOfFile(const QString& path)
{
    try {
        return localFileBytes(path);
    } catch (const FileNameError& error) {
        throw FileOpenError(path.toStdString(), error.what());
    }
}

}  // namespace

DocumentCommands::DocumentCommands(CommandContext context, TXMLDocument& xmlDoc, TfrmConfig& config,
                                   ShowProblems showProblems)
    : context_(context), xmlDoc_(xmlDoc), config_(config), showProblems_(std::move(showProblems))
{
}

void DocumentCommands::handEditorTextToDocument()
{
    xmlDoc_.setXML(text().lines());
}

// The editor's text handed to the XML document object and parsed, as a long
// step.
void DocumentCommands::parseEditorTextInBackground(const QString& doing)
{
    parseInBackground(context_.longWork, doing, text().lines(), xmlDoc_);
}

// --- New ------------------------------------------------------------------------

bool DocumentCommands::mayDiscardEdits()
{
    if (!text().hasUnsavedEdits())
        return true;
    const std::string& file = state().currentFile();
    const QString what =
        file.empty() ? QStringLiteral("the new document") : QStringLiteral("\"%1\"").arg(shownFileName(file));
    return context_.platform.askYesNo(context_.window, QStringLiteral("Unsaved changes"),
                                      QStringLiteral("The changes to %1 have not been saved and will be lost. "
                                                     "Continue?")
                                          .arg(what));
}

// The new document belongs to no file, so Save cannot write it over the
// file that was open.
void DocumentCommands::newDocument()
{
    if (!mayDiscardEdits())
        return;
    xmlDoc_.clearXML();
    xmlDoc_.setActive(true);
    xmlDoc_.setVersion("1.0");
    xmlDoc_.setEncoding("ISO-8859-1");
    xmlDoc_.setOptions(doNodeAutoIndent);
    XMLNode root = xmlDoc_.documentNode().addChild("xml");
    root.addChild("a");
    // Setting the whole text from a string starts a new undo history.
    TextModel& model = text();
    model.loadText(xmlDoc_.XMLText());
    showProblems_(ParseProblems());
    model.markSavePoint();
    state().fileLeft();

    config_.showDocument(QString::fromUtf8(xmlDoc_.version()), QString::fromUtf8(xmlDoc_.encoding()),
                         QString::fromStdString(xmlDoc_.DOMVendorDesc()));
}

// --- Open, Save, Save as ---------------------------------------------------------

void DocumentCommands::open()
{
    if (!mayDiscardEdits())
        return;
    const std::optional<QString> chosen = context_.platform.openFileName(context_.window, kOpenDialog);
    if (!chosen)
        return;
    openChosenFile(*chosen);
}

void DocumentCommands::openFile(const QString& path)
{
    if (mayDiscardEdits())
        openChosenFile(path);
}

// The whole text is replaced, the caret goes to the start and the undo
// history is emptied. Returns the system's bytes of the name. A file that
// cannot be read, or whose bytes the editor could not keep unchanged, throws
// FileOpenError with the editor unchanged.
std::string DocumentCommands::readIntoEditor(const QString& path, FileStamp* stamp)
{
    const std::string local = localNameOfFile(path);
    text().loadFile(readFileText(local, stamp));
    showProblems_(ParseProblems());
    return local;
}

// The file is read (and refused when its bytes could not come back
// unchanged), split into lines and parsed as one long step, on an XML
// document object of its own; only then do the editor, the document object
// and the state change, in Open's order. A file that cannot be opened, or an
// Open the user stopped, leaves everything as it was; a file that does not
// parse stays in the editor as its text.
void DocumentCommands::openChosenFile(const QString& path)
{
    const std::string local = localNameOfFile(path);
    FileStamp stamp;
    TextModel::PreparedFile file;
    std::unique_ptr<TXMLDocument> parsed = xmlDoc_.emptyWithSettings();
    // The document object replaced, or all that a stopped step made, is
    // freed off the window's thread.
    const ReleaseAtScopeEnd releaseFile(file);
    const ReleaseAtScopeEnd releaseParsed(parsed);
    std::exception_ptr parseFailure;
    context_.longWork.run(QStringLiteral("Opening..."), 0, [&] {
        file = text().prepareFile(readFileText(local, &stamp));
        if (WorkProgress* progress = currentWorkProgress())
            progress->setTotal(sizeAsSource(file.lines));
        parsed->setXML(file.lines);
        try {
            parsed->setActive(true);
        } catch (const WorkCancelled&) {
            throw;
        } catch (...) {
            parseFailure = std::current_exception();
        }
    });
    text().loadPrepared(std::move(file));
    showProblems_(ParseProblems());
    text().markSavePoint();
    xmlDoc_.swap(*parsed);
    state().fileRead(local, stamp);
    if (parseFailure)
        std::rethrow_exception(parseFailure);
    state().opened();
}

void DocumentCommands::loadDroppedFiles(const QStringList& paths)
{
    if (paths.isEmpty() || !mayDiscardEdits())
        return;
    for (const QString& path : paths)
        readIntoEditor(path, nullptr);
}

bool DocumentCommands::recover(RecoveryCopy copy)
{
    if (!mayDiscardEdits())
        return false;
    text().loadFile(FileText{std::move(copy.text), copy.header.encoding});
    showProblems_(ParseProblems());
    state().recovered(std::move(copy.header.file), copy.header.stamp);
    return true;
}

// Another program changed the file since it was read or written here (or
// replaced or deleted it): writing would lose that change unasked.
bool DocumentCommands::askOverwriteChangedFile(const std::string& path)
{
    return context_.platform.askYesNo(context_.window, QStringLiteral("File changed"),
                                      QStringLiteral(
                                          "%1 was changed by another program since it was opened. Overwrite it?")
                                          .arg(shownFileName(path)));
}

// Save as onto the current file is a Save; onto another existing file, it
// asks first.
bool DocumentCommands::mayReplaceOtherFile(const std::string& path)
{
    const std::string& current = state().currentFile();
    const FileStamp target = stampOfPath(path);
    if (!current.empty() && (path == current || target.sameFile(stampOfPath(current))))
        return fileStillAsStamped(path, state().fileStamp()) || askOverwriteChangedFile(path);
    if (!target.exists)
        return true;
    return context_.platform.askYesNo(context_.window, QStringLiteral("Save as"),
                                      QStringLiteral("%1 already exists. Replace it?").arg(shownFileName(path)));
}

// Only a text that has parsed is written: as it stands in the editor, in
// the line breaks of the file it came from, and in the encoding its
// declaration names (the file's own when it names none). The written file
// becomes the current one, and the text its saved state.
// Once the write has begun it is not broken off: a file half written is
// never left in place of the old one.
void DocumentCommands::writeDocumentTo(const std::string& path)
{
    TextModel& model = text();
    const LineBreaks& breaks = model.fileLineBreaks();
    const FileEncoding encoding = model.writeBackEncoding();
    context_.longWork.run(
        kSaving, sizeAsSource(model.lines()), [&] { xmlDoc_.saveToFile(path, breaks, encoding); },
        LongWork::Stop::refused);
    model.markSavePoint();
}

void DocumentCommands::save()
{
    BusyCursor busy(context_.platform);
    const std::string path = state().currentFile();
    parseEditorTextInBackground(kSaving);
    if (!path.empty() && !fileStillAsStamped(path, state().fileStamp())) {
        busy.restore();
        if (!askOverwriteChangedFile(path))
            return;
        busy.show();
    }
    writeDocumentTo(path);
    busy.restore();
    state().saved(path, stampOfPath(path));
}

void DocumentCommands::saveAs()
{
    const std::optional<QString> chosen = context_.platform.saveFileName(context_.window, kSaveDialog);
    if (!chosen)
        return;
    const std::string path = saveAsTarget(*chosen);
    if (!mayReplaceOtherFile(path))
        return;
    BusyCursor busy(context_.platform);
    parseEditorTextInBackground(kSaving);
    writeDocumentTo(path);
    busy.restore();
    state().saved(path, stampOfPath(path));
}

// --- Configuration --------------------------------------------------------------

void DocumentCommands::showConfiguration()
{
    context_.platform.runModal(config_);
}

// Config starts from the editor's text, so typing done since the last XML
// command is kept; Apply, Cancel and the close box all go on alike. The
// parse, the new declaration and the writing of the new text are the long
// step, on an XML document object of its own that takes the object's place
// once it is over, whatever its outcome, unless the user stopped it.
void DocumentCommands::configure()
{
    showConfiguration();
    const LineList lines = text().lines();
    const std::string encoding = config_.encoding().toStdString();
    TextModel::PreparedLines editorLines;
    // The parse reads the text, and the new declaration needs the tree, which
    // reads it again.
    runOnOwnDocument(context_.longWork, QStringLiteral("Checking..."), 2 * sizeAsSource(lines), xmlDoc_,
                     [&](TXMLDocument& configured) {
                         configured.setXML(lines);
                         configured.setActive(true);
                         configured.setEncoding(encoding);
                         editorLines = TextModel::prepareLines(configured.XML());
                         // Writing the text and making its lines ready look for no stop; one
                         // asked meanwhile ends it here.
                         reportWorkDone(0);
                     });
    // The lines the document object now holds, as one step that Undo can
    // take back.
    text().replacePrepared(std::move(editorLines), xmlDoc_.XML());
}

// --- Format and Validate --------------------------------------------------------

// The XML text is read by the document's own encoding and the formatted
// document goes on as Unicode, so accents survive whatever the declaration
// said and no character is lost to the 8-bit code page. The parse of the
// source is written out through the copy rules as it goes, in the encoding
// the configuration dialog names, straight into the new text: the editor
// receives the text the formatted document serialises to, and no tree of
// the document is ever whole in memory.
void DocumentCommands::format()
{
    BusyCursor busy(context_.platform);
    const LineList lines = text().lines();
    const std::string encoding = config_.encoding().toStdString();
    const bool keepWhiteSpace = xmlDoc_.ParseOptions() & poPreserveWhiteSpace;
    // The formatted lines become the text of an XML document object of its
    // own, which takes the object's place once the step is over.
    std::unique_ptr<TXMLDocument> formattedDoc = xmlDoc_.emptyWithSettings();
    const ReleaseAtScopeEnd release(formattedDoc);
    TextModel::PreparedLines editorLines;
    try {
        context_.longWork.run(QStringLiteral("Formatting..."), sizeAsSource(lines), [&] {
            FormattedLines formatted = formatLines(lines, encoding, keepWhiteSpace);
            editorLines = TextModel::prepareLines(formatted.lines);
            formattedDoc->activateWithText(std::move(formatted.lines), std::move(formatted.declaration),
                                           formatted.hasElement);
            // Making the lines ready looks for no stop; one asked meanwhile ends it here.
            reportWorkDone(0);
        });
    } catch (const WorkCancelled&) {
        throw;
    } catch (...) {
        handEditorTextToDocument();
        throw;
    }
    xmlDoc_.swap(*formattedDoc);
    // The lines the document object now serialises to, as one step that Undo
    // can take back.
    text().replacePrepared(std::move(editorLines), xmlDoc_.XML());
}

// Validation is done on a parse of its own; the document's parse options
// stay as they were for the commands that follow. The Unicode parse reads the
// editor's bytes by the document's own encoding, as Format does, so a
// document the first parse finds valid reads the same the second time.
void DocumentCommands::validate()
{
    BusyCursor busy(context_.platform);
    const LineList lines = text().lines();
    const std::string& file = state().currentFile();
    const std::string folder = file.empty() ? std::string() : file.substr(0, file.rfind('/') + 1);
    // The two parses run on an object of their own, which takes the
    // document object's place unless the user stops them.
    std::unique_ptr<TXMLDocument> checked = xmlDoc_.emptyWithSettings();
    const ReleaseAtScopeEnd release(checked);
    ValidationOutcome outcome;
    try {
        context_.longWork.run(kValidating, 2 * sizeAsSource(lines), [&] {
            // The DTD may be read from the document's folder and the catalogues.
            const ExternalReadsAllowed reads(folder);
            // The parses read the editor's lines, which the object keeps,
            // sharing them with the editor.
            outcome = validateXml(*checked, lines, [&lines] { return std::make_unique<EditorTextAsUnicode>(lines); });
        });
    } catch (const WorkCancelled&) {
        throw;
    } catch (...) {
        xmlDoc_.swap(*checked);
        // Listed before the error box shows the first of them.
        showProblems_(xmlDoc_.parseProblems());
        throw;
    }
    xmlDoc_.swap(*checked);
    showProblems_(xmlDoc_.parseProblems());
    // The schemas the document names, once it is valid against its DTD.
    if (outcome.valid) {
        listingProblems(sizeAsSource(lines), [&lines, &folder](ParseProblems& found) {
            const ExternalReadsAllowed reads(folder);
            validateAgainstNamedSchemas(lines, &found);
        });
    }
    busy.restore();
    if (outcome.valid) {
        context_.platform.infoMessage(context_.window, QStringLiteral("XML document is valid."));
        return;
    }
    const ParseErrorRecord& record = outcome.record;
    context_.platform.errorMessage(context_.window,
                                   QStringLiteral("Error in %1, position %2: ").arg(record.line).arg(record.linePos) +
                                       QString::fromUtf8(record.srcText) + QStringLiteral(": ") +
                                       QString::fromUtf8(record.reason));
}

// A schema check runs as a long step; its errors go to the problems panel,
// also when the first of them ends the check with its error box, but not
// when the user stopped it.
void DocumentCommands::listingProblems(std::uint64_t textSize, const std::function<void(ParseProblems&)>& check)
{
    ParseProblems found;
    try {
        context_.longWork.run(kValidating, textSize, [&check, &found] { check(found); });
    } catch (const WorkCancelled&) {
        throw;
    } catch (...) {
        showProblems_(found);
        throw;
    }
    showProblems_(found);
}

// Any schema the user chose may be read, from any folder, with what it
// includes from its own folder.
void DocumentCommands::validateAgainst()
{
    const std::optional<QString> chosen = context_.platform.openFileName(context_.window, kSchemaDialog);
    if (!chosen)
        return;
    std::string path;
    try {
        path = localFileBytes(*chosen);
    } catch (const FileNameError& error) {
        throw FileOpenError(chosen->toStdString(), error.what());
    }
    BusyCursor busy(context_.platform);
    const LineList lines = text().lines();
    listingProblems(sizeAsSource(lines),
                    [&lines, &path](ParseProblems& found) { validateAgainstSchemaFile(lines, path, &found); });
    busy.restore();
    context_.platform.infoMessage(context_.window, QStringLiteral("XML document is valid."));
}

}  // namespace quillon
