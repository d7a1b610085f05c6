// Gives a new file the extended attributes of the file it replaces.

#include "xmldoc/extended_attributes.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <sys/xattr.h>
#include <vector>

namespace quillon {

namespace {

// The dot is part of the prefix, so a name that merely begins with "security" does not match.
bool isSecurityAttribute(std::string_view name)
{
    return name.starts_with("security.");
}

bool unsupported(int error)
{
    return error == ENOTSUP || error == ENOSYS;
}

// The names in a listxattr answer, or false with errno set. A file system
// without extended attributes has none.
template <typename List>
bool attributeNames(const List& list, std::vector<std::string>& names)
{
    std::string buffer;
    for (;;) {
        // A size of 0 asks only how much room the list needs; the second call fetches it.
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return unsupported(errno);
        buffer.resize(static_cast<std::size_t>(size));
        const ssize_t got = list(buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE)
            continue;  // it grew meanwhile
        if (got < 0)
            return unsupported(errno);
        // The list may also have shrunk between the two calls, so the length actually read counts.
        buffer.resize(static_cast<std::size_t>(got));
        break;
    }
    // Each name ends in a zero byte: "user.a\0user.b\0" gives the names at 0 to 5 and 7 to 12, and
    // the loop stops at 14.
    for (std::size_t start = 0; start < buffer.size();) {
        const std::size_t end = buffer.find('\0', start);
        names.emplace_back(buffer, start, end - start);
        start = end == std::string::npos ? buffer.size() : end + 1;
    }
    return true;
}

// On false, errno is still that of the failing call, which the caller reports.
bool readAttribute(const std::string& path, const std::string& name, std::string& value)
{
    for (;;) {
        const ssize_t size = lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return false;
        value.resize(static_cast<std::size_t>(got));
        return true;
    }
}

}  // namespace

AttributeCopy copyExtendedAttributes(const std::string& fromPath, int toFd)
{
    const auto failed = [](const std::string& name, int error) { return AttributeCopy{false, name, error}; };
    std::vector<std::string> names;
    // A failure to list belongs to no single attribute, so its name is left empty.
    if (!attributeNames([&](char* list, std::size_t size) { return llistxattr(fromPath.c_str(), list, size); }, names))
        return failed("", errno);
    std::string value;
    for (const std::string& name : names) {
        // Setting is tried only after a successful read, so errno below comes from whichever of
        // the two failed. A security attribute that fails is passed over and the loop goes on.
        if (readAttribute(fromPath, name, value) && fsetxattr(toFd, name.c_str(), value.data(), value.size(), 0) == 0)
            continue;
        if (!isSecurityAttribute(name))
            return failed(name, errno);
    }

    // Listed after the copying, so it holds both the names just set and those the new file already
    // had; only names missing from the old list are removed.
    std::vector<std::string> newNames;
    if (!attributeNames([&](char* list, std::size_t size) { return flistxattr(toFd, list, size); }, newNames))
        return failed("", errno);
    for (const std::string& name : newNames) {
        if (std::find(names.begin(), names.end(), name) != names.end())
            continue;
        if (fremovexattr(toFd, name.c_str()) != 0 && !isSecurityAttribute(name))
            return failed(name, errno);
    }
    // The default value means complete, with no attribute and no error.
    return {};
}

}  // namespace quillon
