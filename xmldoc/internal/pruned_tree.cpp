// Lets libxml2's own tree builder run through a parse while the finished
// parts of the tree are freed as it goes.
//
// What the parser and the validator look back at, and what stays for them:
// - the open elements (the parser adds to the innermost one);
// - the last text of the innermost element, which later character data
//   joins;
// - with validation, the children of each open element: an element is
//   checked against its declaration when it ends, from its children's names
//   and kinds, and an error's line may come from a neighbour's;
// - IDs: the table keeps each value, without the attribute, as libxml2's own
//   streaming reader keeps them;
// - with validation, IDREF attributes: the values are checked at the end of
//   the document and an error names the attribute and its element's line,
//   so each such attribute moves to a small stand-in for its element;
// - the document type declaration, with its entities, whose content the
//   parser keeps apart from the document.

#include "xmldoc/internal/pruned_tree.h"

#include "xmldoc/internal/cdata_sections.h"
#include "xmldoc/internal/libxml_private.h"
#include "xmldoc/internal/owners.h"
#include "xmldoc/internal/parser_context.h"

#include <libxml/SAX2.h>
#include <libxml/hash.h>
#include <libxml/valid.h>

#include <new>
#include <utility>

namespace quillon {

namespace lp = libxml_private;

namespace {

// libxml2 keeps a line number above 65534 as 65535 and then looks for the
// line among the node's children and neighbours.
constexpr unsigned short kCappedLine = 65535;

bool growsWithText(xmlNodePtr node)
{
    return node && (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE);
}

bool isReference(xmlAttrPtr attr)
{
    const xmlAttributeType type = lp::attributeType(attr);
    return type == XML_ATTRIBUTE_IDREF || type == XML_ATTRIBUTE_IDREFS;
}

bool isId(xmlAttrPtr attr)
{
    return lp::attributeType(attr) == XML_ATTRIBUTE_ID;
}

bool hasReferences(xmlNodePtr element)
{
    for (xmlAttrPtr attr = element->properties; attr; attr = attr->next) {
        if (isReference(attr))
            return true;
    }
    return false;
}

// The line an error on the element would name if the whole tree were there.
long lineOfElement(xmlNodePtr element)
{
    const unsigned short line = lp::storedLine(element);
    if (line != 0 && line != kCappedLine)
        return line;
    // With children the search goes down among them, where every line is
    // capped too; without, it looks at the neighbours, which are all here.
    if (lp::childrenWereReleased(element))
        return kCappedLine;
    return xmlGetLineNo(element);
}

void clearAttribute(void* payload, void* data, const xmlChar*)
{
    auto* id = static_cast<xmlIDPtr>(payload);
    if (lp::idAttribute(id) == data) {
        lp::forgetIdAttribute(id);
        lp::forgetIdValue(id);
    }
}

// The ID stays in the table under its value; xmlGetID still finds it.
void forgetIdAttribute(xmlDocPtr doc, xmlAttrPtr attr)
{
    xmlHashTablePtr table = lp::idTable(doc);
    lp::treatAsPlainAttribute(attr);  // freeing it must not remove the ID
    if (!table)
        return;
    xmlNodePtr value = attr->children;
    xmlIDPtr id = nullptr;
    if (value && value->type == XML_TEXT_NODE && !value->next && value->content) {
        id = static_cast<xmlIDPtr>(xmlHashLookup(table, value->content));
    } else if (XmlCharPtr joined{xmlNodeListGetString(doc, value, 1)}) {
        id = static_cast<xmlIDPtr>(xmlHashLookup(table, joined.get()));
    }
    if (id && lp::idAttribute(id) == attr) {
        lp::forgetIdAttribute(id);
        lp::forgetIdValue(id);
        return;
    }
    // Registered under a value spelled otherwise (entities, normalising).
    xmlHashScan(table, clearAttribute, attr);
}

void addToTable(void* payload, void* data, const xmlChar* name)
{
    xmlHashAddEntry(static_cast<xmlHashTablePtr>(data), name, payload);
}

}  // namespace

// libxml2 makes the ID table with 256 buckets and grows it only when one
// chain passes eight entries; IDs such as i1, i2 ... then share chains
// all the same, and with hundreds of thousands of them every addition and
// lookup walks one (Validate's time per megabyte grew with the document).
// The table is moved into one with two buckets for every ID whenever it
// holds more than two IDs a bucket, which costs a copy of each ID about a
// third of a time in all.
void PrunedTreeBuilder::keepIdTableRoomy()
{
    xmlDocPtr doc = lp::documentBeingBuilt(ctxt_);
    xmlHashTablePtr table = doc ? lp::idTable(doc) : nullptr;
    if (!table)
        return;
    const int count = xmlHashSize(table);
    if (count <= 2 * idBuckets_ || count > (1 << 28))
        return;
    const int buckets = 2 * count;
    XmlHashTablePtr roomier(xmlHashCreateDict(buckets, lp::dictionary(doc)));
    if (!roomier)
        return;
    xmlHashScan(table, addToTable, roomier.get());
    if (xmlHashSize(roomier.get()) != count)  // out of memory part way: keep the old one
        return;
    // The IDs themselves move; only the old table's own entries go.
    xmlHashFree(table, nullptr);
    lp::replaceIdTable(doc, roomier.release());
    idBuckets_ = buckets;
}

PrunedTreeBuilder::PrunedTreeBuilder(ParserContext& context, Pruning pruning, NodeObserver* observer)
    : context_(context),
      ctxt_(context.get()),
      pruning_(pruning),
      observer_(observer),
      savedHandler_(lp::saxHandler(ctxt_))
{
    context_.setTreeBuilder(this);
    if (pruning_ == Pruning::whenParentEnds)
        early_.emplace(ctxt_);
    xmlSAXHandler& sax = lp::saxHandler(ctxt_);
    if (pruning_ == Pruning::nothingBuilt) {
        installUnbuilt(sax);
        return;
    }
    sax.startElementNs = &PrunedTreeBuilder::onStartElement;
    sax.endElementNs = &PrunedTreeBuilder::onEndElement;
    sax.characters = &PrunedTreeBuilder::onCharacters;
    sax.ignorableWhitespace = &PrunedTreeBuilder::onCharacters;
    sax.cdataBlock = &PrunedTreeBuilder::onCdata;
    sax.comment = &PrunedTreeBuilder::onComment;
    sax.processingInstruction = &PrunedTreeBuilder::onInstruction;
    sax.reference = &PrunedTreeBuilder::onReference;
}

PrunedTreeBuilder::~PrunedTreeBuilder()
{
    for (xmlNodePtr holder : referenceHolders_)
        xmlFreeNode(holder);
    lp::saxHandler(ctxt_) = savedHandler_;
    context_.setTreeBuilder(nullptr);
}

// The builder of the document itself; null while libxml2 parses an entity's
// content in a context of its own (that content stays whole).
PrunedTreeBuilder* PrunedTreeBuilder::owner(void* ctx)
{
    ParserContext* context = ParserContext::of(ctx);
    PrunedTreeBuilder* self = context ? context->treeBuilder() : nullptr;
    return self && self->ctxt_ == ctx ? self : nullptr;
}

void PrunedTreeBuilder::onStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                                       int namespaceCount, const xmlChar** namespaces, int attributeCount,
                                       int defaultedCount, const xmlChar** attributes)
{
    PrunedTreeBuilder* self = owner(ctx);
    xmlNodePtr parent = self ? lp::openElement(self->ctxt_) : nullptr;
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount,
                          attributes);
    if (!self || lp::openElement(self->ctxt_) == parent)
        return;
    self->keepIdTableRoomy();
    if (!parent)
        self->sawElement_ = true;
    self->completePending(parent);
    xmlNodePtr element = lp::openElement(self->ctxt_);
    if (self->early_)
        self->early_->elementStarted(element);
    if (self->observer_)
        self->observer_->elementStarted(element);
}

