// The Markdown report of a benchmark run.
#include "bench/results_report.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace quillon::bench {

namespace {

std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string duration(double seconds)
{
    if (std::isnan(seconds))
        return "-";
    if (seconds < 0.001)
        return format("%.3f ms", seconds * 1e3);
    if (seconds < 1)
        return format("%.1f ms", seconds * 1e3);
    return format("%.2f s", seconds);
}

std::string ratio(double value)
{
    return std::isnan(value) ? "-" : format("%.2f x", value);
}

std::string megabytes(double value)
{
    return format(value < 10 ? "%.2f MB" : "%.0f MB", value);
}

std::string rate(double megabytesPerSecond)
{
    return format("%.0f MB/s", megabytesPerSecond);
}

std::string verdict(bool met)
{
    return met ? "met" : "**missed**";
}

// The document the targets name at 50 MB: the measured size nearest to it,
// of the ASCII or the UTF-8 catalogue.
const SizeResults* nearestSize(const BenchResults& results, double wanted, bool unicode = false)
{
    const SizeResults* best = nullptr;
    for (const SizeResults& size : results.sizes) {
        if (size.unicode != unicode)
            continue;
        if (!best || std::abs(size.file.megabytes() - wanted) < std::abs(best->file.megabytes() - wanted))
            best = &size;
    }
    return best;
}

std::string documentName(const SizeResults& size)
{
    return megabytes(size.file.megabytes()) + (size.unicode ? " UTF-8" : "");
}

void comparisonTarget(std::ostringstream& out, const char* command, const SizeResults& size, const Comparison& c,
                      double limit, const char* tool)
{
    out << "| " << command << ", " << documentName(size) << " | at most " << format("%.1f", limit)
        << " x `" << tool << "` | " << duration(c.quillon.wall) << " vs " << duration(c.reference.wall) << " = "
        << ratio(c.ratio()) << " (processor time " << ratio(c.cpuRatio()) << ") | " << verdict(c.ratio() <= limit)
        << " |\n";
}

void colouringTarget(std::ostringstream& out, const SizeResults& size)
{
    const double colouring = size.file.megabytes() / size.colour.wall;
    out << "| colouring, " << documentName(size) << " | 200 MB/s or more | " << rate(colouring)
        << " (processor time: " << rate(size.file.megabytes() / size.colour.cpu) << ") | "
        << verdict(colouring >= 200) << " |\n";
}

void keystrokeTarget(std::ostringstream& out, const DocumentFile& file, const char* kind, const Timing& median,
                     double slowest)
{
    out << "| one keystroke at line 1, view at the end, " << file.lines << " lines" << kind
        << " | under 2 ms median | " << duration(median.wall) << " median (processor time " << duration(median.cpu)
        << "), " << duration(slowest) << " slowest | " << verdict(median.wall < 0.002) << " |\n";
}

double perMegabyte(const Comparison& c, const SizeResults& size)
{
    return c.quillon.wall / size.file.megabytes();
}

double cpuPerMegabyte(const Comparison& c, const SizeResults& size)
{
    return c.quillon.cpu / size.file.megabytes();
}

void targets(std::ostringstream& out, const BenchResults& results)
{
    out << "## Targets\n\n| measurement | target | measured | verdict |\n|---|---|---|---|\n";
    if (const SizeResults* size = nearestSize(results, 50)) {
        comparisonTarget(out, "Open", *size, size->open, 1.5, "xmllint --noout");
        comparisonTarget(out, "Save", *size, size->save, 1.5, "xmllint --output");
        comparisonTarget(out, "Format", *size, size->format, 2.0, "xmllint --format");
        comparisonTarget(out, "Validate", *size, size->validate, 2.2, "xmllint --valid --noout");
        comparisonTarget(out, "Find (missing)", *size, size->find, 3.0, "grep -c");
        colouringTarget(out, *size);
        const double allowedKb = size->xmllintPeakKilobytes + 2.5 * size->file.bytes / 1024.0;
        out << "| peak memory after Open, " << megabytes(size->file.megabytes())
            << " | at most xmllint --noout's peak + 2.5 x file size (" << format("%.0f MB", allowedKb / 1024)
            << ") | " << format("%.0f MB", size->peakKilobytes / 1024.0) << " (xmllint "
            << format("%.0f MB", size->xmllintPeakKilobytes / 1024.0) << ") | "
            << verdict(size->peakKilobytes <= allowedKb) << " |\n";
    }
    if (const SizeResults* size = nearestSize(results, 50, true)) {
        comparisonTarget(out, "Open", *size, size->open, 1.5, "xmllint --noout");
        comparisonTarget(out, "Find (missing)", *size, size->find, 3.0, "grep -c");
        colouringTarget(out, *size);
    }
    const EditingResults& editing = results.editing;
    keystrokeTarget(out, editing.keystrokeFile, "", editing.keystrokeMedian, editing.keystrokeMax);
    if (editing.unicodeKeystrokeFile.lines > 0) {
        keystrokeTarget(out, editing.unicodeKeystrokeFile, " UTF-8", editing.unicodeKeystrokeMedian,
                        editing.unicodeKeystrokeMax);
    }
    out << "| typing \"<!--\" at the top of " << megabytes(editing.commentFile.megabytes())
        << ", view at the end | within 50 ms | " << duration(editing.commentMedian.wall)
        << " for the four keys (processor time " << duration(editing.commentMedian.cpu) << ") | "
        << verdict(editing.commentMedian.wall <= 0.050) << " |\n";

    const SizeResults* small = nearestSize(results, 10);
    const SizeResults* large = small;
    for (const SizeResults& size : results.sizes) {
        if (!size.unicode && large && size.file.bytes > large->file.bytes)
            large = &size;
    }
    if (small && large && small != large) {
        struct Row {
            const char* name;
            Comparison SizeResults::*command;
        };
        const Row rows[] = {{"Open", &SizeResults::open},
                            {"Save", &SizeResults::save},
                            {"Format", &SizeResults::format},
                            {"Validate", &SizeResults::validate}};
        for (const Row& row : rows) {
            const double growth = perMegabyte(large->*row.command, *large) / perMegabyte(small->*row.command, *small);
            const double cpuGrowth =
                cpuPerMegabyte(large->*row.command, *large) / cpuPerMegabyte(small->*row.command, *small);
            out << "| growth " << megabytes(small->file.megabytes()) << " -> " << megabytes(large->file.megabytes())
                << ", " << row.name << " | time per MB within 1.3 x | "
                << duration(perMegabyte(small->*row.command, *small)) << " -> "
                << duration(perMegabyte(large->*row.command, *large)) << " per MB = " << ratio(growth)
                << " (processor time " << ratio(cpuGrowth) << ") | "
                << verdict(growth <= 1.3) << " |\n";
        }
    }
    out << "\n";
}

void allSizes(std::ostringstream& out, const BenchResults& results)
{
    out << "## Every command, per document size\n\n"
        << "Median of the runs; the reference tool ran on the same file in the same run, alternating with Quillon. "
        << "Ratios are of wall time; the processor time ratio (user and system time of the tool against this "
        << "process's) shows what the work cost when the machine was busy with other work.\n\n"
        << "| document | runs | command | Quillon | reference tool | reference | ratio | processor time ratio |\n"
        << "|---|---|---|---|---|---|---|---|\n";
    for (const SizeResults& size : results.sizes) {
        const std::string document = documentName(size) + ", " + std::to_string(size.file.lines) + " lines";
        auto row = [&](const char* command, const Comparison& c, const char* tool) {
            if (std::isnan(c.quillon.wall))
                return;  // not timed on this document
            out << "| " << document << " | " << size.runs << " | " << command << " | " << duration(c.quillon.wall)
                << " | `" << tool << "` | " << duration(c.reference.wall) << " | " << ratio(c.ratio()) << " | "
                << ratio(c.cpuRatio()) << " |\n";
        };
        row("Open", size.open, "xmllint --noout");
        row("Save as", size.save, "xmllint --output");
        row("Format", size.format, "xmllint --format");
        row("Validate", size.validate, "xmllint --valid --noout");
        row("Find (missing word)", size.find, "grep -c");
        out << "| " << document << " | " << size.runs << " | colour every line | " << duration(size.colour.wall)
            << " (" << rate(size.file.megabytes() / size.colour.wall) << ") | | | | |\n";
        if (size.unicode)
            continue;
        out << "| " << document << " | " << size.runs << " | Select All + Copy | "
            << duration(size.selectAllCopy.wall) << " | | | | |\n";
        out << "| " << document << " | 1 | peak memory after Open | "
            << format("%.0f MB", size.peakKilobytes / 1024.0) << " (" << format("%.0f MB", size.restKilobytes / 1024.0)
            << " before opening) | `xmllint --noout` | " << format("%.0f MB", size.xmllintPeakKilobytes / 1024.0)
            << " | " << ratio(static_cast<double>(size.peakKilobytes) / size.xmllintPeakKilobytes) << " | |\n";
    }
    out << "\n";
}

}  // namespace

