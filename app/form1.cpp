// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include "app/design.h"
#include "app/desktopentry.h"
#include "app/keyfocus.h"
#include "app/shippedpicture.h"
#include "app/productioncalendar.h"
#include "calendar/daymark.h"
#include "calendar/feasts.h"
#include "calendar/monthgrid.h"
#include "calendar/repaint.h"
#include "calendar/workdaymarks.h"
#include "calendar/yearview.h"
#include "decor/recolour.h"
#include "namedays/namedays.h"
#include "runtime/dates.h"
#include "system/regularfile.h"
#include "runtime/scale.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

namespace app {

namespace {

// The largest image a background picture may make its decoder build: a
// decoder that cannot scale holds the picture whole, and then its copy
// scaled down, before the cut to the window's frame. 64 MB is a 4096 by 4096
// picture at four bytes a pixel, room for a photo finer than the largest
// screen laid out (3840 by 2160 is 32 MB).
constexpr int ImageAllocationLimitMB = 64;
constexpr qint64 PictureFileLimitBytes = 32 * 1024 * 1024;
// The window waits this long at most for the user's picture, which is
// usually ready before the window is built; the design picture shows until
// it comes, and one that takes longer than the time limit is dropped.
constexpr std::chrono::milliseconds PictureWait(100);
constexpr std::chrono::milliseconds PictureTimeLimit(2000);

bool isShippedPicture(const QByteArray &bytes)
{
    return bytes.size() == design::ShippedPictureBytes
           && QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() == design::ShippedPictureSha256;
}

// The finer picture `name` cut for the window, or a null image when it cannot
// be read; `exactOnly` takes it only where the window shows it at its own
// size. A FIFO or a device in its place is never opened.
QImage readFinerPicture(const QString &folder, const char *name, QSize window, qreal devicePixelRatio, bool exactOnly)
{
    QFile file;
    if (!sys::openRegularFile(file, folder + u'/' + QString::fromUtf8(name)))
        return {};
    QImageReader reader(&file);
    reader.setAllocationLimit(ImageAllocationLimitMB);
    const QSizeF drawn(reader.size());
    if (exactOnly && std::abs(runtime::coverRect(drawn, QSizeF(window) * devicePixelRatio).width() - drawn.width()) > 1e-6)
        return {};
    return runtime::readCovering(reader, QSizeF(window), devicePixelRatio);
}

// The files a background read from `path` may be made of.
QStringList backgroundSources(const QString &path, const QString &finerPictures)
{
    QStringList sources{path};
    for (const char *copy : design::ShippedPictureExact)
        sources += finerPictures + u'/' + QString::fromUtf8(copy);
    sources += finerPictures + u'/' + QString::fromUtf8(design::ShippedPictureFiner);
    return sources;
}

// Each screen size has its picture kept: the windows on two monitors of
// different sizes would otherwise take turns writing over one.
QString keptPicturePath(const QString &folder, QSize window, qreal devicePixelRatio)
{
    if (folder.isEmpty())
        return {};
    const QSize pixels = (QSizeF(window) * devicePixelRatio).toSize();
    return folder + QStringLiteral("/background-%1x%2").arg(pixels.width()).arg(pixels.height());
}

// The design's default label text colour is the system's button-text colour.
runtime::Rgb defaultLabelTextColor()
{
    return runtime::fromQColor(QApplication::palette().color(QPalette::ButtonText));
}

// The colour a panel's day cells are designed in.
runtime::Rgb cellDesignColor(const design::PanelDesign &panel)
{
    return panel.blackCells ? design::Black : defaultLabelTextColor();
}

} // namespace

Form1::Form1(Environment environment)
    : music(environment.mci),
      env_(std::move(environment)),
      dayWatcher_(env_.clock),
      shownYear_(env_.clock.today().year()),
      keys_(std::make_unique<YearKeys>(*this))
{
    // The picture decodes on a worker while the window is built; start-up
    // shows it.
    startBackgroundPicture(screen() ? screen()->geometry().size() : QSize(),
                           screen() ? screen()->devicePixelRatio() : 1.0);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Зорелан"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setBackgroundColor(design::WindowColor);
    setCanvasSize(QSizeF(design::CanvasWidth, design::CanvasHeight));

    // A screen that shows the design larger draws the pictures from their
    // finer copies; they are read while the labels are built.
    std::array<std::future<QImage>, design::Pictures.size()> finer;
    if (screen() && mappingFor(screen()->geometry().size()).scale() * screen()->devicePixelRatio() > 1) {
        for (std::size_t i = 0; i < finer.size(); ++i) {
            const auto read = [file = design::Pictures[i].finerResource] { return QImage(QString::fromUtf8(file)); };
            try {
                finer[i] = std::async(std::launch::async, read);
            } catch (const std::system_error &) {
                // No thread to be had: the first paint reads it.
                finer[i] = std::async(std::launch::deferred, read);
            }
        }
    }
    buildPanels();
    buildCentralLabels();
    buildPictures(finer);

    static_assert(std::tuple_size_v<decltype(timers_)> == design::Timers.size());
    for (std::size_t i = 0; i < design::Timers.size(); ++i) {
        const design::TimerDesign &design = design::Timers[i];
        QTimer &timer = timers_[i];
        timer.setInterval(design.intervalMs);
        timer.setTimerType(design.precise ? Qt::PreciseTimer : Qt::CoarseTimer);
        switch (design.role) {
        case design::TimerRole::Fill:
            connect(&timer, &QTimer::timeout, this, [this, month = int(i) + 1] { fillTick(month); });
            break;
        case design::TimerRole::Clock:
            connect(&timer, &QTimer::timeout, this, &Form1::Timer13);
            break;
        }
    }
    connect(&dayWatcher_, &sys::DayWatcher::dayChanged, this, &Form1::followDay);
    wireEvents();
    onMappingChanged = [this] { followMapping(); };
}

Form1::~Form1() = default;

runtime::Label &Form1::label(int number) const
{
    // The day-cell arrays' numbers name no single label: dayCells() has them.
    if (!design::isSingleLabel(number))
        qFatal("Form1::label(%d): no single label has that number", number);
    return *labels_[number];
}

void Form1::buildPanels()
{
    const runtime::Rgb defaultText = defaultLabelTextColor();
    for (const design::PanelDesign &panel : design::Panels) {
        runtime::LabelStyle nameStyle{design::PanelFont, design::PanelFontSize};
        nameStyle.foreColor = defaultText;
        nameStyle.autoSize = panel.nameSizesItself;
        runtime::Label &name = addLabel(QStringLiteral("Label%1").arg(panel.nameLabel), nameStyle);
        name.move(panel.nameLeft, panel.nameTop);
        name.setWidth(panel.nameWidth);
        name.setHeight(design::PanelLabelHeight);
        name.setCaption(QString::fromUtf8(panel.name));
        if (panel.month == 1)
            name.setToolTipText(QString::fromUtf8(design::JanuaryNameToolTip));
        labels_.at(panel.nameLabel) = &name;

        runtime::LabelStyle headerStyle{design::PanelFont, design::PanelFontSize};
        headerStyle.foreColor = design::HeaderColor;
        for (int row = 0; row < 7; ++row) {
            const int number = panel.headerLabels[row];
            runtime::Label &header = addLabel(QStringLiteral("Label%1").arg(number), headerStyle);
            header.move(panel.headerLeft, panel.firstRowTop + float(row) * design::RowStep);
            header.setCaption(QString::fromUtf8(design::HeaderCaptions[row]));
            labels_.at(number) = &header;
        }

        runtime::LabelStyle cellStyle{design::PanelFont, design::PanelFontSize};
        cellStyle.foreColor = cellDesignColor(panel);
        monthColours_[panel.month - 1] = cellStyle.foreColor;
        runtime::LabelArray &cells = cells_[panel.month - 1];
        for (int cell = 0; cell < runtime::LabelArray::Size; ++cell) {
            runtime::Label &label = addLabel(QStringLiteral("Label%1(%2)").arg(panel.cellArray).arg(cell), cellStyle);
            label.move(panel.columnLefts[cell / 7], panel.firstRowTop + float(cell % 7) * design::RowStep);
            label.setCaption(QString::number(cell + 1));
            cells.set(cell, &label);
        }

        // A screen reader reads the panel as a table of weekdays by weeks,
        // each cell named by the full date it stands for in the year shown.
        runtime::LabelTable table{&name, {}, &cells, [this, month = panel.month](int cell) {
                                      return calendar::cellName(shownYear_, month, cell);
                                  }};
        for (int number : panel.headerLabels)
            table.rowHeaders.push_back(labels_.at(number));
        addLabelTable(std::move(table));
    }
}

void Form1::buildCentralLabels()
{
    for (const design::CentralLabelDesign &central : design::CentralLabels) {
        runtime::LabelStyle style{design::CentralFont, central.fontSize};
        style.italic = central.italic;
        style.foreColor = central.color;
        style.autoSize = central.sizesItself;
        style.wordWrap = central.wraps;
        style.centred = !central.sizesItself;
        runtime::Label &label = addLabel(QStringLiteral("Label%1").arg(central.number), style);
        label.move(central.left, central.top);
        label.setWidth(central.width);
        label.setHeight(central.height);
        label.setCaption(QString::fromUtf8(central.caption));
        label.setToolTipText(QString::fromUtf8(central.toolTip));
        labels_.at(central.number) = &label;
    }
}

void Form1::buildPictures(std::span<std::future<QImage>> finer)
{
    for (std::size_t i = 0; i < design::Pictures.size(); ++i) {
        const design::PictureDesign &design = design::Pictures[i];
        runtime::Picture &picture = addPicture(QStringLiteral("Image%1").arg(design.number), design.borderPixels);
        picture.setPicture(QPixmap(QString::fromUtf8(design.resource)), QString::fromUtf8(design.finerResource));
        if (finer[i].valid())
            picture.setFinerAhead(std::move(finer[i]));
        picture.setToolTipText(QString::fromUtf8(design.toolTip));
        images_.at(design.number - 1) = &picture;
    }
}

void Form1::wireEvents()
{
    if (env_.closesOnInput) {
        onClick = [this] { stopAndUnload(); };
        onKeyPress = [this](int) { stopAndUnload(); };
    }
    onUnload = [this] { Unload(); };
    onKeyDown = [this](Qt::Key key) {
        if (keys_->keyDown(key))
            return;
        changeNamesLabel([key](namedays::NamesLabelState &state) { namedays::keyDown(key, state); });
    };
    onKeyUp = [this](Qt::Key key) {
        changeNamesLabel([this, key](namedays::NamesLabelState &state) {
            namedays::keyUp(key, state, TodayNamesLine);
        });
    };
    onDragDrop = [this](runtime::Control &source, float x, float y) { drag.dragDrop(source, x, y); };

    for (const design::PanelDesign &panel : design::Panels)
        label(panel.nameLabel).onClick = [this, month = panel.month] { monthNameClick(month); };
    for (int number : design::RecolouredByClick)
        label(number).onClick = [this, number] { label(number).setForeColor(PickColor()); };

    runtime::Picture &musicPicture = image(design::MusicPicture);
    runtime::Picture &ship = image(design::ShipPicture);
    musicPicture.onClick = [this] { music.replay(); };
    musicPicture.onDblClick = [&musicPicture] { musicPicture.setVisible(false); };
    ship.onClick = [&ship] { ship.setVisible(false); };
    ship.onMouseDown = [this, &ship](int button, float x, float y) { drag.mouseDown(*this, ship, button, x, y); };
    image(design::PalettePicture).onClick = [this] { headerClick(); };
}

void Form1::changeNamesLabel(const std::function<void(namedays::NamesLabelState &)> &change)
{
    runtime::Label &names = label(design::NamesLabel);
    namedays::NamesLabelState state{names.caption(), names.fontSize()};
    change(state);
    names.setCaption(state.caption);
    names.setFontSize(state.fontSize);
}

void Form1::Load()
{
    setWindowState(Qt::WindowNoState);
    prepareScreen();
}

void Form1::prepareScreen()
{
    showBackgroundPicture(backgroundPicture_->take(PictureWait).value_or(QImage()));
    // The random generator was seeded from the clock when it was made.
    Today = env_.clock.today();
    shownYear_ = Today.year();
    showShownYear();
    showWorkYear();
    for (calendar::FillCounters &counters : fill)
        counters = calendar::FillCounters{};
    showFeastBanner();
    readNameDays(Today);
    // Laid out once the texts that centre on their size are written.
    layOut();
}

void Form1::showYear(int year)
{
    if (!calendar::isShownYear(year))
        return;
    shownYear_ = year;
    for (const design::PanelDesign &panel : design::Panels) {
        const runtime::Rgb designColor = cellDesignColor(panel);
        monthColours_[panel.month - 1] = designColor;
        runtime::LabelArray &cells = dayCells(panel.month);
        for (int cell = 0; cell < runtime::LabelArray::Size; ++cell) {
            runtime::Label *label = cells.at(cell);
            label->setForeColor(designColor);
            label->setBorderStyle(0);
            label->setToolTipText(QString());
            label->setCornerDot(false);
        }
        fill[panel.month - 1] = calendar::FillCounters{};
        fillPace_[panel.month - 1] = calendar::FillPace{};
        if (!fillPacing_)
            fillPacing_.emplace();
        timers_[panel.month - 1].start();
    }
    for (const auto &table : labelTables())
        runtime::notifyCellNamesChanged(*table);
    showShownYear();
    showWorkYear();
}

void Form1::showWorkYear()
{
    workYear_ = loadProductionCalendar(shownYear_);
    for (const design::PanelDesign &panel : design::Panels) {
        const QString hint = panel.month == 1 ? QString::fromUtf8(design::JanuaryNameToolTip) : QString();
        label(panel.nameLabel).setToolTipText(calendar::monthNameToolTip(workYear_, panel.month, hint));
    }
}

calendar::WorkdayMonth Form1::workdayMonth(int month) const
{
    const QDate today = env_.clock.today();
    const bool todaysMonth = today.year() == shownYear_ && today.month() == month;
    return {workYear_, month, monthColours_[month - 1], today,
            todaysMonth ? runtime::shortDateText(today, env_.locale) : QString()};
}

void Form1::showShownYear()
{
    runtime::Label &shown = label(design::ShownYearLabel);
    const bool otherYear = shownYear_ != env_.clock.today().year();
    shown.setCaption(otherYear ? QString::fromUtf8(design::ShownYearCaption).arg(shownYear_) : QString());
    // Hidden, it takes no clicks: the background there still closes the window.
    shown.setVisible(otherYear);
}

QImage Form1::readBackgroundPicture(const QString &path, const QString &finerPictures, QSize window,
                                    qreal devicePixelRatio)
{
    // A FIFO or a device in the picture's place is never opened, and a
    // picture cut short is not shown with its missing part grey.
    std::optional<QByteArray> bytes = sys::readRegularFile(path, PictureFileLimitBytes);
    if (!bytes || !sys::pictureIsComplete(*bytes))
        return {};
    QBuffer file(&*bytes);
    file.open(QIODevice::ReadOnly);
    QImageReader reader(&file);
    reader.setAllocationLimit(ImageAllocationLimitMB);
    // The shipped picture has large copies beside the program, for screens
    // that would show it larger than it is drawn; a user's own picture shows
    // as it is.
    const QSize drawn = reader.size();
    const bool shownLarger = runtime::coverRect(QSizeF(drawn), QSizeF(window) * devicePixelRatio).width() > drawn.width();
    if (shownLarger && isShippedPicture(*bytes)) {
        // A screen that shows one of the exact copies at its own size reads
        // its part as it is; any other reads the large copy, which its
        // decoder reduces. Without the copies the picture is stretched.
        for (const char *copy : design::ShippedPictureExact) {
            if (QImage exact = readFinerPicture(finerPictures, copy, window, devicePixelRatio, true); !exact.isNull())
                return exact;
        }
        QImage finer = readFinerPicture(finerPictures, design::ShippedPictureFiner, window, devicePixelRatio, false);
        if (!finer.isNull())
            return finer;
    }
    return runtime::readCovering(reader, QSizeF(window), devicePixelRatio);
}

void Form1::startBackgroundPicture(QSize window, qreal devicePixelRatio)
{
    pictureWindow_ = window;
    pictureRatio_ = devicePixelRatio;
    keptPicture_ =
        std::make_shared<sys::KeptPicture>(keptPicturePath(env_.files.keptPictures, window, devicePixelRatio));
    backgroundPicture_ = std::make_unique<sys::PictureWorker>(
        [path = env_.files.pictureFile, finer = env_.files.finerPictures, window, devicePixelRatio,
         kept = keptPicture_] {
            return kept->read(sys::keptPictureKey(backgroundSources(path, finer), window, devicePixelRatio),
                              [&] { return readBackgroundPicture(path, finer, window, devicePixelRatio); });
        },
        PictureTimeLimit);
    connect(backgroundPicture_.get(), &sys::PictureWorker::arrived, this, &Form1::showBackgroundPicture);
}

void Form1::showBackgroundPicture(QImage picture)
{
    // Without the file the design picture stays; it is only decoded then.
    if (picture.isNull() && mapping().scale() * devicePixelRatioF() > 1)
        picture = readFinerPicture(env_.files.finerPictures, design::DesignBackgroundFiner, size(), devicePixelRatioF(),
                                   false);
    if (picture.isNull()) {
        QImageReader reader(QString::fromUtf8(design::DesignBackground));
        picture = runtime::readCovering(reader, QSizeF(size()), devicePixelRatioF());
    }
    setPicture(std::move(picture));
    keepPictureWhenIdle();
}

void Form1::keepPictureWhenIdle()
{
    if (painted_ && !filling())
        keptPicture_->keepDecoded();
}

void Form1::applyIconAndCursors()
{
    QIcon icon;
    icon.addFile(QString::fromUtf8(design::WindowIcon32));
    icon.addFile(QString::fromUtf8(design::WindowIcon16));
    setWindowIcon(icon);
    applyCursors();
}

void Form1::applyCursors()
{
    const qreal scale = mapping().scale() * devicePixelRatioF();
    if (scale == cursorScale_)
        return;
    cursorScale_ = scale;
    // The window's icon shows over the controls that react to clicks.
    const QCursor click = runtime::scaledCursor(QString::fromUtf8(design::WindowIcon32),
                                                QString::fromUtf8(design::WindowIcon32Finer), {16, 16}, scale);
    for (const design::PanelDesign &panel : design::Panels)
        label(panel.nameLabel).setCursor(click);
    for (int number : design::RecolouredByClick)
        label(number).setCursor(click);
    image(design::ShipPicture).setCursor(click);
    image(design::PalettePicture).setCursor(click);
    image(design::MusicPicture)
        .setCursor(runtime::scaledCursor(QString::fromUtf8(design::Image1Cursor),
                                         QString::fromUtf8(design::Image1CursorFiner), {1, 1}, scale));
}

void Form1::followMapping()
{
    layOut();
    if (painted_)
        applyCursors();
    // The picture is read for one size of the window; at another it is read
    // anew (a rare event: a new resolution, another screen, or a window
    // placed on another screen before start-up, which then waits for it).
    // The design's picture, shown in place of a file that failed, is cut at
    // the size the window had then.
    const bool readForOther = size() != pictureWindow_ || devicePixelRatioF() != pictureRatio_;
    if (readForOther || (!picture().isNull() && picture().deviceIndependentSize() != QSizeF(size()))) {
        startBackgroundPicture(size(), devicePixelRatioF());
        if (!picture().isNull()) {
            if (std::optional<QImage> ready = backgroundPicture_->take(PictureWait))
                showBackgroundPicture(*ready);
        }
    }
}

void Form1::layOut()
{
    // The canvas is the design's own screen; the window around it may be
    // wider or taller.
    constexpr float W = design::CanvasWidth;
    constexpr float H = design::CanvasHeight;
    const QRectF window = windowInCanvasTwips();
    runtime::Picture &ship = image(design::ShipPicture);
    runtime::Picture &icon = image(design::IconPicture);
    runtime::Picture &palette = image(design::PalettePicture);
    const auto left = float(window.left());
    const auto top = float(window.top());
    const auto right = float(window.right());
    const auto bottom = float(window.bottom());
    image(design::MusicPicture).move(left, top);
    ship.move(right - ship.width(), bottom - ship.height());
    icon.move(W / 2 - icon.width() / 2, H / 10);
    palette.move(right - palette.width(), top);

    for (int number : design::CentredAtStartUp)
        label(number).setLeft(W / 2 - label(number).width() / 2);
    runtime::Label &date = label(design::DateLabel);
    runtime::Label &banner = label(design::BannerLabel);
    label(design::ClockLabel).setTop(label(design::SeptemberTuesdayHeader).top());
    date.setLeft(W / 2 - date.width() / 2);
    // The banner is never wider than the canvas.
    banner.setFitArea(QRectF(0, 0, W, 0));
    banner.setTop(H / 2 - banner.height() / 2);
    date.setTop(label(design::SeptemberFridayHeader).top());
    fitNames();
    banner.zOrder(0);
}

void Form1::fitNames()
{
    // The names skip the banner's band only while the banner shows a feast.
    const bool bannerShows = !label(design::BannerLabel).caption().isEmpty();
    const float bandTop = design::CanvasHeight / 2 - design::BannerBandHeight / 2;
    label(design::NamesLabel)
        .setFitArea(QRectF(design::NamesLeft, design::NamesTop, design::NamesWidth, design::NamesBottom - design::NamesTop),
                    bannerShows ? QRectF(design::NamesLeft, bandTop, design::NamesWidth, design::BannerBandHeight)
                                : QRectF());
}

void Form1::musicStart()
{
    music.start(env_.files.musicFolder, env_.files.musicByWholePath);
}

void Form1::startMusicWhenShown()
{
    if (!env_.music || musicStarted_ || unloaded_ || !painted_ || filling())
        return;
    musicStarted_ = true;
    musicStart();
}

bool Form1::filling() const
{
    return std::any_of(timers_.begin(), timers_.begin() + 12, [](const QTimer &timer) { return timer.isActive(); });
}

void Form1::paintEvent(QPaintEvent *event)
{
    runtime::Form::paintEvent(event);
    if (!painted_)
        QTimer::singleShot(0, this, &Form1::applyIconAndCursors);
    painted_ = true;
    startMusicWhenShown();
}

void Form1::readNameDays(QDate today)
{
    const namedays::NameDayResult result =
        namedays::readNameDays(env_.files.nameDayFile, today);
    NameLine = result.NameLine;
    TodayNamesLine = result.TodayNamesLine;  // empty when no line matched
    // While F10 holds the prayer, its release brings the day's names.
    runtime::Label &names = label(design::NamesLabel);
    if (names.caption() != namedays::prayerText())
        names.setCaption(namedays::namesCaption(TodayNamesLine));
}

void Form1::showAndStart()
{
    // The desktop is asked for the full-screen state, which puts the window
    // over its panels on its own output; with no window manager to answer, the
    // geometry covers the screen all the same.
    coverScreen(screen());
    // Made here where there is no screen to cover.
    create();
    nameForDesktop(*windowHandle());
    showFullScreen();
    raise();
    activateWindow();
    startTimers();
}

void Form1::startTimers()
{
    fillPace_.fill(calendar::FillPace{});
    fillPacing_.emplace();
    for (QTimer &timer : timers_)
        timer.start();
    dayWatcher_.start(Today);
}

int Form1::LeapYear(qint16 &year, QDate today)
{
    year = static_cast<qint16>(today.year());
    runtime::Label &date = label(design::DateLabel);
    date.setCaption(runtime::shortDateText(today, env_.locale));
    // One line in any locale, centred on its own width.
    date.setLeft(design::CanvasWidth / 2 - date.width() / 2);
    return calendar::isLeapYear(year) ? -1 : 0;
}

void Form1::fillTick(int month)
{
    const int ticks = fillPace_[month - 1].ticksDue(env_.clock.steadyNow());
    for (int tick = 0; tick < ticks; ++tick) {
        if (!runFillTick(month)) {
            timers_[month - 1].stop();
            if (!filling()) {
                fillPacing_.reset();
                startMusicWhenShown();
                keepPictureWhenIdle();
            }
            return;
        }
    }
}

bool Form1::runFillTick(int month)
{
    const QDate today = env_.clock.today();
    // February's ticks also write the date line, through LeapYear; the
    // month's length follows the year shown.
    if (month == 2)
        LeapYear(LeapYearYear, today);
    // Only today's month of today's year can mark today, so only its ticks
    // format the date.
    const QString todayText = month == today.month() && shownYear_ == today.year()
                                  ? runtime::shortDateText(today, env_.locale)
                                  : QString();
    const calendar::FillTickInput input = calendar::monthFillInput(shownYear_, month, today, todayText);
    MonthCells cells(dayCells(month));
    const int cell = fill[month - 1].CellNo;
    const bool more = calendar::fillTick(input, fill[month - 1], cells);
    calendar::markWorkDaysAfterTick(workdayMonth(month), cell, cells);
    return more;
}

void Form1::Timer13()
{
    label(design::ClockLabel).setCaption(runtime::timeText(env_.clock.timeOfDay(), env_.locale));
}

void Form1::showFeastBanner()
{
    const calendar::Banner banner = calendar::bannerFor(Today);
    runtime::Label &banner115 = label(design::BannerLabel);
    banner115.setCaption(banner.caption);
    banner115.setFontSize(banner.fontSize);
    banner115.setLeft(design::CanvasWidth / 2 - banner115.width() / 2);
    fitNames();
}

void Form1::followDay(QDate today)
{
    const QDate shown = std::exchange(Today, today);
    if (shownYear_ == shown.year()) {
        // A fill still running may have passed either day already: it
        // starts over, as it does for the new year.
        if (today.year() != shown.year() || filling()) {
            showYear(today.year());
        } else {
            markDay(shown, false);
            markDay(today, true);
        }
    } else if (shownYear_ == today.year()) {
        // The year on the screen has become this year: it fills again with
        // today's mark.
        showYear(today.year());
    }
    LeapYear(LeapYearYear, today);
    showFeastBanner();
    readNameDays(today);
}

void Form1::markDay(QDate day, bool today)
{
    const int month = day.month();
    const int cell = calendar::dayCell(calendar::firstWeekdayOfMonth(day.year(), month), day.day());
    MonthCells cells(dayCells(month));
    calendar::markDay(
        {day.year(), month, cell, today, runtime::shortDateText(day, env_.locale), monthColours_[month - 1]}, cells);
    calendar::markWorkDay(workdayMonth(month), cell, cells);
}

runtime::Rgb Form1::PickColor()
{
    const decor::PickedColor picked = decor::PickColor(env_.random);
    ColorIndex = picked.ColorIndex;
    ColorValue = picked.ColorValue;
    return ColorValue;
}

void Form1::monthNameClick(int month)
{
    const runtime::Rgb color = PickColor();
    MonthCells cells(dayCells(month));
    calendar::repaintMonth(shownYear_, month, color, cells);
    monthColours_[month - 1] = color;
    calendar::markWorkDays(workdayMonth(month), cells);
    label(design::Panels[month - 1].nameLabel).setForeColor(color);
}

void Form1::headerClick()
{
    const runtime::Rgb color = PickColor();
    for (const design::PanelDesign &panel : design::Panels) {
        for (int number : panel.headerLabels)
            label(number).setForeColor(color);
    }
}

void Form1::stopAndUnload()
{
    music.stop();
    close();
}

void Form1::Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    music.stop();
    for (QTimer &timer : timers_)
        timer.stop();
    fillPacing_.reset();
    dayWatcher_.stop();
    QCoreApplication::quit();
}

} // namespace app
