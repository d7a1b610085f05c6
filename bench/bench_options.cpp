// Command line parsing for quillon-bench.
#include "bench/bench_options.h"

#include <cstdlib>
#include <string_view>

namespace quillon::bench {

namespace {

// Turns the arguments into a BenchOptions in one pass from left to right. The option's name picks
// a branch, which takes the values after it by moving the shared index i, so that the loop goes on
// at the next option. The first mistake sets the error text and ends the parsing without a result.
// Options that aren't given keep the defaults of the struct, and a repeated one keeps its last
// value. Repeat and key counts are checked after the loop, once they are whole numbers.
bool toNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it can't use, so the whole text was a number only if end
    // is at its terminator: "0.5" passes, "10MB" stops at the M and fails. "0" and "-3" are read
    // in full but fail the last test. value is overwritten even when the text is refused.
    return !text.empty() && end && *end == '\0' && value > 0;
}

}  // namespace

const char* benchUsage()
{
    // Written by hand apart from the parser, so an option added there needs its line here too.
    return "usage: quillon-bench [--sizes MB...] [--unicode-sizes MB...] [--repeat N] [--big-repeat N]\n"
           "                     [--big-from MB] [--huge-mb MB]\n"
           "                     [--keystroke-lines N] [--keystrokes N] [--comment-mb MB]\n"
           "                     [--floor-mb MB] [--floor-peak-mb MB] [--floor-only]\n"
           "                     [--pause-mb MB] [--keys-after-command N] [--window-pauses-only]\n"
           "                     [--output FILE.md] [--work-dir DIR]\n"
           "       quillon-bench --resting          (prints the peak memory of a main window that opens nothing)\n"
           "       quillon-bench --measure open|save|format|validate|find|colour|copy|ctrl-end FILE [--save-to FILE]\n"
           "                                        (one measurement in this process, times and peak printed)\n"
           "       quillon-bench --measure pause-CMD|cancel-CMD-early|cancel-CMD-half|keys-after-CMD FILE\n"
           "                     [--save-to FILE] [--keys-after-command N]\n"
           "                                        (the window's longest pause during a command, Esc to idle,\n"
           "                                        or the slowest key after it; CMD is open, save, format,\n"
           "                                        validate or config)\n";
}

std::optional<BenchOptions> parseBenchOptions(int argc, char** argv, std::string& error)
{
    BenchOptions options;
    // Leaves out the program's name; argc has to be at least 1 for the range to be valid.
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Refers to the element and not to i, so the error texts still name the option after the
        // helpers below have moved i.
        const std::string& name = args[i];
        // Takes the next argument as a number above 0. i moves only on success.
        auto value = [&](double& number) {
            if (i + 1 >= args.size() || !toNumber(args[i + 1], number)) {
                error = name + " needs a positive number";
                return false;
            }
            ++i;
            return true;
        };
        auto text = [&](std::string& out) {
            // Only a missing argument is refused; the next one is taken as it stands, even if it
            // looks like an option.
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // A size in megabytes, or 0 for none.
        auto sizeOrNone = [&](double& megabytes) {
            // Only the exact text "0" means none. "0.0" goes on to value(), which refuses it as
            // not positive.
            if (i + 1 < args.size() && args[i + 1] == "0") {
                megabytes = 0;
                ++i;
                return true;
            }
            return value(megabytes);
        };
        double number = 0;
        if (name == "--help" || name == "-h") {
            // The loop goes on, so a mistake later in the line still gives an error in place of
            // the help.
            options.showHelp = true;
        } else if (name == "--sizes") {
            // The defaults go first: the given sizes replace them, and a list still empty after
            // the loop means that no size followed.
            options.sizesMegabytes.clear();
            // The list ends before the first argument that is no positive number. In "--sizes 1 10
            // --repeat 3" it takes 1 and 10 and leaves i on the 10, and the outer loop steps on to
            // --repeat.
            while (i + 1 < args.size() && toNumber(args[i + 1], number)) {
                options.sizesMegabytes.push_back(number);
                ++i;
            }
            if (options.sizesMegabytes.empty()) {
                error = "--sizes needs at least one size in megabytes";
                return std::nullopt;
            }
        } else if (name == "--unicode-sizes") {
            options.unicodeSizesMegabytes.clear();
            while (i + 1 < args.size() && toNumber(args[i + 1], number)) {
                options.unicodeSizesMegabytes.push_back(number);
                ++i;
            }
            if (options.unicodeSizesMegabytes.empty()) {
                error = "--unicode-sizes needs at least one size in megabytes";
                return std::nullopt;
            }
        } else if (name == "--repeat") {
            if (!value(number))
                return std::nullopt;
            // The cast cuts the fraction: 2.7 becomes 2, and 0.5 becomes 0, which the check after
            // the loop refuses.
            options.repeat = static_cast<int>(number);
        } else if (name == "--big-repeat") {
            if (!value(number))
                return std::nullopt;
            options.bigRepeat = static_cast<int>(number);
        } else if (name == "--big-from") {
            if (!value(options.bigFromMegabytes))
                return std::nullopt;
        } else if (name == "--huge-mb") {
            // 0 turns the very large document off, as scripts/bench.sh allows.
            if (!sizeOrNone(options.hugeMegabytes))
                return std::nullopt;
        } else if (name == "--floor-mb") {
            if (!sizeOrNone(options.floorMegabytes))
                return std::nullopt;
        } else if (name == "--floor-peak-mb") {
            if (!sizeOrNone(options.floorPeakMegabytes))
                return std::nullopt;
        } else if (name == "--floor-only") {
            options.floorOnly = true;
        } else if (name == "--pause-mb") {
            if (!sizeOrNone(options.pauseMegabytes))
                return std::nullopt;
        } else if (name == "--keys-after-command") {
            if (!value(number))
                return std::nullopt;
            options.keysAfterCommand = static_cast<int>(number);
        } else if (name == "--window-pauses-only") {
            options.windowPausesOnly = true;
        } else if (name == "--keystroke-lines") {
            if (!value(number))
                return std::nullopt;
            options.keystrokeLines = static_cast<long>(number);
        } else if (name == "--keystrokes") {
            if (!value(number))
                return std::nullopt;
            options.keystrokes = static_cast<int>(number);
        } else if (name == "--comment-mb") {
            if (!value(options.commentMegabytes))
                return std::nullopt;
        } else if (name == "--output") {
            if (!text(options.outputPath))
                return std::nullopt;
        } else if (name == "--work-dir") {
            if (!text(options.workDirectory))
                return std::nullopt;
        } else if (name == "--resting") {
            options.resting = true;
        } else if (name == "--measure") {
            // The mode is read before the file, and && keeps that order. "--measure open a.xml"
            // moves i by two; without the file the message names --measure. The mode's own name
            // isn't checked here.
            if (!text(options.measure) || !text(options.measureFile))
                return std::nullopt;
        } else if (name == "--save-to") {
            if (!text(options.saveTarget))
                return std::nullopt;
        } else {
            // A value that no option has taken ends here too, such as the "10MB" in "--sizes 1
            // 10MB".
            error = "unknown option: " + name;
            return std::nullopt;
        }
    }
    // value() lets 0.5 through as positive, but as a whole number it is stored as 0. Testing the
    // stored counts catches that, and a median always has at least one run to work on.
    if (options.repeat < 1 || options.bigRepeat < 1 || options.keystrokes < 1 || options.keysAfterCommand < 1) {
        error = "repeat counts must be at least 1";
        return std::nullopt;
    }
    return options;
}

}  // namespace quillon::bench
