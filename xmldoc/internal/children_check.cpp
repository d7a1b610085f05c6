// The check of an element's children against its content model, child by
// child, and the stand-in models that hand its verdict to libxml2's check.
//
// libxml2's check of element content (valid.c, xmlValidateElementContent):
// over the children in order, an element pushes its qualified name into the
// model's automaton; a text of white space only, a comment and an
// instruction push nothing; other text and a CDATA section fail the check
// at once; an entity reference stands for the entity's content, walked the
// same way. The verdict is whether the automaton then ends in a final state.
// Its message names the children in a buffer of 5000 bytes and stops once
// fewer than 50 are left.

#include "xmldoc/internal/children_check.h"

#include "xmldoc/internal/libxml_private.h"
#include "xmldoc/internal/thread_error_handler.h"

#include <libxml/valid.h>

namespace quillon {

namespace lp = libxml_private;

namespace {

// Past this many bytes of libxml2's list of the children, its message names
// no more of them (with a margin over its 5000-byte buffer).
constexpr std::size_t kListedInMessage = 5100;

const xmlChar* text(const char* s)
{
    return reinterpret_cast<const xmlChar*>(s);
}

// A one-state automaton that takes every name ("*" stands for any), whose
// state is final or not.
xmlRegexpPtr everyNameModel(bool final)
{
    xmlAutomataPtr automaton = xmlNewAutomata();
    if (!automaton)
        return nullptr;
    xmlAutomataStatePtr start = xmlAutomataGetInitState(automaton);
    xmlAutomataNewTransition(automaton, start, start, text("*"), nullptr);
    if (final)
        xmlAutomataSetFinalState(automaton, start);
    xmlRegexpPtr model = xmlAutomataCompile(automaton);
    xmlFreeAutomata(automaton);
    return model;
}

// What the model says of the children "a", "p:b": libxml2 must see it so.
int verdictOver(xmlRegexpPtr model)
{
    if (!model || xmlRegexpIsDeterminist(model) != 1)
        return -2;
    xmlRegExecCtxtPtr run = xmlRegNewExecCtxt(model, nullptr, nullptr);
    if (!run)
        return -2;
    xmlRegExecPushString(run, text("a"), nullptr);
    xmlRegExecPushString(run, text("p:b"), nullptr);
    const int verdict = xmlRegExecPushString(run, nullptr, nullptr);
    xmlRegFreeExecCtxt(run);
    return verdict;
}

void ignoreMessage(void*, XmlErrorArg) {}

// The declaration libxml2 checks the element against (valid.c,
// xmlValidGetElemDecl): by qualified name, then by local name, in the
// internal subset before the external one.
xmlElementPtr declarationOf(xmlDocPtr doc, xmlNodePtr element)
{
    const xmlChar* prefix = element->ns ? element->ns->prefix : nullptr;
    xmlElementPtr found = nullptr;
    if (prefix) {
        found = xmlGetDtdQElementDesc(doc->intSubset, element->name, prefix);
        if (!found && doc->extSubset)
            found = xmlGetDtdQElementDesc(doc->extSubset, element->name, prefix);
    }
    if (!found) {
        found = xmlGetDtdElementDesc(doc->intSubset, element->name);
        if (!found && doc->extSubset)
            found = xmlGetDtdElementDesc(doc->extSubset, element->name);
    }
    return found;
}

// The element's content model, built now as libxml2 would build it at the
// element's end, but in silence; a model that is not deterministic is
// dropped again, for libxml2 to build and report then.
bool hasDeterministicModel(xmlElementPtr declaration)
{
    if (!lp::contentModel(declaration)) {
        xmlValidCtxt silent{};
        const ThreadErrorHandler quiet(nullptr, ignoreMessage);
        xmlValidBuildContentModel(&silent, declaration);
        xmlRegexpPtr built = lp::contentModel(declaration);
        if (built && xmlRegexpIsDeterminist(built) != 1) {
            xmlRegFreeRegexp(built);
            lp::setContentModel(declaration, nullptr);
        }
    }
    xmlRegexpPtr model = lp::contentModel(declaration);
    return model && xmlRegexpIsDeterminist(model) == 1;
}

// What the node adds to libxml2's list of the children (valid.c,
// xmlSnprintfElements), at most.
std::size_t listedLength(xmlNodePtr node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
        return (node->ns && node->ns->prefix ? xmlStrlen(node->ns->prefix) + 1 : 0) + xmlStrlen(node->name) + 1;
    case XML_TEXT_NODE:
        return xmlIsBlankNode(node) ? 0 : 6;
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
        return 6;
    default:
        return 0;
    }
}

}  // namespace

