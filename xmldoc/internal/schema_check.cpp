// Validation against XML Schema, RELAX NG and a chosen DTD, on a tree of the
// document.

#include "xmldoc/schema_validation.h"

#include "xmldoc/external_reads.h"
#include "xmldoc/internal/external_resolver.h"
#include "xmldoc/internal/libxml_version.h"
#include "xmldoc/internal/thread_error_handler.h"
#include "xmldoc/internal/tree_of_lines.h"
#include "xmldoc/xml_errors.h"

#include <libxml/relaxng.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

namespace quillon {

namespace {

// Checks a document held as lines either against the schemas it names itself or against one schema
// file whose ending tells its language. For named schemas a scan of the prolog and root tag runs
// first, so a tree is built only when a schema may be named; the tree then yields the list, and
// check picks the libxml2 calls for each entry. Errors reach a SchemaErrors through a C callback,
// and the first is thrown as an EDOMParseError once libxml2's objects are freed. A failing schema
// ends the run, so those after it are not tried.
constexpr const char* kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";
constexpr std::string_view kRelaxNg = "http://relaxng.org/ns/structure/1.0";
constexpr std::string_view kXmlSchema = "http://www.w3.org/2001/XMLSchema";

// namedSchemas yields xsd and rng entries; dtd comes from validateAgainstSchemaFile alone.
enum class SchemaKind { xsd, rng, dtd };

// The location stays as the document wrote it, for messages; the path that is really opened
// travels beside it as a separate argument.
struct NamedSchema {
    SchemaKind kind;
    std::string location;
    int line;  // where the document names it
};

// The errors of a schema check: the first as a record, with the line it
// names, and every one in the problem list when one is given.
struct SchemaErrors {
    std::optional<ParseErrorRecord> record;
    ParseProblems* problems = nullptr;

    // Called from inside libxml2, so it records the error and returns instead of throwing it.
    // Warnings are below XML_ERR_ERROR and are dropped. The context must be the SchemaErrors given
    // when the handler was set.
    static void collect(void* context, XmlErrorArg error)
    {
        auto* self = static_cast<SchemaErrors*>(context);
        if (!error || error->level < XML_ERR_ERROR)
            return;
        std::string reason = error->message ? error->message : "The document is not valid";
        // libxml2 ends its messages with a line break, which would show up in the middle of a
        // problem list or a dialog.
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
            reason.pop_back();
        // libxml2 passes the column in int2, where 0 means unknown; the list gets at least column
        // 1. The reason is copied here because the record below may move it away.
        if (self->problems)
            self->problems->add({error->line, std::max(1, error->int2), reason});
        // Later errors leave the record alone, so the exception tells of the first one. A code of
        // 0 becomes 1, so that a failure never carries the code for success.
        if (!self->record)
            self->record =
                ParseErrorRecord{error->code ? error->code : 1, error->line, error->int2, {}, std::move(reason)};
    }
};

[[noreturn]] void fail(const LineList& lines, ParseErrorRecord record)
{
    if (record.line >= 1 && record.line <= lines.size())
        record.srcText = std::string(lines[record.line - 1]);
    throw EDOMParseError(std::move(record));
}

// The line is the place in the document that led to the schema, not a line of the schema itself.
[[noreturn]] void failUnread(const LineList& lines, const std::string& what, const std::string& location, int line)
{
    ParseErrorRecord record;
    record.errorCode = XML_IO_LOAD_ERROR;
    record.line = line;
    record.reason = "The " + what + " \"" + location + "\" could not be read, so the document cannot be validated";
    fail(lines, std::move(record));
}

using Tree = XmlDocPtr;

std::string text(const xmlChar* value)
{
    return value ? reinterpret_cast<const char*>(value) : "";
}

std::string property(xmlNode* node, const char* name, const char* ns)
{
    // xmlGetNsProp returns a new string that the caller must free, or null when the attribute is
    // absent. An absent attribute and an empty one both come back as an empty string.
    xmlChar* value = xmlGetNsProp(node, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(ns));
    std::string result = text(value);
    xmlFree(value);
    return result;
}

std::vector<std::string> words(const std::string& list)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t start = list.find_first_not_of(" \t\r\n", at);
        if (start == std::string::npos)
            break;
        // At the last word end is npos, and substr cuts the oversized count down to what remains.
        // For "a  bc" the words are taken at 0 and 3, and the second one ends the loop.
        const std::size_t end = list.find_first_of(" \t\r\n", start);
        out.push_back(list.substr(start, end - start));
        at = end == std::string::npos ? list.size() : end;
    }
    return out;
}

