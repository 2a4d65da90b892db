// SPDX-License-Identifier: GPL-3.0-or-later
// Measures one run of the calendar window, or for comparison of a bare
// full-screen window or of a plain Qt window of the same texts (547 QLabels
// over the shipped JPEG), and prints the figures as one line of JSON.
//
//   zorelan_bench window|bare|labels LAUNCH_NS SETTLE_SECONDS MEASURE_SECONDS
//
// LAUNCH_NS is the steady-clock time (ns) at which the driver started this
// process, so that "start to first paint" includes loading the program. The
// window starts as the program does, from the current directory: the driver
// chooses the music by the muz folder it puts there. After SETTLE_SECONDS the
// CPU time and the wake-ups of MEASURE_SECONDS are counted.
#include "app/design.h"
#include "app/form1.h"
#include "media/mci.h"
#include "system/clock.h"
#include "system/fontwarmup.h"
#include "system/sessionbus.h"
#include "runtime/random.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>

namespace {

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// For every thread of the process, those that ended included.
struct Usage {
    double cpuSeconds = 0;
    long wakeUps = 0; // voluntary context switches: each is a sleep that a wake-up ended
    long peakRssKb = 0;
};

Usage usage()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return {double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6,
            u.ru_nvcsw, u.ru_maxrss};
}

// Notes when the window has finished its first paint, and its first at the
// screen's size (a desktop may show it smaller first), and how many pixels
// every later paint covers. It watches the widget that paints last in a frame.
class PaintWatch : public QObject {
public:
    double firstPaintDoneMs = 0;
    double fullScreenPaintDoneMs = 0;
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
        // A plain window's children paint after it: its last child ends the frame.
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        if (fullScreenPaintDoneMs == 0 && window->size() == window->screen()->geometry().size())
            fullScreenPaintDoneMs = nowMs();
        for (const QRect &rect : region)
            paintedPixels += qint64(rect.width()) * rect.height();
        ++paints;
        return true;
    }

private:
    bool inside_ = false;
};

// What a plain Qt window pays for the calendar's texts: one QLabel a text,
// the design's fonts at the screen's scale, over the shipped picture that a
// QLabel stretches to the window.
std::unique_ptr<QWidget> plainLabelsWindow()
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    const QSize screen = window->screen()->geometry().size();
    window->setGeometry(window->screen()->geometry());
    const qreal scale = std::min(screen.width() / 1024.0, screen.height() / 768.0);
    auto *background = new QLabel(window.get());
    background->setPixmap(QPixmap(QStringLiteral("Data/velmar.jpg")));
    background->setScaledContents(true);
    background->setGeometry(QRect(QPoint(0, 0), screen));
    const auto add = [&](const char *family, double points, bool italic, const QString &text, float left, float top) {
        auto *label = new QLabel(text, window.get());
        QFont font(runtime::screenFontFamily(family));
        font.setPointSizeF(points * scale);
        font.setBold(true);
        font.setItalic(italic);
        label->setFont(font);
        label->move(qRound(left / 15 * scale), qRound(top / 15 * scale));
        label->adjustSize();
    };
    namespace design = app::design;
    for (const design::PanelDesign &panel : design::Panels) {
        add(design::PanelFont, design::PanelFontSize, false, QString::fromUtf8(panel.name), panel.nameLeft,
            panel.nameTop);
        for (int row = 0; row < 7; ++row)
            add(design::PanelFont, design::PanelFontSize, false, QString::fromUtf8(design::HeaderCaptions[row]),
                panel.headerLeft, panel.firstRowTop + float(row) * design::RowStep);
        for (int cell = 0; cell < 37; ++cell)
            add(design::PanelFont, design::PanelFontSize, false, QString::number(cell % 31 + 1),
                panel.columnLefts[cell / 7], panel.firstRowTop + float(cell % 7) * design::RowStep);
    }
    for (const design::CentralLabelDesign &central : design::CentralLabels) {
        if (central.number != design::ShownYearLabel)
            add(design::CentralFont, central.fontSize, central.italic,
                *central.caption ? QString::fromUtf8(central.caption) : QStringLiteral("2 января 2027"), central.left,
                central.top);
    }
    return window;
}

} // namespace

