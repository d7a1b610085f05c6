#pragma once
// Keeps unsaved edits safe from a crash: while the editor holds edits that
// are not saved, a recovery copy is written at most once an interval after
// a change (off the user-interface thread: the text is a shared copy of the
// line list), and at once when a termination signal ends the session. The
// copy goes once the edits are saved or discarded, and when the program
// closes normally. At start-up, the copies that ended programs left are
// offered back.

#include "app/recovery_folder.h"
#include "editor/model/text_model.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class QWidget;

namespace quillon {

class DocumentState;
class Platform;
struct RecoveryCopy;

class RecoveryKeeper : public QObject, private TextModelObserver {
    Q_OBJECT

public:
    // The interval: QUILLON_RECOVERY_SECONDS when set (a positive number),
    // else 30 seconds.
    static std::chrono::milliseconds intervalFromEnvironment();

    RecoveryKeeper(TextModel& model, DocumentState& state, std::chrono::milliseconds interval);
    ~RecoveryKeeper() override;

    // The copy as last written: its path and time; none while there is none.
    struct Written {
        std::string path;
        std::time_t time = 0;
    };
    std::optional<Written> written() const { return written_; }

    // Asks about each copy an ended program left, newest first: Yes hands
    // it to `recover`, and when that took it, it becomes this program's
    // copy and the offer ends; No deletes it.
    void offerOrphans(Platform& platform, QWidget* window, const std::function<bool(RecoveryCopy)>& recover);

private:
    void linesDidChange(int, int, int) override {}
    void textDidChange() override;
    void stateChanged();
    void timerFired();
    void startWriting();
    void writingEnded(bool ok, std::time_t time);
    void endSession();
    void removeCopy();
    void joinWriter();

    TextModel& model_;
    DocumentState& state_;
    int stateListener_ = 0;
    RecoveryFolder folder_;
    QTimer timer_;
    std::optional<Written> written_;

    // The write under way: its thread and the lines it reads, released on
    // this thread only, so the editor never changes lines it shares.
    std::thread writer_;
    std::unique_ptr<LineList> writing_;
    bool writeAgain_ = false;
};

}  // namespace quillon
