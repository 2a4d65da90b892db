// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <chrono>

namespace sys {

// A second start hands over to the running calendar: through a local socket
// beside the instance lock it asks it to come to the front, and ends.
class InstanceHandOver : public QObject {
    Q_OBJECT
public:
    explicit InstanceHandOver(QString socketPath = defaultSocketPath());

    // The instance that holds the lock listens; a socket a killed instance
    // left behind is replaced. False where it cannot listen there.
    bool listen();
    // Why it cannot listen, as one line for the user.
    QString problem() const;

    // From a second start: asks the running instance to come to the front.
    // Until `wait` has passed it tries again, for an instance that holds the
    // lock but is not listening yet. False where none took the request.
    static bool askToFront(const QString &socketPath = defaultSocketPath(),
                           std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

    // zorelan.socket in the user's runtime folder; empty where there is no safe one.
    static QString defaultSocketPath();

signals:
    void frontRequested();

private:
    void readRequest(class QLocalSocket *socket);

    QString path_;
    QLocalServer server_;
};

} // namespace sys
