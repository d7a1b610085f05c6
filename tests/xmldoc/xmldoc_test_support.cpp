// Helpers shared by the XML document tests.

#include "xmldoc_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon::test {

// Gives the tests ready documents, whole-file reads and writes, temporary folders and a way to run
// code in a child process. The options and the text are set before setActive, which parses with
// them, so a parse error leaves through the caller.
std::unique_ptr<TXMLDocument> activeDocument(const std::string& text, unsigned parseOptions)
{
    auto doc = std::make_unique<TXMLDocument>();
    doc->setParseOptions(parseOptions);
    doc->setXMLText(text);
    doc->setActive(true);
    return doc;
}

std::vector<std::string> linesOf(const LineList& lines)
{
    std::vector<std::string> result;
    for (int i = 0; i < lines.size(); ++i)
        result.emplace_back(lines[i]);
    return result;
}

// Opening at the end makes tellg give the size; the read then starts from 0, and gcount cuts the
// buffer to what arrived. A file that cannot be opened gives an empty string, just as an empty
// file does.
std::string readFile(const std::string& path)
{
    // In one read: the save tests compare files of 50 MB.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon-xmldoc-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs the string's own buffer.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // A test may have taken rights away from the folder, and its entries can be removed only once
    // they are back. The error_code forms keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        result.push_back(entry.path().filename().string());
    // The directory iterator gives names in no fixed order.
    std::sort(result.begin(), result.end());
    return result;
}

int runInChild(bool unprivileged, int (*body)(void*), void* argument)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The groups and the group id go first, because after setuid the process no longer has the
        // right to change them.
        if (unprivileged && geteuid() == 0) {
            // Without root's supplementary groups, too, as a real user's session.
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                _exit(77);
        }
        // _exit keeps the child from returning into the test runner or flushing output buffers
        // copied from the parent. Only the low 8 bits of the result survive, and what body writes
        // through argument stays in the child's memory.
        _exit(body(argument));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus its number, so signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace quillon::test