void PrunedTreeBuilder::onEndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri)
{
    PrunedTreeBuilder* self = owner(ctx);
    xmlNodePtr element = self ? lp::openElement(self->ctxt_) : nullptr;
    if (!self || !element) {
        xmlSAX2EndElementNs(ctx, localname, prefix, uri);
        return;
    }
    // The end tag is read: the element's last text is complete.
    self->completePending(element);
    {
        std::optional<ChildrenCheck::StandIn> verdict;
        if (self->early_)
            self->early_->elementEnding(element, verdict);
        xmlSAX2EndElementNs(ctx, localname, prefix, uri);
    }
    if (self->early_)
        self->early_->elementEnded(element);
    if (lp::openElement(self->ctxt_) == element)
        return;
    if (self->observer_)
        self->observer_->elementEnded(element);
    self->elementEnded(element);
    self->childCompleted(element);
}

void PrunedTreeBuilder::onCharacters(void* ctx, const xmlChar* text, int length)
{
    PrunedTreeBuilder* self = owner(ctx);
    xmlSAX2Characters(ctx, text, length);
    if (self && lp::openElement(self->ctxt_))
        self->textAdded(lp::openElement(self->ctxt_));
}

void PrunedTreeBuilder::onCdata(void* ctx, const xmlChar* text, int length)
{
    PrunedTreeBuilder* self = owner(ctx);
    keepCdataSection(ctx, text, length);
    if (self && lp::openElement(self->ctxt_))
        self->textAdded(lp::openElement(self->ctxt_));
}

