#pragma once
// A generated document written to a file, with what the checks need to know
// about it.

#include "bench/xml_generator.h"

#include <cstddef>
#include <string>

namespace quillon::bench {

struct DocumentFile {
    std::string path;
    std::size_t bytes = 0;
    std::size_t lines = 0;
    double megabytes() const { return static_cast<double>(bytes) / 1e6; }
};

// Generates the document and writes it to `path`; throws std::runtime_error
// when the file cannot be written.
DocumentFile writeGeneratedDocument(const std::string& path, const GeneratorTarget& target);
// A document already on disk, as a measuring child learns it from the file
// itself; throws std::runtime_error when the file cannot be read.
DocumentFile describeDocument(const std::string& path);

}  // namespace quillon::bench
