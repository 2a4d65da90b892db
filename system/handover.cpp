// SPDX-License-Identifier: GPL-3.0-or-later
#include "handover.h"

#include "activationtoken.h"
#include "failure.h"
#include "localsocket.h"
#include "runtimefolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <optional>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace sys {

namespace {

using namespace std::chrono_literals;

// "front", then a space and the activation token where there is one, and a
// line feed.
constexpr QByteArrayView FrontRequest = "front";
// The answer tells a request that was taken from one dropped unread.
constexpr QByteArrayView FrontAnswer = "ok\n";
// A request is one short line; a client that sends more is no second start.
constexpr qsizetype RequestLimit = FrontRequest.size() + 1 + TokenLimit + 1;
// A second start writes its request as soon as it is connected.
constexpr std::chrono::milliseconds IdleLimit = 1000ms;
constexpr qsizetype WaitingLimit = 16;
// With no descriptor left for an accept, the server looks again this much later.
constexpr std::chrono::milliseconds ResumeAfter = 1000ms;
constexpr int Backlog = 64;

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

// Asks once: sends `request` and reads the answer, by `deadline`.
bool askOnce(int socket, const QByteArray &request, const QDeadlineTimer &deadline)
{
    if (::send(socket, request.constData(), std::size_t(request.size()), MSG_NOSIGNAL) != request.size())
        return false;
    QByteArray answer;
    while (answer.size() < FrontAnswer.size()) {
        pollfd readable{socket, POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char bytes[8];
        const ssize_t got = ::recv(socket, bytes, std::size_t(FrontAnswer.size() - answer.size()), 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return false;
        answer.append(bytes, got);
    }
    return answer == FrontAnswer;
}

} // namespace

// A connected client, until it has said its line or its time is up.
class InstanceHandOver::Client : public QObject {
public:
    Client(int socket, QObject *parent) : QObject(parent), socket(socket), readable(socket, QSocketNotifier::Read, this) {}
    ~Client() override { ::close(socket); }

    const int socket;
    QSocketNotifier readable;
    QByteArray received;
};

InstanceHandOver::InstanceHandOver(QString socketPath) : path_(std::move(socketPath))
{
    resume_.setSingleShot(true);
    resume_.setInterval(ResumeAfter);
    connect(&resume_, &QTimer::timeout, this, [this] {
        if (incoming_) {
            incoming_->setEnabled(true);
            takeWaiting();
        }
    });
}

InstanceHandOver::~InstanceHandOver()
{
    close();
}

void InstanceHandOver::close()
{
    incoming_.reset();
    if (listener_ < 0)
        return;
    ::close(listener_);
    listener_ = -1;
    struct stat file {};
    const QByteArray native = QFile::encodeName(path_);
    if (::lstat(native.constData(), &file) == 0 && file.st_dev == device_ && file.st_ino == inode_)
        ::unlink(native.constData());
}

bool InstanceHandOver::listen()
{
    close();
    const std::optional<sockaddr_un> address = localSocketAddress(QFile::encodeName(path_));
    if (!address) {
        error_ = path_.isEmpty() ? ENOENT : ENAMETOOLONG;
        return false;
    }
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) {
        error_ = errno;
        return false;
    }
    // The lock is held: a socket standing there is a dead instance's.
    ::unlink(address->sun_path);
    struct stat file {};
    // The runtime folder is the user's alone; the socket is as well.
    if (::bind(listener, reinterpret_cast<const sockaddr *>(&*address), sizeof(*address)) != 0
        || ::chmod(address->sun_path, S_IRUSR | S_IWUSR) != 0 || ::lstat(address->sun_path, &file) != 0
        || ::listen(listener, Backlog) != 0) {
        error_ = errno;
        ::close(listener);
        return false;
    }
    listener_ = listener;
    device_ = file.st_dev;
    inode_ = file.st_ino;
    incoming_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
    connect(incoming_.get(), &QSocketNotifier::activated, this, &InstanceHandOver::takeWaiting);
    return true;
}

QString InstanceHandOver::problem() const
{
    return QStringLiteral("не удалось открыть сокет %1 (%2); второй запуск не вызовет этот календарь")
        .arg(path_, failureReason(error_));
}

void InstanceHandOver::takeWaiting()
{
    while (listener_ >= 0) {
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socket < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // No descriptor or memory left: the connection stays queued, and
            // the listener is not looked at again until a moment has passed,
            // so that the loop does not spin on it.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                incoming_->setEnabled(false);
                resume_.start();
            }
            return;
        }
        if (waiting_.size() >= WaitingLimit)
            drop(waiting_.front());
        auto *client = new Client(socket, this);
        waiting_.append(client);
        connect(&client->readable, &QSocketNotifier::activated, this, [this, client] { readRequest(client); });
        QTimer::singleShot(IdleLimit, client, [this, client] { drop(client); });
        readRequest(client);
    }
}

void InstanceHandOver::readRequest(Client *client)
{
    char bytes[RequestLimit + 1];
    const ssize_t got = ::recv(client->socket, bytes, std::size_t(RequestLimit + 1 - client->received.size()), 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0) {
        drop(client);
        return;
    }
    client->received.append(bytes, got);
    const qsizetype end = client->received.indexOf('\n');
    if (end < 0) {
        if (client->received.size() > RequestLimit)
            drop(client);
        return;
    }
    const std::optional<QByteArray> token = requestedToken(QByteArrayView(client->received).first(end + 1));
    if (token)
        ::send(client->socket, FrontAnswer.data(), std::size_t(FrontAnswer.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    drop(client);
    if (token)
        emit frontRequested(*token);
}

void InstanceHandOver::drop(Client *client)
{
    if (!waiting_.removeOne(client))
        return;
    // Its descriptor closes now, so the other end reads the end at once.
    client->readable.setEnabled(false);
    ::shutdown(client->socket, SHUT_RDWR);
    client->deleteLater();
}

bool InstanceHandOver::askToFront(const QByteArray &token, const QString &socketPath, std::chrono::milliseconds wait)
{
    QByteArray request = FrontRequest.toByteArray();
    if (isActivationToken(token))
        request += ' ' + token;
    request += '\n';
    const std::optional<sockaddr_un> address = localSocketAddress(QFile::encodeName(socketPath));
    if (!address)
        return false;
    const QDeadlineTimer deadline(wait);
    for (;;) {
        if (const int socket = connectLocalSocket(*address, QueueFull::GiveUp); socket >= 0) {
            const bool answered = askOnce(socket, request, deadline);
            ::close(socket);
            if (answered)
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
