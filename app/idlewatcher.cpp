// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/idlewatcher.h"

#include "system/idle.h"

#include <QProcess>

namespace app {

namespace {

// The calendar ends within a few milliseconds of a signal to end; one that
// does not is killed, so that the watcher never hangs on it.
constexpr int EndsWithinMs = 3000;

} // namespace

IdleWatcher::IdleWatcher(sys::IdleSource &source, Calendar calendar, std::function<bool()> calendarOpen,
                         QObject *parent)
    : QObject(parent), calendar_(std::move(calendar)), calendarOpen_(std::move(calendarOpen))
{
    connect(&source, &sys::IdleSource::idle, this, &IdleWatcher::show);
    connect(&source, &sys::IdleSource::resumed, this, &IdleWatcher::close);
}

IdleWatcher::~IdleWatcher()
{
    stop();
}

bool IdleWatcher::showing() const
{
    return process_ != nullptr;
}

void IdleWatcher::setSessionLocked(bool locked)
{
    locked_ = locked;
    if (locked)
        close();
}

void IdleWatcher::show()
{
    if (showing() || locked_ || calendarOpen_())
        return;
    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    process_->setStandardInputFile(QProcess::nullDevice());
    // However it ends, by a key, by the watcher or by a crash, the watcher
    // waits for the next idle period.
    connect(process_, &QProcess::finished, this, [this] {
        process_->deleteLater();
        process_ = nullptr;
        emit closed();
    });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            process_->deleteLater();
            process_ = nullptr;
        }
    });
    process_->start(calendar_.program, calendar_.arguments);
    if (process_)
        emit shown();
}

void IdleWatcher::close()
{
    if (showing())
        process_->terminate();
}

void IdleWatcher::stop()
{
    if (!showing())
        return;
    QProcess *ending = process_;
    ending->terminate();
    if (!ending->waitForFinished(EndsWithinMs)) {
        ending->kill();
        ending->waitForFinished(EndsWithinMs);
    }
}

} // namespace app
