#pragma once
// Makes lists fill their chunks with a few lines while a test runs, so that
// a few lines reach across many chunk edges.

#include "text/line_list.h"

namespace quillon {

class SmallChunks {
public:
    explicit SmallChunks(int lines) : usual_(LineList::chunkLines()) { LineList::setChunkLines(lines); }
    ~SmallChunks() { LineList::setChunkLines(usual_); }
    SmallChunks(const SmallChunks&) = delete;
    SmallChunks& operator=(const SmallChunks&) = delete;

private:
    int usual_;
};

}  // namespace quillon