void PrunedTreeBuilder::onComment(void* ctx, const xmlChar* text)
{
    PrunedTreeBuilder* self = owner(ctx);
    xmlNodePtr parent = self ? self->contentParent() : nullptr;
    xmlNodePtr lastBefore = parent ? parent->last : nullptr;
    xmlSAX2Comment(ctx, text);
    if (parent)
        self->leafAdded(parent, lastBefore);
}

void PrunedTreeBuilder::onInstruction(void* ctx, const xmlChar* target, const xmlChar* data)
{
    PrunedTreeBuilder* self = owner(ctx);
    xmlNodePtr parent = self ? self->contentParent() : nullptr;
    xmlNodePtr lastBefore = parent ? parent->last : nullptr;
    xmlSAX2ProcessingInstruction(ctx, target, data);
    if (parent)
        self->leafAdded(parent, lastBefore);
}

void PrunedTreeBuilder::onReference(void* ctx, const xmlChar* name)
{
    PrunedTreeBuilder* self = owner(ctx);
    xmlNodePtr parent = self ? lp::openElement(self->ctxt_) : nullptr;
    xmlNodePtr lastBefore = parent ? parent->last : nullptr;
    xmlSAX2Reference(ctx, name);
    if (parent)
        self->leafAdded(parent, lastBefore);
}

// --- A parse that builds nothing ------------------------------------------------
//
// The parser finds every error of well-formedness and of namespaces itself;
// libxml2's tree builder adds only what fails nothing without validation
// (an ID defined twice, an xml:id that is no name). The parser reads the
// content of an entity, the first time the document refers to it, in a
// context of its own, whose nodes libxml2 keeps as the entity's: those are
// built as ever, and so is what the document type declaration holds.

namespace {

// libxml2's tree builder turns an attribute value that refers to entities
// into nodes, and on the way keeps the text of each entity it meets, not yet
// read, as that entity's content: the parser then takes the entity as read
// where the content refers to it later. The same is done here, the nodes
// freed at once. (A value the parser copied ends in a NUL, as one with a
// reference always is; one it did not copy ends at its quote.) The tree
// builder drops the attributes the parser defaulted from the declaration,
// last in the list, without looking at them.
void keepEntitiesOfAttributes(xmlParserCtxtPtr ctxt, int givenCount, const xmlChar** attributes)
{
    for (int i = 0; i < givenCount; ++i) {
        const xmlChar* value = attributes[5 * i + 3];
        const xmlChar* end = attributes[5 * i + 4];
        if (value && *end == 0)
            xmlFreeNodeList(
                xmlStringLenGetNodeList(lp::documentBeingBuilt(ctxt), value, static_cast<int>(end - value)));
    }
}

}  // namespace

void PrunedTreeBuilder::installUnbuilt(xmlSAXHandler& sax)
{
    sax.startElementNs = &PrunedTreeBuilder::onStartElementUnbuilt;
    sax.endElementNs = &PrunedTreeBuilder::onEndElementUnbuilt;
    // The same handler for both, as libxml2's tree builder has, so that the
    // parser never asks the (absent) tree whether blanks are ignorable.
    sax.characters = &PrunedTreeBuilder::onCharactersUnbuilt;
    sax.ignorableWhitespace = &PrunedTreeBuilder::onCharactersUnbuilt;
    sax.cdataBlock = &PrunedTreeBuilder::onCdataUnbuilt;
    sax.comment = &PrunedTreeBuilder::onCommentUnbuilt;
    sax.processingInstruction = &PrunedTreeBuilder::onInstructionUnbuilt;
    sax.reference = &PrunedTreeBuilder::onReferenceUnbuilt;
}

