// SPDX-License-Identifier: GPL-3.0-or-later
// The idle calendar's watcher, which `zorelan --idle` becomes: Qt Core and
// the desktop's idle sources alone, so that it holds little while it waits.
//   zorelan-idle MILLISECONDS --music|--no-music
#include "app/idlewatcher.h"
#include "app/idlewatcherlock.h"
#include "app/problem.h"
#include "system/charactertype.h"
#include "system/idle.h"
#include "system/idlelock.h"
#include "system/instance.h"
#include "system/sessionbus.h"
#include "system/signalbridge.h"

#include <QCoreApplication>
#include <QLocale>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

// Whether a calendar holds its lock now; the probe lets go at once, so that
// the calendar the watcher starts can take it.
bool calendarOpen()
{
    sys::SingleInstance probe;
    return probe.acquire() == sys::SingleInstance::Result::AnotherRuns;
}

} // namespace

int main(int argc, char *argv[])
{
    sys::catchSignals(sys::EndingSignals);
    bool number = false;
    const qint64 timeoutMs = argc == 3 ? QByteArray(argv[1]).toLongLong(&number) : 0;
    if (!number || timeoutMs <= 0 || (std::strcmp(argv[2], "--music") != 0 && std::strcmp(argv[2], "--no-music") != 0)) {
        app::sayProblem(QStringLiteral("zorelan-idle запускается командой zorelan --idle"));
        return 2;
    }
    sys::useUtf8CharacterType();
    int qtArguments = 1;
    QCoreApplication application(qtArguments, argv);
    // The calendar's lock records the program's name.
    QCoreApplication::setApplicationName(QStringLiteral("zorelan"));
    // A session with no bus of its own gets none started for the watcher.
    sys::nameSessionBus();
    const std::unique_ptr<sys::IdleSource> source = sys::openIdleSource(std::chrono::milliseconds(timeoutMs));
    if (!source) {
        app::sayProblem(QStringLiteral("сеанс не сообщает о бездействии (нет ни ext-idle-notify-v1, ни "
                                       "org_kde_kwin_idle, ни org.gnome.Mutter.IdleMonitor, ни XSync IDLETIME)"));
        return 1;
    }

    // Held once a source answers: a held lock is a watcher that waits.
    sys::SingleInstance watcherLock(app::idleWatcherLockPath());
    switch (watcherLock.acquire()) {
    case sys::SingleInstance::Result::AnotherRuns:
        app::sayProblem(QStringLiteral("календарь после бездействия уже ждёт в этом сеансе"));
        return 0;
    case sys::SingleInstance::Result::NoLock:
        app::sayProblem(watcherLock.problem());
        break;
    case sys::SingleInstance::Result::Only:
        break;
    }

    // Where the idle time comes from, for the session's log.
    app::sayProblem(QStringLiteral("календарь после бездействия ждёт %1 мин; о бездействии сообщает %2")
                        .arg(QLocale::c().toString(timeoutMs / 60'000.0), source->name()));

    const QString calendar = QCoreApplication::applicationDirPath() + QStringLiteral("/zorelan");
    app::IdleWatcher watcher(*source, {calendar, {QString::fromLatin1(argv[2])}}, calendarOpen);
    sys::SessionLockWatch sessionLock;
    QObject::connect(&sessionLock, &sys::SessionLockWatch::lockedChanged, &watcher, &app::IdleWatcher::setSessionLocked);
    sys::SignalBridge endingSignals(sys::EndingSignals);
    QObject::connect(&endingSignals, &sys::SignalBridge::received, &application, [&watcher] {
        watcher.stop();
        QCoreApplication::exit(0);
    });
    QObject::connect(source.get(), &sys::IdleSource::lost, &application, [&watcher, &source] {
        app::sayProblem(QStringLiteral("связь с сеансом потеряна (%1): календарь после бездействия больше не ждёт")
                            .arg(source->name()));
        watcher.stop();
        QCoreApplication::exit(1);
    });
    return application.exec();
}
