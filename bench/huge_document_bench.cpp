// One run of each large-file command on a document of a gigabyte or so.
#include "bench/huge_document_bench.h"

#include "bench/child_process.h"
#include "bench/measurement_child.h"

#include <cstdio>

namespace quillon::bench {

namespace {

HugeRun runOnce(const std::string& self, const char* command, const char* measurement, const DocumentFile& file,
                const std::function<std::string(const std::string&)>& workPath)
{
    // Room for the program, kept below what would wake the kernel's
    // out-of-memory killer, which might pick another process than ours.
    const long cap = availableMemoryKilobytes() / 10 * 9;
    std::fprintf(stderr, "[huge] %s (memory cap %ld MiB)\n", command, cap / 1024);
    const std::string saved = workPath("huge-saved.xml");
    const ChildOutcome outcome = tryMeasureInChild(self, measurement, file, saved, workPath("huge.txt"), cap);
    std::remove(saved.c_str());
    HugeRun run;
    run.command = command;
    run.finished = outcome.finished;
    run.failure = outcome.failure;
    run.measurement = outcome.measurement;
    std::fprintf(stderr, "[huge] %s: %s, %.2f s (cpu %.2f s), peak %ld MiB\n", command,
                 run.finished ? "finished" : run.failure.c_str(), run.measurement.timing.wall,
                 run.measurement.timing.cpu, run.measurement.peakKilobytes / 1024);
    return run;
}

}  // namespace

HugeResults measureHugeDocument(const std::string& self, double megabytes,
                                const std::function<std::string(const std::string&)>& workPath)
{
    HugeResults results;
    GeneratorTarget target;
    target.minBytes = static_cast<std::size_t>(megabytes * 1e6);
    // One document on disk at a time (with what Save as writes beside it).
    target.documentType = false;
    std::fprintf(stderr, "[huge] generating %g MB\n", megabytes);
    results.file = writeGeneratedDocument(workPath("huge.xml"), target);
    results.runs.push_back(runOnce(self, "Open", "open", results.file, workPath));
    results.runs.push_back(runOnce(self, "Save as", "save", results.file, workPath));
    results.runs.push_back(runOnce(self, "Format", "format", results.file, workPath));
    std::remove(results.file.path.c_str());

    target.documentType = true;
    std::fprintf(stderr, "[huge] generating %g MB with its DTD\n", megabytes);
    results.validatedFile = writeGeneratedDocument(workPath("huge-dtd.xml"), target);
    results.runs.push_back(runOnce(self, "Validate", "validate", results.validatedFile, workPath));
    std::remove(results.validatedFile.path.c_str());
    return results;
}

}  // namespace quillon::bench
