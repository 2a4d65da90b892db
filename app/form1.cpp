// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include "app/design.h"
#include "calendar/easter.h"
#include "calendar/feasts.h"
#include "calendar/monthgrid.h"
#include "calendar/repaint.h"
#include "decor/recolour.h"
#include "namedays/namedays.h"
#include "runtime/dates.h"

#include <QApplication>
#include <QImageReader>
#include <QScreen>

#include <future>

namespace app {

namespace {

constexpr int ImageAllocationLimitMB = 64;

runtime::Rgb fromColor(const QColor &color)
{
    return runtime::rgb(color.red(), color.green(), color.blue());
}

// The design's default label text colour is the system's button-text colour.
runtime::Rgb defaultLabelTextColor()
{
    return fromColor(QApplication::palette().color(QPalette::ButtonText));
}

QCursor cursorFrom(const char *resource, QPoint hotSpot)
{
    return QCursor(QPixmap(QString::fromUtf8(resource)), hotSpot.x(), hotSpot.y());
}

} // namespace

Form1::Form1(Environment environment)
    : music(environment.mci),
      env_(std::move(environment)),
      instance_(env_.lockPath),
      clickCursor_(cursorFrom(design::WindowIcon32, {16, 16})),
      // The picture decodes on a worker while the window is built; start-up
      // shows it.
      backgroundPicture_(std::async(std::launch::async, readBackgroundPicture, env_.currentFolder))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Зорелан"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QIcon icon;
    icon.addFile(QString::fromUtf8(design::WindowIcon32));
    icon.addFile(QString::fromUtf8(design::WindowIcon16));
    setWindowIcon(icon);
    setBackgroundColor(design::WindowColor);

    buildPanels();
    buildCentralLabels();
    buildPictures();

    for (int i = 0; i < int(timers_.size()); ++i) {
        QTimer &timer = timers_[i];
        timer.setInterval(i < 12 ? 1 : i == 12 ? 1000 : 1500);
        timer.setTimerType(i < 13 ? Qt::PreciseTimer : Qt::CoarseTimer);
        const int number = i + 1;
        connect(&timer, &QTimer::timeout, this, [this, number] {
            if (number <= 12)
                fillTick(number);
            else if (number == 13)
                Timer13();
            else
                Timer14();
        });
    }
    wireEvents();
}

Form1::~Form1() = default;

runtime::Label &Form1::label(int number) const
{
    return *labels_.at(number);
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
        name.setCursor(clickCursor_);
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
        cellStyle.foreColor = panel.blackCells ? design::Black : defaultText;
        runtime::LabelArray &cells = cells_[panel.month - 1];
        for (int cell = 0; cell < runtime::LabelArray::Size; ++cell) {
            runtime::Label &label = addLabel(QStringLiteral("Label%1(%2)").arg(panel.cellArray).arg(cell), cellStyle);
            label.move(panel.columnLefts[cell / 7], panel.firstRowTop + float(cell % 7) * design::RowStep);
            label.setCaption(QString::number(cell + 1));
            cells.set(cell, &label);
        }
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
        if (central.number != 1 && central.number != 2)
            label.setCursor(clickCursor_);
        labels_.at(central.number) = &label;
    }
}

void Form1::buildPictures()
{
    for (const design::PictureDesign &design : design::Pictures) {
        runtime::Picture &picture = addPicture(QStringLiteral("Image%1").arg(design.number), design.borderPixels);
        picture.setPicture(QPixmap(QString::fromUtf8(design.resource)));
        picture.setToolTipText(QString::fromUtf8(design.toolTip));
        images_.at(design.number - 1) = &picture;
    }
    image(1).setCursor(cursorFrom(design::Image1Cursor, {1, 1}));
    image(2).setCursor(clickCursor_);
    image(3).setCursor(clickCursor_);
}

void Form1::wireEvents()
{
    onClick = [this] { stopAndUnload(); };
    onKeyPress = [this](int) { stopAndUnload(); };
    onUnload = [this] { Unload(); };
    onKeyDown = [this](int keyCode) {
        changeNamesLabel([keyCode](namedays::NamesLabelState &state) { namedays::keyDown(keyCode, state); });
    };
    onKeyUp = [this](int keyCode) {
        changeNamesLabel([this, keyCode](namedays::NamesLabelState &state) {
            namedays::keyUp(keyCode, state, TodayNamesLine);
        });
    };
    onDragDrop = [this](runtime::Control &source, float x, float y) { drag.dragDrop(source, x, y); };

    for (const design::PanelDesign &panel : design::Panels)
        label(panel.nameLabel).onClick = [this, month = panel.month] { monthNameClick(month); };
    for (int number : {112, 113, 114, 115, 12})
        label(number).onClick = [this, number] { singleLabelClick(label(number)); };

    image(1).onClick = [this] { music.replay(); };
    image(1).onDblClick = [this] { image(1).setVisible(false); };
    image(2).onClick = [this] { image(2).setVisible(false); };
    image(2).onMouseDown = [this](int button, float x, float y) { drag.mouseDown(*this, image(2), button, x, y); };
    image(3).onClick = [this] { headerClick(); };
}

void Form1::changeNamesLabel(const std::function<void(namedays::NamesLabelState &)> &change)
{
    runtime::Label &names = label(113);
    namedays::NamesLabelState state{names.caption(), names.fontSize()};
    change(state);
    names.setCaption(state.caption);
    names.setFontSize(state.fontSize);
}