void PrunedTreeBuilder::onStartElementUnbuilt(void* ctx, const xmlChar* localname, const xmlChar* prefix,
                                              const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                                              int attributeCount, int defaultedCount, const xmlChar** attributes)
{
    if (PrunedTreeBuilder* self = owner(ctx)) {
        self->sawElement_ = true;
        keepEntitiesOfAttributes(self->ctxt_, attributeCount - defaultedCount, attributes);
        return;
    }
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount,
                          attributes);
}

void PrunedTreeBuilder::onEndElementUnbuilt(void* ctx, const xmlChar* localname, const xmlChar* prefix,
                                            const xmlChar* uri)
{
    if (!owner(ctx))
        xmlSAX2EndElementNs(ctx, localname, prefix, uri);
}

void PrunedTreeBuilder::onCharactersUnbuilt(void* ctx, const xmlChar* text, int length)
{
    if (!owner(ctx))
        xmlSAX2Characters(ctx, text, length);
}

void PrunedTreeBuilder::onCdataUnbuilt(void* ctx, const xmlChar* text, int length)
{
    if (!owner(ctx))
        keepCdataSection(ctx, text, length);
}

// Comments and instructions of the document type declaration stay in it.
void PrunedTreeBuilder::onCommentUnbuilt(void* ctx, const xmlChar* text)
{
    PrunedTreeBuilder* self = owner(ctx);
    if (!self || lp::subsetBeingRead(self->ctxt_) != 0)
        xmlSAX2Comment(ctx, text);
}

void PrunedTreeBuilder::onInstructionUnbuilt(void* ctx, const xmlChar* target, const xmlChar* data)
{
    PrunedTreeBuilder* self = owner(ctx);
    if (!self || lp::subsetBeingRead(self->ctxt_) != 0)
        xmlSAX2ProcessingInstruction(ctx, target, data);
}

void PrunedTreeBuilder::onReferenceUnbuilt(void* ctx, const xmlChar* name)
{
    if (!owner(ctx))
        xmlSAX2Reference(ctx, name);
}

// Where a comment or an instruction goes: the current element, the document
// at the top level, or (null) the document type declaration.
xmlNodePtr PrunedTreeBuilder::contentParent() const
{
    if (lp::subsetBeingRead(ctxt_) != 0)
        return nullptr;
    xmlNodePtr element = lp::openElement(ctxt_);
    return element ? element : reinterpret_cast<xmlNodePtr>(lp::documentBeingBuilt(ctxt_));
}

void PrunedTreeBuilder::textAdded(xmlNodePtr parent)
{
    xmlNodePtr last = parent->last;
    if (pending_ && pending_ != last)
        completePending(parent);
    if (growsWithText(last))
        pending_ = last;
}

void PrunedTreeBuilder::leafAdded(xmlNodePtr parent, xmlNodePtr lastBefore)
{
    xmlNodePtr added = parent->last;
    if (!added || added == lastBefore)
        return;
    completePending(parent);
    // At the top level only, without validation: the line of an IDREF error
    // on the root element may come from a neighbour at the top.
    if (parent->type == XML_ELEMENT_NODE || pruning_ == Pruning::whenComplete)
        completeLeaf(added);
    else if (observer_)
        observer_->leafCompleted(added);
}

// The text that was growing in `parent` is complete: something else came
// after it, or the parent ended.
void PrunedTreeBuilder::completePending(xmlNodePtr)
{
    xmlNodePtr node = std::exchange(pending_, nullptr);
    if (node)
        completeLeaf(node);
}

void PrunedTreeBuilder::completeLeaf(xmlNodePtr node)
{
    if (observer_)
        observer_->leafCompleted(node);
    if (pruning_ == Pruning::whenComplete)
        release(node, 0);
    else
        childCompleted(node);
}

// A child of an element is complete: with validation, the children before
// it that the check of the element does not need go now.
void PrunedTreeBuilder::childCompleted(xmlNodePtr child)
{
    if (!early_)
        return;
    const ReleasableChildren releasable = early_->childCompleted(child);
    for (xmlNodePtr node = releasable.first; node && node != releasable.end;) {
        xmlNodePtr next = node->next;
        const bool keepsReferences = node->type == XML_ELEMENT_NODE && hasReferences(node);
        if (!release(node, keepsReferences ? lineOfElement(node) : 0))
            return;
        node = next;
    }
}

