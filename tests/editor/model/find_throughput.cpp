// Measures Find on a large generated XML document against `grep -c` on the
// same bytes in a file. Run by hand:
//   find_throughput [megabytes]   (default 50)

#include "editor/model/find.h"
#include "text/line_list.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace quillon;
using Clock = std::chrono::steady_clock;

// Builds at least `bytes` bytes of CRLF text. The size is tested only before each product, so the
// result runs over by up to one product and the closing tag. The description lines end in spaces,
// giving the search trailing blanks to leave out.
std::string catalogue(std::size_t bytes)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    text += "<catalog xmlns=\"http://example.com/ns/catalog\" version=\"2.1\">\r\n";
    for (int n = 0; text.size() < bytes; ++n) {
        const std::string id = std::to_string(n);
        text += "  <product id=\"p" + id + "\" sku='SKU-" + id + "' available=\"true\">\r\n";
        text += "    <name>Widget number " + id + "</name>\r\n";
        text += "    <price currency=\"EUR\">" + std::to_string(n % 1000) + ".95</price>\r\n";
        text += "    <description>A sturdy widget, see www.example.com/info for care and use; rated " +
                std::to_string(n % 5) + " of 5.</description>   \r\n";
        text += "    <tags><tag>tools</tag><tag>garden</tag></tags>\r\n";
        text += "  </product>\r\n";
    }
    text += "</catalog>\r\n";
    return text;
}

// Takes the fastest of five runs, the one least disturbed by other work on the machine. `run` is
// called each time, so it must be repeatable.
template <typename Run>
double bestMilliseconds(Run run)
{
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

// The exit status is 0 only when no search for the absent word hits and the search for the closing
// tag does.
int main(int argc, char** argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 50.0;
    // A megabyte is a million bytes here, so the default asks for 50,000,000.
    const std::string text = catalogue(static_cast<std::size_t>(megabytes * 1e6));
    const std::string path = "/tmp/quillon_find_throughput.xml";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before grep opens it.
    std::ofstream(path, std::ios::binary) << text;
    const LineList lines = LineList::fromText(text);
    std::printf("document: %d lines, %.1f MB\n", lines.size(), text.size() / 1e6);

    // The generated text must not contain this word: a hit would end a search early and its time
    // would no longer cover the document.
    const char* missing = "gadget";
    const std::string grep = std::string("grep -c ") + missing + " " + path + " > /dev/null";
    // The time includes starting a shell and grep. A result of -1 means that no child could be
    // started; grep finding no line is not an error here.
    const double grepMs = bestMilliseconds([&] {
        if (std::system(grep.c_str()) == -1)
            std::perror("grep");
    });
    std::printf("grep -c %-26s %8.1f ms\n", missing, grepMs);

    const TextPos top{0, 0};
    // Searches going up start on the last line and cover everything above it.
    const TextPos bottom{lines.size() - 1, 0};
    struct Case {
        const char* name;
        TextPos from;
        FindOptions options;
    };
    const Case cases[] = {
        {"down", top, {true, false, false}},
        {"down, match case", top, {true, false, true}},
        {"down, whole word", top, {true, true, false}},
        {"up", bottom, {false, false, false}},
        {"up, match case", bottom, {false, false, true}},
    };
    int failures = 0;
    for (const Case& c : cases) {
        bool found = false;
        const double ms = bestMilliseconds([&] {
            found = findText(lines, c.from, {c.from, c.from}, missing, c.options).has_value();
        });
        // The ratio is find's time over grep's, so 2.00x means twice as slow.
        std::printf("find %-28s %8.1f ms  %.2fx grep%s\n", c.name, ms, ms / grepMs, found ? "  FOUND?" : "");
        failures += found;
    }
    // A common word found at the far end: every line before it holds
    // candidates that the first/last byte filter must weed out.
    const double nearEnd = bestMilliseconds([&] {
        // Written in capitals, this matches the closing tag only because match case is off.
        failures += !findText(lines, top, {top, top}, "</CATALOG>", {true, false, false}).has_value();
    });
    std::printf("find a word on the last line (down)  %8.1f ms\n", nearEnd);
    std::remove(path.c_str());
    return failures;
}
