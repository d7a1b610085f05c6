// The benchmark's order of work: per size, each command's reference run and
// Quillon's run side by side, so both see the same machine load.
#include "bench/bench_runner.h"

#include "bench/bench_session.h"
#include "bench/child_process.h"
#include "bench/editing_bench.h"
#include "bench/measurement_child.h"
#include "bench/reference_tools.h"
#include "bench/timing.h"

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

// A /proc/self/status figure in kilobytes ("VmHWM:   12345 kB").
long statusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    }
    return 0;
}

std::string processorName()
{
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line)) {
        if (line.rfind("model name", 0) == 0) {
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
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    return text;
}

std::string sizeLabel(double megabytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g MB", megabytes);
    return text;
}

void progress(const std::string& where, const char* what, Timing quillon, Timing reference = {NAN, NAN})
{
    if (std::isnan(reference.wall))
        std::fprintf(stderr, "[%s] %-22s %10.4f s (cpu %.4f s)\n", where.c_str(), what, quillon.wall, quillon.cpu);
    else
        std::fprintf(stderr, "[%s] %-22s %10.4f s   reference %10.4f s   %.2f x (cpu %.2f x)\n", where.c_str(), what,
                     quillon.wall, reference.wall, quillon.wall / reference.wall, quillon.cpu / reference.cpu);
}

// Runs the reference and Quillon alternately, `runs` times, and keeps both medians.
Comparison compare(int runs, const std::function<Timing()>& quillon, const std::function<Timing()>& reference)
{
    std::vector<Timing> ours;
    std::vector<Timing> theirs;
    for (int run = 0; run < runs; ++run) {
        theirs.push_back(reference());
        ours.push_back(quillon());
    }
    return {median(ours), median(theirs)};
}

Timing medianOf(int runs, const std::function<Timing()>& measure)
{
    std::vector<Timing> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(measure());
    return median(times);
}

}  // namespace

BenchRunner::BenchRunner(BenchOptions options, std::string self) : options_(std::move(options)), self_(std::move(self))
{
    workDirectory_ = options_.workDirectory;
    if (workDirectory_.empty()) {
        char pattern[] = "/tmp/quillon-bench-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("Cannot make a work folder under /tmp");
        workDirectory_ = pattern;
        ownsWorkDirectory_ = true;
    }
    std::filesystem::create_directories(workDirectory_);
}

BenchRunner::~BenchRunner()
{
    if (ownsWorkDirectory_) {
        std::error_code ignored;
        std::filesystem::remove_all(workDirectory_, ignored);
    }
}

std::string BenchRunner::workPath(const std::string& name) const
{
    return workDirectory_ + "/" + name;
}

int BenchRunner::runsFor(double megabytes) const
{
    return megabytes >= options_.bigFromMegabytes ? options_.bigRepeat : options_.repeat;
}

BenchResults BenchRunner::run()
{
    BenchResults results;
    results.date = today();
    results.cores = std::thread::hardware_concurrency();
    results.processor = processorName();
    for (double megabytes : options_.sizesMegabytes)
        results.sizes.push_back(measureSize(megabytes));
    for (double megabytes : options_.unicodeSizesMegabytes)
        results.sizes.push_back(measureUnicodeSize(megabytes));
    results.editing = measureEditing();
    return results;
}

SizeResults BenchRunner::measureSize(double megabytes)
{
    const std::string label = sizeLabel(megabytes);
    std::fprintf(stderr, "[%s] generating the document\n", label.c_str());
    SizeResults results;
    GeneratorTarget target;
    target.minBytes = static_cast<std::size_t>(megabytes * 1e6);
    target.documentType = false;
    const std::string name = "catalogue-" + label.substr(0, label.find(' '));
    results.file = writeGeneratedDocument(workPath(name + ".xml"), target);
    target.documentType = true;
    results.validatedFile = writeGeneratedDocument(workPath(name + "-dtd.xml"), target);
    results.runs = runsFor(megabytes);
    const DocumentFile& file = results.file;
    const std::string saved = workPath("saved.xml");
    const int runs = results.runs;
    // Every Quillon measurement runs in a fresh process, as every reference run does.
    auto quillon = [this, &saved](const char* name, const DocumentFile& document) {
        return measureInChild(self_, name, document, saved, workPath("measurement.txt"));
    };

    results.open = compare(runs, [&] { return quillon("open", file); }, [&] { return timeXmllintParse(file); });
    progress(label, "Open", results.open.quillon, results.open.reference);
    results.save =
        compare(runs, [&] { return quillon("save", file); }, [&] { return timeXmllintSave(file, saved); });
    progress(label, "Save as", results.save.quillon, results.save.reference);
    results.format =
        compare(runs, [&] { return quillon("format", file); }, [&] { return timeXmllintFormat(file); });
    progress(label, "Format", results.format.quillon, results.format.reference);
    const DocumentFile& validated = results.validatedFile;
    results.validate =
        compare(runs, [&] { return quillon("validate", validated); }, [&] { return timeXmllintValidate(validated); });
    progress(label, "Validate", results.validate.quillon, results.validate.reference);
    results.find = compare(runs, [&] { return quillon("find", file); }, [&] { return timeGrepMissing(file); });
    progress(label, "Find (missing word)", results.find.quillon, results.find.reference);
    results.colour = medianOf(runs, [&] { return quillon("colour", file); });
    progress(label, "Colour every line", results.colour);
    results.selectAllCopy = medianOf(runs, [&] { return quillon("copy", file); });
    progress(label, "Select All + Copy", results.selectAllCopy);
    measurePeakMemory(results);
    std::fprintf(stderr, "[%s] peak memory after Open %ld kB (at rest %ld kB), xmllint --noout %ld kB\n",
                 label.c_str(), results.peakKilobytes, results.restKilobytes, results.xmllintPeakKilobytes);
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
    results.file = writeGeneratedDocument(workPath("catalogue-utf8.xml"), target);
    results.runs = runsFor(megabytes);
    const DocumentFile& file = results.file;
    const int runs = results.runs;
    auto quillon = [this, &file](const char* name) {
        return measureInChild(self_, name, file, workPath("saved.xml"), workPath("measurement.txt"));
    };
    results.open = compare(runs, [&] { return quillon("open"); }, [&] { return timeXmllintParse(file); });
    progress(label, "Open", results.open.quillon, results.open.reference);
    results.find = compare(runs, [&] { return quillon("find"); }, [&] { return timeGrepMissing(file); });
    progress(label, "Find (missing word)", results.find.quillon, results.find.reference);
    results.colour = medianOf(runs, [&] { return quillon("colour"); });
    progress(label, "Colour every line", results.colour);
    std::remove(file.path.c_str());
    return results;
}