bool Form1::Load()
{
    if (!instance_.acquire())
        return false;
    setWindowState(Qt::WindowNoState);
    if (backgroundPicture_.valid())
        showBackgroundPicture(backgroundPicture_.get());
    layOut(screenWidthTwips(), screenHeightTwips());
    // The random generator was seeded from the clock when it was made.
    Today = env_.clock.today();
    for (calendar::FillCounters &counters : fill)
        counters = calendar::FillCounters{};
    easterStep();
    musicStart();
    readNameDays();
    return true;
}

QImage Form1::readBackgroundPicture(const QString &currentFolder)
{
    QImageReader reader(currentFolder + QStringLiteral("/Data/velmar.jpg"));
    reader.setAllocationLimit(ImageAllocationLimitMB);
    return reader.read();
}

void Form1::showBackgroundPicture(const QImage &picture)
{
    // Without the file the design picture stays; it is only decoded then.
    setPicture(picture.isNull() ? QPixmap(QString::fromUtf8(design::DesignBackground)) : QPixmap::fromImage(picture));
}

void Form1::layOut(float W, float H)
{
    image(1).move(0, 0);
    image(2).move(W - image(2).width(), H - image(2).height());
    image(4).move(W / 2 - image(4).width() / 2, H / 10);
    image(3).move(W - image(3).width(), 0);

    const float dx = (W - design::CanvasWidth) / 2;
    const float dy = (H - design::CanvasHeight) / 2;
    for (const auto &control : designOrder()) {
        if (control->kind() == runtime::ControlKind::Label)
            control->move(control->left() + dx, control->top() + dy);
    }

    for (int number : {1, 2, 112, 12})
        label(number).setLeft(W / 2 - label(number).width() / 2);
    label(12).setTop(label(82).top());
    label(114).setLeft(W / 2 - label(114).width() / 2);
    label(115).setTop(H / 2 - label(115).height() / 2);
    label(114).setTop(label(79).top());
    label(113).setTop(label(112).top() + 650);
    label(113).setWidth(label(49).left() - 2000);
    label(115).zOrder(0);
}

void Form1::easterStep()
{
    const QString feast = calendar::movableFeastCaption(env_.clock.today());
    if (!feast.isEmpty())
        label(115).setCaption(feast);
}

void Form1::musicStart()
{
    music.start(env_.currentFolder);
}

void Form1::readNameDays()
{
    const namedays::NameDayResult result =
        namedays::readNameDays(namedays::nameDayFilePath(env_.programFolder), env_.clock.today());
    NameLine = result.NameLine;
    if (!result.matched)
        return;
    TodayNamesLine = result.TodayNamesLine;
    label(113).setCaption(namedays::namesCaption(TodayNamesLine));
}

void Form1::showAndStart()
{
    // The client area covers the whole screen; a bare X server leaves a strip
    // uncovered by full-screen mode alone, so the geometry is set as well.
    if (const QScreen *shown = screen())
        setGeometry(shown->geometry());
    show();
    raise();
    activateWindow();
    for (QTimer &timer : timers_)
        timer.start();
}

int Form1::LeapYear(qint16 &year)
{
    year = static_cast<qint16>(env_.clock.today().year());
    const int y = year;
    const bool leap = calendar::isLeapYear(y);
    label(114).setCaption(runtime::shortDateText(env_.clock.today(), env_.locale));
    return leap ? -1 : 0;
}

void Form1::fillTick(int month)
{
    const QDate today = env_.clock.today();
    const int length = month == 2 ? (LeapYear(LeapYearYear) != 0 ? 29 : 28) : calendar::monthLength(month, false);
    // Only today's month can mark today, so only its ticks format the date.
    const QString todayText = month == today.month() ? runtime::shortDateText(today, env_.locale) : QString();
    const calendar::FillTickInput input{month, calendar::firstWeekdayOfMonth(today.year(), month), length, today,
                                        todayText};
    MonthCells cells(dayCells(month));
    if (!calendar::fillTick(input, fill[month - 1], cells))
        timers_[month - 1].stop();
}

void Form1::Timer13()
{
    label(12).setCaption(runtime::timeText(env_.clock.timeOfDay(), env_.locale));
}

void Form1::Timer14()
{
    Today = env_.clock.today();
    const calendar::Banner banner = calendar::bannerFor(Today);
    runtime::Label &banner115 = label(115);
    banner115.setCaption(banner.caption);
    banner115.setFontSize(banner.fontSize);
    banner115.setLeft(screenWidthTwips() / 2 - banner115.width() / 2);
}

void Form1::monthNameClick(int month)
{
    const decor::PickedColor picked = decor::PickColor(env_.random);
    ColorIndex = picked.ColorIndex;
    ColorValue = picked.ColorValue;
    runtime::Label &name = label(design::Panels[month - 1].nameLabel);
    MonthCells cells(dayCells(month));
    calendar::repaintMonth(month, ColorValue, cells, [&name](runtime::Rgb color) { name.setForeColor(color); });
}

void Form1::headerClick()
{
    const decor::PickedColor picked = decor::PickColor(env_.random);
    ColorIndex = picked.ColorIndex;
    ColorValue = picked.ColorValue;
    std::array<runtime::Label *, 84> headers{};
    auto next = headers.begin();
    for (const design::PanelDesign &panel : design::Panels) {
        for (int number : panel.headerLabels)
            *next++ = &label(number);
    }
    decor::paintLabels(headers, ColorValue);
}

void Form1::singleLabelClick(runtime::Label &clicked)
{
    const decor::PickedColor picked = decor::PickColor(env_.random);
    ColorIndex = picked.ColorIndex;
    ColorValue = picked.ColorValue;
    clicked.setForeColor(ColorValue);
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
    QCoreApplication::quit();
}

} // namespace app
