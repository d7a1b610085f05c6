#pragma once
// XPath 1.0 over the editor's text: the text is parsed as Open parses it, the
// namespace prefixes it declares are bound, and the result comes back as rows
// that name places in the lines (a node-set) or as one value.

#include "text/line_list.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillon {

// A place in the editor: a line and a character column, both from 0.
struct EditorPlace {
    int line = 0;
    int column = 0;

    bool operator==(const EditorPlace&) const = default;
};

// One node of a node-set.
struct XPathRow {
    EditorPlace place;       // where the node starts (an attribute: its name)
    EditorPlace selectFrom;  // what a jump selects: a start tag, an attribute's value
    EditorPlace selectTo;
    std::string path;  // /catalog/book[3]/@id
    std::string text;  // the first characters of its text, white space runs as one space
};

struct XPathResult {
    enum class Kind { nodes, number, string, boolean };
    Kind kind = Kind::nodes;
    std::vector<XPathRow> rows;  // a node-set, at most the cap
    std::size_t more = 0;        // nodes past the cap
    std::string value;           // a number, string or boolean as XPath's string() gives it

    std::size_t count() const { return rows.size() + more; }
};

// A prefix the expression may use, and the namespace it stands for.
struct XPathPrefix {
    std::string prefix;
    std::string uri;
};

// An expression libxml2 refuses: its reason and the character (from 1) of
// the expression where it stopped; 0 for an error found while it ran (an
// undefined prefix or function), which libxml2 gives no place.
class XPathExpressionError : public std::runtime_error {
public:
    XPathExpressionError(std::string reason, int position);
    const std::string& reason() const { return reason_; }
    int position() const { return position_; }

private:
    std::string reason_;
    int position_;
};

// The text of a node's row holds at most this many characters.
constexpr std::size_t kXPathTextCharacters = 80;
constexpr std::size_t kXPathRowCap = 100000;

// Evaluates the expression over the lines. Raises EDOMParseError when the
// text does not parse, XPathExpressionError when the expression is invalid.
XPathResult evaluateXPath(const LineList& lines, const std::string& expression, std::size_t cap = kXPathRowCap);

// The prefixes an expression over the lines may use: those declared on the
// root element and on the path from the root to the deepest element; a
// default namespace as the prefix "default".
std::vector<XPathPrefix> xpathPrefixes(const LineList& lines);

// The path of the node at a place: an attribute when the place is on one in
// a start tag, else the innermost element around it or whose tag holds it;
// empty outside the root element. Raises EDOMParseError as above.
std::string xpathAt(const LineList& lines, EditorPlace place);

}  // namespace quillon
