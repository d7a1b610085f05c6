#pragma once
// Where an external DTD or parameter entity may be read from, by the rules
// of external_reads.h: a local file the catalogues name, a relative name
// inside the document's folder, or a file beside a DTD the catalogues led
// to (the modules a DTD pulls in by relative names).

#include <optional>
#include <string>
#include <vector>

namespace quillon {

class ExternalResolver {
public:
    explicit ExternalResolver(std::string documentFolder);

    // The local file to read for this reference; nothing when none may be.
    std::optional<std::string> resolve(const char* url, const char* publicId);

    // The resolver of the ExternalReadsAllowed living on this thread; null
    // when there is none.
    static ExternalResolver* current();

    // While a schema is parsed, what it includes and imports is read by the
    // same rules, and from the schema's own folder too.
    class SchemaReading {
    public:
        SchemaReading(ExternalResolver& resolver, const std::string& schemaFile);
        ~SchemaReading() { resolver_.readingSchema_ = false; }
        SchemaReading(const SchemaReading&) = delete;
        SchemaReading& operator=(const SchemaReading&) = delete;

    private:
        ExternalResolver& resolver_;
    };
    bool readingSchema() const { return readingSchema_; }

private:
    std::optional<std::string> fromCatalogues(const char* url, const char* publicId);
    std::optional<std::string> inAllowedFolder(const std::string& path) const;

    std::string documentFolder_;            // resolved, without a final slash; empty for none
    std::vector<std::string> readFolders_;  // folders of the DTDs and schemas the catalogues or the user led to
    bool readingSchema_ = false;
};

}  // namespace quillon
