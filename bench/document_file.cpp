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
    // Closing writes out what is still buffered, so the check below also catches a write that
    // fails only at the end, as on a full disk.
    out.close();
    if (!out)
        throw std::runtime_error("Cannot write the generated document " + path);
    DocumentFile file;
    file.path = path;
    file.bytes = text.size();
    file.lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return file;
}

DocumentFile describeDocument(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot read " + path);
    DocumentFile file;
    file.path = path;
    char buffer[1 << 16];
    // The last block is usually short: read() then fails, but gcount() still tells how many bytes
    // came. A file of 100000 bytes gives 65536, then 34464, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::streamsize count = in.gcount();
        file.bytes += static_cast<std::size_t>(count);
        for (std::streamsize i = 0; i < count; ++i)
            file.lines += buffer[i] == '\n';
    }
    return file;
}

}  // namespace quillon::bench