// A pseudo-attribute of a processing instruction: name="value" or 'value'.
std::string pseudoAttribute(const std::string& content, const std::string& name)
{
    std::size_t at = 0;
    while ((at = content.find(name, at)) != std::string::npos) {
        // The name must stand at the start or after white space, so looking for href in xhref="a"
        // href="b" passes over the match at 1 and returns b from the match at 10.
        const bool starts = at == 0 || std::isspace(static_cast<unsigned char>(content[at - 1]));
        std::size_t pos = content.find_first_not_of(" \t\r\n", at + name.size());
        if (starts && pos != std::string::npos && content[pos] == '=') {
            pos = content.find_first_not_of(" \t\r\n", pos + 1);
            if (pos != std::string::npos && (content[pos] == '"' || content[pos] == '\'')) {
                // The value ends at the same kind of quote that opened it, so the other kind may
                // occur inside. Without a closing quote the search goes on after the name.
                const std::size_t end = content.find(content[pos], pos + 1);
                if (end != std::string::npos)
                    return content.substr(pos + 1, end - pos - 1);
            }
        }
        at += name.size();
    }
    return {};
}

// Lists schemas in the order they will be checked: xml-model instructions first, then the root's
// noNamespaceSchemaLocation, then its schemaLocation. Duplicates are kept and are checked again.
std::vector<NamedSchema> namedSchemas(xmlDoc* doc)
{
    std::vector<NamedSchema> schemas;
    // This walks the document's top-level nodes, so instructions inside the root element are not
    // seen, while those after it are.
    for (xmlNode* node = doc->children; node; node = node->next) {
        if (node->type != XML_PI_NODE || text(node->name) != "xml-model")
            continue;
        const std::string content = text(node->content);
        const std::string href = pseudoAttribute(content, "href");
        const std::string type = pseudoAttribute(content, "schematypens");
        if (href.empty())
            continue;
        const int line = static_cast<int>(xmlGetLineNo(node));
        // The language is taken from schematypens alone; an instruction that lacks it or names
        // another language adds nothing.
        if (type == kRelaxNg)
            schemas.push_back({SchemaKind::rng, href, line});
        else if (type == kXmlSchema)
            schemas.push_back({SchemaKind::xsd, href, line});
    }
    xmlNode* root = xmlDocGetRootElement(doc);
    if (!root)
        return schemas;
    const std::string noNamespace = property(root, "noNamespaceSchemaLocation", kSchemaInstance);
    const int line = static_cast<int>(xmlGetLineNo(root));
    if (!noNamespace.empty())
        schemas.push_back({SchemaKind::xsd, noNamespace, line});
    const std::vector<std::string> pairs = words(property(root, "schemaLocation", kSchemaInstance));
    // The list alternates namespace and location, so the locations are at odd indexes: "urn:a
    // a.xsd urn:b b.xsd" gives indexes 1 and 3. A namespace left without a location at the end is
    // ignored.
    for (std::size_t i = 1; i < pairs.size(); i += 2)
        schemas.push_back({SchemaKind::xsd, pairs[i], line});
    return schemas;
}

