/*
 * Schedules the recovery copy and decides when it is written, repeated or deleted. A text change
 * starts the timer, timerFired() calls startWriting(), and the thread started there reports back
 * through a queued call to writingEnded(), so the keeper's state changes on its own thread. One
 * write runs at a time; a request made meanwhile sets writeAgain_. The destructor either writes a
 * last copy or deletes the file.
 */
#include "app/recovery_keeper.h"

#include "app/document_state.h"
#include "app/recovery_copy.h"
#include "app/termination_signals.h"
#include "platform/local_file_name.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace quillon {

namespace {

RecoveryHeader headerOf(const TextModel& model, const DocumentState& state)
{
    return {state.currentFile(), state.fileStamp(), model.fileEncoding(), std::time(nullptr)};
}

QString offerText(const RecoveryHeader& header)
{
    const QString file = header.file.empty() ? QStringLiteral("the new document") : shownFileName(header.file);
    const QString time = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(header.savedAt))
                             .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Both arguments go in at once, so a "%2" in a file name is not taken for the time's place.
    return QStringLiteral("Recover unsaved changes to %1 from %2?").arg(file, time);
}

}  // namespace

std::chrono::milliseconds RecoveryKeeper::intervalFromEnvironment()
{
    if (const char* value = std::getenv("QUILLON_RECOVERY_SECONDS")) {
        char* end = nullptr;
        const double seconds = std::strtod(value, &end);
        // "0.5" gives 500 ms and "0.0001" is raised from 0 to 1 ms; "30s", "-1" or more than a day
        // falls through to the 30 seconds.
        if (end != value && *end == '\0' && seconds > 0 && seconds <= 86400)
            return std::chrono::milliseconds(std::max<long long>(1, static_cast<long long>(seconds * 1000)));
    }
    return std::chrono::seconds(30);
}

RecoveryKeeper::RecoveryKeeper(TextModel& model, DocumentState& state, std::chrono::milliseconds interval)
    : model_(model), state_(state)
{
    timer_.setSingleShot(true);
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, &RecoveryKeeper::timerFired);
    model_.addObserver(this);
    stateListener_ = state_.addListener([this] { stateChanged(); });
    connect(&TerminationSignals::instance(), &TerminationSignals::terminationRequested, this,
            &RecoveryKeeper::endSession);
}

// A normal close keeps no copy: the user saved, had nothing to save, or
// chose to discard. A session ended by a signal keeps its edits.
RecoveryKeeper::~RecoveryKeeper()
{
    // From here on no callback may start a write, and the writer must have ended before its lines
    // are released and before a last copy uses the same temporary file.
    model_.removeObserver(this);
    state_.removeListener(stateListener_);
    joinWriter();
    writing_.reset();
    if (TerminationSignals::received() && model_.hasUnsavedEdits() && folder_.ready())
        writeRecoveryCopy(folder_.copyPath(), headerOf(model_, state_), model_.lines(), model_.fileLineBreaks());
    else
        folder_.removeCopy();
}

void RecoveryKeeper::textDidChange()
{
    // A running timer is not restarted, so steady typing cannot put the copy off.
    if (!timer_.isActive())
        timer_.start();
}

// Save, Open and New reach the save point without a change of the text.
void RecoveryKeeper::stateChanged()
{
    if (!model_.hasUnsavedEdits())
        removeCopy();
}

void RecoveryKeeper::timerFired()
{
    if (model_.hasUnsavedEdits())
        startWriting();
    else
        removeCopy();
}

void RecoveryKeeper::startWriting()
{
    if (!folder_.ready())
        return;
    if (writing_) {
        writeAgain_ = true;
        return;
    }
    // Assigning to a thread that is still joinable would end the program.
    joinWriter();
    // The thread reads this list through a plain pointer, so writing_ must stay until the thread
    // is joined; path, header and breaks are taken before it starts.
    writing_ = std::make_unique<LineList>(model_.lines());
    const LineList* lines = writing_.get();
    writer_ = std::thread(
        [this, lines, path = folder_.copyPath(), header = headerOf(model_, state_), breaks = model_.fileLineBreaks()] {
            const bool ok = writeRecoveryCopy(path, header, *lines, breaks);
            QMetaObject::invokeMethod(
                this, [this, ok, time = header.savedAt] { writingEnded(ok, time); }, Qt::QueuedConnection);
        });
}

void RecoveryKeeper::writingEnded(bool ok, std::time_t time)
{
    // The thread posts this call as its last step, so the join is short.
    joinWriter();
    writing_.reset();
    if (ok)
        written_ = Written{folder_.copyPath(), time};
    // Saved or discarded while the copy was being written.
    if (!model_.hasUnsavedEdits())
        removeCopy();
    else if (std::exchange(writeAgain_, false))
        startWriting();
}

// The copy is written on the way out (see the destructor).
void RecoveryKeeper::endSession()
{
    timer_.stop();
    QCoreApplication::exit(0);
}

void RecoveryKeeper::removeCopy()
{
    timer_.stop();
    // A repeat asked for earlier would bring back a copy of edits that have since been saved or
    // discarded.
    writeAgain_ = false;
    if (writing_)
        return;  // writingEnded removes it
    folder_.removeCopy();
    written_.reset();
}

void RecoveryKeeper::joinWriter()
{
    // join() throws for a thread that was never started or is already joined.
    if (writer_.joinable())
        writer_.join();
}

void RecoveryKeeper::offerOrphans(Platform& platform, QWidget* window, const std::function<bool(RecoveryCopy)>& recover)
{
    for (const std::string& orphan : folder_.orphanedCopies()) {
        const std::optional<RecoveryCopy> copy = readRecoveryCopy(orphan);
        if (!copy)
            continue;  // not a whole copy: left as it is
        if (!platform.askYesNo(window, QStringLiteral("Recover"), offerText(copy->header))) {
            RecoveryFolder::removeOrphan(orphan);
            continue;
        }
        const std::time_t savedAt = copy->header.savedAt;
        // When the copy is not taken, the orphan stays on disk and the offer ends.
        if (!recover(std::move(*copy)))
            return;
        // If adopting fails, the copy keeps its old name, and written_ is left alone because this
        // program has no copy of its own yet.
        if (folder_.adopt(orphan))
            written_ = Written{folder_.copyPath(), savedAt};
        return;
    }
}

}  // namespace quillon
