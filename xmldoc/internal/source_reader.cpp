// Hands a text source to libxml2's read callback.

#include "xmldoc/internal/source_reader.h"

#include "text/char_set.h"
#include "text/file_encoding.h"
#include "text/work_progress.h"

#include <libxml/parser.h>

#include <algorithm>

namespace quillon {

// Feeds a text source to libxml2 piece by piece, holding back whatever the source raises, and
// prepares the head, encoding choice and line lookup that a parse needs. The callback answers 0 at
// the end of the text and -1 after an exception, which waits in failure for the caller.
int SourceReader::read(void* context, char* buffer, int length)
{
    auto* self = static_cast<SourceReader*>(context);
    try {
        // A command's long work is stopped here, between two pieces.
        reportWorkDone(0);
        const std::size_t n = self->source->read(buffer, static_cast<std::size_t>(length));
        reportWorkDone(n);
        // With 4000 bytes kept and 8192 just read, 96 more are added to fill the 4096.
        if (self->head && self->head->size() < kDeclarationWindow)
            self->head->append(buffer, std::min(n, kDeclarationWindow - self->head->size()));
        return static_cast<int>(n);
    } catch (...) {
        self->failure = std::current_exception();
        return -1;
    }
}

void SourceReader::readToEnd()
{
    // An earlier failure is kept, and a source that cannot fail has nothing left to reveal.
    if (failure || !source->canFail())
        return;
    try {
        char buffer[16 * 1024];
        while (source->read(buffer, sizeof buffer) != 0)
            reportWorkDone(0);
    } catch (...) {
        failure = std::current_exception();
    }
}

std::string headOfLines(const LineList& lines)
{
    std::string head;
    for (int i = 0; i < lines.size() && head.size() < kDeclarationWindow; ++i)
        head.append(lines[i]).append("\r\n");
    return head;
}

LinesEncoding encodingOfLines(std::string_view head)
{
    if (wideEncodingNamed(declaredEncoding(head)))
        return {"UTF-8", XML_PARSE_IGNORE_ENC};
    return {};
}

// The returned function refers to the lines, which must outlive it; a line out of range gives an
// empty string.
SourceLine lineOfLines(const LineList& lines)
{
    return
        [&lines](int line) { return line >= 1 && line <= lines.size() ? std::string(lines[line - 1]) : std::string(); };
}

}  // namespace quillon
