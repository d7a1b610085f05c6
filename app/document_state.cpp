/*
 * Keeps the document's file, file stamp, modified flag and status, and builds the caption and
 * status line from them on request. The event methods set their fields first and call notify()
 * last, so a listener that reads the state back sees the finished change. Listeners get no
 * arguments and run before the event method returns.
 */
#include "app/document_state.h"

#include "app/product_name.h"

namespace quillon {

std::string DocumentState::caption() const
{
    std::string caption = modified_ ? "* " : "";
    caption += kProductName;
    if (!currentFile_.empty())
        caption += " - " + currentFile_;
    return caption;
}

std::string DocumentState::statusText() const
{
    switch (status_) {
    case Status::changed:
        return "Status: changed";
    case Status::opened:
        return "Status: openned";
    case Status::saved:
        return "Status: saved";
    case Status::none:
        break;
    }
    return "Status:";
}

void DocumentState::changed()
{
    modified_ = true;
    status_ = Status::changed;
    notify();
}

void DocumentState::fileRead(std::string file, FileStamp stamp)
{
    currentFile_ = std::move(file);
    fileStamp_ = stamp;
    modified_ = false;
    notify();
}

void DocumentState::opened()
{
    status_ = Status::opened;
    notify();
}

void DocumentState::saved(std::string file, FileStamp stamp)
{
    currentFile_ = std::move(file);
    fileStamp_ = stamp;
    modified_ = false;
    status_ = Status::saved;
    notify();
}

void DocumentState::fileLeft()
{
    // The modified flag and the status stay as they were; only the file and its stamp are dropped.
    currentFile_.clear();
    fileStamp_ = {};
    notify();
}

void DocumentState::recovered(std::string file, FileStamp stamp)
{
    currentFile_ = std::move(file);
    fileStamp_ = stamp;
    modified_ = true;
    status_ = Status::changed;
    notify();
}

int DocumentState::addListener(std::function<void()> listener)
{
    // Numbers start at 1 and are not reused after a removal, so an old number cannot remove a
    // later listener.
    listeners_.emplace_back(++lastListener_, std::move(listener));
    return lastListener_;
}

void DocumentState::removeListener(int number)
{
    std::erase_if(listeners_, [number](const auto& listener) { return listener.first == number; });
}

void DocumentState::notify()
{
    // A listener must not add or remove listeners from inside this call, since that changes the
    // vector being walked.
    for (const auto& [number, listener] : listeners_)
        listener();
}

}  // namespace quillon
