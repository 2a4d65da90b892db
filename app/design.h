// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/palette.h"

#include <array>
#include <optional>

// The window's design on its canvas of 15360 by 11520 twips (1024 by 768
// pixels). Every position and size is in twips.
namespace app::design {

constexpr float CanvasWidth = 15360;
constexpr float CanvasHeight = 11520;

constexpr const char *PanelFont = "MS Sans Serif";
constexpr double PanelFontSize = 8.25;
constexpr float PanelLabelHeight = 195;
constexpr float RowStep = 240;
constexpr runtime::Rgb HeaderColor = runtime::rgb(128, 64, 0);
constexpr runtime::Rgb Black = runtime::rgb(0, 0, 0);

// Monday at the top, Sunday at the bottom.
constexpr std::array<const char *, 7> HeaderCaptions = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};

struct PanelDesign {
    int month;
    int nameLabel;
    const char *name;
    float nameLeft, nameTop, nameWidth;
    bool nameSizesItself;  // October's name keeps its design width
    int cellArray;
    std::array<int, 7> headerLabels;  // Monday to Sunday
    float headerLeft;
    std::array<float, 6> columnLefts;
    float firstRowTop;
    bool blackCells;  // otherwise the default label text colour
};

constexpr std::array<float, 6> LeftColumns = {720, 960, 1320, 1680, 2040, 2400};
constexpr std::array<float, 6> SecondColumns = {3600, 3840, 4200, 4560, 4920, 5280};
constexpr std::array<float, 6> ThirdColumns = {10200, 10560, 10920, 11280, 11640, 12000};
constexpr std::array<float, 6> RightColumns = {13320, 13560, 13920, 14280, 14640, 15000};

constexpr std::array<PanelDesign, 12> Panels = {{
    {1, 11, "Январь", 1080, 1200, 660, true, 10, {3, 4, 5, 6, 7, 8, 9}, 360, LeftColumns, 1560, true},
    {2, 21, "Февраль", 3840, 1200, 810, true, 20, {19, 18, 17, 16, 15, 14, 13}, 3240, SecondColumns, 1560, false},
    {3, 29, "Март", 10680, 1200, 450, true, 30, {22, 23, 24, 25, 26, 27, 28}, 9840, ThirdColumns, 1560, false},
    {4, 38, "Апрель", 13680, 1200, 645, true, 39, {37, 36, 35, 34, 33, 32, 31}, 12960, RightColumns, 1560, false},
    {5, 40, "Май", 1080, 3600, 360, true, 48, {47, 46, 45, 44, 43, 42, 41}, 360, LeftColumns, 3960, false},
    {6, 56, "Июнь", 13680, 3600, 480, true, 57, {49, 50, 51, 52, 53, 54, 55}, 12960, RightColumns, 3960, false},
    {7, 58, "Июль", 1080, 6000, 480, true, 66, {59, 60, 61, 62, 63, 64, 65}, 360, LeftColumns, 6360, false},
    {8, 67, "Август", 13680, 6000, 600, true, 75, {74, 73, 72, 71, 70, 69, 68}, 12960, RightColumns, 6480, false},
    {9, 76, "Сентябрь", 1080, 8400, 840, true, 84, {83, 82, 81, 80, 79, 78, 77}, 360, LeftColumns, 8760, true},
    {10, 85, "Октябрь", 3960, 8400, 750, false, 93, {86, 87, 88, 89, 90, 91, 92}, 3240, SecondColumns, 8760, true},
    {11, 94, "Ноябрь", 10680, 8400, 660, true, 102, {101, 100, 99, 98, 97, 96, 95}, 9840, ThirdColumns, 8760, true},
    {12, 103, "Декабрь", 13680, 8400, 780, true, 111, {104, 105, 106, 107, 108, 109, 110}, 12960, RightColumns, 8760, true},
}};

// Weekday headers whose rows the centre lines up with.
constexpr int JuneMondayHeader = Panels[5].headerLabels[0];
constexpr int SeptemberTuesdayHeader = Panels[8].headerLabels[1];
constexpr int SeptemberFridayHeader = Panels[8].headerLabels[4];
static_assert(JuneMondayHeader == 49 && SeptemberTuesdayHeader == 82 && SeptemberFridayHeader == 79);

constexpr const char *JanuaryNameToolTip = "Все названия месяцев: щелчок мышки - выбор цвета шрифта дней месяца";

constexpr const char *CentralFont = "Times New Roman";

struct CentralLabelDesign {
    int number;
    const char *caption;
    float left, top, width, height;
    double fontSize;
    bool italic;
    runtime::Rgb color;
    const char *toolTip;
    bool sizesItself;
    bool wraps;
};

constexpr const char *ColourByClick = "Выбор цвета шрифта - щелчком мышки";
constexpr const char *ShownYearToolTip = "PageUp, PageDown — другой год; Home — текущий";

// The central labels by what they are.
constexpr int TitleLabel = 1;        // the first publisher's line
constexpr int HintLabel = 2;         // the second publisher's line
constexpr int ClockLabel = 12;
constexpr int ProgramNameLabel = 112;
constexpr int NamesLabel = 113;      // today's saints, or the prayer while F10 is held
constexpr int DateLabel = 114;
constexpr int BannerLabel = 115;     // the feast of the day
constexpr int ShownYearLabel = 116;  // the year the grid shows, while it is not this year

// Today's saints stay between the panels: from under the program's name to
// the top of the bottom panels, as wide as the gap between the side columns,
// with the banner's band across the middle of the canvas kept free.
constexpr float NamesLeft = 2880;
constexpr float NamesTop = 3840 + 650;
constexpr float NamesBottom = 8400;  // October's and November's names
constexpr float NamesWidth = CanvasWidth - 2 * NamesLeft;
constexpr float BannerBandHeight = 645;

