#pragma once
// Which children of the open elements of a validating parse may go before
// their parent ends. An element's children stay for libxml2's check of the
// element when it ends, unless that check reads none of them, or they have
// been checked against the element's content model as they came (see
// children_check.h): then all but the first may go. An element with few
// children keeps them all, which costs nothing worth saving.

#include "xmldoc/internal/children_check.h"

#include <libxml/parser.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quillon {

// Siblings from `first` up to, not including, `end`; none when first is null.
struct ReleasableChildren {
    xmlNodePtr first = nullptr;
    xmlNodePtr end = nullptr;
};

class EarlyRelease {
public:
    explicit EarlyRelease(xmlParserCtxtPtr ctxt) : ctxt_(ctxt) {}

    // The element has started (its attributes read, no child yet).
    void elementStarted(xmlNodePtr element) noexcept;
    // A child of the innermost open element is complete, in document order:
    // the children that may go now. Each of them has a next sibling, where
    // libxml2 looks for the line of an element beyond line 65534.
    ReleasableChildren childCompleted(xmlNodePtr child) noexcept;
    // The innermost open element ends: while `verdict` lives, libxml2's
    // check of it sees the verdict of the check of its children made here.
    void elementEnding(xmlNodePtr element, std::optional<ChildrenCheck::StandIn>& verdict);
    void elementEnded(xmlNodePtr element) noexcept;

private:
    // A child count from which an element's children start to go.
    static constexpr std::uint32_t kManyChildren = 64;

    struct OpenElement {
        explicit OpenElement(xmlNodePtr started) : element(started) {}
        xmlNodePtr element;
        std::uint32_t completeChildren = 0;
        bool decided = false;
        bool releases = false;
        std::unique_ptr<ChildrenCheck> check;  // null: libxml2 reads no child
        xmlNodePtr lastKept = nullptr;         // the last of the first children, which stay
    };

    void decide(OpenElement& open, xmlNodePtr lastComplete);

    xmlParserCtxtPtr ctxt_;
    std::vector<OpenElement> open_;  // innermost last; an element without room for it is not here
    std::optional<StandInModels> standIns_;
};

}  // namespace quillon
