// Measures colouring speed on large generated XML documents. Run by hand:
//   syntax_throughput [megabytes]   (default 50)

#include "text/line_list.h"
#include "editor/syntax/line_colourer.h"
#include "editor/syntax/style_sets.h"
#include "editor/syntax/styled_spans.h"
#include "editor/syntax/styling_cache.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace quillon;
using Clock = std::chrono::steady_clock;

// An indented catalogue with attributes, numbers, addresses and, if asked, comments.
std::string catalogue(std::size_t bytes, bool comments)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (comments)
        text += "<!-- Product catalogue, generated for measuring -->\n";
    text += "<catalog xmlns=\"http://example.com/ns/catalog\" version=\"2.1\">\n";
    // The size is tested only between whole products, so the text runs past the requested bytes by
    // at most one product plus the closing tag.
    for (int n = 0; text.size() < bytes; ++n) {
        const std::string id = std::to_string(n);
        text += "  <product id=\"p" + id + "\" sku='SKU-" + id + "' available=\"true\">\n";
        text += "    <name>Widget number " + id + "</name>\n";
        // The remainder keeps prices between 0.95 and 999.95 however many products there are.
        text += "    <price currency=\"EUR\">" + std::to_string(n % 1000) + ".95</price>\n";
        text += "    <weight unit=\"kg\">1.25e-1</weight>\n";
        text += "    <link href=\"https://example.com/products/" + id + "\"/>\n";
        text += "    <description>A sturdy widget, see www.example.com/info for care and use; rated " +
                std::to_string(n % 5) + " of 5.</description>\n";
        // Without comments the text has no "-->" anywhere, which main relies on when it opens a
        // comment at the top.
        if (comments)
            text += "    <!-- stock checked -->\n";
        text += "    <tags><tag>tools</tag><tag>garden</tag></tags>\n";
        text += "  </product>\n";
    }
    text += "</catalog>\n";
    return text;
}

// Adds up the sizes of the lines as colourLine receives them, so the speeds relate to the text
// really scanned.
std::size_t textBytes(const LineList& lines)
{
    std::size_t bytes = 0;
    for (int i = 0; i < lines.size(); ++i)
        bytes += lines[i].size();
    return bytes;
}

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Counts processor time used by the whole process, in seconds, with the nanosecond part scaled by
// 1e-9.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// Both fields start at a huge value so that the first pass always replaces them.
struct Timing {
    double wall = 1e9;
    double cpu = 1e9;  // unaffected by waiting for a busy machine
};

// Best of three passes over the whole text.
template <typename Pass>
Timing bestOfThree(Pass pass)
{
    Timing best;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        const double cpuStart = cpuSeconds();
        pass();
        // The two minima are kept apart, so the best CPU time and the best wall time may come from
        // different passes. The CPU clock is started last and read first, which keeps its interval
        // inside the wall clock's.
        best.cpu = std::min(best.cpu, cpuSeconds() - cpuStart);
        best.wall = std::min(best.wall, seconds(start));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 50.0;
    const LineColourer colourer(AdvXMLMemoStyler1());
    const EditorColours editor{0x800000, 0, 0xFFFFFF, {0x0000FF, 0xFFFFFF, fsUnderline}};

    // A megabyte is a million bytes here, so the default of 50 asks for 50,000,000.
    const LineList lines = LineList::fromText(catalogue(static_cast<std::size_t>(megabytes * 1e6), true));
    const double mb = textBytes(lines) / 1e6;
    std::printf("document: %d lines, %.1f MB of line text\n", lines.size(), mb);

    std::size_t sink = 0;  // keeps the work from being optimised away
    std::vector<Piece> pieces;
    const Timing withPieces = bestOfThree([&] {
        // Every pass begins with nothing open and hands each line's end state to the next line, so
        // the lines must be taken in order.
        ScanState state;
        for (int i = 0; i < lines.size(); ++i) {
            state = colourer.colourLine(lines[i], state, &pieces);
            sink += pieces.size();
        }
    });
    // This repeats the colouring and adds the conversion to spans, so the gap to the first
    // measurement is the cost of styledSpans.
    const Timing withSpans = bestOfThree([&] {
        ScanState state;
        for (int i = 0; i < lines.size(); ++i) {
            state = colourer.colourLine(lines[i], state, &pieces);
            sink += styledSpans(pieces, colourer, editor).size();
        }
    });
    // Built once, outside the timed passes, so its construction is not counted. The passes below
    // then fill spans without going through a list of pieces.
    const PieceLooks looks(colourer, editor);
    std::vector<StyledSpan> spans;
    const Timing straightToSpans = bestOfThree([&] {
        ScanState state;
        for (int i = 0; i < lines.size(); ++i) {
            state = colourer.colourLine(lines[i], state, looks, spans);
            sink += spans.size();
        }
    });
    // With a null pieces pointer only the end state comes back, which is all that is needed to
    // start the next line.
    const Timing stateOnly = bestOfThree([&] {
        ScanState state;
        for (int i = 0; i < lines.size(); ++i)
            state = colourer.colourLine(lines[i], state, nullptr);
        // openBracket is -1 when no bracket is open; adding that wraps the unsigned sum, which
        // matters little as sink is only compared with zero.
        sink += state.openBracket;
    });
    std::printf("                 wall clock   CPU time\n");
    // Speed is size over best time: 50 MB in 0.25 s prints as 200.0 MB/s.
    std::printf("pieces:          %7.1f MB/s %7.1f MB/s\n", mb / withPieces.wall, mb / withPieces.cpu);
    std::printf("pieces + spans:  %7.1f MB/s %7.1f MB/s\n", mb / withSpans.wall, mb / withSpans.cpu);
    std::printf("spans directly:  %7.1f MB/s %7.1f MB/s\n", mb / straightToSpans.wall, mb / straightToSpans.cpu);
    std::printf("state only:      %7.1f MB/s %7.1f MB/s\n", mb / stateOnly.wall, mb / stateOnly.cpu);

    // Opening a comment at the top of a 6 MB document without comments changes
    // every line's state.
    LineList six = LineList::fromText(catalogue(6'000'000, false));
    StylingCache cache;
    cache.attach(&colourer);
    auto start = Clock::now();
    // Asking for the state after the last line makes the still empty cache scan the whole
    // document.
    cache.stateAt(six.size(), six);
    std::printf("6 MB, %d lines: first state at the end    %7.2f ms\n", six.size(), seconds(start) * 1e3);
    six.insertInLine(1, 0, "x");
    // The text is edited first and the cache told afterwards, before the next query: from index 1,
    // one line was replaced by one. The rescan can then stop as soon as a line's end state matches
    // the remembered one.
    cache.linesChanged(1, 1, 1);
    start = Clock::now();
    cache.stateAt(six.size(), six);
    std::printf("6 MB: after typing on line 2            %7.3f ms\n", seconds(start) * 1e3);
    six.insertInLine(0, 0, "<!--");
    cache.linesChanged(0, 1, 1);
    // The counter keeps growing over the cache's life, so the earlier scans are subtracted to
    // leave only this rescan.
    const std::uint64_t before = cache.linesScanned();
    start = Clock::now();
    const ScanState end = cache.stateAt(six.size(), six);
    std::printf("6 MB: after typing \"<!--\" at the top     %7.2f ms (%llu lines rescanned, ends %s)\n",
                seconds(start) * 1e3, static_cast<unsigned long long>(cache.linesScanned() - before),
                end.inComment ? "in a comment" : "outside comments");
    // Using sink in the exit code makes its value observable; the program returns 0 whenever the
    // sum is not zero.
    return sink == 0 ? 1 : 0;
}