// The labels a click recolours, and those centred on the screen at start-up.
constexpr std::array<int, 5> RecolouredByClick = {ProgramNameLabel, NamesLabel, DateLabel, BannerLabel, ClockLabel};
constexpr std::array<int, 4> CentredAtStartUp = {TitleLabel, HintLabel, ProgramNameLabel, ClockLabel};

// Label1 and Label2 are the publisher's lines.
constexpr std::array<CentralLabelDesign, 8> CentralLabels = {{
    {1, "Зорелан — морской календарь года", 6218, 120, 5565, 420, 18, true, runtime::rgb(0, 0, 255),
     "Праздники, дни флота, церковный календарь и именины", true, false},
    {2, "Любая клавиша или щелчок по фону — выход", 7898, 600, 2205, 285, 12, false, runtime::rgb(0, 0, 192),
     "F10 — молитва святому, пока клавиша нажата", true, false},
    {112, "Зорелан", 5625, 3840, 4110, 645, 27.75, true, runtime::rgb(0, 0, 255), ColourByClick, true, false},
    {113, "", 2880, 6240, 7680, 330, 14.25, false, runtime::rgb(128, 0, 0), "Выбор шрифта - щелчком мышки", true, true},
    {115, "", 0, 0, 12885, 645, 27.75, true, runtime::rgb(255, 0, 0), ColourByClick, true, false},
    {12, "", 8175, 2040, 2010, 540, 24, false, runtime::rgb(0, 0, 255), "Выбор цвета щелчком мышки", false, false},
    {114, "", 7080, 10680, 2570, 645, 27.75, true, runtime::rgb(0, 0, 255), ColourByClick, true, false},
    // In the free centre under the icon and over the program's name, clear
    // of today's saints, which may fill the centre below.
    {116, "", 6180, 3120, 3000, 645, 20.25, true, runtime::rgb(0, 0, 192), ShownYearToolTip, false, false},
}};

constexpr const char *ShownYearCaption = "%1 год";

// The keyboard focus over the days: a dotted frame in the headers' colour.
constexpr runtime::Rgb FocusFrameColor = HeaderColor;

// The pictures by what they are.
constexpr int MusicPicture = 1;    // top left: plays the music again
constexpr int ShipPicture = 2;     // bottom right: hides, and can be dragged
constexpr int PalettePicture = 3;  // top right: recolours the weekday headers
constexpr int IconPicture = 4;     // the icon of the Saviour

struct PictureDesign {
    int number;
    const char *resource;
    const char *finerResource;  // three times the design size
    int borderPixels;
    const char *toolTip;
};

constexpr std::array<PictureDesign, 4> Pictures = {{
    {1, ":/design/image1.png", ":/design/image1@3x.png", 0, "Включить музыку!"},
    {2, ":/design/image2.png", ":/design/image2@3x.png", 0, "Отбуксируй меня на глубоководье!"},
    {3, ":/design/image3.png", ":/design/image3@3x.png", 0, "Выбор цвета шрифта дней недели"},
    {4, ":/design/image4.png", ":/design/image4@3x.png", 2, "Спас Нерукотворный"},
}};

// True where `number` names one label of the design (a month name, a
// weekday header or a central label), false for the numbers of the day-cell
// arrays and for numbers no label has.
constexpr bool isSingleLabel(int number)
{
    for (const PanelDesign &panel : Panels) {
        if (number == panel.nameLabel)
            return true;
        for (int header : panel.headerLabels) {
            if (number == header)
                return true;
        }
    }
    for (const CentralLabelDesign &central : CentralLabels) {
        if (number == central.number)
            return true;
    }
    return false;
}

// The timers: the twelve fills and the clock. The banner, the date line,
// today's mark and the names follow the day through the day watcher, with no
// timer of their own.
enum class TimerRole { Fill, Clock };
struct TimerDesign {
    TimerRole role;
    int intervalMs;
    bool precise;  // the fill's one-millisecond pacing needs precise timers
};
constexpr TimerDesign FillTimer{TimerRole::Fill, 1, true};
constexpr std::array<TimerDesign, 13> Timers = {{
    FillTimer, FillTimer, FillTimer, FillTimer, FillTimer, FillTimer,
    FillTimer, FillTimer, FillTimer, FillTimer, FillTimer, FillTimer,
    {TimerRole::Clock, 1000, true},
}};

// The design's background at its own size, built in, and large enough to
// cover a 3840 by 2160 screen; the same for the picture shipped as
// Data/velmar.jpg. The large copies lie in the program's folder of finer
// pictures: read from a file, each costs memory only on a screen that shows
// it (built in, the pages around the one read were mapped with it).
constexpr const char *DesignBackground = ":/design/background.jpg";
constexpr const char *DesignBackgroundFiner = "background-4k.jpg";
constexpr const char *ShippedPictureFiner = "velmar-4k.jpg";
// The shipped picture drawn at the sizes the common screens larger than the
// design show it (1920 by 1080, 2560 by 1440), so that they read their part
// as it is, without the large copy's reduction.
constexpr std::array<const char *, 2> ShippedPictureExact = {"velmar-1080.jpg", "velmar-1440.jpg"};
constexpr const char *WindowIcon32 = ":/design/icon32.png";
constexpr const char *WindowIcon32Finer = ":/design/icon32@3x.png";
constexpr const char *WindowIcon16 = ":/design/icon16.png";
constexpr const char *Image1Cursor = ":/design/cursor_image1.png";
constexpr const char *Image1CursorFiner = ":/design/cursor_image1@3x.png";

// Seen where the picture does not reach; the pictures fade into it.
constexpr runtime::Rgb WindowColor = runtime::rgb(0xdc, 0xeb, 0xf2);

} // namespace app::design