void BenchRunner::measurePeakMemory(SizeResults& results)
{
    const std::string report = workPath("open-only.txt");
    const ChildRun child = runChild({self_, "--open-only", results.file.path}, report, "");
    if (child.exitCode != 0)
        throw std::runtime_error("The open-only run failed on " + results.file.path);
    std::ifstream in(report);
    std::string word;
    long value = 0;
    while (in >> word >> value) {
        if (word == "rest-kb")
            results.restKilobytes = value;
        else if (word == "peak-kb")
            results.peakKilobytes = value;
    }
    std::remove(report.c_str());
    if (results.peakKilobytes == 0)
        throw std::runtime_error("The open-only run reported no peak memory");
    results.xmllintPeakKilobytes = xmllintParsePeakKilobytes(results.file);
}

namespace {

// The median keystroke and the slowest one's wall time.
std::pair<Timing, double> medianAndSlowest(const std::vector<Timing>& keys)
{
    double slowest = 0;
    for (const Timing& key : keys)
        slowest = std::max(slowest, key.wall);
    return {median(keys), slowest};
}

}  // namespace

EditingResults BenchRunner::measureEditing()
{
    EditingResults results;
    GeneratorTarget lines;
    lines.minLines = static_cast<std::size_t>(options_.keystrokeLines);
    lines.documentType = false;
    std::fprintf(stderr, "[typing] generating a document of %ld lines\n", options_.keystrokeLines);
    results.keystrokeFile = writeGeneratedDocument(workPath("lines.xml"), lines);
    results.keystrokes = options_.keystrokes;
    std::tie(results.keystrokeMedian, results.keystrokeMax) =
        medianAndSlowest(timeKeystrokesAtTop(results.keystrokeFile, options_.keystrokes));
    progress("typing", "one key at line 1", results.keystrokeMedian);
    std::remove(results.keystrokeFile.path.c_str());

    lines.unicodeText = true;
    results.unicodeKeystrokeFile = writeGeneratedDocument(workPath("lines-utf8.xml"), lines);
    std::tie(results.unicodeKeystrokeMedian, results.unicodeKeystrokeMax) =
        medianAndSlowest(timeKeystrokesAtTop(results.unicodeKeystrokeFile, options_.keystrokes, U'\u00e9'));
    progress("typing", "one key at line 1, UTF-8", results.unicodeKeystrokeMedian);
    std::remove(results.unicodeKeystrokeFile.path.c_str());

    GeneratorTarget uncommented;
    uncommented.minBytes = static_cast<std::size_t>(options_.commentMegabytes * 1e6);
    uncommented.comments = false;
    uncommented.documentType = false;
    results.commentFile = writeGeneratedDocument(workPath("no-comments.xml"), uncommented);
    results.commentRuns = options_.repeat;
    results.commentMedian = median(timeCommentOpenerAtTop(results.commentFile, options_.repeat));
    progress("typing", "<!-- at the top", results.commentMedian);
    std::remove(results.commentFile.path.c_str());
    return results;
}

int runOpenOnly(const std::string& path)
{
    BenchSession session;
    const long rest = statusKilobytes("VmHWM");
    session.open(path);
    std::printf("rest-kb %ld\npeak-kb %ld\n", rest, statusKilobytes("VmHWM"));
    return 0;
}

}  // namespace quillon::bench