void PrunedTreeBuilder::elementEnded(xmlNodePtr element)
{
    if (pruning_ == Pruning::whenComplete) {
        release(element, lp::storedLine(element));
        return;
    }
    releaseChildren(element);
    releaseAttributes(element);
}

// An element that has been checked stays only for its parent's check, which
// looks at its name and kind: its attributes go, but for the IDREF ones,
// which move to a stand-in when the parent ends, with the line the element
// then has. In a long flat list of records this keeps a record's node only.
void PrunedTreeBuilder::releaseAttributes(xmlNodePtr element)
{
    xmlAttrPtr attr = element->properties;
    while (attr) {
        xmlAttrPtr next = attr->next;
        if (!isReference(attr)) {
            if (isId(attr))
                forgetIdAttribute(element->doc, attr);
            xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(attr));
            xmlFreeProp(attr);
        }
        attr = next;
    }
}

void PrunedTreeBuilder::releaseChildren(xmlNodePtr element)
{
    if (!element->children)
        return;
    // The lines first, while every neighbour is still there.
    referenceLines_.clear();
    if (lp::validates(ctxt_)) {
        try {
            for (xmlNodePtr child = element->children; child; child = child->next) {
                if (child->type == XML_ELEMENT_NODE && hasReferences(child))
                    referenceLines_.emplace_back(child, lineOfElement(child));
            }
        } catch (const std::bad_alloc&) {
            return;  // the children stay
        }
    }
    std::size_t next = 0;
    while (xmlNodePtr child = element->children) {
        long line = 0;
        if (next < referenceLines_.size() && referenceLines_[next].first == child)
            line = referenceLines_[next++].second;
        if (!release(child, line))
            return;
    }
    lp::markChildrenReleased(element);
}

// `refLine` is the line of the element for the checks of its IDREF values.
// False when there was no memory to keep them: the node then stays.
bool PrunedTreeBuilder::release(xmlNodePtr node, long refLine)
{
    if (node->type == XML_ELEMENT_NODE) {
        if (lp::validates(ctxt_) && !keepReferences(node, refLine))
            return false;
        forgetIds(node);
    }
    xmlUnlinkNode(node);
    xmlFreeNode(node);
    return true;
}

void PrunedTreeBuilder::forgetIds(xmlNodePtr element)
{
    for (xmlAttrPtr attr = element->properties; attr; attr = attr->next) {
        if (isId(attr))
            forgetIdAttribute(element->doc, attr);
    }
}

// Without validation nothing reads the table of references, so only a
// validating parse keeps the attributes it points to. They move to a stand-in
// element with the same line, owned by no document: the stand-in outlives the
// parse's document when a failed parse frees it.
bool PrunedTreeBuilder::keepReferences(xmlNodePtr element, long line)
{
    xmlAttrPtr attr = element->properties;
    while (attr) {
        xmlAttrPtr next = attr->next;
        if (isReference(attr)) {
            XmlNodePtr owned(xmlNewDocNode(nullptr, nullptr, reinterpret_cast<const xmlChar*>("idref"), nullptr));
            if (!owned || !reserveHolder())
                return false;
            xmlNodePtr holder = owned.get();
            if (attr->prev)
                attr->prev->next = next;
            else
                element->properties = next;
            if (next)
                next->prev = attr->prev;
            lp::setStoredLine(holder,
                              static_cast<unsigned short>(line > kCappedLine || line <= 0 ? kCappedLine : line));
            xmlFreeNodeList(attr->children);
            attr->children = attr->last = nullptr;
            xmlDictPtr dict = lp::dictionary(element->doc);
            if (dict && xmlDictOwns(dict, attr->name) == 1)
                attr->name = xmlStrdup(attr->name);
            attr->doc = nullptr;
            attr->ns = nullptr;
            attr->prev = attr->next = nullptr;
            attr->parent = holder;
            holder->properties = attr;
            referenceHolders_.push_back(owned.release());
        }
        attr = next;
    }
    return true;
}

// Room for one more stand-in, so that keeping it cannot fail half way.
bool PrunedTreeBuilder::reserveHolder()
{
    try {
        referenceHolders_.reserve(referenceHolders_.size() + 1);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace quillon
