// SPDX-License-Identifier: GPL-3.0-or-later
#include "handover.h"

#include "activationtoken.h"
#include "runtimefolder.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

#include <optional>

namespace sys {

namespace {

using namespace std::chrono_literals;

// "front", then a space and the activation token where there is one, and a
// line feed.
constexpr QByteArrayView FrontRequest = "front";
// The answer tells a request that was taken from one dropped unread.
constexpr QByteArrayView FrontAnswer = "ok\n";
// A request is one short line; a client that sends more is no second start.
constexpr qint64 RequestLimit = FrontRequest.size() + 1 + TokenLimit + 1;
// A second start writes its request as soon as it is connected.
constexpr std::chrono::milliseconds IdleLimit = 1000ms;
constexpr qsizetype WaitingLimit = 16;
// Qt closes a server whose accept failed and says nothing: it is looked at this often.
constexpr std::chrono::milliseconds ListenCheck = 1000ms;

// The token a request line carries, empty where it carries none; nothing for
// a line that is no request.
std::optional<QByteArray> requestedToken(QByteArrayView line)
{
    if (!line.endsWith('\n') || !line.startsWith(FrontRequest))
        return std::nullopt;
    const QByteArrayView rest = line.sliced(FrontRequest.size(), line.size() - FrontRequest.size() - 1);
    if (rest.isEmpty())
        return QByteArray();
    const QByteArray token = rest.sliced(1).toByteArray();
    if (rest.front() != ' ' || !isActivationToken(token))
        return std::nullopt;
    return token;
}

} // namespace

InstanceHandOver::InstanceHandOver(QString socketPath) : path_(std::move(socketPath))
{
    // Only the user who started the calendar may ask it anything.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceHandOver::takeWaiting);
    listenCheck_.setInterval(ListenCheck);
    connect(&listenCheck_, &QTimer::timeout, this, &InstanceHandOver::listenAgain);
}

bool InstanceHandOver::listen()
{
    // The lock is held: a socket standing there is a dead instance's.
    QLocalServer::removeServer(path_);
    listenCheck_.start();
    return server_.listen(path_);
}

void InstanceHandOver::listenAgain()
{
    if (server_.isListening())
        return;
    QLocalServer::removeServer(path_);
    server_.listen(path_);
}

QString InstanceHandOver::problem() const
{
    return QStringLiteral("не удалось открыть сокет %1 (%2); второй запуск не вызовет этот календарь")
        .arg(path_, server_.errorString());
}

void InstanceHandOver::takeWaiting()
{
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        if (waiting_.size() >= WaitingLimit)
            waiting_.takeFirst()->abort();
        waiting_.append(socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Only the address is compared: the socket is gone by then.
        connect(socket, &QObject::destroyed, this, [this, socket] { waiting_.removeOne(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        QTimer::singleShot(IdleLimit, socket, [socket] { socket->abort(); });
        readRequest(socket);
    }
}

void InstanceHandOver::readRequest(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > RequestLimit)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(RequestLimit + 1);
    const std::optional<QByteArray> token = requestedToken(line);
    if (!token) {
        socket->abort();
        return;
    }
    socket->write(FrontAnswer.data(), FrontAnswer.size());
    // Out at once, whatever the window does next; closed once it is written.
    socket->flush();
    socket->disconnectFromServer();
    emit frontRequested(*token);
}

bool InstanceHandOver::askToFront(const QByteArray &token, const QString &socketPath, std::chrono::milliseconds wait)
{
    QByteArray request = FrontRequest.toByteArray();
    if (isActivationToken(token))
        request += ' ' + token;
    request += '\n';
    const QDeadlineTimer deadline(wait);
    const auto remaining = [&deadline] { return int(std::max<qint64>(deadline.remainingTime(), 0)); };
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(remaining())) {
            socket.write(request);
            while (socket.bytesAvailable() < FrontAnswer.size() && socket.waitForReadyRead(remaining())) {
            }
            if (socket.read(FrontAnswer.size()) == FrontAnswer)
                return true;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

QString InstanceHandOver::socketPathIn(const QString &folder)
{
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/zorelan.socket");
}

QString InstanceHandOver::defaultSocketPath()
{
    return socketPathIn(runtimeFolder().path);
}

} // namespace sys
