// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any file in the place of the background picture is
// checked, decoded within the reader's limit and cut to the window, on a
// screen chosen by the input's first byte; what comes out covers that window.
// Run with -malloc_limit_mb and -rss_limit_mb to catch a picture that makes
// the decoder allocate far more than the window shows.
#include "app/form1.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Screen {
    QSize size;
    qreal devicePixelRatio;
};
constexpr std::array<Screen, 4> Screens = {{
    {{1024, 768}, 1}, {{640, 480}, 1}, {{1920, 1080}, 1.5}, {{3840, 2160}, 1},
}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char *argv[] = {name, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
    static QTemporaryDir folder;
    static const bool made = QDir(folder.path()).mkpath(QStringLiteral("Data"));
    if (size < 1 || !offscreen || !made)
        return 0;
    const Screen screen = Screens[data[0] % Screens.size()];
    QFile file(folder.filePath(QStringLiteral("Data/velmar.jpg")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    file.close();
    const QImage picture =
        app::Form1::readBackgroundPicture(file.fileName(), QString(), screen.size, screen.devicePixelRatio);
    if (!picture.isNull() && picture.size() != (QSizeF(screen.size) * screen.devicePixelRatio).toSize())
        std::abort();
    return 0;
}
