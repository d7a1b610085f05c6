// The report's rows for the comparisons with libxml2's streaming reader.
#include "bench/parse_floor_report.h"

#include "bench/report_format.h"

#include <sstream>

namespace quillon::bench {

namespace {

// This limit and the next are both compared with the processor time ratio and printed with one
// decimal by comparisonTarget. A limit such as 1.25 would therefore be judged as 1.25 but shown
// rounded.
constexpr double kOpenLimit = 1.2;
constexpr double kValidateLimit = 1.5;

// One line of the peak tables. The reference points into the ParseFloorResults given to peakRows,
// so a row must not outlive those results.
struct PeakRow {
    const char* command;
    const Runs& runs;
    // A multiple of the file's size, allowed on top of the resting size.
    double limit;
};

// Both the target rows and the section's table walk this list, so a command added here appears in
// both, in the same order.
std::vector<PeakRow> peakRows(const ParseFloorResults& results)
{
    return {{"Open", results.openPeak, 1.6},
            {"Save as", results.savePeak, 2.6},
            {"Validate", results.validatePeak, 2.6}};
}

// What the document itself cost: the largest peak of the runs less the size of a process that
// opened nothing. A peak below the resting size gives a negative figure, which meets its limit.
double aboveRest(const Runs& runs, long restKilobytes)
{
    return static_cast<double>(runs.peakKilobytes() - restKilobytes);
}

double fileKilobytes(const DocumentFile& file)
{
    // In units of 1024 bytes, because peaks are counted that way and the two are divided by each
    // other. A file of 200,000,000 bytes gives 195312.5, printed as 191 MiB, while megabytes()
    // shows it as 200 MB.
    return static_cast<double>(file.bytes) / 1024;
}

// Judges processor time alone and gives the wall time ratios only for information, which is why
// FloorTarget needs no busy flag. A ratio that is not a number fails the comparison, so the row
// reads as missed with "-" for its figure.
FloorTarget comparisonTarget(const char* command, const FloorComparison& compared, const DocumentFile& file,
                             const Comparison& c, double limit, const char* tool)
{
    return {std::string(command) + ", " + megabytes(file.megabytes()) + " " + compared.shape + ", processor time",
            "at most " + fixed(limit, 1) + " x `" + tool + "`",
            duration(c.quillon.median().cpu) + " vs " + duration(c.referenceMedian().cpu) + ": ratio " +
                ratio(c.cpuRatio()) + " median (wall time " + ratio(c.ratio()) + ", best " + ratio(c.bestRatio()) + ")",
            c.cpuRatio() <= limit};
}

}  // namespace

std::vector<FloorTarget> parseFloorTargets(const ParseFloorResults& results, long restKilobytes)
{
    std::vector<FloorTarget> rows;
    for (const FloorComparison& compared : results.comparisons) {
        rows.push_back(
            comparisonTarget("Open", compared, compared.file, compared.open, kOpenLimit, "xmllint --stream --noout"));
        // Validate reads the text with its DTD, a separate file with its own size, so the row must
        // name validatedFile.
        rows.push_back(comparisonTarget("Validate", compared, compared.validatedFile, compared.validate, kValidateLimit,
                                        "xmllint --stream --valid --noout"));
    }
    // An empty path means that no peaks were taken. Leaving here also keeps the division by the
    // file's size below from running on a document that does not exist.
    if (results.peakFile.path.empty())
        return rows;
    const double file = fileKilobytes(results.peakFile);
    for (const PeakRow& peak : peakRows(results)) {
        const double above = aboveRest(peak.runs, restKilobytes);
        // For 102,400,000 bytes the file is 100000 KB, so Open may use 160000 KB above rest, shown
        // as 156 MiB. With a peak of 210000 KB and 60000 KB at rest, 150000 KB remain: 1.50 x the
        // file, and met.
        rows.push_back({std::string("peak above the resting size, ") + peak.command + ", " +
                            megabytes(results.peakFile.megabytes()) + " records with IDs",
                        "at most " + fixed(peak.limit, 1) + " x file size = " + fixed(peak.limit, 1) + " x " +
                            mebibytes(file) + " = " + mebibytes(peak.limit * file),
                        mebibytes(above) + " = " + ratio(above / file) + " the file (peak " +
                            mebibytes(static_cast<double>(peak.runs.peakKilobytes())) + ", the largest of " +
                            std::to_string(peak.runs.runs.size()) + ")",
                        above <= peak.limit * file});
    }
    return rows;
}

std::string parseFloorSection(const ParseFloorResults& results, long restKilobytes)
{
    // The caller appends the result unconditionally, so returning nothing leaves no empty heading
    // in the report.
    if (results.comparisons.empty() && results.peakFile.path.empty())
        return {};
    std::ostringstream out;
    out << "## Against libxml2's streaming reader\n\n"
        << "`xmllint --stream` reads with libxml2's xmlTextReader, which frees each node once read: the floor for a "
        << "parse. Open is timed on the text without its DTD, Validate on the same kind of text with it; "
        << results.runs << " alternating pairs each. The dense records have three short children each and no IDs. "
        << "Peaks are the largest VmHWM of the runs, less the resting size, on a document of short lines with an ID "
        << "on every record.\n\n";
    if (!results.comparisons.empty()) {
        out << "| document | command | Quillon processor time | reference | reference processor time | ratio | "
            << "wall time ratio | peak memory |\n|---|---|---|---|---|---|---|---|\n";
        for (const FloorComparison& compared : results.comparisons) {
            // Writes one table row. It takes the file apart from the shape because Open and
            // Validate share a shape but read different files.
            const auto line = [&](const char* command, const DocumentFile& file, const Comparison& c,
                                  const char* tool) {
                out << "| " << megabytes(file.megabytes()) << " " << compared.shape << ", " << file.lines << " lines | "
                    << command << " | " << duration(c.quillon.median().cpu) << " | `" << tool << "` | "
                    << duration(c.referenceMedian().cpu) << " | " << ratio(c.cpuRatio()) << " | " << ratio(c.ratio())
                    << " | " << mebibytes(static_cast<double>(c.quillon.peakKilobytes())) << " |\n";
            };
            line("Open", compared.file, compared.open, "xmllint --stream --noout");
            line("Validate", compared.validatedFile, compared.validate, "xmllint --stream --valid --noout");
        }
        out << "\n";
    }
    if (!results.peakFile.path.empty()) {
        const double file = fileKilobytes(results.peakFile);
        // The cast makes this a floating-point division, so the average keeps its decimal:
        // 10,000,000 bytes in 400,000 lines print as 25.0.
        out << megabytes(results.peakFile.megabytes()) << " records with IDs, " << results.peakFile.lines << " lines ("
            << fixed(static_cast<double>(results.peakFile.bytes) / results.peakFile.lines, 1)
            << " bytes a line); resting size " << mebibytes(static_cast<double>(restKilobytes)) << ".\n\n"
            << "| command | peak | above the resting size | x the file | processor time |\n|---|---|---|---|---|\n";
        for (const PeakRow& peak : peakRows(results)) {
            // Computed as in parseFloorTargets, so the table and the verdict rows show the same
            // figure.
            const double above = aboveRest(peak.runs, restKilobytes);
            out << "| " << peak.command << " | " << mebibytes(static_cast<double>(peak.runs.peakKilobytes())) << " | "
                << mebibytes(above) << " | " << ratio(above / file) << " | " << duration(peak.runs.median().cpu)
                << " |\n";
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace quillon::bench
