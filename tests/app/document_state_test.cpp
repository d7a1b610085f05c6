// The document state alone: what the caption and the status line show after
// each event.
#include "app/document_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quillon {
namespace {

// Runs a table of event sequences against the document state and checks what a user would see
// after each. A row holds a function that fires its events on a state made fresh for it, then the
// caption, the status text and the modified flag expected at the end. Rows share nothing, so they
// can be added or reordered freely.
struct StateCase {
    const char* name;
    std::function<void(DocumentState&)> events;
    std::string caption;
    std::string status;
    bool modified;
};

TEST(DocumentState, CaptionAndStatusFollowTheEvents)
{
    const std::vector<StateCase> cases = {
        {"at start", [](DocumentState&) {}, "Quillon", "Status:", false},
        {"changed", [](DocumentState& s) { s.changed(); }, "* Quillon", "Status: changed", true},
        // A file whose text fails to parse: named and unmodified, status left by the load.
        {"file read",
         [](DocumentState& s) {
             // The change comes first so that the read has a flag to clear and a status to leave
             // alone.
             s.changed();
             s.fileRead("/tmp/a.xml", {});
         },
         "Quillon - /tmp/a.xml", "Status: changed", false},
        {"opened",
         [](DocumentState& s) {
             s.fileRead("/tmp/a.xml", {});
             s.opened();
         },
         "Quillon - /tmp/a.xml", "Status: openned", false},
        {"changed after opening",
         [](DocumentState& s) {
             s.fileRead("/tmp/a.xml", {});
             s.opened();
             s.changed();
         },
         "* Quillon - /tmp/a.xml", "Status: changed", true},
        {"saved under another name",
         [](DocumentState& s) {
             s.fileRead("/tmp/a.xml", {});
             s.changed();
             // The caption must take the new path with its letter case kept, and the star set by
             // the change must go.
             s.saved("/tmp/b.XML", {});
         },
         "Quillon - /tmp/b.XML", "Status: saved", false},
    };
    for (const StateCase& c : cases) {
        DocumentState state;
        int notified = 0;
        // Listening starts before the events run, since the count is to cover them all.
        state.addListener([&notified] { ++notified; });
        c.events(state);
        EXPECT_EQ(state.caption(), c.caption) << c.name;
        EXPECT_EQ(state.statusText(), c.status) << c.name;
        EXPECT_EQ(state.modified(), c.modified) << c.name;
        // The row without events is recognised by its name, so renaming it breaks this check. The
        // others need at least one notification, not one per event.
        EXPECT_EQ(notified > 0, std::string(c.name) != "at start") << c.name;
    }
}

}  // namespace
}  // namespace quillon
