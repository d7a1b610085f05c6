#pragma once
// Helpers shared by the XML document tests: documents from text, temporary
// folders, file contents.

#include "xmldoc/xml_document.h"

#include <memory>
#include <string>
#include <vector>

namespace quillon::test {

// A document whose XML text is `text`, activated with the given parse options.
std::unique_ptr<TXMLDocument> activeDocument(const std::string& text, unsigned parseOptions = kDefaultParseOptions);

std::vector<std::string> linesOf(const LineList& lines);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// Names in a folder, sorted, without . and ..
std::vector<std::string> namesIn(const std::string& folder);

// A fresh folder, removed with its content at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> names() const { return namesIn(path_); }

private:
    std::string path_;
};

// Runs `body` in a forked child (as an unprivileged user when `unprivileged`)
// and returns its exit status; 77 means the child could not drop privileges.
int runInChild(bool unprivileged, int (*body)(void*), void* argument);

}  // namespace quillon::test
