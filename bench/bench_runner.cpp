// The benchmark's order of work: per size, each command's reference run and
// Quillon's run side by side, so both see the same machine load.
#include "bench/bench_runner.h"

#include "bench/child_process.h"
#include "bench/editing_bench.h"
#include "bench/huge_document_bench.h"
#include "bench/measurement_child.h"
#include "bench/parse_floor_bench.h"
#include "bench/processor_choice.h"
#include "bench/reference_tools.h"
#include "bench/timing.h"
#include "bench/window_pauses_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <tuple>
#include <utility>

namespace quillon::bench {

namespace {

// The one-minute load average, which tells how busy the machine was.
double loadAverage()
{
    // A file that cannot be opened leaves the stream failed, and extraction from a failed stream
    // does not touch its target. The result then stays NAN instead of passing for an idle machine.
    std::ifstream in("/proc/loadavg");
    double load = NAN;
    in >> load;
    return load;
}

std::string processorName()
{
    // The loop returns at the first "model name" line, so a machine with many cores is named once,
    // after the first processor listed. Without such a line the fallback text is used.
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line)) {
        if (line.rfind("model name", 0) == 0) {
            // The value starts two characters past the colon, which skips the colon and the space:
            // "model name : Foo" gives "Foo". A line without a colon is returned whole.
            const std::size_t colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "unknown processor";
}

std::string today()
{
    const std::time_t now = std::time(nullptr);
    char text[32];
    // gmtime breaks the time down in UTC, so the fixed "UTC" suffix holds whatever the local time
    // zone is. The result takes 20 characters and a terminator, which fits the buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    return text;
}

// %g drops trailing zeros, so 10.0 becomes "10 MB" and 0.5 becomes "0.5 MB". measureSize cuts this
// label at its space to name files, so the number has to come first and be followed by a space.
std::string sizeLabel(double megabytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g MB", megabytes);
    return text;
}

void progress(const std::string& where, const char* what, const Runs& quillon)
{
    const Timing median = quillon.median();
    // The peak is turned from kilobytes into MiB by integer division, which drops the fraction:
    // 2047 prints as 1.
    std::fprintf(stderr, "[%s] %-22s %10.4f s (cpu %.4f s), peak %ld MiB\n", where.c_str(), what, median.wall,
                 median.cpu, quillon.peakKilobytes() / 1024);
}

void progress(const std::string& where, const char* what, const Comparison& c)
{
    std::fprintf(stderr, "[%s] %-22s %10.4f s   reference %10.4f s   %.2f x (best %.2f x, cpu %.2f x), peak %ld MiB\n",
                 where.c_str(), what, c.quillon.median().wall, c.referenceMedian().wall, c.ratio(), c.bestRatio(),
                 c.cpuRatio(), c.quillon.peakKilobytes() / 1024);
}

void progress(const std::string& where, const char* what, Timing timing)
{
    std::fprintf(stderr, "[%s] %-22s %10.4f s (cpu %.4f s)\n", where.c_str(), what, timing.wall, timing.cpu);
}

// Runs Quillon and the reference alternately, Quillon first, `runs` times;
// each pair on the processor that is fastest as it starts.
Comparison compare(ProcessorPicker& processors, int runs, const std::function<Measurement()>& quillon,
                   const std::function<Timing()>& reference)
{
    Comparison comparison;
    for (int run = 0; run < runs; ++run) {
        // One pick serves both halves of the pair. Picking again between them could put Quillon
        // and the reference on processors of different speed and skew their ratio.
        processors.pinToFastest();
        comparison.quillon.runs.push_back(quillon());
        // Both vectors grow in step, so entry i of one and entry i of the other come from the same
        // pair. Keep it so when changing the loop.
        comparison.reference.push_back(reference());
    }
    return comparison;
}

// The counterpart of compare() for commands without a reference tool. It too picks a processor
// again before each run, because the fastest one can change while the benchmark goes on.
Runs repeated(ProcessorPicker& processors, int runs, const std::function<Measurement()>& measure)
{
    Runs result;
    for (int run = 0; run < runs; ++run) {
        processors.pinToFastest();
        result.runs.push_back(measure());
    }
    return result;
}

}  // namespace

BenchRunner::BenchRunner(BenchOptions options, std::string self) : options_(std::move(options)), self_(std::move(self))
{
    // The constructor's parameter was moved from in the initialiser list, so the body has to read
    // the member.
    workDirectory_ = options_.workDirectory;
    if (workDirectory_.empty()) {
        // mkdtemp writes the folder's real name over the six X characters, so this must be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/quillon-bench-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("Cannot make a work folder under /tmp");
        workDirectory_ = pattern;
        // Set only for a folder made here, because the destructor deletes an owned folder with
        // everything in it. A folder named in the options is left in place.
        ownsWorkDirectory_ = true;
    }
    // This matters for a folder named in the options: missing parents are created too, and a
    // folder that already exists is accepted.
    std::filesystem::create_directories(workDirectory_);
}

BenchRunner::~BenchRunner()
{
    if (ownsWorkDirectory_) {
        // The overload with an error code reports a failed removal there instead of throwing,
        // since a filesystem error leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(workDirectory_, ignored);
    }
}

std::string BenchRunner::workPath(const std::string& name) const
{
    return workDirectory_ + "/" + name;
}

// The threshold itself counts as big: with bigFromMegabytes at 100, a 100 MB document gets
// bigRepeat runs and a 99 MB one gets repeat.
int BenchRunner::runsFor(double megabytes) const
{
    return megabytes >= options_.bigFromMegabytes ? options_.bigRepeat : options_.repeat;
}

// Each call hands the child the same two paths in the work folder, so measurements must run one
// after another and never overlap.
Measurement BenchRunner::measure(const char* name, const DocumentFile& file)
{
    return measureInChild(self_, name, file, workPath("saved.xml"), workPath("measurement.txt"));
}

BenchResults BenchRunner::run()
{
    BenchResults results;
    results.date = today();
    results.cores = std::thread::hardware_concurrency();
    results.processor = processorName();
    results.loadBefore = loadAverage();
    results.repeat = options_.repeat;
    results.bigRepeat = options_.bigRepeat;
    results.bigFromMegabytes = options_.bigFromMegabytes;
    results.restKilobytes = measureResting();
    std::fprintf(stderr, "[rest] a main window that opens nothing: peak %ld kB\n", results.restKilobytes);
    // windowPausesOnly skips both the parse floor and the commands, while floorOnly returns right
    // after the floor. With both set, only the resting figure is measured.
    if (!options_.windowPausesOnly) {
        results.parseFloor = measureParseFloor({self_, options_.floorMegabytes, options_.floorPeakMegabytes,
                                                runsFor(options_.floorPeakMegabytes),
                                                [this](const std::string& name) { return workPath(name); }},
                                               processors_);
    }
    if (options_.floorOnly)
        return finished(results);
    if (!options_.windowPausesOnly)
        measureCommandsAndTyping(results);
    results.windowPauses =
        measureWindowPauses(self_, options_, processors_, [this](const std::string& name) { return workPath(name); });
    return finished(results);
}

void BenchRunner::measureCommandsAndTyping(BenchResults& results)
{
    // Dereferencing the result needs at least one size in the list.
    const double largest = *std::max_element(options_.sizesMegabytes.begin(), options_.sizesMegabytes.end());
    // Comparing doubles with == is exact here, because largest is a copy of an element of this
    // same list. A largest size listed twice gets the Ctrl+End measurement both times.
    for (double megabytes : options_.sizesMegabytes)
        results.sizes.push_back(measureSize(megabytes, megabytes == largest));
    // These land in the same vector as the ASCII sizes; the unicode flag that measureUnicodeSize
    // sets tells them apart.
    for (double megabytes : options_.unicodeSizesMegabytes)
        results.sizes.push_back(measureUnicodeSize(megabytes));
    results.editing = measureEditing();
    if (options_.hugeMegabytes > 0) {
        processors_.pinToFastest();
        results.huge = measureHugeDocument(self_, options_.hugeMegabytes,
                                           [this](const std::string& name) { return workPath(name); });
    }
}

// Called as the last step on both ways out of run(), so the closing load and the processor figures
// cover everything measured. The results are moved out through the reference, since returning it
// plainly would copy them; the caller's object must not be read afterwards.
BenchResults BenchRunner::finished(BenchResults& results)
{
    results.loadAfter = loadAverage();
    results.processorPicks = processors_.picks();
    results.processorSpread = processors_.largestSpread();
    return std::move(results);
}

long BenchRunner::measureResting()
{
    std::vector<double> peaks;
    for (int run = 0; run < options_.repeat; ++run) {
        processors_.pinToFastest();
        peaks.push_back(static_cast<double>(restingKilobytesInChild(self_, workPath("resting.txt"))));
    }
    // The peaks were collected as doubles for median(); the cast back drops any fraction.
    return static_cast<long>(median(peaks));
}

SizeResults BenchRunner::measureSize(double megabytes, bool largest)
{
    const std::string label = sizeLabel(megabytes);
    std::fprintf(stderr, "[%s] generating the document\n", label.c_str());
    SizeResults results;
    GeneratorTarget target;
    // Megabytes are decimal here: 2.5 gives a minimum of 2,500,000 bytes.
    target.minBytes = static_cast<std::size_t>(megabytes * 1e6);
    target.documentType = false;
    // The label "10 MB" gives "catalogue-10", so the pair of files becomes catalogue-10.xml and
    // catalogue-10-dtd.xml.
    const std::string name = "catalogue-" + label.substr(0, label.find(' '));
    results.file = writeGeneratedDocument(workPath(name + ".xml"), target);
    // The rest of the target stays as it was, so both documents are generated to the same minimum
    // size and differ in the request for a document type.
    target.documentType = true;
    results.validatedFile = writeGeneratedDocument(workPath(name + "-dtd.xml"), target);
    results.runs = runsFor(megabytes);
    const DocumentFile& file = results.file;
    const DocumentFile& validated = results.validatedFile;
    // This is the path that measure() also passes to the child, so xmllint's output goes to the
    // same file system as Quillon's.
    const std::string saved = workPath("saved.xml");
    const int runs = results.runs;

    // Every Quillon measurement runs in a fresh process, as every reference run does.
    results.open = compare(
        processors_, runs, [&] { return measure("open", file); }, [&] { return timeXmllintParse(file); });
    progress(label, "Open", results.open);
    results.save = compare(
        processors_, runs, [&] { return measure("save", file); }, [&] { return timeXmllintSave(file, saved); });
    progress(label, "Save as", results.save);
    results.format = compare(
        processors_, runs, [&] { return measure("format", file); }, [&] { return timeXmllintFormat(file); });
    progress(label, "Format", results.format);
    results.validate = compare(
        processors_, runs, [&] { return measure("validate", validated); },
        [&] { return timeXmllintValidate(validated); });
    progress(label, "Validate", results.validate);
    results.find = compare(
        processors_, runs, [&] { return measure("find", file); }, [&] { return timeGrepMissing(file); });
    progress(label, "Find (missing word)", results.find);
    results.xpath = compare(
        processors_, runs, [&] { return measure("xpath", file); }, [&] { return timeXmllintXPath(file); });
    progress(label, "XPath (one item by its id)", results.xpath);
    results.colour = repeated(processors_, runs, [&] { return measure("colour", file); });
    progress(label, "Colour every line", results.colour);
    results.selectAllCopy = repeated(processors_, runs, [&] { return measure("copy", file); });
    progress(label, "Select All + Copy", results.selectAllCopy);
    if (largest) {
        results.ctrlEnd = repeated(processors_, runs, [&] { return measure("ctrl-end", file); });
        progress(label, "Ctrl+End after typing", results.ctrlEnd);
    }
    results.xmllintPeakKilobytes = xmllintParsePeakKilobytes(file);
    std::fprintf(stderr, "[%s] xmllint --noout peak %ld kB\n", label.c_str(), results.xmllintPeakKilobytes);
    // Removing both files before the next size keeps the work folder from filling up. The returned
    // results still hold their paths, but nothing can be read there any more. If a measurement
    // throws, this is skipped, and only the destructor's removal of an owned folder clears them.
    std::remove(file.path.c_str());
    std::remove(validated.path.c_str());
    return results;
}

// The UTF-8 catalogue: what reading, searching and painting characters of
// more than one byte costs.
SizeResults BenchRunner::measureUnicodeSize(double megabytes)
{
    const std::string label = sizeLabel(megabytes) + " UTF-8";
    std::fprintf(stderr, "[%s] generating the document\n", label.c_str());
    SizeResults results;
    results.unicode = true;
    GeneratorTarget target;
    target.minBytes = static_cast<std::size_t>(megabytes * 1e6);
    target.documentType = false;
    target.unicodeText = true;
    // One fixed name serves all UTF-8 sizes, because each document is removed before the next one
    // is generated.
    results.file = writeGeneratedDocument(workPath("catalogue-utf8.xml"), target);
    results.runs = runsFor(megabytes);
    const DocumentFile& file = results.file;
    const int runs = results.runs;
    results.open = compare(
        processors_, runs, [&] { return measure("open", file); }, [&] { return timeXmllintParse(file); });
    progress(label, "Open", results.open);
    results.find = compare(
        processors_, runs, [&] { return measure("find", file); }, [&] { return timeGrepMissing(file); });
    progress(label, "Find (missing word)", results.find);
    results.colour = repeated(processors_, runs, [&] { return measure("colour", file); });
    progress(label, "Colour every line", results.colour);
    std::remove(file.path.c_str());
    return results;
}

namespace {

// The median keystroke and the slowest one's wall time.
std::pair<Timing, double> medianAndSlowest(const std::vector<Timing>& keys)
{
    // With no keystrokes at all the slowest time stays 0.
    double slowest = 0;
    for (const Timing& key : keys)
        slowest = std::max(slowest, key.wall);
    return {median(keys), slowest};
}

}  // namespace

// Three documents are handled in turn: ASCII lines, UTF-8 lines, and a large text without
// comments. Each is generated, typed into and removed before the next. The processor is picked
// once before each series, not before each key, so all keys of a series run under the same pick.
EditingResults BenchRunner::measureEditing()
{
    EditingResults results;
    GeneratorTarget lines;
    lines.minLines = static_cast<std::size_t>(options_.keystrokeLines);
    lines.documentType = false;
    std::fprintf(stderr, "[typing] generating a document of %ld lines\n", options_.keystrokeLines);
    results.keystrokeFile = writeGeneratedDocument(workPath("lines.xml"), lines);
    results.keystrokes = options_.keystrokes;
    processors_.pinToFastest();
    std::tie(results.keystrokeMedian, results.keystrokeMax) =
        medianAndSlowest(timeKeystrokesAtTop(results.keystrokeFile, options_.keystrokes));
    progress("typing", "one key at line 1", results.keystrokeMedian);
    std::remove(results.keystrokeFile.path.c_str());

    // The target keeps its line count and its lack of a document type, so the two keystroke
    // figures differ by the text and the typed character.
    lines.unicodeText = true;
    results.unicodeKeystrokeFile = writeGeneratedDocument(workPath("lines-utf8.xml"), lines);
    processors_.pinToFastest();
    // The typed character, U+00E9, takes two bytes in UTF-8.
    std::tie(results.unicodeKeystrokeMedian, results.unicodeKeystrokeMax) =
        medianAndSlowest(timeKeystrokesAtTop(results.unicodeKeystrokeFile, options_.keystrokes, U'\u00e9'));
    progress("typing", "one key at line 1, UTF-8", results.unicodeKeystrokeMedian);
    std::remove(results.unicodeKeystrokeFile.path.c_str());

    GeneratorTarget uncommented;
    uncommented.minBytes = static_cast<std::size_t>(options_.commentMegabytes * 1e6);
    // A comment in the text would end the typed opener at its own -->, so this document is
    // requested without any.
    uncommented.comments = false;
    uncommented.documentType = false;
    results.commentFile = writeGeneratedDocument(workPath("no-comments.xml"), uncommented);
    // The count is always the plain repeat, however large the document is; runsFor() is not asked
    // here.
    results.commentRuns = options_.repeat;
    processors_.pinToFastest();
    results.commentMedian = median(timeCommentOpenerAtTop(results.commentFile, options_.repeat));
    progress("typing", "<!-- at the top", results.commentMedian);
    std::remove(results.commentFile.path.c_str());
    return results;
}

}  // namespace quillon::bench
