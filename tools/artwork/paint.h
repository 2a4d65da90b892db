// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>

// Small drawing helpers shared by the pictures.
namespace artwork {

// A deterministic generator: the pictures come out the same on every run.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [low, high).
    double uniform(double low, double high)
    {
        return low + (high - low) * (next() >> 8) / double(1u << 24);
    }

private:
    std::uint32_t state_;
};

inline double clamp01(double t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

inline double smoothstep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

QColor mix(const QColor &a, const QColor &b, double t);

// A transparent ARGB image ready for painting.
QImage transparentImage(int width, int height);

// A painter with antialiasing and smooth pixmap transforms on.
void prepare(QPainter &painter);

// Three box passes of `boxRadius` pixels each way approximate a Gaussian
// blur; works on premultiplied ARGB, so soft edges fade to transparent cleanly.
void boxBlur(QImage &image, int boxRadius);

// A blur of about `radius` pixels.
void blur(QImage &image, int radius);

// Draws a picture of `width` by `height` design pixels at `scale` device
// pixels per design pixel: four times larger still, then averaged down, so
// small pictures get clean edges without hand-tuned antialiasing.
template <typename Draw>
QImage supersampled(int width, int height, int scale, Draw draw)
{
    constexpr int Factor = 4;
    QImage big = transparentImage(width * scale * Factor, height * scale * Factor);
    {
        QPainter painter(&big);
        prepare(painter);
        painter.scale(Factor * scale, Factor * scale);
        draw(painter);
    }
    return big.scaled(width * scale, height * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// Writes the picture, making folders as needed; false if it could not.
bool save(const QImage &image, const QString &path, int quality = -1);

} // namespace artwork
