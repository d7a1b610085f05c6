// The fuzz process's scratch folder under /tmp.

#include "fuzz/scratch_folder.h"

#include "fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <unistd.h>

namespace quillon::fuzz {

namespace {

// Makes a uniquely named folder when constructed and, when destroyed, deletes the recorded files
// and then the folder, since rmdir removes only an empty one.
struct ScratchFolder {
    std::string path;
    std::set<std::string> files;

    ScratchFolder()
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char name[] = "/tmp/quillon-fuzz-XXXXXX";
        if (!mkdtemp(name))
            fail("a scratch folder under /tmp can be made");
        path = name;
    }
    ~ScratchFolder()
    {
        for (const std::string& file : files)
            std::remove(file.c_str());
        rmdir(path.c_str());
    }
};

}  // namespace

std::string scratchPath(const std::string& name)
{
    static ScratchFolder folder;
    const std::string path = folder.path + "/" + name;
    folder.files.insert(path);
    return path;
}

}  // namespace quillon::fuzz
