#pragma once
// Lets libxml2's own tree builder, and the validation it does on the tree,
// run through a parse while the finished parts of the tree are freed as the
// parse goes. A document of any size is then checked, validated or copied in
// little memory, with the outcome and the first error of a parse that keeps
// the whole tree: the parser sees the same tree wherever it looks.

#include "xmldoc/internal/early_release.h"

#include <libxml/parser.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quillon {

class ParserContext;

// Told of every node of the document's content once it is complete, in
// document order; the node is freed after the call (Format writes them out).
class NodeObserver {
public:
    // An element whose start tag has been read: its attributes and namespace
    // declarations are there, its children are not.
    virtual void elementStarted(xmlNodePtr element) = 0;
    virtual void elementEnded(xmlNodePtr element) = 0;
    // A text (all adjacent character data, as libxml2 joins it), CDATA
    // section, comment, processing instruction or entity reference, whose
    // parent is an element or, at the top level, the document.
    virtual void leafCompleted(xmlNodePtr node) = 0;

protected:
    ~NodeObserver() = default;
};

enum class Pruning {
    // No node of the content is made at all: a parse that neither validates
    // nor tells an observer only checks the text, which the parser does on
    // its own. (An entity's content is still built, where libxml2 keeps it.)
    nothingBuilt,
    // A node goes as soon as it is complete: nothing looks back at it.
    whenComplete,
    // An element's children go when it ends, after libxml2 has checked it
    // against its declaration, which looks at its children; or, where the
    // check does not need them (see children_check.h), as soon as the next
    // child is there.
    whenParentEnds,
};

// Takes over the content callbacks of the context's SAX handler for the life
// of the parse, and gives them back as they were.
class PrunedTreeBuilder {
public:
    PrunedTreeBuilder(ParserContext& context, Pruning pruning, NodeObserver* observer = nullptr);
    ~PrunedTreeBuilder();
    PrunedTreeBuilder(const PrunedTreeBuilder&) = delete;
    PrunedTreeBuilder& operator=(const PrunedTreeBuilder&) = delete;

    // Whether the document had an element.
    bool sawElement() const { return sawElement_; }

private:
    static PrunedTreeBuilder* owner(void* ctx);

    static void onStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                               int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount,
                               const xmlChar** attributes);
    static void onEndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri);
    static void onCharacters(void* ctx, const xmlChar* text, int length);
    static void onCdata(void* ctx, const xmlChar* text, int length);
    static void onComment(void* ctx, const xmlChar* text);
    static void onInstruction(void* ctx, const xmlChar* target, const xmlChar* data);
    static void onReference(void* ctx, const xmlChar* name);
    static void onStartElementUnbuilt(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                                      int namespaceCount, const xmlChar** namespaces, int attributeCount,
                                      int defaultedCount, const xmlChar** attributes);
    static void onEndElementUnbuilt(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri);
    static void onCharactersUnbuilt(void* ctx, const xmlChar* text, int length);
    static void onCdataUnbuilt(void* ctx, const xmlChar* text, int length);
    static void onCommentUnbuilt(void* ctx, const xmlChar* text);
    static void onInstructionUnbuilt(void* ctx, const xmlChar* target, const xmlChar* data);
    static void onReferenceUnbuilt(void* ctx, const xmlChar* name);
    void installUnbuilt(xmlSAXHandler& sax);

    xmlNodePtr contentParent() const;
    void textAdded(xmlNodePtr parent);
    void leafAdded(xmlNodePtr parent, xmlNodePtr lastBefore);
    void completePending(xmlNodePtr parent);
    void completeLeaf(xmlNodePtr node);
    void elementEnded(xmlNodePtr element);
    void childCompleted(xmlNodePtr child);
    void releaseChildren(xmlNodePtr element);
    void releaseAttributes(xmlNodePtr element);
    bool release(xmlNodePtr node, long refLine);
    bool keepReferences(xmlNodePtr element, long line);
    bool reserveHolder();
    void forgetIds(xmlNodePtr element);
    void keepIdTableRoomy();

    ParserContext& context_;
    xmlParserCtxtPtr ctxt_;
    Pruning pruning_;
    NodeObserver* observer_;
    xmlSAXHandler savedHandler_;
    // The last text or CDATA child of the current element while it may
    // still grow (libxml2 appends adjacent character data to it).
    xmlNodePtr pending_ = nullptr;
    bool sawElement_ = false;
    // Buckets of the document's ID table when this builder last made it anew
    // (libxml2 starts it with 256).
    int idBuckets_ = 256;
    // Stand-ins for the elements of IDREF attributes that are gone, for the
    // checks of IDREF values at the end of the document.
    std::vector<xmlNodePtr> referenceHolders_;
    std::vector<std::pair<xmlNodePtr, long>> referenceLines_;  // reused from element to element
    // With validation: the children that go before their parent ends.
    std::optional<EarlyRelease> early_;
};

}  // namespace quillon