StandInModels::StandInModels() : anyChildren_(everyNameModel(true)), noChildren_(everyNameModel(false))
{
    usable_ = verdictOver(anyChildren_) == 1 && verdictOver(noChildren_) == 0;
}

StandInModels::~StandInModels()
{
    if (anyChildren_)
        xmlRegFreeRegexp(anyChildren_);
    if (noChildren_)
        xmlRegFreeRegexp(noChildren_);
}

ChildrenRead childrenReadOf(xmlParserCtxtPtr ctxt, xmlNodePtr element)
{
    xmlDocPtr doc = lp::documentBeingBuilt(ctxt);
    // libxml2 checks elements only in a document with a document type
    // declaration.
    if (!lp::validates(ctxt) || !doc || !doc->intSubset)
        return ChildrenRead::nothing;
    xmlElementPtr declaration = declarationOf(doc, element);
    if (!declaration)
        return ChildrenRead::nothing;
    switch (declaration->etype) {
    case XML_ELEMENT_TYPE_UNDEFINED:
    case XML_ELEMENT_TYPE_ANY:
        return ChildrenRead::nothing;
    case XML_ELEMENT_TYPE_ELEMENT:
        if (lp::declaredStandalone(doc) || !hasDeterministicModel(declaration))
            return ChildrenRead::everything;
        return ChildrenRead::model;
    default:
        return ChildrenRead::everything;
    }
}

std::unique_ptr<ChildrenCheck> ChildrenCheck::start(xmlNodePtr element)
{
    xmlElementPtr declaration = element->doc ? declarationOf(element->doc, element) : nullptr;
    xmlRegexpPtr model = declaration ? lp::contentModel(declaration) : nullptr;
    xmlRegExecCtxtPtr run = model ? xmlRegNewExecCtxt(model, nullptr, nullptr) : nullptr;
    if (!run)
        return nullptr;
    return std::unique_ptr<ChildrenCheck>(new ChildrenCheck(element, declaration, run));
}

ChildrenCheck::ChildrenCheck(xmlNodePtr element, xmlElementPtr declaration, xmlRegExecCtxtPtr run)
    : element_(element), declaration_(declaration), run_(run)
{
}

ChildrenCheck::~ChildrenCheck()
{
    xmlRegFreeExecCtxt(run_);
}

bool ChildrenCheck::childCompleted(xmlNodePtr child)
{
    push(child);
    if (listed_ > kListedInMessage)
        return false;
    listed_ += listedLength(child);
    return true;
}

void ChildrenCheck::push(xmlNodePtr node)
{
    if (failed_)
        return;
    switch (node->type) {
    case XML_ENTITY_REF_NODE:
        if (node->children && node->children->children) {
            for (xmlNodePtr inside = node->children->children; inside && !failed_; inside = inside->next)
                push(inside);
        }
        break;
    case XML_TEXT_NODE:
        failed_ = !xmlIsBlankNode(node);
        break;
    case XML_CDATA_SECTION_NODE:
        failed_ = true;
        break;
    case XML_ELEMENT_NODE:
        if (node->ns && node->ns->prefix) {
            xmlChar room[50];
            xmlChar* name = xmlBuildQName(node->name, node->ns->prefix, room, sizeof room);
            if (!name) {
                failed_ = true;
                break;
            }
            xmlRegExecPushString(run_, name, nullptr);
            if (name != room && name != node->name)
                xmlFree(name);
        } else {
            xmlRegExecPushString(run_, node->name, nullptr);
        }
        break;
    default:
        break;
    }
}

bool ChildrenCheck::finish()
{
    return !failed_ && xmlRegExecPushString(run_, nullptr, nullptr) == 1;
}

ChildrenCheck::StandIn::StandIn(ChildrenCheck& check, const StandInModels& models)
    : declaration_(check.declaration_), own_(lp::contentModel(check.declaration_))
{
    lp::setContentModel(declaration_, models.verdict(check.finish()));
}

ChildrenCheck::StandIn::~StandIn()
{
    lp::setContentModel(declaration_, own_);
}

}  // namespace quillon
