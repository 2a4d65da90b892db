// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <csignal>
#include <initializer_list>

class QSocketNotifier;

namespace sys {

// Unix signals into the event loop. The handler only writes the signal's
// number into a pipe; the loop reads it and emits `received`, so whatever the
// program does about a signal runs as an ordinary event, at once. Signal
// handling belongs to the whole process: make one bridge, after the
// application object.
class SignalBridge final : public QObject {
    Q_OBJECT
public:
    explicit SignalBridge(std::initializer_list<int> signalNumbers, QObject *parent = nullptr);
    // The signals are handled again as they were before.
    ~SignalBridge() override;

signals:
    void received(int signalNumber);

private:
    void readPending();

    struct Caught {
        int number;
        struct sigaction before;
    };
    QList<Caught> caught_;
    QSocketNotifier *notifier_ = nullptr;
};

// The signals that ask a program to end: from the session, a terminal's
// Ctrl+C, a closed terminal.
inline constexpr std::initializer_list<int> EndingSignals = {SIGTERM, SIGINT, SIGHUP};

} // namespace sys
