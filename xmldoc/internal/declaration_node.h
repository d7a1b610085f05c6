#pragma once
// The XML declaration of a parsed document, kept as its first top-level
// node: a processing instruction named xml whose data is the attribute text.

#include "xmldoc/xml_declaration.h"

#include <libxml/tree.h>

#include <string>
#include <string_view>

namespace quillon {

// The declaration node, or null when the first top-level node is not one.
xmlNodePtr declarationNode(xmlDocPtr doc);

// The declaration's attribute text; empty when there is no declaration.
std::string declarationText(xmlDocPtr doc);

// Reads version, encoding or standalone from the document's declaration.
std::string declarationValue(xmlDocPtr doc, DeclarationField field);

// Rebuilds the declaration with `field` set to `value` (the version defaults
// to "1.0"); the new declaration replaces the old one in place or becomes the
// first top-level node.
void setDeclarationValue(xmlDocPtr doc, DeclarationField field, std::string_view value);

// Puts a declaration with this attribute text first in the document.
void insertDeclaration(xmlDocPtr doc, std::string_view attributeText);

}  // namespace quillon
