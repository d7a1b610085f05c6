// Replaces a file's content so that it is either the new bytes or, after any
// failure or crash, the old ones, and the file stays itself.

#include "xmldoc/safe_file_writer.h"

#include "xmldoc/extended_attributes.h"
#include "xmldoc/file_io.h"
#include "xmldoc/in_place_rewrite.h"
#include "xmldoc/replacement_file.h"
#include "xmldoc/save_leftovers.h"
#include "xmldoc/xml_errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillon {

namespace {

constexpr int kMaxLinkHops = 40;

[[noreturn]] void fail(const std::string& path, const std::string& what, int error = 0)
{
    std::string message = "Cannot save file \"" + path + "\": " + what;
    if (error != 0)
        message += std::string(": ") + std::strerror(error);
    throw EXMLDocError(message);
}

// The file that a chain of symbolic links ends at (which need not exist yet).
std::string followLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1);
        const ssize_t length = readlink(current.c_str(), target.data(), target.size() - 1);
        if (length < 0)
            fail(path, "cannot read the symbolic link", errno);
        std::string next(target.data(), static_cast<std::size_t>(length));
        current = next.starts_with('/') ? next : folderOf(current) + "/" + next;
    }
    fail(path, "too many levels of symbolic links");
}

// The folder for the *at calls: readable where possible, so its leftovers
// can be listed and its entries flushed.
FileDescriptor openFolder(const std::string& folder)
{
    FileDescriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid() && errno == EACCES)
        fd = FileDescriptor(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return fd;
}

// Gives the new file what the old one has besides its bytes, except the
// permissions, which come last. False when something cannot be given.
bool takeOwnerAndAttributes(int fd, const std::string& target, const struct stat& old)
{
    struct stat made;
    if (fstat(fd, &made) != 0)
        return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return copyExtendedAttributes(target, fd).complete;
}

// Writes the content to a new file and renames it over the target. False,
// before anything is written, when an existing target must be written in
// place: no file can be created beside it, or the new one cannot be given
// its owner or attributes.
bool replaceWhole(int folderFd, const std::string& path, const std::string& target, const struct stat* old,
                  const FileContent& content, const SafeWriteOptions& options)
{
    ReplacementFile file(folderFd, old ? 0600 : 0666, options.unnamedTemporary);
    if (file.error() != 0) {
        if (!old)
            fail(path, "cannot create a file in folder \"" + folderOf(target) + "\"", file.error());
        return false;
    }
    if (old && !takeOwnerAndAttributes(file.fd(), target, *old))
        return false;
    off_t size = 0;
    if (!writeContent(file.fd(), content, size))
        throw SaveStepError("writing failed", errno);
    if (old && fchmod(file.fd(), old->st_mode & 07777) != 0)
        throw SaveStepError("cannot set the file's permissions", errno);
    file.replace(nameOf(target));
    return true;
}

FileContent contentOf(std::string_view bytes)
{
    return [bytes](const PieceWriter& write) { return write(bytes); };
}

}  // namespace

void writeFileSafely(const std::string& path, std::string_view bytes)
{
    writeFileSafely(path, contentOf(bytes));
}

void writeFileSafely(const std::string& path, const FileContent& content, const SafeWriteOptions& options)
{
    if (path.empty())
        throw EXMLDocError("No file name given");
    const std::string target = followLinks(path);

    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        fail(path, "cannot reach the file", errno);
    if (exists && S_ISDIR(existing.st_mode))
        fail(path, "it is a folder");
    if (exists && !S_ISREG(existing.st_mode))
        fail(path, "it is not a regular file");
    if (exists && access(target.c_str(), W_OK) != 0)
        fail(path, "the file is read-only", errno);

    const FileDescriptor folder = openFolder(folderOf(target));
    if (!folder.valid())
        fail(path, "cannot create a file in folder \"" + folderOf(target) + "\"", errno);
    try {
        const FolderLeftovers leftovers(folder.get(), exists ? backupPrefixBeside(existing.st_ino) : std::string());
        leftovers.removeTemporaries();
        const struct stat* old = exists ? &existing : nullptr;
        // A rename would leave the other names of the file with the old bytes.
        const bool otherLinks = exists && existing.st_nlink > 1;
        if (otherLinks || !replaceWhole(folder.get(), path, target, old, content, options))
            rewriteInPlace(target, folder.get(), existing, content);
        if (exists) {
            leftovers.removeBackups();
            removeBackupsAway(existing);
        }
    } catch (const SaveStepError& step) {
        fail(path, step.what(), step.error());
    }
}

}  // namespace quillon