std::string markdownReport(const BenchResults& results)
{
    std::ostringstream out;
    out << "# Benchmark results\n\n"
        << "Measured " << results.date << " on " << results.cores << " cores (" << results.processor
        << "), " << QUILLON_BENCH_BUILD_TYPE << " build. Documents come from the generator in bench/ "
        << "(fixed seed); every command ran in the real main window on the offscreen platform.\n\n";
    targets(out, results);
    allSizes(out, results);
    const EditingResults& editing = results.editing;
    out << "## Typing\n\n"
        << "| measurement | document | runs | median |\n|---|---|---|---|\n"
        << "| one key at line 1: edit, view back at the end, repaint | "
        << megabytes(editing.keystrokeFile.megabytes()) << ", " << editing.keystrokeFile.lines << " lines | "
        << editing.keystrokes << " | " << duration(editing.keystrokeMedian.wall) << " (slowest "
        << duration(editing.keystrokeMax) << ") |\n"
        << "| one key (\"\u00e9\") at line 1 of the UTF-8 catalogue: edit, view back at the end, repaint | "
        << megabytes(editing.unicodeKeystrokeFile.megabytes()) << ", " << editing.unicodeKeystrokeFile.lines
        << " lines | " << editing.keystrokes << " | " << duration(editing.unicodeKeystrokeMedian.wall) << " (slowest "
        << duration(editing.unicodeKeystrokeMax) << ") |\n"
        << "| \"<!--\" at the top, each key followed by the repaint of the end | "
        << megabytes(editing.commentFile.megabytes()) << ", " << editing.commentFile.lines
        << " lines, no comment end | " << editing.commentRuns << " | " << duration(editing.commentMedian.wall) << " |\n";
    return out.str();
}

}  // namespace quillon::bench