// The calls of one schema language of libxml2, for checkWithSchema.
struct XmlSchemaCalls {
    static constexpr const char* kName = "XML Schema";
    static constexpr auto newParser = xmlSchemaNewParserCtxt;
    static constexpr auto setParserErrors = xmlSchemaSetParserStructuredErrors;
    static constexpr auto parse = xmlSchemaParse;
    static constexpr auto freeParser = xmlSchemaFreeParserCtxt;
    static constexpr auto newValidator = xmlSchemaNewValidCtxt;
    static constexpr auto setValidatorErrors = xmlSchemaSetValidStructuredErrors;
    static constexpr auto validate = xmlSchemaValidateDoc;
    static constexpr auto freeValidator = xmlSchemaFreeValidCtxt;
    static constexpr auto freeSchema = xmlSchemaFree;
};

struct RelaxNgCalls {
    static constexpr const char* kName = "RELAX NG schema";
    static constexpr auto newParser = xmlRelaxNGNewParserCtxt;
    static constexpr auto setParserErrors = xmlRelaxNGSetParserStructuredErrors;
    static constexpr auto parse = xmlRelaxNGParse;
    static constexpr auto freeParser = xmlRelaxNGFreeParserCtxt;
    static constexpr auto newValidator = xmlRelaxNGNewValidCtxt;
    static constexpr auto setValidatorErrors = xmlRelaxNGSetValidStructuredErrors;
    static constexpr auto validate = xmlRelaxNGValidateDoc;
    static constexpr auto freeValidator = xmlRelaxNGFreeValidCtxt;
    static constexpr auto freeSchema = xmlRelaxNGFree;
};

// The schema's file parsed, and the tree validated against it; raises the
// first error. What the schema includes is read by the resolver's rules
// while it is parsed.
template <typename Calls>
void checkWithSchema(const LineList& lines, xmlDoc* doc, const std::string& file, const std::string& location, int line,
                     ParseProblems* problems)
{
    // One collector serves both the schema's parse and the validation, and it must outlive both
    // contexts, which hold its address.
    SchemaErrors error{std::nullopt, problems};
    auto parser = Calls::newParser(file.c_str());
    // The handler has to be in place before the parse, or the schema's own errors would go to the
    // thread's default handler.
    Calls::setParserErrors(parser, &SchemaErrors::collect, &error);
    auto schema = Calls::parse(parser);
    // The parsed schema does not depend on its parser context, which is freed before the null test
    // so that the throwing path does not leak it.
    Calls::freeParser(parser);
    if (!schema)
        failUnread(lines, Calls::kName, location, line);
    auto validator = Calls::newValidator(schema);
    Calls::setValidatorErrors(validator, &SchemaErrors::collect, &error);
    const int result = Calls::validate(validator, doc);
    // The validator refers to the schema and so goes first. Both are raw pointers, so they are
    // freed before fail can throw.
    Calls::freeValidator(validator);
    Calls::freeSchema(schema);
    // Zero means valid; a positive result is an error code and a negative one an internal failure.
    // When nothing was collected, the result itself becomes the record's code, with no line.
    if (result != 0) {
        if (!error.record)
            error.record = ParseErrorRecord{result, 0, 0, {}, "The document is not valid against \"" + location + "\""};
        fail(lines, *error.record);
    }
}

void checkWithDtd(const LineList& lines, xmlDoc* doc, const std::string& file, const std::string& location, int line,
                  ParseProblems* problems)
{
    SchemaErrors error{std::nullopt, problems};
    // The first argument would be a public identifier; the file is passed as the system
    // identifier.
    xmlDtdPtr dtd = xmlParseDTD(nullptr, reinterpret_cast<const xmlChar*>(file.c_str()));
    if (!dtd)
        failUnread(lines, "DTD", location, line);
    xmlValidCtxtPtr validator = xmlNewValidCtxt();
    // The DTD validator reports through the thread's handler only.
    int valid = 0;
    {
        // The inner block ends the handler's life right after the validation, so the thread's
        // former handler is back before anything else runs.
        const ThreadErrorHandler handler(&error, &SchemaErrors::collect);
        valid = xmlValidateDtd(validator, doc, dtd);
    }
    xmlFreeValidCtxt(validator);
    xmlFreeDtd(dtd);
    // xmlValidateDtd returns 1 for a valid document, the reverse of the schema calls, where 0 is
    // success.
    if (!valid) {
        if (!error.record)
            error.record = ParseErrorRecord{1, 0, 0, {}, "The document is not valid against \"" + location + "\""};
        fail(lines, *error.record);
    }
}

