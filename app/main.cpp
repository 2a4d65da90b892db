// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktopentry.h"
#include "app/form1.h"
#include "app/idle.h"
#include "app/monitors.h"
#include "app/options.h"
#include "app/printyear.h"
#include "app/problem.h"
#include "app/saver.h"
#include "app/screenpicture.h"
#include "app/settingsdialog.h"
#include "app/tofront.h"
#include "app/productioncalendar.h"
#include "media/mci.h"
#include "system/activationtoken.h"
#include "system/charactertype.h"
#include "system/clock.h"
#include "system/display.h"
#include "system/fontwarmup.h"
#include "system/handover.h"
#include "system/instance.h"
#include "system/runtimefolder.h"
#include "system/savefile.h"
#include "system/sessionbus.h"
#include "runtime/dates.h"
#include "runtime/random.h"
#include "system/signalbridge.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <optional>

namespace {

constexpr QSize PictureSize(1920, 1080);

// A file named on the command line counts from where the program was
// started; the launcher moves into the program's folder and says where that
// was.
QString outputPath(const QString &file)
{
    const QByteArray started = qgetenv("ZORELAN_CALLER_DIR");
    return started.isEmpty() ? QDir::current().absoluteFilePath(file)
                             : QDir(QString::fromLocal8Bit(started)).absoluteFilePath(file);
}

app::Environment environment(const sys::Clock &clock, runtime::RandomSource &random, media::Music::Executor mci,
                             const app::Settings &settings)
{
    app::DataFiles files = app::findDataFiles(settings, QCoreApplication::applicationDirPath(), QDir::currentPath());
    for (const QString &problem : files.problems)
        app::sayProblem(problem);
    return app::Environment{
        .clock = clock,
        .random = random,
        .mci = std::move(mci),
        .files = std::move(files),
        .locale = runtime::shownLocale(runtime::timeLocaleName()),
        .allMonitors = settings.monitors == app::MonitorChoice::All,
    };
}

// Qt looks for the user's runtime folder too, and warns where the
// environment names none or an unsafe one: it is lent the program's own.
void lendRuntimeFolder(const sys::RuntimeFolder &runtime)
{
    if (!runtime.path.isEmpty() && QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")) != runtime.path)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path));
}

// --pdf, --png and --ics: a file, no window, no music, no lock.
int writeFile(const app::CommandLine &line, char *argv[])
{
    lendRuntimeFolder(sys::runtimeFolder());
    // No display is needed, nor used where there is one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArguments = 1;
    QApplication application(qtArguments, argv);
    QApplication::setApplicationName(QStringLiteral("zorelan"));
    sys::SystemClock clock;
    runtime::SystemRandom random;
    const int year = line.year.value_or(clock.today().year());
    const QString path = outputPath(line.file);
    sys::SaveResult written;
    if (line.mode == app::Mode::Pdf) {
        written = app::writeYearPdf(path, year);
    } else if (line.mode == app::Mode::Ics) {
        written = app::writeICalendarFile(path, year, clock, app::loadUserSettings().fasts);
    } else {
        const QImage picture =
            app::screenPicture(environment(clock, random, [](const QByteArray &) { return 0; }, app::loadUserSettings()),
                               PictureSize, line.year);
        written = sys::saveWhole(path, [&picture](QIODevice &out) { return picture.save(&out, "PNG"); });
    }
    if (!written) {
        app::sayProblem(QStringLiteral("не удалось записать %1: %2").arg(path, written.reason));
        return 1;
    }
    return 0;
}

// Qt would abort where its platform finds no display: one line says which
// did not answer.
bool displayAnswers()
{
    const QString missing =
        sys::missingDisplay(qgetenv("QT_QPA_PLATFORM"), sys::isWaylandSession(), sys::probeDisplay);
    if (!missing.isEmpty())
        app::sayProblem(QStringLiteral("нет связи с дисплеем ") + missing);
    return missing.isEmpty();
}

} // namespace

int main(int argc, char *argv[])
{
    // First of all: a signal to end that comes while the program starts waits
    // for the event loop, which ends the program as a key does.
    sys::catchSignals(sys::EndingSignals);
    sys::nameSessionBus();
    sys::useUtf8CharacterType();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const app::ParsedCommandLine parsed = app::parseCommandLine(arguments);
    if (!parsed.error.isEmpty()) {
        app::sayProblem(parsed.error);
        return 2;
    }
    if (parsed.line.mode != app::Mode::Calendar)
        sys::releaseSignals();
    switch (parsed.line.mode) {
    case app::Mode::Help:
        std::fputs(app::helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case app::Mode::Version:
        std::fputs(app::versionText().toLocal8Bit().constData(), stdout);
        return 0;
    case app::Mode::Pdf:
    case app::Mode::Png:
    case app::Mode::Ics:
        return writeFile(parsed.line, argv);
    case app::Mode::Settings:
        if (!displayAnswers())
            return 1;
        lendRuntimeFolder(sys::runtimeFolder());
        return app::runSettingsWindow(argv);
    case app::Mode::Idle:
        return app::becomeIdleWatcher(parsed.line);
    case app::Mode::Calendar:
        break;
    }

    const app::SaverRequest saver = app::saverRequest(parsed.line, qgetenv("XSCREENSAVER_WINDOW"));
    if (!saver.error.isEmpty()) {
        app::sayProblem(saver.error);
        return 2;
    }
    // A host's window is an X window, in a Wayland session too.
    if (saver.saver())
        qputenv("QT_QPA_PLATFORM", "xcb");

    // The lock records the program's name for people who read it.
    QCoreApplication::setApplicationName(QStringLiteral("zorelan"));
    // Before anything is built, so that a second start ends at once. A host
    // runs one saver per monitor: the rule is for the calendar started by hand.
    std::optional<sys::SingleInstance> instance;
    bool holdsLock = false;
    QString socketPath;
    int qtArguments = 1;  // the options are read above; Qt gets none of them
    const sys::RuntimeFolder runtime = sys::runtimeFolder();
    if (!saver.saver()) {
        if (!runtime.problem.isEmpty())
            app::sayProblem(runtime.problem);
        if (!runtime.path.isEmpty()) {
            socketPath = sys::InstanceHandOver::socketPathIn(runtime.path);
            const sys::SingleInstance::Result held = instance.emplace(sys::SingleInstance::lockPathIn(runtime.path)).acquire();
            if (!instance->problem().isEmpty())
                app::sayProblem(instance->problem());
            if (held == sys::SingleInstance::Result::AnotherRuns) {
                // The running calendar comes to the front; this start ends. On
                // Wayland it passes on the launcher's activation token, or one
                // of its own, without which the compositor keeps the focus
                // where it is.
                QCoreApplication handingOver(qtArguments, argv);
                if (sys::InstanceHandOver::askToFront(sys::takeStartActivationToken(app::DesktopEntryName),
                                                      socketPath))
                    return 0;
                app::sayProblem(QStringLiteral("календарь уже запущен, но не отвечает на %1").arg(socketPath));
                return 1;
            }
            holdsLock = held == sys::SingleInstance::Result::Only;
        }
    }

    if (!displayAnswers())
        return 1;

    lendRuntimeFolder(runtime);
    // Read while the application connects to the display; the windows' first
    // texts wait for it.
    sys::FontWarmUp fonts;
    QApplication application(qtArguments, argv);
    sys::closeDisplayProbe();
    sys::SignalBridge endingSignals(sys::EndingSignals);
    sys::InstanceHandOver handOver(socketPath);
    QObject::connect(&handOver, &sys::InstanceHandOver::frontRequested, &app::bringWindowsToFront);
    if (holdsLock && !handOver.listen())
        app::sayProblem(handOver.problem());

    sys::SystemClock clock;
    runtime::SystemRandom random;
    const app::Settings settings = app::loadUserSettings();
    app::Environment calendar = environment(clock, random, media::mciExecute, settings);
    // --music and --no-music hold for this start, over the settings.
    calendar.music = parsed.line.music.value_or(settings.music);
    media::mciSetVolume(settings.volume);
    fonts.wait();
    // A signal to end closes the windows as a key does: the music stops, the
    // lock is released and the status is 0.
    const int status = saver.saver() ? app::runSaver(saver, calendar, endingSignals)
                                     : app::runOnEveryMonitor(calendar, endingSignals);
    media::mciShutdown();
    return status;
}
