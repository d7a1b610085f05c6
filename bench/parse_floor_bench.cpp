// Open and Validate against libxml2's streaming reader, and the peaks of the
// commands on a document with an ID on every record.
#include "bench/parse_floor_bench.h"

#include "bench/child_process.h"
#include "bench/measurement_child.h"

#include <cstdio>
#include <stdexcept>

namespace quillon::bench {

namespace {

// %g drops trailing zeros, so 100.0 becomes "100" and 2.5 stays "2.5".
std::string sizeName(double megabytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", megabytes);
    return text;
}

// xmllint with its streaming reader (xmlTextReader), which frees each node
// once read; it must accept the document, or there is nothing to compare.
Timing timeStreamingReader(const DocumentFile& file, bool validating)
{
    std::vector<std::string> argv = {"xmllint", "--stream", "--noout", file.path};
    // Inserted after --stream, which gives: xmllint --stream --valid --noout FILE.
    if (validating)
        argv.insert(argv.begin() + 2, "--valid");
    const ChildRun run = runChild(argv);
    if (run.exitCode != 0) {
        throw std::runtime_error("xmllint --stream" + std::string(validating ? " --valid" : "") + " rejected " +
                                 file.path + " (exit code " + std::to_string(run.exitCode) + ")");
    }
    // These times are those of the xmllint process as runChild reports them, while Quillon's come
    // from the clock inside its child, around the command alone.
    return {run.seconds, run.cpuSeconds};
}

// Keeps references to the plan and the processor picker, so both must outlive it. Each public
// method writes its own documents, measures on them and removes them at the end; an exception on
// the way leaves them in the work folder.
class FloorRunner {
public:
    FloorRunner(const ParseFloorPlan& plan, ProcessorPicker& processors) : plan_(plan), processors_(processors) {}

    // Makes two documents from the same target, one without a DTD for Open and one with it for
    // Validate. A size of 50 asks for at least 50000000 bytes, as a megabyte is 1e6 here.
    FloorComparison compare(const char* shapeName, DocumentShape shape)
    {
        FloorComparison result;
        result.shape = shapeName;
        GeneratorTarget target;
        target.minBytes = static_cast<std::size_t>(plan_.compareMegabytes * 1e6);
        target.shape = shape;
        target.documentType = false;
        std::fprintf(stderr, "[floor] generating %s, %s MB\n", shapeName, sizeName(plan_.compareMegabytes).c_str());
        // Any shape but the catalogue gets the name "dense", so a third shape compared here would
        // need a name of its own.
        const std::string name = std::string("floor-") + (shape == DocumentShape::catalogue ? "catalogue" : "dense");
        result.file = writeGeneratedDocument(plan_.workPath(name + ".xml"), target);
        target.documentType = true;
        result.validatedFile = writeGeneratedDocument(plan_.workPath(name + "-dtd.xml"), target);
        // Quillon and the reader alternate, both halves of a pair on the
        // processor picked for it.
        for (int run = 0; run < plan_.runs; ++run) {
            processors_.pinToFastest();
            // Each run adds one entry to both lists of a comparison. The ratios pair them by index
            // and throw when the lists differ in length.
            result.open.quillon.runs.push_back(measure("open", result.file));
            result.open.reference.push_back(timeStreamingReader(result.file, false));
            processors_.pinToFastest();
            result.validate.quillon.runs.push_back(measure("validate", result.validatedFile));
            result.validate.reference.push_back(timeStreamingReader(result.validatedFile, true));
        }
        report(shapeName, "Open", result.open);
        report(shapeName, "Validate", result.validate);
        std::remove(result.file.path.c_str());
        std::remove(result.validatedFile.path.c_str());
        return result;
    }

    void peaks(ParseFloorResults& results)
    {
        GeneratorTarget target;
        target.minBytes = static_cast<std::size_t>(plan_.peakMegabytes * 1e6);
        target.shape = DocumentShape::identifiedRecords;
        std::fprintf(stderr, "[floor] generating records with IDs, %s MB\n", sizeName(plan_.peakMegabytes).c_str());
        results.peakFile = writeGeneratedDocument(plan_.workPath("floor-ids.xml"), target);
        // The entries refer to the lists inside results, so what the loop below adds goes straight
        // to the caller.
        const struct {
            const char* measurement;
            Runs& runs;
        } commands[] = {{"open", results.openPeak}, {"save", results.savePeak}, {"validate", results.validatePeak}};
        // The commands take turns within each run instead of running in blocks, so a change in the
        // machine's load is spread over all three.
        for (int run = 0; run < plan_.runs; ++run) {
            for (const auto& command : commands) {
                processors_.pinToFastest();
                command.runs.runs.push_back(measure(command.measurement, results.peakFile));
            }
        }
        for (const auto& command : commands) {
            std::fprintf(stderr, "[floor] %-8s peak %ld MiB (cpu %.4f s)\n", command.measurement,
                         command.runs.peakKilobytes() / 1024, command.runs.median().cpu);
        }
        std::remove(results.peakFile.path.c_str());
    }

private:
    // All measurements share one report path and one save target. That works because they run one
    // after the other and the report is removed once read; two at a time would need paths of their
    // own.
    Measurement measure(const char* name, const DocumentFile& file)
    {
        return measureInChild(plan_.self, name, file, plan_.workPath("floor-saved.xml"),
                              plan_.workPath("floor-measurement.txt"));
    }

    // The ratios are medians over the pairs, not quotients of the two medians printed beside them,
    // so they need not match: 1, 4, 9 s against 4, 2, 3 s prints medians 4 and 3 but a ratio of 2.
    static void report(const char* shape, const char* command, const Comparison& c)
    {
        std::fprintf(stderr, "[floor] %s, %-8s cpu %.4f s   xmllint --stream cpu %.4f s   %.2f x (wall %.2f x)\n",
                     shape, command, c.quillon.median().cpu, c.referenceMedian().cpu, c.cpuRatio(), c.ratio());
    }

    const ParseFloorPlan& plan_;
    ProcessorPicker& processors_;
};

}  // namespace

ParseFloorResults measureParseFloor(const ParseFloorPlan& plan, ProcessorPicker& processors)
{
    ParseFloorResults results;
    results.runs = plan.runs;
    FloorRunner runner(plan, processors);
    // A size of 0 turns this half off and leaves the comparisons empty; the peaks below have their
    // own switch of the same kind.
    if (plan.compareMegabytes > 0) {
        results.comparisons.push_back(runner.compare("catalogue", DocumentShape::catalogue));
        results.comparisons.push_back(runner.compare("dense records", DocumentShape::denseRecords));
    }
    if (plan.peakMegabytes > 0)
        runner.peaks(results);
    return results;
}

}  // namespace quillon::bench
