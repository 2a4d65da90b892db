// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class QLocalSocket;

namespace sys {

// A second start hands over to the running calendar: through a local socket
// beside the instance lock it asks it to come to the front, the calendar
// answers, and the second start ends. The request carries the second start's
// Wayland activation token, if it has one. Any process of the user may
// connect: a client that says nothing within a moment is dropped, only a few
// may wait at once (the oldest gives way), and a server that fails (accept
// finds no descriptor left) listens again.
class InstanceHandOver : public QObject {
    Q_OBJECT
public:
    explicit InstanceHandOver(QString socketPath = defaultSocketPath());

    // The instance that holds the lock listens; a socket a killed instance
    // left behind is replaced. False where it cannot listen there.
    bool listen();
    // Why it cannot listen, as one line for the user.
    QString problem() const;

    // From a second start: asks the running instance to come to the front,
    // with `token` (empty, or one sys::isActivationToken takes). Until `wait`
    // has passed it tries again, for an instance that holds the lock but is
    // not listening yet or that dropped it. False where none answered.
    static bool askToFront(const QByteArray &token, const QString &socketPath,
                           std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

    // zorelan.socket in `folder`; empty for no folder.
    static QString socketPathIn(const QString &folder);
    // zorelan.socket in the user's runtime folder; empty where there is no safe one.
    static QString defaultSocketPath();

signals:
    // `token` is empty where the second start had none.
    void frontRequested(const QByteArray &token);

private:
    void takeWaiting();
    void readRequest(QLocalSocket *socket);
    void listenAgain();

    QString path_;
    // Outlives the server, whose sockets leave it as they go.
    QList<QLocalSocket *> waiting_;  // oldest first
    QLocalServer server_;
    QTimer listenCheck_;
};

} // namespace sys
