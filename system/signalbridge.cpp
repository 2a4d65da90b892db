// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalbridge.h"

#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace sys {

namespace {

// The pipe's ends; the handler may only touch plain data.
int pipeEnds[2] = {-1, -1};

void writeSignalNumber(int number)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds enough to act on.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

SignalBridge::SignalBridge(std::initializer_list<int> signalNumbers, QObject *parent) : QObject(parent)
{
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(qintptr(pipeEnds[0]), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalBridge::readPending);
    for (int number : signalNumbers) {
        struct sigaction action {};
        action.sa_handler = writeSignalNumber;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        Caught caught{number, {}};
        if (::sigaction(number, &action, &caught.before) == 0)
            caught_.append(caught);
    }
}

SignalBridge::~SignalBridge()
{
    for (const Caught &caught : caught_)
        ::sigaction(caught.number, &caught.before, nullptr);
    if (!notifier_)
        return;
    delete notifier_;
    for (int &end : pipeEnds)
        ::close(std::exchange(end, -1));
}

void SignalBridge::readPending()
{
    unsigned char numbers[64];
    ssize_t count = 0;
    while ((count = ::read(pipeEnds[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            emit received(numbers[i]);
    }
}

} // namespace sys
