#pragma once
// The same work done by the command-line tools people compare an XML editor
// with, run as child processes on the same file in the same run.

#include "bench/document_file.h"
#include "bench/command_bench.h"
#include "bench/timing.h"

#include <string>

namespace quillon::bench {

// Each returns the tool's wall and processor time and throws std::runtime_error when
// the tool fails (a tool that rejects the document makes no comparison).
Timing timeXmllintParse(const DocumentFile& file);                            // xmllint --noout
Timing timeXmllintFormat(const DocumentFile& file);                           // xmllint --format
Timing timeXmllintValidate(const DocumentFile& file);                         // xmllint --valid --noout
Timing timeXmllintSave(const DocumentFile& file, const std::string& target);  // xmllint --output
Timing timeGrepMissing(const DocumentFile& file);                             // grep -c of the missing word
Timing timeXmllintXPath(const DocumentFile& file);                            // xmllint --xpath of kOneItemExpression
// The peak resident memory of xmllint --noout on the file, in kilobytes
// (from /usr/bin/time -v where it is installed).
long xmllintParsePeakKilobytes(const DocumentFile& file);

}  // namespace quillon::bench
