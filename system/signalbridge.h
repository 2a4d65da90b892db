// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <csignal>
#include <initializer_list>

class QSocketNotifier;

namespace sys {

// From now on, `signalNumbers` no longer end the process: the handler only
// writes the signal's number into a pipe of the process's own, where it waits
// for a bridge. Called first thing in main, so that a signal that comes
// while the program starts is acted on once its event loop runs; signals
// caught already are left as they are.
void catchSignals(std::initializer_list<int> signalNumbers);
// For a program that runs no bridge after all (it writes a file, or shows a
// dialog): the caught signals end it as they did before, and one that came
// meanwhile is raised again now.
void releaseSignals();

// Unix signals into the event loop: the loop reads the caught signals' pipe
// and emits `received`, so whatever the program does about a signal runs as
// an ordinary event, at once, for one that came before the bridge too. Signal
// handling belongs to the whole process: make one bridge, after the
// application object.
class SignalBridge final : public QObject {
    Q_OBJECT
public:
    // Catches `signalNumbers` too, if they are not yet.
    explicit SignalBridge(std::initializer_list<int> signalNumbers, QObject *parent = nullptr);
    // The caught signals are handled again as they were before.
    ~SignalBridge() override;

signals:
    void received(int signalNumber);

private:
    void readPending();

    QSocketNotifier *notifier_ = nullptr;
};

// The signals that ask a program to end: from the session, a terminal's
// Ctrl+C, a closed terminal.
inline constexpr std::initializer_list<int> EndingSignals = {SIGTERM, SIGINT, SIGHUP};

} // namespace sys
