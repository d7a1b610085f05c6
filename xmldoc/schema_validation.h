#pragma once
// Validation against an XML Schema or a RELAX NG schema: the ones a
// document names (xsi:schemaLocation and xsi:noNamespaceSchemaLocation on
// its root element, an <?xml-model?> instruction naming a RELAX NG or XML
// Schema), found and read by the rules of external_reads.h; or a schema
// file (or DTD) the user chose. The document is parsed into a tree for it.

#include "text/line_list.h"
#include "xmldoc/parse_problems.h"

#include <string>

namespace quillon {

// Whether the text's prolog or root start tag may name a schema: read
// without a tree, so a large document that names none costs little.
bool namesSchemas(const LineList& lines);

// Validates the text against every schema it names. Returns how many it
// named; raises EDOMParseError with the first error (a schema that cannot
// be found or read is an error too). Every validity error also goes to
// `problems` when given.
int validateAgainstNamedSchemas(const LineList& lines, ParseProblems* problems = nullptr);

// Validates the text against the schema at `path`: a DTD (.dtd), an XML
// Schema (.xsd) or a RELAX NG schema (.rng), by its name's ending; raises
// EDOMParseError with the first error, EXMLDocError for a file of another
// kind. The schema and what it includes may be read from its own folder.
void validateAgainstSchemaFile(const LineList& lines, const std::string& path, ParseProblems* problems = nullptr);

}  // namespace quillon
