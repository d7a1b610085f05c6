#pragma once
// The document's state as the main window shows it: the file that Save
// writes and the caption names, whether there are unsaved changes, the
// caption and the status text. The commands change it through a few named
// events; the window listens and shows it.

#include "editor/model/file_stamp.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quillon {

class DocumentState {
public:
    enum class Status { none, changed, opened, saved };

    // Called after every change of what the caption or the status line shows
    // (and of the current file), in the order they were added. A listener
    // that goes before the state removes itself by the number it was given.
    int addListener(std::function<void()> listener);
    void removeListener(int number);

    // The current file's path as the system's bytes (UTF-8 unless the name
    // holds bytes that are not); empty while the document has no file.
    const std::string& currentFile() const { return currentFile_; }
    // What the current file was when it was last read or written.
    const FileStamp& fileStamp() const { return fileStamp_; }
    bool modified() const { return modified_; }
    // "Quillon", then " - " and the current file when there is one, with
    // "* " in front while there are unsaved changes.
    std::string caption() const;
    // "Status:", "Status: changed", "Status: openned" or "Status: saved".
    std::string statusText() const;

    // The editor text changed.
    void changed();
    // A file was read into the editor: it becomes the current file, without
    // unsaved changes. The status stays until the file has parsed (opened).
    void fileRead(std::string file, FileStamp stamp);
    void opened();
    // The document was written to this file, which becomes the current one.
    void saved(std::string file, FileStamp stamp);
    // The editor holds a new document: there is no current file, so nothing
    // can be written over the file that was open before.
    void fileLeft();
    // Unsaved edits to this file, as a recovery copy kept them, are in the
    // editor; the stamp is what the file was when they were begun.
    void recovered(std::string file, FileStamp stamp);

private:
    void notify();

    std::string currentFile_;
    FileStamp fileStamp_;
    bool modified_ = false;
    Status status_ = Status::none;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int lastListener_ = 0;
};

}  // namespace quillon