int main(int argc, char *argv[])
{
    const double mainMs = nowMs();
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s window|bare|labels LAUNCH_NS SETTLE_SECONDS MEASURE_SECONDS\n", argv[0]);
        return 2;
    }
    const QByteArray mode = argv[1];
    const bool bare = mode == "bare";
    const double launchMs = double(QByteArray(argv[2]).toLongLong()) / 1e6;
    const int settleSeconds = QByteArray(argv[3]).toInt();
    const int measureSeconds = QByteArray(argv[4]).toInt();
    // Every window finds the session bus as the program's start names it.
    sys::nameSessionBus();

    // The calendar starts as the program does: its font configuration is
    // read while the application connects, and waited for before the window
    // is built. The bare and the plain-Qt window start as plain Qt programs.
    std::optional<sys::FontWarmUp> fonts;
    if (mode == "window")
        fonts.emplace();
    QApplication application(argc, argv);
    if (fonts)
        fonts->wait();
    const double applicationMs = nowMs();
    PaintWatch watch;
    sys::SystemClock clock;
    runtime::SystemRandom random;
    std::unique_ptr<QWidget> window;
    app::Form1 *form = nullptr;
    double builtMs = 0;
    double shownMs = 0;
    double fillsDoneMs = 0;

    if (bare || mode == "labels") {
        if (bare) {
            window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
            window->setGeometry(window->screen()->geometry());
        } else {
            window = plainLabelsWindow();
        }
        const QList<QWidget *> children = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        (children.isEmpty() ? window.get() : children.back())->installEventFilter(&watch);
        builtMs = nowMs();
        shownMs = nowMs();
        window->showFullScreen();
    } else {
        auto calendar = std::make_unique<app::Form1>(app::Environment{
            .clock = clock,
            .random = random,
            .mci = media::mciExecute,
            .files = app::findDataFiles(app::Settings{}, QCoreApplication::applicationDirPath(), QDir::currentPath()),
        });
        form = calendar.get();
        form->installEventFilter(&watch);
        builtMs = nowMs();
        form->prepareSurface(form->screen());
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

    // The fills are over; the clock and banner timers run, and the music
    // plays or has ended.
    Usage measured;
    qint64 measuredPixels = 0;
    int measuredPaints = 0;
    QTimer::singleShot(settleSeconds * 1000, [&] {
        const Usage before = usage();
        const qint64 pixelsBefore = watch.paintedPixels;
        const int paintsBefore = watch.paints;
        QTimer::singleShot(measureSeconds * 1000, [&, before, pixelsBefore, paintsBefore] {
            const Usage after = usage();
            measured = {after.cpuSeconds - before.cpuSeconds, after.wakeUps - before.wakeUps, 0};
            measuredPixels = watch.paintedPixels - pixelsBefore;
            measuredPaints = watch.paints - paintsBefore;
            QCoreApplication::quit();
        });
    });
    QApplication::exec();
    const long peakRssKb = usage().peakRssKb;
    window.reset();
    media::mciShutdown();

    const double perMinute = 60.0 / measureSeconds;
    // Where the time to the first paint goes: loading the program, the
    // application and its connection to the display, building the window,
    // Load, and showing to the end of the first paint.
    std::printf("{\"mode\": \"%s\", \"to_main_ms\": %.1f, \"application_ms\": %.1f, \"build_ms\": %.1f, "
                "\"load_ms\": %.1f, \"start_to_first_paint_ms\": %.1f, \"start_to_full_screen_paint_ms\": %.1f, "
                "\"show_to_first_paint_ms\": %.1f, "
                "\"show_to_fills_done_ms\": %.1f, \"first_paint_to_fills_done_ms\": %.1f, \"peak_rss_kb\": %ld, \"cpu_s_per_min\": %.4f, "
                "\"wakeups_per_min\": %.0f, \"paints\": %d, \"pixels_per_paint\": %.0f}\n",
                mode.constData(), mainMs - launchMs, applicationMs - mainMs, builtMs - applicationMs,
                shownMs - builtMs, watch.firstPaintDoneMs - launchMs, watch.fullScreenPaintDoneMs - launchMs,
                watch.firstPaintDoneMs - shownMs,
                form ? fillsDoneMs - shownMs : 0.0, form ? fillsDoneMs - watch.firstPaintDoneMs : 0.0, peakRssKb, measured.cpuSeconds * perMinute,
                double(measured.wakeUps) * perMinute, measuredPaints,
                measuredPaints ? double(measuredPixels) / measuredPaints : 0.0);
    return 0;
}
