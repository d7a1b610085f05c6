// Measurements run as child processes of quillon-bench.
#include "bench/measurement_child.h"

#include "bench/child_process.h"
#include "bench/command_bench.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

namespace quillon::bench {

Timing measureInChild(const std::string& self, const std::string& name, const DocumentFile& file,
                      const std::string& saveTarget, const std::string& reportPath)
{
    // The child learns the file's size and line count from the file itself.
    const ChildRun child =
        runChild({self, "--measure", name, file.path, "--save-to", saveTarget}, reportPath, "");
    if (child.exitCode != 0)
        throw std::runtime_error("The " + name + " measurement failed on " + file.path);
    std::ifstream in(reportPath);
    std::string word;
    double value = 0;
    Timing timing{-1, -1};
    while (in >> word >> value) {
        if (word == "wall")
            timing.wall = value;
        else if (word == "cpu")
            timing.cpu = value;
    }
    std::remove(reportPath.c_str());
    if (timing.wall < 0 || timing.cpu < 0)
        throw std::runtime_error("The " + name + " measurement printed no times");
    return timing;
}

namespace {

DocumentFile describeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot read " + path);
    DocumentFile file;
    file.path = path;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::streamsize count = in.gcount();
        file.bytes += static_cast<std::size_t>(count);
        for (std::streamsize i = 0; i < count; ++i)
            file.lines += buffer[i] == '\n';
    }
    return file;
}

}  // namespace

int runMeasurement(const std::string& name, const std::string& path, const std::string& saveTarget)
{
    const std::map<std::string, std::function<Timing(const DocumentFile&)>> measurements = {
        {"open", timeOpen},
        {"save", [&saveTarget](const DocumentFile& file) { return timeSaveAs(file, saveTarget); }},
        {"format", timeFormat},
        {"validate", timeValidate},
        {"find", timeFindMissing},
        {"colour", timeColourAll},
        {"copy", timeSelectAllCopy},
    };
    const auto found = measurements.find(name);
    if (found == measurements.end()) {
        std::fprintf(stderr, "quillon-bench: unknown measurement %s\n", name.c_str());
        return 2;
    }
    if (name == "save" && saveTarget.empty()) {
        std::fprintf(stderr, "quillon-bench: the save measurement needs --save-to FILE\n");
        return 2;
    }
    const Timing timing = found->second(describeFile(path));
    std::printf("wall %.9f\ncpu %.9f\n", timing.wall, timing.cpu);
    return 0;
}

}  // namespace quillon::bench
