// posix_spawnp and wait4: the rusage of exactly that child, whatever else runs.
#include "bench/child_process.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

// Starts a program with its streams redirected, waits for it and turns its exit status and
// resource usage into a ChildRun. runChild does the spawning and takes the times, while waitFor
// reaps the child. Without a memory cap the wait simply blocks; with one it becomes a polling loop
// that reads the child's /proc status and kills it when it grows too large. The same field reader
// serves /proc/meminfo.
extern char** environ;

namespace quillon::bench {

namespace {

// A "Name:   12345 kB" figure of a /proc status-like file; 0 when absent.
long kilobytesField(const std::string& path, const std::string& field)
{
    std::ifstream status(path);
    std::string line;
    while (std::getline(status, line)) {
        // The colon in the match keeps a longer field name with the same start from matching. atol
        // skips the blanks and stops at the unit: "VmHWM:   12345 kB" gives 12345.
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    }
    return 0;
}

// Waits for the child; with a cap, polls its resident memory meanwhile.
pid_t waitFor(pid_t pid, int& status, rusage& usage, long memoryCapKilobytes, ChildRun& run)
{
    // With WNOHANG, wait4 returns 0 while the child still runs, which leads to the polling branch
    // below; without it that branch is never reached.
    const int flags = memoryCapKilobytes > 0 ? WNOHANG : 0;
    const std::string statusPath = "/proc/" + std::to_string(pid) + "/status";
    for (;;) {
        const pid_t done = wait4(pid, &status, flags, &usage);
        if (done == pid)
            return done;
        if (done < 0 && errno != EINTR)
            return done;
        if (done == 0) {
            run.polledPeakKilobytes = std::max(run.polledPeakKilobytes, kilobytesField(statusPath, "VmHWM"));
            // The kill is sent once, and the loop then goes on until wait4 has reaped the child,
            // so its usage is still collected.
            if (!run.stoppedForMemory && kilobytesField(statusPath, "VmRSS") > memoryCapKilobytes) {
                run.stoppedForMemory = true;
                kill(pid, SIGKILL);
            }
            // A capped run's wall time can come out about 20 ms too long, and the child can grow
            // past the cap between two polls.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

}  // namespace

ChildRun runChild(const std::vector<std::string>& argv, const std::string& outputPath, const std::string& errorPath,
                  long memoryCapKilobytes)
{
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!errorPath.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message is built from that and not from
    // errno.
    const int failed = posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("Cannot start " + argv[0] + ": " + std::strerror(failed));

    int status = 0;
    rusage usage{};
    ChildRun run;
    if (waitFor(pid, status, usage, memoryCapKilobytes, run) < 0)
        throw std::runtime_error("Lost the child process " + argv[0] + ": " + std::strerror(errno));
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.peakKilobytes = usage.ru_maxrss;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

long availableMemoryKilobytes()
{
    return kilobytesField("/proc/meminfo", "MemAvailable");
}

}  // namespace quillon::bench
