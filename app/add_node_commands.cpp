#include "app/add_node_commands.h"

#include "app/document.h"
#include "dialogs/tfrm_add_node.h"
#include "platform/platform.h"
#include "xmldoc/xml_document.h"


namespace quillon {

AddNodeCommands::AddNodeCommands(CommandContext context, TXMLDocument& xmlDoc, TfrmAddNode& window)
    : context_(context), xmlDoc_(xmlDoc), window_(window)
{
}

void AddNodeCommands::showWindow()
{
    xmlDoc_.setXML(context_.document.text().lines());
    xmlDoc_.setActive(true);
    window_.showBeside();
}

// A name the parser refuses is reported in the plain box; the editor is
// rewritten from the document in every case once the text has parsed, as one
// step that Undo can take back.
void AddNodeCommands::addElement(const QString& name)
{
    BusyCursor busy(context_.platform);
    xmlDoc_.setXMLText(context_.document.text().text());
    xmlDoc_.setActive(true);
    try {
        XMLNode root = xmlDoc_.documentElement();
        if (root.isNull())
            throw EXMLDocError("The document has no root element to add to");
        root.addChild(name.toStdString());
    } catch (const EXMLDocError& error) {
        busy.restore();
        context_.platform.plainMessage(&window_, QString::fromUtf8(error.what()));
    }
    context_.document.text().replaceText(xmlDoc_.XMLText());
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
