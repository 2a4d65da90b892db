// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalbridge.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace sys {

namespace {

// The pipe's ends and what was caught; the handler may only touch plain data.
int pipeEnds[2] = {-1, -1};

// One signal taken over, with the handling it had, which restoreCaught() puts back.
struct Caught {
    int number;
    struct sigaction before;
};
constexpr int MostCaught = 8;
Caught caught[MostCaught];
int caughtCount = 0;

void writeSignalNumber(int number)
{
    // The handler can interrupt code between a failed call and its look at errno, and write() may
    // change errno.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds enough to act on.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

bool isCaught(int number)
{
    return std::any_of(caught, caught + caughtCount, [number](const Caught &c) { return c.number == number; });
}

// The caught signals are handled as they were before; the pipe is closed.
void restoreCaught()
{
    // Last caught, first restored; the count ends at zero, so a second call restores nothing.
    for (; caughtCount > 0; --caughtCount)
        ::sigaction(caught[caughtCount - 1].number, &caught[caughtCount - 1].before, nullptr);
    // Each end becomes -1 as it closes, so it is not closed twice and catchSignals() can make a
    // new pipe.
    for (int &end : pipeEnds) {
        if (end >= 0)
            ::close(std::exchange(end, -1));
    }
}

} // namespace

void releaseSignals()
{
    // Read before restoreCaught() closes the pipe, raised only after it, so that the old handling
    // gets the signal. An empty pipe does not block the read.
    unsigned char waiting = 0;
    const bool came = pipeEnds[0] >= 0 && ::read(pipeEnds[0], &waiting, 1) == 1;
    restoreCaught();
    if (came)
        ::raise(waiting);
}

void catchSignals(std::initializer_list<int> signalNumbers)
{
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    for (int number : signalNumbers) {
        // Catching a number twice would save writeSignalNumber itself as the handling from before.
        if (caughtCount == MostCaught || isCaught(number))
            continue;
        struct sigaction action {};
        action.sa_handler = writeSignalNumber;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        // The count grows only on success, so a refused signal leaves its slot to the next.
        if (::sigaction(number, &action, &caught[caughtCount].before) == 0)
            caught[caughtCount++].number = number;
    }
}

SignalBridge::SignalBridge(std::initializer_list<int> signalNumbers, QObject *parent) : QObject(parent)
{
    catchSignals(signalNumbers);
    if (pipeEnds[0] < 0)
        return;
    notifier_ = new QSocketNotifier(qintptr(pipeEnds[0]), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalBridge::readPending);
}

SignalBridge::~SignalBridge()
{
    // The notifier must go before the descriptor it watches is closed.
    delete notifier_;
    restoreCaught();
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
