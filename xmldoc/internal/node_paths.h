#pragma once
// The short path of a node (/catalog/book[3]/@id, prefixes as written, an
// index only where siblings share the name) and the start of its text. The
// positions among siblings are counted once per parent, so the paths of many
// nodes under one parent cost the parent's children once.

#include <libxml/tree.h>

#include <cstddef>
#include <string>
#include <unordered_map>

namespace quillon {

class NodePaths {
public:
    std::string pathOf(const xmlNode* node);

private:
    struct Position {
        int index = 1;        // among the siblings of the same name, from 1
        bool shared = false;  // another sibling has the name
    };
    std::string stepOf(const xmlNode* node);
    Position positionOf(const xmlNode* node);
    void countChildrenOf(const xmlNode* parent);

    std::unordered_map<const xmlNode*, Position> positions_;
};

// The first `characters` characters of a node's text (an element's: its
// string value: its descendants' text run together), each run of white
// space as one space, trimmed.
std::string leadingTextOf(const xmlNode* node, std::size_t characters);

}  // namespace quillon
