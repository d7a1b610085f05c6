// Short paths and text starts of nodes.
#include "xmldoc/internal/node_paths.h"

#include <map>
#include <vector>

namespace quillon {

namespace {

// Builds a node's path by walking from it up to the document and joining one step per ancestor,
// and gathers the start of a node's text up to a character limit. For each step stepOf asks
// positionOf for an index, and a node not met before makes countChildrenOf number its whole
// sibling list into positions_. A node already in that map is not counted again, so a NodePaths
// object holds only for a tree that stays unchanged. leadingTextOf keeps nothing between calls and
// passes each piece of text through appendText.
std::string str(const xmlChar* text)
{
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Attributes can come in here as xmlNode pointers too: libxml2 lays out xmlAttr and xmlNode alike
// up to and including ns.
std::string qualifiedName(const xmlNode* node)
{
    const std::string name = str(node->name);
    if (node->ns && node->ns->prefix)
        return str(node->ns->prefix) + ":" + name;
    return name;
}

// Siblings that one step with an index tells apart.
std::string kindName(const xmlNode* node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
        return qualifiedName(node);
    case XML_TEXT_NODE:
    // Text and CDATA siblings share one name and so one series of indexes, as XPath's text()
    // matches both.
    case XML_CDATA_SECTION_NODE:
        return "text()";
    case XML_COMMENT_NODE:
        return "comment()";
    case XML_PI_NODE:
        return "processing-instruction('" + str(node->name) + "')";
    default:
        return {};
    }
}

bool isWhiteSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Appends UTF-8 text with white space runs as one space; false once full.
bool appendText(std::string& out, std::size_t& characters, std::size_t limit, const xmlChar* text)
{
    for (const xmlChar* c = text; c && *c; ++c) {
        const bool space = isWhiteSpace(*c);
        // Looking at the end of out, not at the previous byte, also merges white space that spans
        // two calls, and drops it at the very start.
        if (space && (out.empty() || out.back() == ' '))
            continue;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. They are neither counted nor
        // stopped by the limit, so the last character let in is copied whole.
        const bool startsCharacter = (*c & 0xC0) != 0x80;
        if (startsCharacter && characters == limit)
            return false;
        if (startsCharacter)
            ++characters;
        out += space ? ' ' : static_cast<char>(*c);
    }
    return true;
}

}  // namespace

std::string NodePaths::pathOf(const xmlNode* node)
{
    if (!node)
        return {};
    if (node->type == XML_ATTRIBUTE_NODE)
        return pathOf(node->parent) + "/@" + qualifiedName(node);
    // The type field sits at the same place in xmlNs as in xmlNode but the other fields differ, so
    // this test must come before parent or name is read.
    if (node->type == XML_NAMESPACE_DECL) {
        // XPath's namespace nodes keep their element in `next`.
        const auto* ns = reinterpret_cast<const xmlNs*>(node);
        return pathOf(reinterpret_cast<const xmlNode*>(ns->next)) + "/namespace::" + str(ns->prefix);
    }
    if (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE)
        return "/";
    std::vector<const xmlNode*> steps;
    for (const xmlNode* at = node; at && at->type != XML_DOCUMENT_NODE; at = at->parent)
        steps.push_back(at);
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        path += "/" + stepOf(*it);
    return path;
}

std::string NodePaths::stepOf(const xmlNode* node)
{
    const std::string name = kindName(node);
    const Position position = positionOf(node);
    return position.shared ? name + "[" + std::to_string(position.index) + "]" : name;
}

NodePaths::Position NodePaths::positionOf(const xmlNode* node)
{
    auto found = positions_.find(node);
    if (found == positions_.end()) {
        countChildrenOf(node->parent);
        found = positions_.find(node);
        // Nodes without a parent or without a kind name are not in the map; they get the default
        // position, which adds no index.
        if (found == positions_.end())
            return {};
    }
    return found->second;
}

// Takes two passes because a shared name is known only after the last sibling. Children book,
// title, book get the indexes 1, 1, 2; the totals then mark only the books as shared, giving
// book[1], title, book[2].
void NodePaths::countChildrenOf(const xmlNode* parent)
{
    if (!parent)
        return;
    std::map<std::string, int> counts;
    for (const xmlNode* child = parent->children; child; child = child->next) {
        const std::string name = kindName(child);
        if (!name.empty())
            positions_[child].index = ++counts[name];
    }
    for (const xmlNode* child = parent->children; child; child = child->next) {
        const std::string name = kindName(child);
        if (!name.empty())
            positions_[child].shared = counts[name] > 1;
    }
}

std::string leadingTextOf(const xmlNode* node, std::size_t characters)
{
    std::string out;
    std::size_t taken = 0;
    // An attribute has no content field of its own where xmlNode has one; its value hangs below it
    // as child nodes.
    if (node->type == XML_ATTRIBUTE_NODE) {
        for (const xmlNode* child = node->children; child; child = child->next) {
            if (!appendText(out, taken, characters, child->content))
                break;
        }
    } else if (node->type == XML_NAMESPACE_DECL) {
        appendText(out, taken, characters, reinterpret_cast<const xmlNs*>(node)->href);
    } else if (node->type != XML_ELEMENT_NODE) {
        appendText(out, taken, characters, node->content);
    } else {
        // The descendants' text in document order, only as far as needed.
        const xmlNode* at = node->children;
        while (at) {
            if ((at->type == XML_TEXT_NODE || at->type == XML_CDATA_SECTION_NODE) &&
                !appendText(out, taken, characters, at->content))
                break;
            if (at->type == XML_ELEMENT_NODE && at->children) {
                at = at->children;
                continue;
            }
            // Climbs out of finished subtrees to the next sibling of an ancestor. Reaching the
            // starting node ends the walk, so its own siblings are not read.
            while (at && at != node && !at->next)
                at = at->parent;
            at = at && at != node ? at->next : nullptr;
        }
    }
    // At most one space can be left at the end, and it counted towards the limit: "a  b" with a
    // limit of 2 gives "a".
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

}  // namespace quillon
