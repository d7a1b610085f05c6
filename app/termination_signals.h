#pragma once
// SIGTERM, SIGHUP and SIGINT, which end a session (a logout, a closed
// terminal, a kill), brought onto the event loop: the handler only notes
// the signal and writes a byte to a pipe that the loop watches. Code that
// runs on the way out, when no event loop is running, asks received().

#include <QObject>

class QSocketNotifier;

namespace quillon {

class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // The program's one watcher, made with the handlers on first use.
    static TerminationSignals& instance();
    // Whether one of the signals has come.
    static bool received();

signals:
    void terminationRequested();

private:
    TerminationSignals();
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quillon
