#pragma once
// The XML declaration's attribute text: its values read and rebuilt, and the
// declaration found at the start of a text. (In a parsed document it is kept
// as the first top-level node: internal/declaration_node.h.)

#include <optional>
#include <string>
#include <string_view>

namespace quillon {

enum class DeclarationField { version, encoding, standalone };

std::string_view declarationFieldName(DeclarationField field);

// The value of `name` in an attribute text: the first occurrence of the name,
// then the text between the next quote character (single or double) and the
// quote character after it. Empty when the name or its quotes are missing.
std::string declarationValue(std::string_view attributeText, std::string_view name);

// Attribute text from the three values, in the order version, encoding,
// standalone, as name="value" separated by one space; empty values left out.
std::string buildDeclarationText(std::string_view version, std::string_view encoding, std::string_view standalone);

// Whether a text (after any byte order mark) opens with an XML declaration:
// "<?xml" followed by white space or "?>". "<?xml-stylesheet" and "<?xmlA" are
// processing instructions.
bool opensWithDeclaration(std::string_view text);

// The attribute text of an XML declaration at the start of a text, after an
// optional UTF-8 byte order mark; nothing when the text does not start with
// one or the declaration is not ASCII.
std::optional<std::string> leadingDeclarationText(std::string_view text);

}  // namespace quillon
