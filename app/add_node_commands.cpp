// The hidden Add Node window's commands.
#include "app/add_node_commands.h"

#include "app/background_parse.h"
#include "app/document.h"
#include "app/long_work.h"
#include "dialogs/tfrm_add_node.h"
#include "platform/platform.h"
#include "text/work_progress.h"
#include "xmldoc/text_source.h"
#include "xmldoc/xml_document.h"

#include <exception>
#include <optional>
#include <string>

namespace quillon {

AddNodeCommands::AddNodeCommands(CommandContext context, TXMLDocument& xmlDoc, TfrmAddNode& window)
    : context_(context), xmlDoc_(xmlDoc), window_(window)
{
}

void AddNodeCommands::showWindow()
{
    parseInBackground(context_.longWork, QStringLiteral("Checking..."), context_.document.text().lines(), xmlDoc_);
    window_.showBeside();
}

// A name the parser refuses is reported in the plain box; the editor is
// rewritten from the document in every case once the text has parsed, as one
// step that Undo can take back. The parse, the addition and the writing of
// the new text are the long step, on an XML document object of its own that
// takes the object's place once it is over, unless the user stopped it.
void AddNodeCommands::addElement(const QString& name)
{
    BusyCursor busy(context_.platform);
    const LineList lines = context_.document.text().lines();
    const std::string element = name.toStdString();
    std::optional<std::string> refusal;
    std::string newText;
    std::exception_ptr writeFailure;
    runOnOwnDocument(context_.longWork, QStringLiteral("Adding..."), sizeAsSource(lines), xmlDoc_,
                     [&](TXMLDocument& edited) {
                         edited.setXMLText(lines.joined());
                         edited.setActive(true);
                         try {
                             XMLNode root = edited.documentElement();
                             if (root.isNull())
                                 throw EXMLDocError("The document has no root element to add to");
                             root.addChild(element);
                         } catch (const EXMLDocError& error) {
                             refusal = error.what();
                         }
                         // A text that cannot be written fails after the refusal's box.
                         try {
                             newText = edited.XMLText();
                         } catch (const WorkCancelled&) {
                             throw;
                         } catch (...) {
                             writeFailure = std::current_exception();
                         }
                     });
    if (refusal) {
        busy.restore();
        context_.platform.plainMessage(&window_, QString::fromUtf8(*refusal));
    }
    if (writeFailure)
        std::rethrow_exception(writeFailure);
    context_.document.text().replaceText(std::move(newText));
}

QStringList AddNodeCommands::firstNodeLines() const
{
    const std::vector<XMLNode> topLevel = xmlDoc_.childNodes();
    if (topLevel.empty())
        throw EXMLDocError("The document has no nodes");
    const XMLNode& first = topLevel.front();
    QStringList lines{QStringLiteral("#") + QString::fromUtf8(first.text())};
    for (const XMLNode& child : first.childNodes())
        lines << QStringLiteral("-") + QString::fromUtf8(child.text());
    return lines;
}

}  // namespace quillon
