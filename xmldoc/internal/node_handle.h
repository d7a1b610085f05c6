#pragma once
// The libxml2 node behind the opaque handle that XMLNode holds.

#include "xmldoc/xml_node.h"

#include <libxml/tree.h>

namespace quillon {

// A NodeHandle is never defined: it is only ever a libxml2 node's address
// under another name, turned back into that node here.
inline xmlNodePtr toXmlNode(NodeHandle* handle)
{
    return reinterpret_cast<xmlNodePtr>(handle);
}
inline NodeHandle* toHandle(xmlNodePtr node)
{
    return reinterpret_cast<NodeHandle*>(node);
}

}  // namespace quillon