// Needs a current ExternalResolver, as the reading is built from it. That reading lasts until the
// function ends, by return or by exception, and so covers the schema's parse with its includes.
void check(const LineList& lines, xmlDoc* doc, const NamedSchema& schema, const std::string& file,
           ParseProblems* problems)
{
    ExternalResolver::SchemaReading reading(*ExternalResolver::current(), file);
    switch (schema.kind) {
    case SchemaKind::xsd:
        checkWithSchema<XmlSchemaCalls>(lines, doc, file, schema.location, schema.line, problems);
        break;
    case SchemaKind::rng:
        checkWithSchema<RelaxNgCalls>(lines, doc, file, schema.location, schema.line, problems);
        break;
    case SchemaKind::dtd:
        checkWithDtd(lines, doc, file, schema.location, schema.line, problems);
        break;
    }
}

// The processing instructions before the root element and its start tag,
// found as a parser finds them: past comments and the document type with
// its internal subset.
// Enough to tell whether the document names a schema, without a tree of a
// large document that names none.
// Nothing when the prolog is too long to be worth reading this way.
std::optional<std::string> prologAndRootTag(const LineList& lines)
{
    // That is 4 MiB, or 4,194,304 bytes, tested before each line is added, so the text can pass it
    // by one line.
    constexpr std::size_t kLongest = 4 << 20;
    std::string text;
    std::string named;  // the instructions and the root start tag
    // The state is kept across lines, since a comment, a tag or a quoted value may span several.
    // In markup, the character just after a '<' decides what follows.
    enum class In { content, markup, comment, instruction, doctype, quote, rootTag } state = In::content;
    char quote = 0;
    int brackets = 0;
    In beforeQuote = In::content;
    // Comments occur both between the prolog's parts and inside the document type, so the state to
    // return to is remembered.
    In afterComment = In::content;
    for (int i = 0; i < lines.size(); ++i) {
        if (text.size() > kLongest)
            return std::nullopt;
        const std::size_t lineStart = text.size();
        text += lines[i];
        text += '\n';
        for (std::size_t at = lineStart; at < text.size(); ++at) {
            const char c = text[at];
            const std::string_view rest(text.data() + at, text.size() - at);
            switch (state) {
            case In::content:
                if (c == '<')
                    state = In::markup;
                break;
            case In::markup:
                if (rest.starts_with("!--")) {
                    afterComment = In::content;
                    state = In::comment;
                    // The loop's own step adds one more, so all of "!--" is passed. In "<!-->" the
                    // opening dashes therefore cannot also serve as the closing ones.
                    at += 2;
                } else if (c == '?') {
                    state = In::instruction;
                } else if (c == '!') {
                    state = In::doctype;
                } else {
                    state = In::rootTag;
                }
                break;
            case In::comment:
                if (rest.starts_with("-->")) {
                    state = afterComment;
                    at += 2;
                }
                break;
            case In::instruction:
                if (rest.starts_with("?>")) {
                    state = In::content;
                    at += 1;
                }
                break;
            case In::doctype:
            case In::rootTag:
                // A comment in the internal subset must be recognised before quotes are, or an
                // apostrophe in its words would open a quote.
                if (state == In::doctype && rest.starts_with("<!--")) {
                    afterComment = In::doctype;
                    state = In::comment;
                    at += 3;
                } else if (c == '"' || c == '\'') {
                    // Inside quotes a '>' or a bracket is plain text, so the root tag in <r
                    // a="x>y"> ends at the second '>'.
                    beforeQuote = state;
                    quote = c;
                    state = In::quote;
                } else if (c == '[') {
                    ++brackets;
                } else if (c == ']') {
                    --brackets;
                } else if (c == '>' && (state == In::rootTag || brackets <= 0)) {
                    if (state == In::rootTag)
                        return named;
                    state = In::content;
                }
                break;
            case In::quote:
                if (c == quote)
                    state = beforeQuote;
                break;
            }
            // Runs after the state change, so a part's first character is kept and its end is not:
            // <?xml-model href="a"?><r> gives ?xml-model href="a"r. Text of the document type is
            // left out, so a schema word there does not count.
            if (state == In::instruction || state == In::rootTag || (state == In::quote && beforeQuote == In::rootTag))
                named += c;
        }
    }
    // Reached when the lines end before the root tag does; what was gathered so far is still
    // searched.
    return named;
}

}  // namespace

