#pragma once
// The files last opened or saved, newest first, at most eight, kept in
// $XDG_CONFIG_HOME/quillon/recent-files (else ~/.config/quillon): one name a
// line, as the system's bytes, with control bytes and "%" written as %XX so
// that any name fits on its line.

#include <string>
#include <vector>

namespace quillon {

class RecentFiles {
public:
    static constexpr std::size_t kLimit = 8;

    // The list as stored at `storePath` (recentFilesPath() for the program's).
    explicit RecentFiles(std::string storePath);

    const std::vector<std::string>& files() const { return files_; }
    // The file goes to the front (once); the list is stored again, merged
    // with what other running programs stored meanwhile.
    void add(const std::string& file);

private:
    void load();

    std::string storePath_;
    std::vector<std::string> files_;
};

// Where the program keeps the list; empty when neither XDG_CONFIG_HOME (an
// absolute path) nor HOME is set.
std::string recentFilesPath();

// A file of the program's own under $XDG_CONFIG_HOME/quillon (else
// ~/.config/quillon); empty as above.
std::string configFilePath(const std::string& name);

}  // namespace quillon
