#pragma once
// The same work done by the command-line tools people compare an XML editor
// with, run as child processes on the same file in the same run.

#include "bench/document_file.h"

#include <string>

namespace quillon::bench {

// Each returns the wall time in seconds and throws std::runtime_error when
// the tool fails (a tool that rejects the document makes no comparison).
double timeXmllintParse(const DocumentFile& file);     // xmllint --noout
double timeXmllintFormat(const DocumentFile& file);    // xmllint --format
double timeXmllintValidate(const DocumentFile& file);  // xmllint --valid --noout
double timeXmllintSave(const DocumentFile& file, const std::string& target);  // xmllint --output
double timeGrepMissing(const DocumentFile& file);      // grep -c of the missing word
// The peak resident memory of xmllint --noout on the file, in kilobytes.
long xmllintParsePeakKilobytes(const DocumentFile& file);

}  // namespace quillon::bench
