// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/idleautostart.h"

#include "app/idlewatcherlock.h"
#include "system/failure.h"
#include "system/instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace app {

namespace {

// A watcher starts, and ends at a signal, within milliseconds.
constexpr int WatcherEndsWithinMs = 3000;

// One argument of Exec: quoted as the desktop entry rules ask, then escaped
// as every string value is.
std::optional<QString> execArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    return quoted.replace(QLatin1Char('%'), QStringLiteral("%%")).replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// The process that holds the watcher's lock, when it is a watcher.
std::optional<pid_t> runningWatcher()
{
    const QString lockPath = idleWatcherLockPath();
    if (lockPath.isEmpty())
        return std::nullopt;
    {
        sys::SingleInstance probe(lockPath);
        if (probe.acquire() != sys::SingleInstance::Result::AnotherRuns)
            return std::nullopt;
    }
    // The lock's holder writes its number on the first line; a number that
    // names another program is never signalled.
    QFile lock(lockPath);
    if (!lock.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool number = false;
    const pid_t pid = lock.readLine(32).trimmed().toInt(&number);
    if (!number || pid <= 0)
        return std::nullopt;
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    if (QFileInfo(program).fileName() != QLatin1String("zorelan-idle"))
        return std::nullopt;
    return pid;
}

} // namespace

QString idleAutostartPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/zorelan-idle.desktop");
}

std::optional<QByteArray> idleAutostartEntry(const QString &program)
{
    const std::optional<QString> command = execArgument(program);
    if (!command)
        return std::nullopt;
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Зорелан после бездействия\n"
                          "Comment=Календарь года на весь экран, когда мышь и клавиатура не тронуты\n"
                          "Exec=%1 --idle\n"
                          "Icon=zorelan\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(*command)
        .toUtf8();
}

bool idleAutostartOn()
{
    return QFileInfo(idleAutostartPath()).isFile();
}

sys::SaveResult setIdleAutostart(bool on, const QString &program)
{
    const QString path = idleAutostartPath();
    if (!on) {
        if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
            return {.saved = true, .reason = {}};
        return {.saved = false, .reason = sys::failureReason(errno)};
    }
    const std::optional<QByteArray> entry = idleAutostartEntry(program);
    if (!entry)
        return {.saved = false, .reason = QStringLiteral("в пути программы есть управляющий символ")};
    QDir().mkpath(QFileInfo(path).path());
    return sys::saveWhole(path, [&entry](QIODevice &out) { return out.write(*entry) == entry->size(); });
}

bool startIdleWatcher(const QString &program)
{
    qint64 pid = 0;
    if (!QProcess::startDetached(program, {QStringLiteral("--idle")}, QString(), &pid))
        return false;
    // The watcher takes its lock once the session has told it the idle time.
    const QDeadlineTimer deadline(WatcherEndsWithinMs);
    while (!deadline.hasExpired()) {
        if (runningWatcher() == pid)
            return true;
        if (!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)))
            return false;
        QThread::msleep(10);
    }
    return false;
}

bool stopIdleWatcher()
{
    const std::optional<pid_t> watcher = runningWatcher();
    if (!watcher)
        return true;
    ::kill(*watcher, SIGTERM);
    const QDeadlineTimer deadline(WatcherEndsWithinMs);
    while (!deadline.hasExpired()) {
        if (!runningWatcher())
            return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace app
