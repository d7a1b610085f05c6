// The Markdown report of a benchmark run.
#include "bench/results_report.h"

#include "bench/parse_floor_report.h"
#include "bench/report_format.h"
#include "bench/window_pauses_report.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace quillon::bench {

namespace {

// The document the targets name: the measured size nearest to it, of the
// ASCII or the UTF-8 catalogue.
const SizeResults* nearestSize(const BenchResults& results, double wanted, bool unicode = false)
{
    // Stays null when no size of the wanted kind was measured, so callers must check. The
    // comparison is strict, so of two equally near sizes the earlier one wins. There is no limit
    // on the distance: if only 10 MB was measured, it also stands in for 50 and 200.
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

// Writes rows and counts the figures that carry no verdict because
// processor time and wall time disagree.
class Report {
public:
    // Keeps a reference, so the results must outlive the report.
    explicit Report(const BenchResults& results) : results_(results) {}

    // Meant to be called once per object, since the text and both busy counters build up and are
    // not reset.
    std::string write();

private:
    // Writes one line of the targets table. Callers without a pair of times to compare, such as
    // the memory rows, pass false for busy.
    void row(const std::string& measurement, const std::string& target, const std::string& measured, bool met,
             bool busy)
    {
        // Adds one for a busy row and nothing otherwise; header() prints the total.
        busyTargets_ += busy;
        out_ << "| " << measurement << " | " << target << " | " << measured << " | " << verdict(met, busy) << " |\n";
    }
    void targets();
    void memoryTargets();
    void hugeTargets();
    void speedTargets();
    void typingTargets();
    void growthTargets();
    void comparisonTarget(const char* command, const SizeResults& size, const Comparison& c, double limit,
                          const char* tool);
    void colouringTarget(const SizeResults& size);
    void keystrokeTarget(const DocumentFile& file, const char* kind, const Timing& median, double slowest);
    void allSizes();
    void typing();
    void huge();
    std::string header() const;

    const BenchResults& results_;
    std::ostringstream out_;
    // Busy rows in the targets table, which lose their verdict.
    int busyTargets_ = 0;
    // Busy rows in the later tables, which are marked but had no verdict to lose.
    int busyRows_ = 0;
};

// Judges the wall time ratio, unlike the function of the same name for the streaming reader, which
// judges processor time. The processor time ratio decides only whether the row is busy.
void Report::comparisonTarget(const char* command, const SizeResults& size, const Comparison& c, double limit,
                              const char* tool)
{
    row(std::string(command) + ", " + documentName(size), "at most " + fixed(limit, 1) + " x `" + tool + "`",
        duration(c.quillon.median().wall) + " vs " + duration(c.referenceMedian().wall) + ": ratio " +
            ratio(c.ratio()) + " median, " + ratio(c.bestRatio()) + " best (processor time " + ratio(c.cpuRatio()) +
            ")",
        c.ratio() <= limit, timesDisagree(c.ratio(), c.cpuRatio()));
}

// Here more is better, so the test runs the other way from the time limits: 200 MB in 0.4 s is 500
// MB/s and meets the 400 asked for. The rate covers the whole file, so the colouring run must have
// gone through every line of it.
void Report::colouringTarget(const SizeResults& size)
{
    const Timing median = size.colour.median();
    const double wallRate = size.file.megabytes() / median.wall;
    const double cpuRate = size.file.megabytes() / median.cpu;
    row("colouring every line, " + documentName(size), "400 MB/s or more",
        rate(wallRate) + " (processor time: " + rate(cpuRate) + ")", wallRate >= 400, timesDisagree(wallRate, cpuRate));
}

// The kind goes straight after the word "lines", so it must be empty or begin with a space. The
// slowest key is shown but does not affect the verdict, and a median of exactly 2 ms misses.
void Report::keystrokeTarget(const DocumentFile& file, const char* kind, const Timing& median, double slowest)
{
    row("one keystroke at line 1, view at the end, " + std::to_string(file.lines) + " lines" + kind,
        "under 2 ms median",
        duration(median.wall) + " median (processor time " + duration(median.cpu) + "), " + duration(slowest) +
            " slowest",
        median.wall < 0.002, timesDisagree(median.wall, median.cpu));
}

void Report::memoryTargets()
{
    // The limits are multiples of the file's size, so they are checked on the document nearest 200
    // MB, where the fixed cost of the process weighs least among the sizes the targets name.
    const SizeResults* size = nearestSize(results_, 200);
    if (!size)
        return;
    const double rest = static_cast<double>(results_.restKilobytes);
    // Refers to members of the chosen SizeResults instead of copying the runs; the address of runs
    // is also used below to recognise Open.
    struct Command {
        const char* name;
        const Comparison& runs;
        const DocumentFile& file;
        double factor;
    };
    const Command commands[] = {{"after Open", size->open, size->file, 1.6},
                                {"of Save as", size->save, size->file, 2.6},
                                {"of Format", size->format, size->file, 2.6},
                                {"of Validate", size->validate, size->validatedFile, 2.6}};
    for (const Command& command : commands) {
        // In units of 1024 bytes, to match the resting size and the peaks. Validate has its own
        // file, so its allowance follows the size of the text with the DTD.
        const double fileKb = static_cast<double>(command.file.bytes) / 1024;
        // With 200,000,000 bytes, a factor of 1.6 and 60000 KB at rest: 1.6 x 195312.5 + 60000 =
        // 372500 KB, shown as 364 MiB. The streaming reader's rows subtract the resting size from
        // the peak instead, which is the same test rearranged.
        const double allowed = command.factor * fileKb + rest;
        const long peak = command.runs.quillon.peakKilobytes();
        std::string measured = mebibytes(static_cast<double>(peak));
        if (command.runs.quillon.runs.size() > 1)
            measured += ", the largest of " + std::to_string(command.runs.quillon.runs.size()) + " processes";
        // The reference peak was taken from a plain parse, so it is comparable with Open alone.
        // Comparing addresses finds that row without relying on its label.
        if (&command.runs == &size->open)
            measured += " (`xmllint --noout`: " + mebibytes(static_cast<double>(size->xmllintPeakKilobytes)) + ")";
        row(std::string("peak memory ") + command.name + ", " + megabytes(command.file.megabytes()),
            "at most " + fixed(command.factor, 1) + " x file size + resting size = " + fixed(command.factor, 1) +
                " x " + mebibytes(fileKb) + " + " + mebibytes(rest) + " = " + mebibytes(allowed),
            measured, static_cast<double>(peak) <= allowed, false);
    }
}

void Report::hugeTargets()
{
    const HugeResults& huge = results_.huge;
    // Runs of the rows against the streaming reader, or of the window's
    // pauses, alone time no command on its own.
    if (huge.runs.empty() && results_.sizes.empty())
        return;
    // A fixed list, not the runs themselves, so a command that was not run still gets a row saying
    // so.
    const char* commands[] = {"Open", "Save as", "Format", "Validate"};
    const double limit = 3.0 * 1024 * 1024;  // 3 GiB in kilobytes
    for (const char* command : commands) {
        // Stays null when the command was not run; if it occurs twice, the last run is used.
        const HugeRun* found = nullptr;
        for (const HugeRun& run : huge.runs) {
            if (run.command == command)
                found = &run;
        }
        const std::string name = std::string(command) + ", " +
                                 (found ? megabytes(huge.file.megabytes()) : std::string("very large")) + " document";
        // Written directly, because row() can only say met, missed or busy and this row is none of
        // them. It must keep the same four cells.
        if (!found) {
            out_ << "| " << name << " | finishes within 3 GiB peak | not run (`--huge-mb`) | not measured |\n";
            continue;
        }
        const Measurement& m = found->measurement;
        const double peak = static_cast<double>(m.peakKilobytes);
        // An unfinished run still shows its time and peak, with the reason in brackets.
        std::string measured = found->finished ? "finished in " : "did not finish (" + found->failure + ") after ";
        // A process that died is seen only by polling, which may miss its top.
        measured += duration(m.timing.wall) + " (processor time " + duration(m.timing.cpu) + "), peak " +
                    (found->finished ? "" : "at least ") + mebibytes(peak);
        // A run that did not finish misses the target however little memory it used. The limit is
        // 3145728 KB, and a peak of exactly that much still meets it.
        row(name, "finishes within 3 GiB peak", measured, found->finished && peak <= limit, false);
    }
}

void Report::speedTargets()
{
    // The name is scoped to this block, so the blocks below can each choose their own document.
    // Without any ASCII size the whole group is left out.
    if (const SizeResults* size = nearestSize(results_, 50)) {
        // A limit of 1.0 means no slower than the tool; the others leave room, for instance 3.0
        // against grep.
        comparisonTarget("Open", *size, size->open, 1.0, "xmllint --noout");
        comparisonTarget("Save as", *size, size->save, 1.0, "xmllint --output");
        comparisonTarget("Format", *size, size->format, 1.3, "xmllint --format");
        comparisonTarget("Validate", *size, size->validate, 1.0, "xmllint --valid --noout");
        comparisonTarget("Find (missing word)", *size, size->find, 3.0, "grep -c");
        colouringTarget(*size);
    }
    // An expression that finds one node on the largest document.
    if (const SizeResults* size = nearestSize(results_, 200); size && size->xpath.measured())
        comparisonTarget("XPath (one item by its id)", *size, size->xpath, 1.5, "xmllint --xpath");
    // The UTF-8 catalogue is looked up separately, since nearestSize never mixes the two kinds.
    // Only Open, Find and colouring have targets on it.
    if (const SizeResults* size = nearestSize(results_, 50, true)) {
        comparisonTarget("Open", *size, size->open, 1.0, "xmllint --noout");
        comparisonTarget("Find (missing word)", *size, size->find, 3.0, "grep -c");
        colouringTarget(*size);
    }
}

void Report::typingTargets()
{
    if (results_.editing.keystrokes == 0)
        return;  // only the rows against the streaming reader ran
    // Gives a row for every size on which this was timed, ASCII or UTF-8, instead of picking the
    // nearest one.
    for (const SizeResults& size : results_.sizes) {
        if (!size.ctrlEnd.measured())
            continue;
        const Timing median = size.ctrlEnd.median();
        row("Ctrl+End after typing at line 1, " + documentName(size), "the end painted within 0.5 s",
            duration(median.wall) + " median of " + std::to_string(size.ctrlEnd.runs.size()) + " (processor time " +
                duration(median.cpu) + ")",
            median.wall <= 0.5, timesDisagree(median.wall, median.cpu));
    }
    const EditingResults& editing = results_.editing;
    // The Ctrl+End rows above come from the sizes and so are written first; the keystroke rows
    // need a document with lines, which is absent when that part did not run.
    if (editing.keystrokeFile.lines == 0)
        return;  // not run (the window's pauses alone)
    keystrokeTarget(editing.keystrokeFile, "", editing.keystrokeMedian, editing.keystrokeMax);
    // The UTF-8 document is optional, so it is checked on its own.
    if (editing.unicodeKeystrokeFile.lines > 0) {
        keystrokeTarget(editing.unicodeKeystrokeFile, " UTF-8", editing.unicodeKeystrokeMedian,
                        editing.unicodeKeystrokeMax);
    }
    // The median is for all four keys together, so the 50 ms are a budget for the whole sequence
    // and not for each key.
    row("typing \"<!--\" at the top of " + megabytes(editing.commentFile.megabytes()) + ", view at the end",
        "within 50 ms",
        duration(editing.commentMedian.wall) + " for the four keys (processor time " +
            duration(editing.commentMedian.cpu) + ")",
        editing.commentMedian.wall <= 0.050, timesDisagree(editing.commentMedian.wall, editing.commentMedian.cpu));
}

void Report::growthTargets()
{
    // The baseline is the size nearest 10 MB, not the smallest: with 2, 10 and 200 MB measured,
    // growth is taken from 10 to 200.
    const SizeResults* small = nearestSize(results_, 10);
    const SizeResults* large = small;
    for (const SizeResults& size : results_.sizes) {
        // UTF-8 sizes are skipped so that both ends are the same kind of text. The test of large
        // covers the case with no ASCII size, where both pointers are null.
        if (!size.unicode && large && size.file.bytes > large->file.bytes)
            large = &size;
    }
    // The pointers are equal when no ASCII document is larger than the baseline, and there is then
    // no growth to show.
    if (!small || !large || small == large)
        return;
    struct Row {
        const char* name;
        // A pointer to member, so one row description can be applied to both the small and the
        // large document.
        Comparison SizeResults::*command;
    };
    const Row rows[] = {{"Open", &SizeResults::open},
                        {"Save as", &SizeResults::save},
                        {"Format", &SizeResults::format},
                        {"Validate", &SizeResults::validate}};
    for (const Row& r : rows) {
        const Timing before = (small->*r.command).quillon.median();
        const Timing after = (large->*r.command).quillon.median();
        const double smallMb = small->file.megabytes();
        const double largeMb = large->file.megabytes();
        // Compares time per megabyte, so linear growth gives 1. For example 10 MB in 0.2 s is 20
        // ms per MB and 200 MB in 4.8 s is 24 ms per MB: 1.20 x, within the 1.3 allowed.
        const double growth = (after.wall / largeMb) / (before.wall / smallMb);
        const double cpuGrowth = (after.cpu / largeMb) / (before.cpu / smallMb);
        row("growth " + megabytes(smallMb) + " -> " + megabytes(largeMb) + ", " + r.name, "time per MB within 1.3 x",
            duration(before.wall / smallMb) + " -> " + duration(after.wall / largeMb) + " per MB = " + ratio(growth) +
                " (processor time " + ratio(cpuGrowth) + ")",
            growth <= 1.3, timesDisagree(growth, cpuGrowth));
    }
}

void Report::targets()
{
    // The table's head has to be written before the calls below, which append bare rows and rely
    // on it.
    out_ << "## Targets\n\n"
         << "Verdicts use the median of the per-pair ratios. A row whose processor time figure differs from its "
         << "wall time figure by more than 20 % was measured while other work took the processor: it carries no "
         << "verdict (the verdict its wall time alone would give is in brackets). Memory is the process's peak "
         << "resident size (VmHWM), in MiB.\n\n"
         << "| measurement | target | measured | verdict |\n|---|---|---|---|\n";
    memoryTargets();
    hugeTargets();
    speedTargets();
    typingTargets();
    growthTargets();
    // These rows are judged on processor time or memory, so wall time cannot make them busy and
    // false is passed.
    for (const FloorTarget& floor : parseFloorTargets(results_.parseFloor, results_.restKilobytes))
        row(floor.measurement, floor.target, floor.measured, floor.met, false);
    out_ << windowPauseTargets(results_.windowPauses, busyTargets_) << "\n";
}

void Report::allSizes()
{
    if (results_.sizes.empty())
        return;
    out_ << "## Every command, per document size\n\n"
         << "Each Quillon run is a fresh process; Quillon and the reference tool ran alternately on the same file "
         << "(Quillon first), so each pair saw about the same machine load. Times are medians; the ratios are the "
         << "median and the best of the per-pair wall time ratios, and the median of the per-pair processor time "
         << "ratios (user and system time of the tool against the measured work's). \"busy\" marks a processor "
         << "time figure more than 20 % away from its wall time figure. Peak memory is the largest VmHWM of "
         << "Quillon's runs.\n\n"
         << "| document | runs | command | Quillon | peak memory | reference tool | reference | ratio | best ratio "
         << "| processor time |\n"
         << "|---|---|---|---|---|---|---|---|---|---|\n";
    for (const SizeResults& size : results_.sizes) {
        const std::string document = documentName(size) + ", " + std::to_string(size.file.lines) + " lines";
        // The first two cells are the same for every command on this document; each row continues
        // with the command's name.
        const std::string start = "| " + document + " | " + std::to_string(size.runs) + " | ";
        // Writes a row with a reference tool. Comparisons that were not measured leave no row, so
        // smaller or UTF-8 documents may show fewer commands.
        auto compared = [&](const char* command, const Comparison& c, const char* tool) {
            if (!c.measured())
                return;  // not timed on this document
            const bool busy = timesDisagree(c.ratio(), c.cpuRatio());
            // Counted here as well as marked in the row, because header() announces the total at
            // the top of the report.
            busyRows_ += busy;
            out_ << start << command << " | " << duration(c.quillon.median().wall) << " | "
                 << mebibytes(static_cast<double>(c.quillon.peakKilobytes())) << " | `" << tool << "` | "
                 << duration(c.referenceMedian().wall) << " | " << ratio(c.ratio()) << " | " << ratio(c.bestRatio())
                 << " | " << ratio(c.cpuRatio()) << busyMark(busy) << " |\n";
        };
        // For work without a reference tool: the tool, reference and both ratio cells stay empty
        // to keep the ten columns aligned. The last cell then holds a processor time, not a ratio
        // as in the compared rows.
        auto alone = [&](const char* command, const Runs& runs, const std::string& extra) {
            if (!runs.measured())
                return;
            const Timing median = runs.median();
            const bool busy = timesDisagree(median.wall, median.cpu);
            busyRows_ += busy;
            out_ << start << command << " | " << duration(median.wall) << extra << " | "
                 << mebibytes(static_cast<double>(runs.peakKilobytes())) << " | | | | | " << duration(median.cpu)
                 << busyMark(busy) << " |\n";
        };
        compared("Open", size.open, "xmllint --noout");
        compared("Save as", size.save, "xmllint --output");
        compared("Format", size.format, "xmllint --format");
        compared("Validate", size.validate, "xmllint --valid --noout");
        compared("Find (missing word)", size.find, "grep -c");
        compared("XPath (one item by its id)", size.xpath, "xmllint --xpath");
        // Checked here although alone() checks too, because the rate in the argument takes the
        // median before alone() is entered.
        if (size.colour.measured())
            alone("colour every line", size.colour,
                  " (" + rate(size.file.megabytes() / size.colour.median().wall) + ")");
        alone("Select All + Copy", size.selectAllCopy, "");
        alone("Ctrl+End after typing at line 1", size.ctrlEnd, "");
        // A separate row, since this peak belongs to the tool and not to Quillon. It stands in the
        // peak memory column with the cells after it empty.
        if (size.xmllintPeakKilobytes > 0) {
            out_ << "| " << document << " | 1 | peak memory of `xmllint --noout` | | "
                 << mebibytes(static_cast<double>(size.xmllintPeakKilobytes)) << " | | | | | |\n";
        }
    }
    out_ << "\n";
}

void Report::typing()
{
    const EditingResults& editing = results_.editing;
    // No keystrokes means that the typing measurements were not asked for, and the heading is left
    // out with the table.
    if (editing.keystrokes == 0)
        return;
    // The file is held by reference into the results, while the text cells are owned because some
    // are put together on the spot.
    struct Row {
        std::string measurement;
        const DocumentFile& file;
        int runs;
        Timing median;
        // Placed directly after the median in the same cell, so it begins with a space, or is
        // empty where no slowest run is given.
        std::string slowest;
    };
    const Row rows[] = {
        {"one key at line 1: edit, view back at the end, repaint", editing.keystrokeFile, editing.keystrokes,
         editing.keystrokeMedian, " (slowest " + duration(editing.keystrokeMax) + ")"},
        {"one key (\"\u00e9\") at line 1 of the UTF-8 catalogue: edit, view back at the end, repaint",
         editing.unicodeKeystrokeFile, editing.keystrokes, editing.unicodeKeystrokeMedian,
         " (slowest " + duration(editing.unicodeKeystrokeMax) + ")"},
        {"\"<!--\" at the top, each key followed by the repaint of the end (no comment end in the text)",
         editing.commentFile, editing.commentRuns, editing.commentMedian, ""},
    };
    out_ << "## Typing\n\nThese run in the benchmark's own process, one main window each.\n\n"
         << "| measurement | document | runs | median | processor time |\n|---|---|---|---|---|\n";
    // The processor time of these rows is compared with the wall time directly, as there is no
    // reference tool to form ratios with.
    for (const Row& r : rows) {
        const bool busy = timesDisagree(r.median.wall, r.median.cpu);
        busyRows_ += busy;
        out_ << "| " << r.measurement << " | " << megabytes(r.file.megabytes()) << ", " << r.file.lines << " lines | "
             << r.runs << " | " << duration(r.median.wall) << r.slowest << " | " << duration(r.median.cpu)
             << busyMark(busy) << " |\n";
    }
    out_ << "\n";
}

void Report::huge()
{
    const HugeResults& huge = results_.huge;
    if (huge.runs.empty())
        return;
    // The Validate size is given in the text because the table has no document column and that run
    // read a different file.
    out_ << "## The very large document\n\n"
         << megabytes(huge.file.megabytes()) << " (" << huge.file.lines << " lines; the Validate run used the same "
         << "text with its DTD, " << megabytes(huge.validatedFile.megabytes()) << "). Each command ran once, after "
         << "Open, in a fresh process.\n\n"
         << "| command | result | wall time | processor time | peak memory |\n|---|---|---|---|---|\n";
    for (const HugeRun& run : huge.runs) {
        // For an unfinished run the reason replaces the result in bold, and the peak is given as a
        // lower bound.
        out_ << "| " << run.command << " | " << (run.finished ? "finished" : "**" + run.failure + "**") << " | "
             << duration(run.measurement.timing.wall) << " | " << duration(run.measurement.timing.cpu) << " | "
             << (run.finished ? "" : "at least ") << mebibytes(static_cast<double>(run.measurement.peakKilobytes))
             << " |\n";
    }
    out_ << "\n";
}

// Reads both busy counters, so it is only right once every table has been written. It builds its
// text in a stream of its own, because it stands first in the report but is made last.
std::string Report::header() const
{
    std::ostringstream out;
    out << "# Benchmark results\n\n";
    // One busy row of either kind is enough to replace the line that says the times agree.
    if (busyTargets_ + busyRows_ > 0) {
        out << "**Busy machine: processor time and wall time differ by more than 20 % in " << busyTargets_
            << " target rows (which carry no verdict) and " << busyRows_
            << " rows of the tables below; run again on a quiet machine.**\n\n";
    } else {
        out << "Processor time and wall time agree within 20 % in every timed figure.\n\n";
    }
    out << "Measured " << results_.date << " on " << results_.cores << " cores (" << results_.processor << "), "
        << QUILLON_BENCH_BUILD_TYPE << " build; load average " << fixed(results_.loadBefore, 2) << " at the start, "
        << fixed(results_.loadAfter, 2) << " at the end. Documents come from the generator in bench/ (fixed seed); "
        << "every command ran in the real main window on the offscreen platform.";
    // With no picks there was no pinning to describe, and the spread would say nothing.
    if (results_.processorPicks > 0) {
        out << " Each measurement (each pair of Quillon and its reference tool) ran pinned to the processor on which "
            << "a short fixed loop ran fastest just before it; between processors that loop's time differed by up "
            << "to " << fixed(results_.processorSpread, 2) << " x.";
    }
    out << "\n\n"
        << "Runs: " << results_.repeat << " of each measurement (pairs of Quillon and its reference tool) below "
        << megabytes(results_.bigFromMegabytes) << ", " << results_.bigRepeat << " from "
        << megabytes(results_.bigFromMegabytes) << " on";
    // The very large document is mentioned apart because its commands ran once, whatever the
    // repeat counts before it say.
    if (!results_.huge.runs.empty())
        out << ", one of each command on the " << megabytes(results_.huge.file.megabytes()) << " document";
    out << ".\n\nResting size (a fresh process that starts the main window and opens nothing, median of "
        << results_.repeat << "): " << mebibytes(static_cast<double>(results_.restKilobytes)) << ".\n\n";
    return out.str();
}

std::string Report::write()
{
    // The targets come first for the reader. The order of these calls is the order of the
    // sections, since each one appends to the same stream.
    targets();
    allSizes();
    typing();
    huge();
    // An empty string when the streaming reader's comparisons were not run, so nothing is added.
    out_ << parseFloorSection(results_.parseFloor, results_.restKilobytes);
    out_ << windowPauseSection(results_.windowPauses, busyRows_);
    // The header is made here, after the tables, because only now are the busy counts complete;
    // calling it first would report no busy rows.
    return header() + out_.str();
}

}  // namespace

std::string markdownReport(const BenchResults& results)
{
    // A new Report for each call, so the counters start at zero. The temporary lives until the
    // string is returned, and the results it refers to belong to the caller.
    return Report(results).write();
}

}  // namespace quillon::bench
