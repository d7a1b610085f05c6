// XPath over the editor's text, by libxml2's XPath 1.0.
#include "xmldoc/xpath_query.h"

#include "text/char_set.h"
#include "text/characters.h"
#include "xmldoc/internal/libxml_version.h"
#include "xmldoc/internal/node_paths.h"
#include "xmldoc/internal/node_places.h"
#include "xmldoc/internal/thread_error_handler.h"
#include "xmldoc/internal/tree_of_lines.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <memory>
#include <new>

namespace quillon {

namespace {

// libxml2 allocates these objects, so each must go back through its own free function, not delete.
// The three deleters let unique_ptr do that on every way out of evaluateXPath, exceptions
// included.
struct ContextFree {
    void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
};
struct CompiledFree {
    void operator()(xmlXPathCompExpr* compiled) const { xmlXPathFreeCompExpr(compiled); }
};
struct ObjectFree {
    void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};

std::string str(const xmlChar* text)
{
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The deepest element, the first of its depth in document order.
const xmlNode* deepestElement(const xmlNode* root)
{
    // The walk keeps its own depth count instead of recursing, so a deeply nested document cannot
    // exhaust the stack. The root counts as depth 0 and is the answer when no element lies below
    // it.
    const xmlNode* deepest = root;
    int deepestDepth = 0;
    int depth = 0;
    const xmlNode* at = root;
    while (at) {
        // Strictly greater, so the first element of a depth stays. In
        // <a><b/><c><d/></c><e><f/></e></a>, b is taken at depth 1, then d at 2; f, also at 2,
        // does not replace it.
        if (at->type == XML_ELEMENT_NODE && depth > deepestDepth) {
            deepest = at;
            deepestDepth = depth;
        }
        // Only elements are entered: the child of an entity reference node is the entity's
        // declaration, whose parent links lead out of this subtree.
        if (at->type == XML_ELEMENT_NODE && at->children) {
            at = at->children;
            ++depth;
            continue;
        }
        // Climbs until a node has a next sibling, and stops at the root so that comments or
        // instructions after it are not visited.
        while (at && at != root && !at->next) {
            at = at->parent;
            --depth;
        }
        at = at && at != root ? at->next : nullptr;
    }
    return deepest;
}

// Collects the declarations in scope along one path, from the root to the deepest element. A
// prefix declared only on another branch is not in the result.
std::vector<XPathPrefix> prefixesOf(xmlDoc* doc)
{
    std::vector<XPathPrefix> prefixes;
    const xmlNode* root = xmlDocGetRootElement(doc);
    if (!root)
        return prefixes;
    std::vector<const xmlNode*> path;
    for (const xmlNode* at = deepestElement(root); at && at->type == XML_ELEMENT_NODE; at = at->parent)
        path.push_back(at);
    // From the root down, so a declaration nearer the deepest element wins.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        for (const xmlNs* ns = (*it)->nsDef; ns; ns = ns->next) {
            // In XPath 1.0 a name without a prefix means no namespace, so the default namespace
            // needs a made-up prefix: its elements are reached as default:name.
            const std::string prefix = ns->prefix ? str(ns->prefix) : "default";
            auto same = std::find_if(prefixes.begin(), prefixes.end(),
                                     [&](const XPathPrefix& known) { return known.prefix == prefix; });
            // A redeclared prefix keeps its place in the list and takes the nearer URI: xmlns="u1"
            // on the root and xmlns="u2" further down leave one entry, default with u2.
            if (same != prefixes.end())
                same->uri = str(ns->href);
            else
                prefixes.push_back({prefix, str(ns->href)});
        }
    }
    return prefixes;
}

// libxml2 reports an XPath error with the expression's offset in int1.
struct FirstXPathError {
    std::string reason;
    // Negative until an error is collected; evaluateXPath also reads it as the sign that one
    // occurred.
    int offset = -1;

