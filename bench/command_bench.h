#pragma once
// Times the main window's commands on a document: each measurement opens
// the file in a fresh main window (untimed) and then times one command as a
// click runs it, including the event processing it causes. Every result is
// checked, so a failing command stops the run instead of timing its error.

#include "bench/document_file.h"
#include "bench/timing.h"

#include <string>
#include <string_view>

namespace quillon::bench {

// Open with a queued answer: until the editor holds the text and the XML
// document object has parsed it.
Timing timeOpen(const DocumentFile& file);
// Save as, to `target` (removed afterwards).
Timing timeSaveAs(const DocumentFile& file, const std::string& target);
Timing timeFormat(const DocumentFile& file);
Timing timeValidate(const DocumentFile& file);
// One Find Next press for a word the document does not hold.
Timing timeFindMissing(const DocumentFile& file);
// Select All, then Copy.
Timing timeSelectAllCopy(const DocumentFile& file);
// XPath of kOneItemExpression, which finds one item of every generated
// catalogue: the parse of the text and a walk over all of its elements.
Timing timeXPath(const DocumentFile& file);
constexpr std::string_view kOneItemExpression = "//item[@id='i100']";
// The spans of every line once, as painting asks for them, top to bottom.
Timing timeColourAll(const DocumentFile& file);

}  // namespace quillon::bench
