// SPDX-License-Identifier: GPL-3.0-or-later
#include "handover.h"

#include "runtimefolder.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

namespace sys {

namespace {

constexpr QByteArrayView FrontRequest = "front\n";
// A request is one short line; a client that sends more is no second start.
constexpr qint64 RequestLimit = 64;

} // namespace

InstanceHandOver::InstanceHandOver(QString socketPath) : path_(std::move(socketPath))
{
    // Only the user who started the calendar may ask it anything.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
            readRequest(socket);
        }
    });
}

bool InstanceHandOver::listen()
{
    // The lock is held: a socket standing there is a dead instance's.
    QLocalServer::removeServer(path_);
    return server_.listen(path_);
}

QString InstanceHandOver::problem() const
{
    return QStringLiteral("cannot listen on %1 (%2); a second start will not bring this one to the front")
        .arg(path_, server_.errorString());
}

void InstanceHandOver::readRequest(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > RequestLimit)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(RequestLimit);
    socket->disconnectFromServer();
    if (line == FrontRequest)
        emit frontRequested();
}

bool InstanceHandOver::askToFront(const QString &socketPath, std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 0))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    socket.write(FrontRequest.data(), FrontRequest.size());
    const bool sent = socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 100)));
    socket.disconnectFromServer();
    return sent;
}

QString InstanceHandOver::defaultSocketPath()
{
    const QString folder = runtimeFolder().path;
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/zorelan.socket");
}

} // namespace sys