bool namesSchemas(const LineList& lines)
{
    const std::optional<std::string> prolog = prologAndRootTag(lines);
    // May say yes too often, which costs a tree but no wrong result, because namedSchemas reads
    // the real attributes. The cut-off "chemaLocation" matches both schemaLocation and
    // noNamespaceSchemaLocation, whose S differs in case. A prolog that was too long counts as
    // yes.
    return !prolog || prolog->find("xml-model") != std::string::npos ||
           prolog->find("chemaLocation") != std::string::npos;
}

// Returns how many schemas the document passed, 0 when it names none. A schema that cannot be read
// or is not met leaves by exception.
int validateAgainstNamedSchemas(const LineList& lines, ParseProblems* problems)
{
    if (!namesSchemas(lines))
        return 0;
    ExternalResolver* resolver = ExternalResolver::current();
    const Tree doc = treeOfLines(lines);
    const std::vector<NamedSchema> schemas = namedSchemas(doc.get());
    for (const NamedSchema& schema : schemas) {
        // Without a resolver nothing can be read, so a named schema is reported as unread instead
        // of being skipped as if it had passed.
        const std::optional<std::string> file =
            resolver ? resolver->resolve(schema.location.c_str(), nullptr) : std::nullopt;
        if (!file)
            failUnread(lines, schema.kind == SchemaKind::rng ? "RELAX NG schema" : "XML Schema", schema.location,
                       schema.line);
        check(lines, doc.get(), schema, *file, problems);
    }
    return static_cast<int>(schemas.size());
}

void validateAgainstSchemaFile(const LineList& lines, const std::string& path, ParseProblems* problems)
{
    // The ending is what follows the last dot, in lower case: "Order.XSD" gives "xsd". A path
    // without a dot gives an empty ending and is refused before the document is parsed.
    const std::size_t dot = path.rfind('.');
    std::string ending = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    SchemaKind kind;
    if (ending == "xsd")
        kind = SchemaKind::xsd;
    else if (ending == "rng")
        kind = SchemaKind::rng;
    else if (ending == "dtd")
        kind = SchemaKind::dtd;
    else
        throw EXMLDocError("\"" + path + "\" is not a DTD (.dtd), an XML Schema (.xsd) or a RELAX NG schema (.rng)");
    const std::size_t slash = path.rfind('/');
    // The folder keeps its slash, "a/b/order.xsd" giving "a/b/", and a bare file name gives ".".
    // The object must stay alive through the check, where the schema may read its includes.
    const ExternalReadsAllowed reads(slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1));
    const Tree doc = treeOfLines(lines);
    xmlNode* root = xmlDocGetRootElement(doc.get());
    // The document does not name this schema, so a failure to read it is reported at the root
    // element's line.
    check(lines, doc.get(), {kind, path, root ? static_cast<int>(xmlGetLineNo(root)) : 1}, path, problems);
}

}  // namespace quillon
