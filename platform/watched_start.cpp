// A program started through an intermediate process, which watches it and
// then ends: the program is left to the system, so ending this program never
// ends it and it never lingers as a zombie of ours. Between fork and exec
// only async-signal-safe calls are made, as the process has threads.
#include "platform/watched_start.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon {

namespace {

// Runs a program as a grandchild and sends its early fate back through two pipes. startWatched
// forks a watcher, which forks again to exec the program; the inner pipe carries the errno of a
// failed exec, the outer one a single Report. In a Report, value is an errno for NotStarted, a
// status for Failed and 0 otherwise. The caller blocks until the Report or the end of the pipe
// arrives, then reaps the watcher.
struct Report {
    int outcome;
    int value;
};

// Loops because write may take just part of the data or be interrupted by a signal. Another
// failure ends it silently, and the reader then gets a short message.
void writeAll(int fd, const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, at, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        at += written;
        size -= static_cast<std::size_t>(written);
    }
}

// False when the pipe ends or fails before size bytes have come, so a partial message counts as
// none.
bool readAll(int fd, void* data, std::size_t size)
{
    char* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd, at, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// The monotonic clock keeps a change of the system time from stretching or cutting the watch. 2 s
// and 345678901 ns give 2345.
long long nowMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The intermediate process: starts the program, watches it and reports.
[[noreturn]] void watchInChild(int reportFd, const char* path, char* const* argv, long long watchMs)
{
    int execPipe[2];
    // Close-on-exec ends the pipe when exec succeeds. The watcher must also close its own write
    // end before reading, or the read would not end.
    if (::pipe2(execPipe, O_CLOEXEC) != 0) {
        const Report report{static_cast<int>(WatchedStart::Outcome::NotStarted), errno};
        writeAll(reportFd, &report, sizeof report);
        ::_exit(0);
    }
    const pid_t program = ::fork();
    const int forkError = errno;
    if (program == 0) {
        ::setsid();
        ::execv(path, argv);
        const int error = errno;
        writeAll(execPipe[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(execPipe[1]);
    Report report{static_cast<int>(WatchedStart::Outcome::NotStarted), forkError};
    int execError = 0;
    if (program < 0) {
        writeAll(reportFd, &report, sizeof report);
        ::_exit(0);
    }
    // The pipe closes without a word when exec succeeded.
    if (readAll(execPipe[0], &execError, sizeof execError)) {
        ::waitpid(program, nullptr, 0);
        report.value = execError;
        writeAll(reportFd, &report, sizeof report);
        ::_exit(0);
    }
    const long long deadline = nowMilliseconds() + watchMs;
    report = {static_cast<int>(WatchedStart::Outcome::Running), 0};
    for (;;) {
        int status = 0;
        // Asked before the deadline is checked, so a watch of 0 ms still looks once.
        const pid_t ended = ::waitpid(program, &status, WNOHANG);
        if (ended == program) {
            // A program killed by SIGKILL, signal 9, is Failed with 128 + 9 = 137.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                report = {static_cast<int>(WatchedStart::Outcome::Succeeded), 0};
            else
                report = {static_cast<int>(WatchedStart::Outcome::Failed),
                          WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
            break;
        }
        if (ended < 0 && errno != EINTR)
            break;
        if (nowMilliseconds() >= deadline)
            break;
        const timespec pause{0, 5 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    writeAll(reportFd, &report, sizeof report);
    ::_exit(0);
}

}  // namespace

WatchedStart startWatched(const std::string& path, const std::vector<std::string>& arguments,
                          std::chrono::milliseconds watch)
{
    // Everything the child needs is made before the fork.
    std::vector<char*> argv;
    // Two extra slots: the path as argv[0] and the closing null.
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    WatchedStart result;
    int reportPipe[2];
    // Close-on-exec keeps this pipe out of the program; otherwise a watcher that died silently
    // would leave the read below waiting for the program's end.
    if (::pipe2(reportPipe, O_CLOEXEC) != 0) {
        result.error = errno;
        return result;
    }
    const pid_t watcher = ::fork();
    if (watcher == 0) {
        ::close(reportPipe[0]);
        // Does not return, so the forked copy cannot run on into the caller's code. A negative
        // watch counts as 0.
        watchInChild(reportPipe[1], path.c_str(), argv.data(), std::max<long long>(0, watch.count()));
    }
    ::close(reportPipe[1]);
    if (watcher < 0) {
        result.error = errno;
        ::close(reportPipe[0]);
        return result;
    }
    Report report{static_cast<int>(WatchedStart::Outcome::NotStarted), 0};
    // A watcher that ended without a whole Report gives NotStarted with EIO.
    if (!readAll(reportPipe[0], &report, sizeof report))
        report = {static_cast<int>(WatchedStart::Outcome::NotStarted), EIO};
    ::close(reportPipe[0]);
    while (::waitpid(watcher, nullptr, 0) < 0 && errno == EINTR) {
    }
    result.outcome = static_cast<WatchedStart::Outcome>(report.outcome);
    if (result.outcome == WatchedStart::Outcome::NotStarted)
        result.error = report.value;
    else if (result.outcome == WatchedStart::Outcome::Failed)
        result.exitStatus = report.value;
    return result;
}

}  // namespace quillon
