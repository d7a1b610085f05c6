#pragma once
// Times typing at the top of a large document while the editor shows its
// end: the model edit, the re-colouring it causes and the repaint of the
// view, which is what a person waits for after each key.

#include "bench/document_file.h"
#include "bench/timing.h"

#include <vector>

namespace quillon::bench {

class BenchSession;

// One character typed at the start of line 1, `count` times; the time of
// each keystroke (edit, scroll back to the end, repaint).
std::vector<Timing> timeKeystrokesAtTop(const DocumentFile& file, int count, char32_t key = U'x');
// The same in a session that holds the document already (after a command).
std::vector<Timing> timeKeystrokesAtTop(BenchSession& session, int count, char32_t key = U'x');

// "<!--" typed at the start of line 1 (each key followed by the repaint of
// the end of the text), `repeat` times, the text restored in between; the
// seconds of the four keys together. The document must hold no comment end,
// so the opened comment colours every line down to the one shown.
std::vector<Timing> timeCommentOpenerAtTop(const DocumentFile& file, int repeat);

// The document opened and shown from the top, one character typed at line 1
// column 1 (untimed), then Ctrl+End as the key runs it: the time until the
// editor has painted a view that shows the last line.
Timing timeCtrlEndAfterTyping(const DocumentFile& file);

}  // namespace quillon::bench
