// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every picture the program ships with and writes them under the data
// folder given on the command line:
//
//   zorelan_artwork_tool <data folder>
//
// All drawing is vector work with fixed seeds, so a rerun writes the same
// pictures.

#include "emblem.h"
#include "paint.h"
#include "pictures.h"
#include "seascape.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <cstdio>

namespace {

// The design pictures are drawn at 1x and at 3x (name@3x.png, Qt's naming of
// a picture for device pixel ratio 3): any scale up to 3 is drawn from a
// picture at least as fine as the screen.
constexpr int Scales[] = {1, 3};

struct Picture {
    const char *name; // under design/, without ".png"
    QImage (*draw)(int scale);
    int width, height; // design pixels
};

constexpr Picture Pictures[] = {
    {"image1", artwork::musicBadge, 61, 50},
    {"image2", artwork::sailingShip, 91, 71},
    {"image3", artwork::painterPalette, 61, 50},
    {"image4", artwork::saviourIcon, 98, 120},
    // The emblem is drawn afresh for each pixel size.
    {"icon32", [](int scale) { return artwork::emblem(32 * scale); }, 32, 32},
    {"icon16", [](int scale) { return artwork::emblem(16 * scale); }, 16, 16},
    {"cursor_image1", artwork::musicCursor, 32, 32},
};

// Each background at its design size, and at the size that covers a 3840 by
// 2160 screen keeping its aspect ratio: 3840 / 1024 = 3.75 times the design.
// The window decodes the large one only for screens larger than the design.
constexpr double BackgroundScale = 3.75;
// The shipped picture also at the sizes 1920 by 1080 and 2560 by 1440 screens
// show it, so that they read their part as it is, without the large copy's
// reduction.
constexpr double ShippedPicture1080Scale = 1.875;
constexpr double ShippedPicture1440Scale = 2.5;

struct Background {
    const char *path; // relative to the data folder
    QImage (*draw)(double scale);
    double scale;
    int quality; // JPEG quality, or -1 for the format's default
};

constexpr Background Backgrounds[] = {
    {"Data/velmar.jpg", artwork::daySeascape, 1, 90},
    {"pictures/velmar-4k.jpg", artwork::daySeascape, BackgroundScale, 90},
    {"pictures/velmar-1080.jpg", artwork::daySeascape, ShippedPicture1080Scale, 90},
    {"pictures/velmar-1440.jpg", artwork::daySeascape, ShippedPicture1440Scale, 90},
    {"design/background.jpg", artwork::dawnSeascape, 1, 90},
    {"pictures/background-4k.jpg", artwork::dawnSeascape, BackgroundScale, 90},
};

// The application icon, drawn afresh at each size.
constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

bool write(QImage image, const QString &path, int width, int height, int quality)
{
    // Each picture says where it came from.
    image.setText(QStringLiteral("Software"), QStringLiteral("tools/artwork (zorelan_artwork_tool)"));
    if (image.width() != width || image.height() != height || !artwork::save(image, path, quality)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorelan_artwork_tool <data folder>\n");
        return 2;
    }
    // No display is needed: everything is drawn into images.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString data = QString::fromLocal8Bit(argv[1]);

    bool ok = true;
    for (const Background &background : Backgrounds)
        ok &= write(background.draw(background.scale), data + '/' + background.path,
                    int(artwork::BackgroundWidth * background.scale),
                    int(artwork::BackgroundHeight * background.scale), background.quality);
    for (const Picture &picture : Pictures)
        for (int scale : Scales) {
            const QString suffix = scale > 1 ? QStringLiteral("@%1x.png").arg(scale) : QStringLiteral(".png");
            ok &= write(picture.draw(scale), data + QStringLiteral("/design/") + picture.name + suffix,
                        picture.width * scale, picture.height * scale, -1);
        }
    for (int size : IconSizes)
        ok &= write(artwork::emblem(size),
                    data + QStringLiteral("/icons/hicolor/%1x%1/apps/zorelan.png").arg(size), size,
                    size, -1);
    return ok ? 0 : 1;
}
