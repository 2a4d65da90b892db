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

struct Picture {
    const char *path; // relative to the data folder
    QImage (*draw)();
    int width, height;
    int quality; // JPEG quality, or -1 for the format's default
};

constexpr Picture Pictures[] = {
    {"Data/velmar.jpg", artwork::daySeascape, artwork::BackgroundWidth, artwork::BackgroundHeight, 90},
    {"design/background.png", artwork::dawnSeascape, artwork::BackgroundWidth, artwork::BackgroundHeight, -1},
    {"design/image1.png", artwork::musicBadge, 61, 50, -1},
    {"design/image2.png", artwork::sailingShip, 91, 71, -1},
    {"design/image3.png", artwork::painterPalette, 61, 50, -1},
    {"design/image4.png", artwork::saviourIcon, 98, 120, -1},
    {"design/icon32.png", [] { return artwork::emblem(32); }, 32, 32, -1},
    {"design/icon16.png", [] { return artwork::emblem(16); }, 16, 16, -1},
    {"design/cursor_image1.png", artwork::musicCursor, 32, 32, -1},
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
    for (const Picture &picture : Pictures)
        ok &= write(picture.draw(), data + '/' + picture.path, picture.width, picture.height,
                    picture.quality);
    for (int size : IconSizes)
        ok &= write(artwork::emblem(size),
                    data + QStringLiteral("/icons/hicolor/%1x%1/apps/zorelan.png").arg(size), size,
                    size, -1);
    return ok ? 0 : 1;
}
