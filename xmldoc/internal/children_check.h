#pragma once
// What a validating parse that frees its tree as it goes must keep of an
// element's children until the element ends, when libxml2 checks the element
// against its declaration.
//
// libxml2 checks element content (a model such as "(title, item*)") by
// running the model's automaton over the names of all the children, so a
// flat list of a million records kept a million nodes. Here the children run
// through an automaton of the same model one by one as they are complete,
// and only the first ones stay: as many as libxml2's message about content
// that does not follow the model can name. When the element ends, libxml2's
// own check runs over those with a stand-in model that gives the verdict
// reached here, so that it reports the same error, with the same words, at
// the same place, or none.

#include <libxml/tree.h>
#include <libxml/xmlregexp.h>

#include <memory>

namespace quillon {

// The two stand-in models of one parse: one takes any children, one none.
class StandInModels {
public:
    StandInModels();
    ~StandInModels();
    StandInModels(const StandInModels&) = delete;
    StandInModels& operator=(const StandInModels&) = delete;

    // Both built and behaving as they must in this libxml2; otherwise no
    // element is checked here and every child stays.
    bool usable() const { return usable_; }
    xmlRegexpPtr verdict(bool valid) const { return valid ? anyChildren_ : noChildren_; }

private:
    xmlRegexpPtr anyChildren_ = nullptr;
    xmlRegexpPtr noChildren_ = nullptr;
    bool usable_ = false;
};

// What libxml2 reads of an element's children when it ends.
enum class ChildrenRead {
    // Nothing: it has no declaration, or is declared ANY.
    nothing,
    // Their names and kinds, against the element's content model: the
    // element gets a ChildrenCheck.
    model,
    // Everything there is, some way this parse does not follow (EMPTY, mixed
    // content, the white space of a standalone document, a model that is
    // not deterministic): every child stays.
    everything,
};

// How libxml2 will check the element, which has just started in the parse of
// `ctxt`. Builds the element's content model ahead when needed, without a
// message (libxml2 reports a model that is not deterministic itself, later,
// where it always does).
ChildrenRead childrenReadOf(xmlParserCtxtPtr ctxt, xmlNodePtr element);

// The check of one element's children against its content model.
class ChildrenCheck {
public:
    // Null when the element has no content model to check with, or no memory.
    static std::unique_ptr<ChildrenCheck> start(xmlNodePtr element);
    ~ChildrenCheck();
    ChildrenCheck(const ChildrenCheck&) = delete;
    ChildrenCheck& operator=(const ChildrenCheck&) = delete;

    xmlNodePtr element() const { return element_; }

    // The next child of the element is complete (in document order). Returns
    // whether the child is one of the first ones, which stay.
    bool childCompleted(xmlNodePtr child);

    // Puts the stand-in model with this check's verdict in the place of the
    // element's own for as long as it lives: libxml2's check of the element
    // then reports what it would have reported over all the children.
    class StandIn {
    public:
        // Once the last child is complete.
        StandIn(ChildrenCheck& check, const StandInModels& models);
        ~StandIn();
        StandIn(const StandIn&) = delete;
        StandIn& operator=(const StandIn&) = delete;

    private:
        xmlElementPtr declaration_;
        xmlRegexpPtr own_;
    };

private:
    ChildrenCheck(xmlNodePtr element, xmlElementPtr declaration, xmlRegExecCtxtPtr run);
    void push(xmlNodePtr node);
    // Whether the children follow the model; ends the run.
    bool finish();

    xmlNodePtr element_;
    xmlElementPtr declaration_;
    xmlRegExecCtxtPtr run_;
    bool failed_ = false;
    // What libxml2's list of the children would hold so far; the children
    // stay until it is longer than the message can be.
    std::size_t listed_ = 1;
};

}  // namespace quillon
