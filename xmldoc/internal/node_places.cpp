// Where the nodes of a tree stand in the lines it was parsed from.
#include "xmldoc/internal/node_places.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace quillon {

namespace {

// Links nodes of a parsed tree with places in its text by counting: walkContent numbers the tree's
// content nodes, MarkupScanner lists the same nodes from the lines, and equal numbers mean the
// same node. placesOf goes from nodes to places, nodeAt from a place to a node. Both need lines
// and a tree of the same text, since one extra or absent node shifts the numbers after it.
// Attributes and namespaces have no number; they are reached through their element, whose start
// tag attributesOf reads again. The kinds accepted here must therefore stay the same as the
// scanner's item kinds other than end tags.
bool isContentNode(const xmlNode* node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE:
        return true;
    default:
        return false;
    }
}

// Calls visit(node, number) for each content node in document order, until
// it returns false. An entity reference's children are the entity's own.
template <typename Visit>
void walkContent(xmlDoc* doc, Visit visit)
{
    std::size_t number = 0;
    const auto* top = reinterpret_cast<const xmlNode*>(doc);
    const xmlNode* at = doc->children;
    while (at) {
        if (isContentNode(at)) {
            if (!visit(at, number++))
                return;
            // Only elements are entered. In <a>x<b/></a> the numbers are a 0, x 1 and b 2.
            if (at->type == XML_ELEMENT_NODE && at->children) {
                at = at->children;
                continue;
            }
        }
        // Climbs until a node has a next sibling; arriving at the document means that the walk is
        // over.
        while (at && !at->next)
            at = at->parent == top ? nullptr : at->parent;
        at = at ? at->next : nullptr;
    }
}

// The node whose place in the lines stands for this one.
const xmlNode* anchorOf(const xmlNode* node)
{
    // The result may be null for a namespace node whose next is not set, and callers check for
    // that.
    if (node->type == XML_ATTRIBUTE_NODE)
        return node->parent;
    if (node->type == XML_NAMESPACE_DECL)
        return reinterpret_cast<const xmlNode*>(reinterpret_cast<const xmlNs*>(node)->next);
    return node;
}

std::string qualifiedName(const xmlNode* node)
{
    const std::string name = reinterpret_cast<const char*>(node->name);
    if (node->ns && node->ns->prefix)
        return reinterpret_cast<const char*>(node->ns->prefix) + (":" + name);
    return name;
}

// One attribute as a start tag writes it.
struct WrittenAttribute {
    std::string name;
    TextPlace nameStart;
    TextPlace valueStart;  // just inside the quotes
    TextPlace valueEnd;    // on the closing quote
};

// The attributes of the start tag between two places.
std::vector<WrittenAttribute> attributesOf(const LineList& lines, TextPlace start, TextPlace end)
{
    std::string tag;
    std::vector<TextPlace> places;
    for (TextPlace at = start; at < end;) {
        const std::string_view line = lines[at.line];
        tag += at.byte < line.size() ? line[at.byte] : '\n';
        places.push_back(at);
        if (at.byte < line.size()) {
            ++at.byte;
        } else {
            ++at.line;
            at.byte = 0;
        }
    }
    places.push_back(end);
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::vector<WrittenAttribute> attributes;
    // Index 0 is the "<", so the element's name starts at 1 and is skipped here.
    std::size_t i = 1;
    while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '>' && tag[i] != '/')
        ++i;
    for (;;) {
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] == '>' || tag[i] == '/')
            return attributes;
        WrittenAttribute attribute;
        const std::size_t nameStart = i;
        while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '=' && tag[i] != '>')
            ++i;
        attribute.name = tag.substr(nameStart, i - nameStart);
        attribute.nameStart = places[nameStart];
        while (i < tag.size() && (isSpace(tag[i]) || tag[i] == '='))
            ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\''))
            return attributes;
        const std::size_t close = tag.find(tag[i], i + 1);
        if (close == std::string::npos)
            return attributes;
        attribute.valueStart = places[i + 1];
        attribute.valueEnd = places[close];
        attributes.push_back(std::move(attribute));
        i = close + 1;
    }
}

NodePlace placeOfItem(const LineList& lines, const MarkupScanner::Item& item, const xmlNode* node)
{
    if (node->type == XML_ATTRIBUTE_NODE || node->type == XML_NAMESPACE_DECL) {
        std::string name;
        if (node->type == XML_ATTRIBUTE_NODE) {
            name = qualifiedName(node);
        } else {
            const auto* ns = reinterpret_cast<const xmlNs*>(node);
            name = ns->prefix ? "xmlns:" + std::string(reinterpret_cast<const char*>(ns->prefix)) : "xmlns";
        }
        // Names are compared as written, prefix included. An attribute that the tag does not spell
        // out, such as a default from the document type, falls back to the whole start tag.
        for (const WrittenAttribute& attribute : attributesOf(lines, item.start, item.end)) {
            if (attribute.name == name)
                return {attribute.nameStart, attribute.valueStart, attribute.valueEnd};
        }
        return {item.start, item.start, item.end};
    }
    // Text and entity references get an empty range at their start, while the kinds below span
    // their whole item, which for an element is just the start tag.
    if (node->type == XML_TEXT_NODE || node->type == XML_ENTITY_REF_NODE)
        return {item.start, item.start, item.start};
    return {item.start, item.start, item.end};
}

}  // namespace

