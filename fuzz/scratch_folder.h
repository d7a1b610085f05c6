#pragma once
// A folder of the fuzz process's own under /tmp for the files a target writes.

#include <string>

namespace quillon::fuzz {

// The path of `name` inside the folder, made on first use and removed, with
// the files named here, when the process exits normally.
std::string scratchPath(const std::string& name);

}  // namespace quillon::fuzz