    static void collect(void* context, XmlErrorArg error)
    {
        auto* self = static_cast<FirstXPathError*>(context);
        // Later reports are dropped, so the message and the offset belong to the same error.
        if (!error || self->offset >= 0)
            return;
        self->reason = error->message ? error->message : "Invalid expression";
        while (!self->reason.empty() && (self->reason.back() == '\n' || self->reason.back() == ' '))
            self->reason.pop_back();
        self->offset = error->int1;
    }
};

// An error found while the compiled expression runs has no place in it.
[[noreturn]] void failExpression(const FirstXPathError& error, const std::string& expression, bool placed = true)
{
    // Position 0 makes the exception's constructor choose the "could not be evaluated" wording,
    // without a character number.
    if (!placed)
        throw XPathExpressionError(error.reason.empty() ? "Invalid expression" : error.reason, 0);
    // With no offset reported, the end of the expression is blamed; a larger one is cut to the
    // length. For a 5-byte ASCII expression without an offset this gives byte 5, so position 6.
    const std::size_t offset = error.offset < 0
                                   ? expression.size()
                                   : std::min<std::size_t>(static_cast<std::size_t>(error.offset), expression.size());
    const int position = columnOfByte(CharSet::Utf8, expression, offset) + 1;
    throw XPathExpressionError(error.reason.empty() ? "Invalid expression" : error.reason, position);
}

EditorPlace editorPlace(const LineList& lines, CharSet set, TextPlace place)
{
    // A line past the end has no text to measure, so the column is 0 and lines is not indexed.
    if (place.line >= lines.size())
        return {place.line, 0};
    return {place.line, columnOfByte(set, lines[place.line], place.byte)};
}

XPathResult rowsOf(const LineList& lines, xmlDoc* doc, xmlNodeSet* set, std::size_t cap)
{
    XPathResult result;
    // libxml2 may give a null set for an empty result; it counts as 0 nodes. With 250 nodes and a
    // cap of 100, 100 rows are made and more is 150.
    const std::size_t count = set ? static_cast<std::size_t>(set->nodeNr) : 0;
    const std::size_t listed = std::min(count, cap);
    result.more = count - listed;
    std::vector<const xmlNode*> nodes(set ? set->nodeTab : nullptr, set ? set->nodeTab + listed : nullptr);
    // Places come back in the order of nodes, so the loop below uses one index for both.
    const std::vector<NodePlace> places = placesOf(lines, doc, nodes);
    const CharSet charSet = lines.empty() ? CharSet::Utf8 : documentCharSet(lines[0]);
    NodePaths paths;
    result.rows.reserve(listed);
    for (std::size_t i = 0; i < listed; ++i) {
        XPathRow row;
        row.place = editorPlace(lines, charSet, places[i].start);
        row.selectFrom = editorPlace(lines, charSet, places[i].selectFrom);
        row.selectTo = editorPlace(lines, charSet, places[i].selectTo);
        row.path = paths.pathOf(nodes[i]);
        row.text = leadingTextOf(nodes[i], kXPathTextCharacters);
        result.rows.push_back(std::move(row));
    }
    return result;
}

}  // namespace

// The base class is initialised first, so the message is built from reason before reason_ moves it
// away.
XPathExpressionError::XPathExpressionError(std::string reason, int position)
    : std::runtime_error(position > 0 ? "The XPath expression is not valid: " + reason + " at character " +
                                            std::to_string(position)
                                      : "The XPath expression could not be evaluated: " + reason),
      reason_(std::move(reason)),
      position_(position)
{
}

std::vector<XPathPrefix> xpathPrefixes(const LineList& lines)
{
    const XmlDocPtr doc = treeOfLines(lines);
    return prefixesOf(doc.get());
}

XPathResult evaluateXPath(const LineList& lines, const std::string& expression, std::size_t cap)
{
    const XmlDocPtr doc = treeOfLines(lines);
    std::unique_ptr<xmlXPathContext, ContextFree> context(xmlXPathNewContext(doc.get()));
    if (!context)
        throw std::bad_alloc();
    // libxml2 words an XPath error only for the thread's handler; the
    // context's own handler would get the bare error code.
    FirstXPathError error;
    // Installed before compiling, so it catches errors from both compiling and evaluating. It is
    // declared after error and so goes first, never pointing at a dead object.
    const ThreadErrorHandler handler(&error, &FirstXPathError::collect);
    for (const XPathPrefix& prefix : prefixesOf(doc.get()))
        xmlXPathRegisterNs(context.get(), reinterpret_cast<const xmlChar*>(prefix.prefix.c_str()),
                           reinterpret_cast<const xmlChar*>(prefix.uri.c_str()));

    const auto* text = reinterpret_cast<const xmlChar*>(expression.c_str());
    std::unique_ptr<xmlXPathCompExpr, CompiledFree> compiled(xmlXPathCtxtCompile(context.get(), text));
    if (!compiled)
        failExpression(error, expression);
    std::unique_ptr<xmlXPathObject, ObjectFree> value(xmlXPathCompiledEval(compiled.get(), context.get()));
    // A value may come back although an error was reported; it is then discarded and the error
    // raised.
    if (!value || error.offset >= 0)
        failExpression(error, expression, false);

    XPathResult result;
    switch (value->type) {
    case XPATH_NODESET:
        // The rows are built here while the tree and the node-set still exist; both are freed on
        // return.
        return rowsOf(lines, doc.get(), value->nodesetval, cap);
    case XPATH_BOOLEAN:
        result.kind = XPathResult::Kind::boolean;
        result.value = value->boolval ? "true" : "false";
        return result;
    case XPATH_NUMBER: {
        result.kind = XPathResult::Kind::number;
        // The string is libxml2's allocation: it is copied into the result, then released with
        // xmlFree. A count of three gives "3", without decimals.
        xmlChar* number = xmlXPathCastNumberToString(value->floatval);
        result.value = str(number);
        xmlFree(number);
        return result;
    }
    case XPATH_STRING:
        result.kind = XPathResult::Kind::string;
        result.value = str(value->stringval);
        return result;
    default:
        throw XPathExpressionError("The expression gives no node-set, number, string or boolean", 1);
    }
}

std::string xpathAt(const LineList& lines, EditorPlace place)
{
    const XmlDocPtr doc = treeOfLines(lines);
    // This check also guarantees at least one line, which the lines[0] below relies on.
    if (place.line < 0 || place.line >= lines.size())
        return {};
    const CharSet set = documentCharSet(lines[0]);
    // The reverse of editorPlace: the editor's column becomes a byte offset in the document's own
    // character set, which nodeAt needs.
    const TextPlace at{place.line, byteOfColumn(set, lines[place.line], place.column)};
    NodePaths paths;
    return paths.pathOf(nodeAt(lines, doc.get(), at));
}

}  // namespace quillon
