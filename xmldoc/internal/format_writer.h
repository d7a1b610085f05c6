#pragma once
// Format's copy rules, applied to the nodes of the source as its parse
// completes them and written straight out. Below the root every node but
// text starts on a line of its own, indented by two spaces a level, and an
// element's end tag goes on a line of its own when its last child is not
// text; text stays where it is; white-space-only text is dropped; top-level
// nodes go one to a line.

#include "xmldoc/internal/node_writer.h"
#include "xmldoc/internal/pruned_tree.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace quillon {

class FormatWriter final : public NodeObserver {
public:
    // Without `indent` no white space is added (a document that drops white
    // space would drop it). `written` is called after each node.
    FormatWriter(NodeWriter& writer, bool indent, std::function<void()> written);

    void elementStarted(xmlNodePtr element) override;
    void elementEnded(xmlNodePtr element) override;
    void leafCompleted(xmlNodePtr node) override;

    // What writing raised (a character the encoding cannot hold); nothing is
    // written after it.
    std::exception_ptr failure() const { return failure_; }

private:
    struct OpenElement {
        bool tagOpen = true;       // its start tag still waits for ">" or "/>"
        bool hasChildren = false;  // in the copy
    };

    template <typename Write>
    void guarded(Write&& write);
    void beforeChild(bool text);
    void afterChild(bool text);
    std::string lineStart() const;

    NodeWriter& writer_;
    bool indent_;
    std::function<void()> written_;
    std::vector<OpenElement> open_;
    std::exception_ptr failure_;
};

}  // namespace quillon