std::vector<NodePlace> placesOf(const LineList& lines, xmlDoc* doc, const std::vector<const xmlNode*>& nodes)
{
    // Keyed by anchor, so several attributes of one element share an entry, and unnumbered counts
    // distinct anchors. That lets the walk stop once the last of them has its number.
    std::unordered_map<const xmlNode*, std::size_t> numbers;
    for (const xmlNode* node : nodes) {
        if (const xmlNode* anchor = anchorOf(node))
            numbers.emplace(anchor, 0);
    }
    std::size_t unnumbered = numbers.size();
    walkContent(doc, [&](const xmlNode* node, std::size_t number) {
        if (const auto found = numbers.find(node); found != numbers.end()) {
            found->second = number;
            --unnumbered;
        }
        return unnumbered > 0;
    });

    std::unordered_map<std::size_t, MarkupScanner::Item> items;
    std::size_t last = 0;
    for (const auto& [node, number] : numbers) {
        items.emplace(number, MarkupScanner::Item{});
        last = std::max(last, number);
    }
    MarkupScanner scanner(lines);
    MarkupScanner::Item item;
    // The number moves on only past content items, as end tags have no node in the tree. It is
    // tested before next is called, so nothing after the last wanted item is scanned.
    for (std::size_t number = 0; !items.empty() && number <= last && scanner.next(item);) {
        if (item.kind == MarkupScanner::Kind::endTag)
            continue;
        if (const auto found = items.find(number); found != items.end())
            found->second = item;
        ++number;
    }

    std::vector<NodePlace> places;
    places.reserve(nodes.size());
    // Goes through the input again so that the result has one place per node in the same order,
    // duplicates included; a node without an anchor gets a default NodePlace.
    for (const xmlNode* node : nodes) {
        const xmlNode* anchor = anchorOf(node);
        const auto number = anchor ? numbers.find(anchor) : numbers.end();
        places.push_back(number == numbers.end() ? NodePlace{} : placeOfItem(lines, items[number->second], node));
    }
    return places;
}

// Finds the item around the place, then walks the tree to that number. Inside a tag the answer is
// its element or attribute; inside text, a comment or other content it is the innermost open
// element. In <a><b/>x</a>, byte 7 is the x: b is empty and was not left open, so the answer is a.
// Outside the root element the result is null.
const xmlNode* nodeAt(const LineList& lines, xmlDoc* doc, TextPlace place)
{
    MarkupScanner scanner(lines);
    MarkupScanner::Item item;
    std::vector<std::size_t> open;  // the numbers of the elements open
    std::optional<std::size_t> found;
    std::string attributeName;
    for (std::size_t number = 0; scanner.next(item);) {
        if (place < item.start)
            break;
        if (item.kind == MarkupScanner::Kind::endTag) {
            // The element being closed is still on the stack here, so its end tag counts as part
            // of it.
            if (place < item.end) {
                found = open.empty() ? std::nullopt : std::optional(open.back());
                break;
            }
            if (!open.empty())
                open.pop_back();
            continue;
        }
        if (item.kind == MarkupScanner::Kind::element && place < item.end) {
            found = number;
            for (const WrittenAttribute& attribute : attributesOf(lines, item.start, item.end)) {
                // Both ends are included, so the closing quote still belongs to the attribute,
                // while the space between attributes belongs to the element.
                if (attribute.nameStart <= place && place <= attribute.valueEnd)
                    attributeName = attribute.name;
            }
            break;
        }
        if (item.kind == MarkupScanner::Kind::element && !item.empty)
            open.push_back(number);
        ++number;
    }
    if (!found && !open.empty())
        found = open.back();
    if (!found)
        return nullptr;
    const xmlNode* element = nullptr;
    walkContent(doc, [&](const xmlNode* node, std::size_t number) {
        if (number == *found)
            element = node;
        return number < *found;
    });
    // The type is checked first because properties is meaningful only for elements.
    if (!element || attributeName.empty() || element->type != XML_ELEMENT_NODE)
        return element;
    // libxml2 keeps namespace declarations outside this list, so a place on an xmlns attribute
    // finds no match and yields the element.
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        const auto* node = reinterpret_cast<const xmlNode*>(attribute);
        if (qualifiedName(node) == attributeName)
            return node;
    }
    return element;
}

}  // namespace quillon
