// Parses on threads other than the one that set libxml2 up, as a command run
// off the user-interface thread will: each collects its own first error,
// through its own context, and nothing reaches stderr.

#include "xmldoc/xml_parser.h"
#include "xmldoc/xml_types.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace quillon {
namespace {

constexpr const char* kIdDtd =
    "<!DOCTYPE r [<!ELEMENT r (a*)><!ELEMENT a EMPTY><!ATTLIST a id ID #IMPLIED ref IDREF #IMPLIED>]>\n";

struct ThreadCase {
    const char* name;
    std::string text;
    unsigned options;
};

// One error of each way libxml2 reports: through the context, through the
// thread's handler (the IDREF checks at the end), through the entity loader.
std::vector<ThreadCase> cases()
{
    return {
        {"not well-formed", "<r>\n<a>\n</r>", 0},
        {"IDREF naming no ID", std::string(kIdDtd) + "<r>\n<a id=\"x\"/>\n<a ref=\"y\"/></r>", poValidateOnParse},
        {"external DTD", "<!DOCTYPE r SYSTEM \"r.dtd\">\n<r/>", poValidateOnParse},
        {"valid", std::string(kIdDtd) + "<r><a id=\"x\"/><a ref=\"x\"/></r>", poValidateOnParse},
    };
}

TEST(XmlParseThreadTest, ParsesOnOtherThreadsReportTheirOwnErrorsAndPrintNothing)
{
    const std::vector<ThreadCase> all = cases();
    std::vector<StreamOutcome> here;
    for (const ThreadCase& c : all)
        here.push_back(checkXmlLines(LineList::fromText(c.text), c.options));

    testing::internal::CaptureStderr();
    // All at once, each on its own thread, several times over.
    std::vector<std::vector<StreamOutcome>> there(all.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < all.size(); ++i) {
        threads.emplace_back([&all, &there, i] {
            const LineList lines = LineList::fromText(all[i].text);
            for (int round = 0; round < 20; ++round)
                there[i].push_back(checkXmlLines(lines, all[i].options));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    for (std::size_t i = 0; i < all.size(); ++i) {
        for (const StreamOutcome& outcome : there[i]) {
            EXPECT_EQ(outcome.succeeded, here[i].succeeded) << all[i].name;
            EXPECT_EQ(outcome.record.errorCode, here[i].record.errorCode) << all[i].name;
            EXPECT_EQ(outcome.record.line, here[i].record.line) << all[i].name;
            EXPECT_EQ(outcome.record.reason, here[i].record.reason) << all[i].name;
        }
        EXPECT_EQ(here[i].succeeded, std::string(all[i].name) == "valid") << all[i].name;
    }
}

}  // namespace
}  // namespace quillon
