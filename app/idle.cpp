// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/idle.h"

#include "app/options.h"
#include "app/problem.h"
#include "app/settings.h"
#include "system/failure.h"
#include "system/signalbridge.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <unistd.h>

namespace app {

int becomeIdleWatcher(const CommandLine &line)
{
    const QString watcher =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath() + QStringLiteral("/zorelan-idle");
    const Settings settings = loadUserSettings();
    const double minutes = line.idleMinutes.value_or(settings.idleMinutes);
    const QByteArray timeout = QByteArray::number(qRound64(minutes * 60'000));
    const QByteArray path = QFile::encodeName(watcher);
    // Silent unless asked: the calendar comes while nobody is there.
    const char *music = line.music.value_or(settings.idleMusic) ? "--music" : "--no-music";
    // A signal caught meanwhile ends this process now, as it would have.
    sys::releaseSignals();
    ::execl(path.constData(), "zorelan-idle", timeout.constData(), music, static_cast<char *>(nullptr));
    app::sayProblem(QStringLiteral("не удалось запустить %1: %2").arg(watcher, sys::failureReason(errno)));
    return 1;
}

} // namespace app
