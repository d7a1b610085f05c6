#pragma once
// What a validating parse may read besides the document itself: its DTD and
// the parameter entities the DTD uses, when the XML catalogues
// (XML_CATALOG_FILES, else /etc/xml/catalog; local files only) map their
// identifiers to a file on this machine, or when a relative name stays
// inside the document's own folder. Nothing else a document names is read,
// nothing is fetched from the network, and general external entities never
// enter a document. Reads are allowed on this thread while an
// ExternalReadsAllowed lives; everything else a parse meets is refused.

#include <string>

namespace quillon {

class ExternalReadsAllowed {
public:
    // `documentFolder`: the folder of the document's file; empty for a
    // document that has none (only the catalogues are used then).
    explicit ExternalReadsAllowed(std::string documentFolder);
    ~ExternalReadsAllowed();
    ExternalReadsAllowed(const ExternalReadsAllowed&) = delete;
    ExternalReadsAllowed& operator=(const ExternalReadsAllowed&) = delete;
};

// Reads the catalogues again at the next lookup (after XML_CATALOG_FILES
// changed).
void reloadXmlCatalogs();

}  // namespace quillon
