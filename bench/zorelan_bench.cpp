// SPDX-License-Identifier: GPL-3.0-or-later
// Measures one run of the calendar window, or of a bare frameless window for
// comparison, and prints the figures as one line of JSON.
//
//   zorelan_bench window|bare LAUNCH_NS IDLE_SECONDS
//
// LAUNCH_NS is the steady-clock time (ns) at which the driver started this
// process, so that "start to first paint" includes loading the program.
#include "app/form1.h"
#include "runtime/clock.h"
#include "runtime/random.h"

#include <QApplication>
#include <QDir>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Notes when the window has finished its first paint, and how many pixels
// every later paint covers.
class PaintWatch : public QObject {
public:
    double firstPaintDoneMs = 0;
    qint64 paintedPixels = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || inside_)
            return false;
        const QRegion region = static_cast<QPaintEvent *>(event)->region();
        inside_ = true;
        watched->event(event);
        inside_ = false;
        if (firstPaintDoneMs == 0)
            firstPaintDoneMs = nowMs();
        for (const QRect &rect : region)
            paintedPixels += qint64(rect.width()) * rect.height();
        ++paints;
        return true;
    }

private:
    bool inside_ = false;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s window|bare LAUNCH_NS IDLE_SECONDS\n", argv[0]);
        return 2;
    }
    const bool bare = QByteArray(argv[1]) == "bare";
    const double launchMs = double(QByteArray(argv[2]).toLongLong()) / 1e6;
    const int idleSeconds = QByteArray(argv[3]).toInt();

    QApplication application(argc, argv);
    PaintWatch watch;
    runtime::SystemClock clock;
    runtime::SystemRandom random;
    std::unique_ptr<QWidget> window;
    app::Form1 *form = nullptr;
    double shownMs = 0;
    double fillsDoneMs = 0;

    if (bare) {
        window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window->installEventFilter(&watch);
        window->setGeometry(window->screen()->geometry());
        shownMs = nowMs();
        window->show();
    } else {
        auto calendar = std::make_unique<app::Form1>(app::Environment{
            .clock = clock,
            .random = random,
            .mci = [](const QByteArray &) { return 263; },  // no sound device: measured without music
            .programFolder = QCoreApplication::applicationDirPath(),
            .currentFolder = QCoreApplication::applicationDirPath(),
        });
        form = calendar.get();
        form->installEventFilter(&watch);
        form->Load();
        shownMs = nowMs();
        form->showAndStart();
        window = std::move(calendar);
    }

    QTimer fillWatch;
    fillWatch.setTimerType(Qt::PreciseTimer);
    fillWatch.setInterval(1);
    QObject::connect(&fillWatch, &QTimer::timeout, [&] {
        for (int month = 1; form && month <= 12; ++month)
            if (form->timer(month).isActive())
                return;
        fillsDoneMs = nowMs();
        fillWatch.stop();
    });
    fillWatch.start();

    // Idle: the fills are over; only the clock and banner timers run.
    double idleCpu = 0;
    qint64 idlePixels = 0;
    int idlePaints = 0;
    QTimer::singleShot(2000, [&] {
        const double cpuBefore = cpuSeconds();
        const qint64 pixelsBefore = watch.paintedPixels;
        const int paintsBefore = watch.paints;
        QTimer::singleShot(idleSeconds * 1000, [&, cpuBefore, pixelsBefore, paintsBefore] {
            idleCpu = cpuSeconds() - cpuBefore;
            idlePixels = watch.paintedPixels - pixelsBefore;
            idlePaints = watch.paints - paintsBefore;
            QCoreApplication::quit();
        });
    });
    QApplication::exec();

    std::printf("{\"mode\": \"%s\", \"start_to_first_paint_ms\": %.1f, \"show_to_fills_done_ms\": %.1f, "
                "\"show_to_first_paint_ms\": %.1f, \"peak_rss_kb\": %ld, \"idle_cpu_s_per_min\": %.4f, \"idle_paints\": %d, "
                "\"idle_pixels_per_paint\": %.0f}\n",
                bare ? "bare" : "window", watch.firstPaintDoneMs - launchMs,
                form ? fillsDoneMs - shownMs : 0.0, watch.firstPaintDoneMs - shownMs, peakRssKb(), idleCpu * 60.0 / idleSeconds, idlePaints,
                idlePaints ? double(idlePixels) / idlePaints : 0.0);
    return 0;
}
