/*
 * Builds the path from the environment at each call, treating unset, empty and relative values
 * alike, and creates no folder.
 */
#include "app/user_folders.h"

#include <cstdlib>

namespace quillon {

std::string quillonFolder(const char* variable, const char* underHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return std::string(value) + "/quillon";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + underHome + "/quillon";
    return {};
}

}  // namespace quillon
