// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace artwork {

// Blends each channel, alpha included, on its stored value. Clamping t first means that a value
// below 0 gives the colour of a and one above 1 that of b, so no channel leaves its range.
QColor mix(const QColor &a, const QColor &b, double t)
{
    t = clamp01(t);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // New QImage memory is uninitialised, so without this fill stray pixels would show behind the
    // drawing.
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

namespace {

// One running-sum box pass along rows (or columns when transposed).
void boxPass(std::vector<float> &data, int width, int height, int radius, bool alongRows)
{
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    // Results go back into data in place, so each line is read from this copy; otherwise later
    // sums would pick up values that are already blurred.
    std::vector<float> line(length * 4);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float * {
            const int x = alongRows ? i : l;
            const int y = alongRows ? l : i;
            return &data[(std::size_t(y) * width + x) * 4];
        };
        for (int i = 0; i < length; ++i)
            std::copy_n(at(i), 4, &line[i * 4]);
        float sum[4] = {0, 0, 0, 0};
        // Edges repeat their last pixel so borders do not darken.
        auto sample = [&](int i, int c) { return line[std::clamp(i, 0, length - 1) * 4 + c]; };
        for (int c = 0; c < 4; ++c)
            for (int i = -radius; i <= radius; ++i)
                sum[c] += sample(i, c);
        const float scale = 1.0f / float(2 * radius + 1);
        for (int i = 0; i < length; ++i) {
            float *out = at(i);
            for (int c = 0; c < 4; ++c) {
                out[c] = sum[c] * scale;
                // Slides the window one pixel on: with radius 2, going from pixel 5 to 6 adds
                // sample 8 and drops sample 3. The work per pixel does not grow with the radius.
                sum[c] += sample(i + radius + 1, c) - sample(i - radius, c);
            }
        }
    }
}

} // namespace

// Three passes spread further than one, so each gets half the radius, but at least 1: a radius of
// 7 gives boxes of 3. Zero or less leaves the image alone.
void blur(QImage &image, int radius)
{
    if (radius > 0)
        boxBlur(image, std::max(1, radius / 2));
}

void boxBlur(QImage &image, int boxRadius)
{
    if (boxRadius <= 0)
        return;
    // The QRgb casts below need 32-bit pixels. The caller's image stays in this format afterwards.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    std::vector<float> data(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            float *p = &data[(std::size_t(y) * width + x) * 4];
            p[0] = qRed(row[x]);
            p[1] = qGreen(row[x]);
            p[2] = qBlue(row[x]);
            p[3] = qAlpha(row[x]);
        }
    }
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(data, width, height, boxRadius, true);
        boxPass(data, width, height, boxRadius, false);
    }
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float *p = &data[(std::size_t(y) * width + x) * 4];
            auto byte = [](float v) { return std::clamp(int(v + 0.5f), 0, 255); };
            const int a = byte(p[3]);
            // Premultiplied colour must not exceed its alpha, so each rounded channel is capped at
            // a.
            row[x] = qRgba(std::min(byte(p[0]), a), std::min(byte(p[1]), a),
                           std::min(byte(p[2]), a), a);
        }
    }
}

bool save(const QImage &image, const QString &path, int quality)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // With no format named, Qt picks one from the file's suffix.
    return image.save(path, nullptr, quality);
}

} // namespace artwork
