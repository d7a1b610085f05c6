// Writes generated documents to disk.
#include "bench/document_file.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace quillon::bench {

DocumentFile writeGeneratedDocument(const std::string& path, const GeneratorTarget& target)
{
    const std::string text = generateCatalogue(target);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out)
        throw std::runtime_error("Cannot write the generated document " + path);
    DocumentFile file;
    file.path = path;
    file.bytes = text.size();
    file.lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return file;
}

}  // namespace quillon::bench
