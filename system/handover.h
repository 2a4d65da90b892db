// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <sys/types.h>

#include <chrono>
#include <memory>

namespace sys {

// A second start hands over to the running calendar: through a local socket
// beside the instance lock it asks it to come to the front, the calendar
// answers, and the second start ends. The request carries the second start's
// Wayland activation token, if it has one. Any process of the user may
// connect: a client that says nothing within a moment is dropped, only a few
// may wait at once (the oldest gives way), and a server whose accept finds
// no descriptor left waits a moment and takes connections again.
//
// Plain Unix sockets on Qt Core's notifiers: Qt Network would bring a proxy
// library and the TLS stack behind it into every start.
class InstanceHandOver : public QObject {
    Q_OBJECT
public:
    explicit InstanceHandOver(QString socketPath = defaultSocketPath());
    // The socket file goes with the listener, unless another has taken its place.
    ~InstanceHandOver() override;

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
    class Client;
    void takeWaiting();
    void readRequest(Client *client);
    void drop(Client *client);
    void close();

    QString path_;
    int listener_ = -1;
    int error_ = 0;  // why listen() failed
    dev_t device_ = 0;  // the socket file that listen() made
    ino_t inode_ = 0;
    std::unique_ptr<QSocketNotifier> incoming_;
    QList<Client *> waiting_;  // oldest first; children of this object
    QTimer resume_;  // takes connections again after an accept found no descriptor
};

} // namespace sys
