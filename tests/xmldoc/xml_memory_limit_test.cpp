// The commands on a 20 MB generated document under an address-space limit
// (ulimit -v) far below what the document's tree needs: activation, Save,
// Format and Validate stream and fit; building the tree under the same limit
// fails, so the limit is one the tree would break.
//
// Registered only without the sanitizers, whose shadow memory takes address
// space of its own.

#include "bench/xml_generator.h"
#include "tests/support/xmldoc_oracles/tree_parse_summary.h"
#include "xmldoc/xml_formatter.h"
#include "xmldoc/xml_validation.h"
#include "xmldoc_test_support.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

namespace quillon {
namespace {

constexpr std::size_t kDocumentBytes = 20'000'000;
// Room for the commands beyond what the process holds already (the text, its
// lines): about five times the document. Its tree takes more than ten.
constexpr long kRoomKilobytes = 5 * 20'000;

long addressSpaceKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0)
            return std::stol(line.substr(7));
    }
    return 0;
}

// Caps the child's address space at what it uses now plus the room. Memory
// the heap holds free (left by generating the documents) is taken off the
// room: the commands could reuse it without asking for more.
bool limitAddressSpace(long roomKilobytes = kRoomKilobytes)
{
    malloc_trim(0);
    const long used = addressSpaceKilobytes();
    if (used == 0)
        return false;
    const long heldFree = static_cast<long>(mallinfo2().fordblks / 1024);
    const rlim_t limit = static_cast<rlim_t>(used + roomKilobytes - heldFree) * 1024;
    const rlimit bounds{limit, limit};
    return setrlimit(RLIMIT_AS, &bounds) == 0;
}

struct Documents {
    LineList plain;
    LineList withDocumentType;
    std::string savePath;
};

LineList generated(bool documentType)
{
    bench::GeneratorTarget target;
    target.minBytes = kDocumentBytes;
    target.documentType = documentType;
    return LineList::fromText(bench::generateCatalogue(target));
}

int streamedCommands(void* argument)
{
    const auto& documents = *static_cast<const Documents*>(argument);
    if (!limitAddressSpace())
        return 2;
    try {
        TXMLDocument doc;
        doc.setXML(documents.plain);
        doc.setActive(true);
        doc.saveToFile(documents.savePath);
        const FormattedLines formatted = formatLines(documents.plain, "ISO-8859-1", true);
        if (formatted.lines.size() < documents.plain.size())
            return 3;
        TXMLDocument validated;
        const LineList& lines = documents.withDocumentType;
        const ValidationOutcome outcome =
            validateXml(validated, lines, [&lines] { return std::make_unique<LinesSource>(lines); });
        return outcome.valid ? 0 : 4;
    } catch (const std::exception&) {
        return 1;
    }
}

int treeParse(void* argument)
{
    const auto& documents = *static_cast<const Documents*>(argument);
    if (!limitAddressSpace())
        return 2;
    try {
        return treeParseOfLines(documents.plain, poPreserveWhiteSpace).succeeded ? 0 : 1;
    } catch (const std::exception&) {
        return 1;
    }
}

TEST(XmlMemoryLimitTest, CommandsStreamWithinALimitTheTreeExceeds)
{
    test::TempFolder folder;
    Documents documents{generated(false), generated(true), folder.file("saved.xml")};

    EXPECT_EQ(test::runInChild(false, &streamedCommands, &documents), 0)
        << "1: a command ran out of memory, 2: no limit could be set, 3: Format lost lines, 4: not valid";
    std::string saved;
    for (int i = 0; i < documents.plain.size(); ++i)
        saved.append(documents.plain[i]).append("\n");
    EXPECT_EQ(test::readFile(documents.savePath), saved);
    EXPECT_NE(test::runInChild(false, &treeParse, &documents), 0)
        << "the tree fits in the limit, or a parse that ran out of memory was taken for a success";
}

// A flat list of records, validated: libxml2 checks the root's children
// against its model when the root ends, from their names, and a parse that
// kept them all for it would keep two nodes a record (the record and the
// line break after it). Half of what those take is room enough: the records
// go as the parse passes them.
constexpr long kNodeBytes = 120;  // libxml2's xmlNode on a 64-bit system

struct Records {
    LineList lines;
    long records = 0;
};

int validateRecords(void* argument)
{
    const auto& records = *static_cast<const Records*>(argument);
    const long keptKilobytes = records.records * 2 * kNodeBytes / 1024;
    if (!limitAddressSpace(keptKilobytes / 2))
        return 2;
    try {
        TXMLDocument validated;
        const LineList& lines = records.lines;
        const ValidationOutcome outcome =
            validateXml(validated, lines, [&lines] { return std::make_unique<LinesSource>(lines); });
        return outcome.valid ? 0 : 4;
    } catch (const std::exception&) {
        return 1;
    }
}

TEST(XmlMemoryLimitTest, ValidateFreesTheRecordsOfAFlatListAsItGoes)
{
    bench::GeneratorTarget target;
    target.minBytes = kDocumentBytes;
    target.shape = bench::DocumentShape::denseRecords;
    const std::string text = bench::generateCatalogue(target);
    Records records{LineList::fromText(text), 0};
    for (std::size_t at = text.find("</record>"); at != std::string::npos; at = text.find("</record>", at + 1))
        ++records.records;
    ASSERT_GT(records.records, 100000);
    EXPECT_EQ(test::runInChild(false, &validateRecords, &records), 0)
        << "1: Validate ran out of memory, 2: no limit could be set, 4: not valid";
}

}  // namespace
}  // namespace quillon
