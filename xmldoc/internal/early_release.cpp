// Which children of a validating parse's open elements may go early.

#include "xmldoc/internal/early_release.h"

#include <new>

namespace quillon {

void EarlyRelease::elementStarted(xmlNodePtr element) noexcept
{
    try {
        open_.emplace_back(element);
    } catch (const std::bad_alloc&) {
        // Not followed: its children all stay.
    }
}

// Decided once the element has many children: how libxml2 will check it,
// and, for a check against its model, the children so far run through the
// model here, the first of them kept.
void EarlyRelease::decide(OpenElement& open, xmlNodePtr lastComplete)
{
    open.decided = true;
    switch (childrenReadOf(ctxt_, open.element)) {
    case ChildrenRead::nothing:
        open.releases = true;
        return;
    case ChildrenRead::model: {
        if (!standIns_)
            standIns_.emplace();
        if (!standIns_->usable())
            return;
        std::unique_ptr<ChildrenCheck> check = ChildrenCheck::start(open.element);
        if (!check)
            return;
        for (xmlNodePtr child = open.element->children;; child = child->next) {
            if (check->childCompleted(child))
                open.lastKept = child;
            if (child == lastComplete)
                break;
        }
        open.check = std::move(check);
        open.releases = true;
        return;
    }
    case ChildrenRead::everything:
        return;
    }
}

ReleasableChildren EarlyRelease::childCompleted(xmlNodePtr child) noexcept
{
    if (open_.empty() || open_.back().element != child->parent)
        return {};
    OpenElement& open = open_.back();
    if (!open.decided) {
        if (++open.completeChildren < kManyChildren)
            return {};
        try {
            decide(open, child);
        } catch (const std::bad_alloc&) {
            open.releases = false;
            open.check.reset();
        }
        if (!open.releases || open.lastKept == child)
            return {};
        xmlNodePtr first = open.lastKept ? open.lastKept->next : open.element->children;
        return first == child ? ReleasableChildren{} : ReleasableChildren{first, child};
    }
    if (!open.releases)
        return {};
    if (open.check && open.check->childCompleted(child)) {
        open.lastKept = child;
        return {};
    }
    xmlNodePtr before = child->prev;
    if (!before || before == open.lastKept)
        return {};
    return {before, child};
}

void EarlyRelease::elementEnding(xmlNodePtr element, std::optional<ChildrenCheck::StandIn>& verdict)
{
    if (!open_.empty() && open_.back().element == element && open_.back().check)
        verdict.emplace(*open_.back().check, *standIns_);
}

void EarlyRelease::elementEnded(xmlNodePtr element) noexcept
{
    if (!open_.empty() && open_.back().element == element)
        open_.pop_back();
}

}  // namespace quillon
