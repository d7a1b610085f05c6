#pragma once
// The program's one set-up of libxml2, made at start-up before any XML is
// read: main, the test mains, quillon-drive, the bench and the fuzz targets
// each make one and keep it to the end.

namespace quillon {

// While it exists: libxml2 is initialised; its messages never reach stderr
// (each parse collects its own through its context); and the external
// entity loader that refuses every external resource is installed, so
// nothing is ever read from disk or the network on behalf of a document.
// The allocator's heaps grow in large steps, for the trees libxml2 builds
// (growHeapsInLargeSteps).
// A parse without a session raises std::logic_error, so a program that
// forgot it cannot parse with libxml2's defaults. One at a time.
class LibxmlSession {
public:
    LibxmlSession();
    ~LibxmlSession();
    LibxmlSession(const LibxmlSession&) = delete;
    LibxmlSession& operator=(const LibxmlSession&) = delete;

    static bool isOpen();
};

}  // namespace quillon
