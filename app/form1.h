// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/datalookup.h"
#include "app/design.h"
#include "app/monthcells.h"
#include "calendar/fill.h"
#include "calendar/fillpace.h"
#include "calendar/workdaymarks.h"
#include "decor/pictures.h"
#include "media/music.h"
#include "namedays/namedays.h"
#include "system/clock.h"
#include "system/daywatcher.h"
#include "runtime/form.h"
#include "system/keptpicture.h"
#include "system/picturefile.h"
#include "runtime/random.h"
#include "system/timerslack.h"

#include <QDate>
#include <QImage>
#include <QLocale>
#include <QTimer>

#include <array>
#include <future>
#include <memory>
#include <optional>
#include <span>

namespace app {

class YearKeys;

// What the window takes from the world, so that tests can hand it their own.
struct Environment {
    const sys::Clock &clock;
    runtime::RandomSource &random;
    media::Music::Executor mci;
    DataFiles files;
    QLocale locale = QLocale();
    // A screen-saver host keeps the keyboard and the mouse, and has music
    // only when the user asks for it; a calendar on a second monitor leaves
    // the music to the first.
    bool music = true;
    bool closesOnInput = true;
    // The calendar on every monitor, or on the primary one alone.
    bool allMonitors = true;
};

class Form1 final : public runtime::Form {
    Q_OBJECT
public:
    explicit Form1(Environment environment);
    ~Form1() override;

    // Start-up; the single-instance check has been made before the window
    // was built.
    void Load();
    // What start-up shows in the window: the background picture, the
    // layout, today's year, banner and names; without the music.
    void prepareScreen();
    // Covers the screen with the window, starts the timers and follows the day.
    void showAndStart();
    // Starts the thirteen timers (the twelve fills and the clock) of a window
    // already shown.
    void startTimers();

    // The year the twelve panels show; start-up shows today's.
    int shownYear() const { return shownYear_; }
    // Fills the twelve panels again for `year` with the usual fill, from the
    // design's colours, no frames and no tooltips; today's mark only in
    // today's year. The one place that refills the grid. A year outside
    // 1900 to 2499 changes nothing.
    void showYear(int year);
    const sys::Clock &clock() const { return env_.clock; }

    // The design's labels by number (Label1 ... Label115; not the cell arrays).
    runtime::Label &label(int number) const;
    runtime::LabelArray &dayCells(int month) { return cells_[month - 1]; }
    runtime::Picture &image(int number) const { return *images_.at(number - 1); }
    QTimer &timer(int number) { return timers_.at(number - 1); }

    // The layout of start-up on the design canvas, with the corner pictures
    // in the window's corners; done again whenever the window's size or
    // screen changes.
    void layOut();

    // A timer event of a month's fill: its own tick, and those it owes when
    // it comes late.
    void fillTick(int month);
    // Writes today's date line and answers -1 in a leap year, 0 otherwise.
    int LeapYear(qint16 &year, QDate today);
    void Timer13();
    // The feast of `Today` in the banner, centred: a fixed feast, else
    // Easter or a movable feast of its year, else none.
    void showFeastBanner();
    // The window moves on to `today`: today's mark, the date line, the
    // banner and the names; on a new year the whole grid fills again.
    void followDay(QDate today);
    // Tells the window when the day changes; notices come to recheck().
    sys::DayWatcher &dayWatcher() { return dayWatcher_; }
    // A random palette colour, kept in ColorIndex and ColorValue.
    runtime::Rgb PickColor();

    // Window fields.
    std::array<calendar::FillCounters, 12> fill;
    QDate Today;
    qint16 LeapYearYear = 0;
    qint16 ColorIndex = 0;
    runtime::Rgb ColorValue = 0;
    QString NameLine;
    QString TodayNamesLine;
    media::Music music;
    decor::PictureDrag drag;

    // The user's picture, decoded for a window of `window` pixels, or a null
    // image; the shipped one may come from its copies in `finerPictures`.
    static QImage readBackgroundPicture(const QString &path, const QString &finerPictures, QSize window,
                                        qreal devicePixelRatio);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildPanels();
    void buildCentralLabels();
    // With the finer copies being read, where the screen draws them larger.
    void buildPictures(std::span<std::future<QImage>> finer);
    void wireEvents();
    // The shown-year label: visible, with the year, while it is not this year.
    void showShownYear();
    // The shown year's days off, and each month name's tooltip with its norm.
    void showWorkYear();
    calendar::WorkdayMonth workdayMonth(int month) const;

    // Reads it on a worker; what comes late is shown when it comes.
    void startBackgroundPicture(QSize window, qreal devicePixelRatio);
    void showBackgroundPicture(QImage picture);
    // A decoded background is kept for the next start once the window has
    // painted and its fills have ended.
    void keepPictureWhenIdle();
    void followMapping();
    // The window's icon and the controls' cursors. The first frame shows
    // neither, and a file given to an icon is recognised by asking every
    // image plugin, which loads them all: both are made once it has painted.
    void applyIconAndCursors();
    // The cursors of the controls, drawn for the window's scale.
    void applyCursors();
    // Keeps today's saints in the free centre of the canvas.
    void fitNames();
    // Today's cell of `day` marked, or back to the ordinary look of its day.
    void markDay(QDate day, bool today);
    void musicStart();
    // The music starts once, when the window has painted and its fills have
    // ended, so that loading it never slows the fill a user watches.
    void startMusicWhenShown();
    bool filling() const;
    // One tick of a month's fill; false once the month is done.
    bool runFillTick(int month);
    void readNameDays(QDate today);

    // The F10 swap of the names and the prayer.
    void changeNamesLabel(const std::function<void(namedays::NamesLabelState &)> &change);
    void monthNameClick(int month);
    void headerClick();
    void stopAndUnload();
    void Unload();

    Environment env_;
    qreal cursorScale_ = 0;
    std::unique_ptr<sys::PictureWorker> backgroundPicture_;
    std::shared_ptr<sys::KeptPicture> keptPicture_;
    QSize pictureWindow_; // the window's size and pixel ratio it is read for
    qreal pictureRatio_ = 0;
    std::array<runtime::Label *, design::ShownYearLabel + 1> labels_{};
    std::array<runtime::LabelArray, 12> cells_;
    std::array<runtime::Picture *, 4> images_{};
    // The days' colour of each month: the design's, or the last month-name click's.
    std::array<runtime::Rgb, 12> monthColours_{};
    std::array<QTimer, 13> timers_;
    sys::DayWatcher dayWatcher_;
    bool unloaded_ = false;
    int shownYear_;
    calendar::WorkYear workYear_;
    std::unique_ptr<YearKeys> keys_;
    bool musicStarted_ = false;
    bool painted_ = false;
    std::array<calendar::FillPace, 12> fillPace_;
    // Held while a fill runs.
    std::optional<sys::FineTimerSlack> fillPacing_;
};

} // namespace app
