// Where an external DTD or parameter entity may be read from.

#include "xmldoc/internal/external_resolver.h"

#include "xmldoc/external_reads.h"

#include <libxml/catalog.h>
#include <libxml/uri.h>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <utility>

namespace quillon {

namespace {

// Each thread has its own resolver pointer: ExternalReadsAllowed sets it and its destructor clears
// it. The entity loader libxml2 calls has no parameter for a resolver, so it finds this one
// through current().
thread_local ExternalResolver* currentResolver = nullptr;

// The real path of an existing regular file or folder; nothing otherwise.
std::optional<std::string> realPath(const std::string& path, bool folder)
{
    char resolved[PATH_MAX];
    // Resolving follows symbolic links and removes "..", so the folder comparisons made later see
    // where the file really lies. It also fails for a path that does not exist.
    if (!::realpath(path.c_str(), resolved))
        return std::nullopt;
    struct stat info {};
    if (::stat(resolved, &info) != 0 || (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)))
        return std::nullopt;
    return std::string(resolved);
}

bool isInside(const std::string& path, const std::string& folder)
{
    // The character after the prefix must be a slash, or "/data/docs2/a.dtd" would count as inside
    // "/data/docs". The size test asks for at least one character beyond that slash.
    return !folder.empty() && path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // "/dtd/a.dtd" gives "/dtd"; "/a.dtd", whose only slash is at 0, gives "/" and not an empty
    // string.
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// A local path for a "file:" URI or an absolute path; nothing for any other
// scheme (http:, ftp:, ...).
std::optional<std::string> localPathOf(const std::string& reference)
{
    if (reference.starts_with('/'))
        return reference;
    if (!reference.starts_with("file:"))
        return std::nullopt;
    std::string rest = reference.substr(5);
    if (rest.starts_with("//")) {
        rest = rest.substr(2);
        // file://localhost/path or file:///path
        if (rest.starts_with("localhost/"))
            rest = rest.substr(9);
        else if (!rest.starts_with('/'))
            return std::nullopt;
    }
    char* unescaped = xmlURIUnescapeString(rest.c_str(), 0, nullptr);
    if (!unescaped)
        return std::nullopt;
    std::string path(unescaped);
    xmlFree(unescaped);
    if (!path.starts_with('/'))
        return std::nullopt;
    return path;
}

bool hasScheme(const std::string& reference)
{
    const std::size_t colon = reference.find(':');
    const std::size_t slash = reference.find('/');
    return colon != std::string::npos && colon > 1 && (slash == std::string::npos || colon < slash);
}

}  // namespace

ExternalResolver::ExternalResolver(std::string documentFolder)
{
    if (!documentFolder.empty())
        documentFolder_ = realPath(documentFolder, true).value_or(std::string());
}

ExternalResolver::SchemaReading::SchemaReading(ExternalResolver& resolver, const std::string& schemaFile)
    : resolver_(resolver)
{
    // The folder stays readable after this object is gone, as long as the resolver lives; only the
    // flag is reset. A schema file that cannot be resolved adds no folder.
    if (const std::optional<std::string> file = realPath(schemaFile, false))
        resolver_.readFolders_.push_back(folderOf(*file));
    resolver_.readingSchema_ = true;
}

ExternalResolver* ExternalResolver::current()
{
    return currentResolver;
}

std::optional<std::string> ExternalResolver::resolve(const char* url, const char* publicId)
{
    // A catalogue's answer needs no folder check. When the catalogues give no existing local file,
    // the url itself is tried against the allowed folders.
    if (std::optional<std::string> listed = fromCatalogues(url, publicId))
        return listed;
    if (!url)
        return std::nullopt;
    const std::string reference(url);
    if (hasScheme(reference) && !reference.starts_with("file:"))
        return std::nullopt;
    std::optional<std::string> path = localPathOf(reference);
    if (!path) {
        // A relative name is taken from the document's folder.
        if (documentFolder_.empty() || hasScheme(reference))
            return std::nullopt;
        path = documentFolder_ + '/' + reference;
    }
    return inAllowedFolder(*path);
}

std::optional<std::string> ExternalResolver::fromCatalogues(const char* url, const char* publicId)
{
    xmlChar* found =
        xmlCatalogResolve(reinterpret_cast<const xmlChar*>(publicId), reinterpret_cast<const xmlChar*>(url));
    if (!found)
        return std::nullopt;
    const std::optional<std::string> local = localPathOf(reinterpret_cast<const char*>(found));
    xmlFree(found);
    if (!local)
        return std::nullopt;
    std::optional<std::string> file = realPath(*local, false);
    if (file)
        readFolders_.push_back(folderOf(*file));
    return file;
}

std::optional<std::string> ExternalResolver::inAllowedFolder(const std::string& path) const
{
    // The resolved path is what is compared and returned, so a name such as "../x.dtd", or a link
    // leading out of the folder, does not pass.
    const std::optional<std::string> file = realPath(path, false);
    if (!file)
        return std::nullopt;
    if (isInside(*file, documentFolder_))
        return file;
    for (const std::string& folder : readFolders_) {
        if (isInside(*file, folder))
            return file;
    }
    return std::nullopt;
}

ExternalReadsAllowed::ExternalReadsAllowed(std::string documentFolder)
{
    currentResolver = new ExternalResolver(std::move(documentFolder));
}

ExternalReadsAllowed::~ExternalReadsAllowed()
{
    // The pointer is cleared before the resolver is deleted, so current() gives null from then on.
    delete std::exchange(currentResolver, nullptr);
}

void reloadXmlCatalogs()
{
    // libxml2 loads its catalogues again at the next lookup.
    xmlCatalogCleanup();
}

}  // namespace quillon
