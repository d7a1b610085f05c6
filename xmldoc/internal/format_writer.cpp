// Format's copy rules, applied to nodes as the parse completes them.

#include "xmldoc/internal/format_writer.h"

#include "text/utf8_text.h"
#include "xmldoc/internal/tree_edit.h"

#include <utility>

namespace quillon {

namespace {

constexpr std::string_view kIndentUnit = "  ";

}  // namespace

FormatWriter::FormatWriter(NodeWriter& writer, bool indent, std::function<void()> written)
    : writer_(writer), indent_(indent), written_(std::move(written))
{
}

// Nothing may leave a parse callback: the first failure is kept and the
// writing stops there.
template <typename Write>
void FormatWriter::guarded(Write&& write)
{
    if (failure_)
        return;
    try {
        write();
        written_();
    } catch (...) {
        failure_ = std::current_exception();
    }
}

// A line break and the indentation of the innermost open element: where its
// next child starts, or where its end tag stands.
std::string FormatWriter::lineStart() const
{
    std::string text = "\r\n";
    for (std::size_t level = 1; level < open_.size(); ++level)
        text.append(kIndentUnit);
    return text;
}

// As the tree formatter appends a child: white space around any child but
// text, a line break first when the parent had no child yet.
void FormatWriter::beforeChild(bool text)
{
    OpenElement& parent = open_.back();
    if (parent.tagOpen) {
        writer_.closeStartTag(false);
        parent.tagOpen = false;
    }
    if (!text && indent_) {
        if (!parent.hasChildren)
            writer_.indentation(lineStart());
        writer_.indentation(kIndentUnit);
    }
    parent.hasChildren = true;
}

void FormatWriter::afterChild(bool text)
{
    if (!text && indent_)
        writer_.indentation(lineStart());
}

void FormatWriter::elementStarted(xmlNodePtr element)
{
    guarded([&] {
        if (!open_.empty())
            beforeChild(false);
        writer_.startTag(element);
        open_.emplace_back();
    });
}

void FormatWriter::elementEnded(xmlNodePtr element)
{
    guarded([&] {
        if (open_.back().tagOpen)
            writer_.closeStartTag(true);
        else
            writer_.endTag(element);
        open_.pop_back();
        if (open_.empty())
            writer_.lineBreak();
        else
            afterChild(false);
    });
}

void FormatWriter::leafCompleted(xmlNodePtr node)
{
    guarded([&] {
        if (open_.empty()) {
            writer_.leaf(node);
            writer_.lineBreak();
            return;
        }
        const bool text = node->type == XML_TEXT_NODE;
        // The source is parsed without keeping white space.
        if (text && isXmlWhiteSpace(nodeContent(node)))
            return;
        beforeChild(text);
        writer_.leaf(node);
        afterChild(text);
    });
}

}  // namespace quillon
