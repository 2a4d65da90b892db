// SPDX-License-Identifier: GPL-3.0-or-later
#include "seascape.h"

#include "paint.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <span>

namespace artwork {

namespace {

constexpr int Horizon = 468;

struct Cloud {
    double x, y; // centre of the base
    double width, height;
};

struct SceneLook {
    QRgb skyTop, skyHorizon, sunGlow;
    double sunX, sunY;
    QRgb seaHorizon, seaNear, seaShade, glitter;
    QRgb cloudLight, cloudShade;
    QRgb land;
    std::span<const Cloud> clouds;
    bool lighthouse;
    bool gulls;
    double rightFade; // width of the fade into the edge colour
    std::uint32_t seed;
};

// The clouds keep clear of the title in the middle of the sky.
constexpr Cloud DayClouds[] = {
    {200, 150, 380, 96},
    {815, 202, 350, 84},
    {575, 62, 320, 26},
    {105, 320, 230, 30},
    {440, 436, 400, 20},
    {820, 447, 340, 16},
};

constexpr Cloud DawnClouds[] = {
    {230, 150, 420, 44},
    {780, 215, 360, 36},
    {430, 436, 520, 18},
    {800, 450, 300, 13},
};

constexpr SceneLook DayLook{
    .skyTop = 0xb5d3e8, .skyHorizon = 0xeef4f4, .sunGlow = 0xfdf5df,
    .sunX = 640, .sunY = Horizon - 40,
    .seaHorizon = 0xa8cad8, .seaNear = 0xd3e6ee, .seaShade = 0x7fa9bd, .glitter = 0xfffaea,
    .cloudLight = 0xffffff, .cloudShade = 0xc4d4e2,
    .land = 0x9fb8c6,
    .clouds = DayClouds,
    .lighthouse = true,
    .gulls = true,
    .rightFade = 330,
    .seed = 20250107,
};

constexpr SceneLook DawnLook{
    .skyTop = 0xd3d4ea, .skyHorizon = 0xfbe9da, .sunGlow = 0xfff0d8,
    .sunX = 540, .sunY = Horizon - 12,
    .seaHorizon = 0xc3c9da, .seaNear = 0xd8e5ee, .seaShade = 0xa6b3c8, .glitter = 0xfff3e4,
    .cloudLight = 0xfff6f0, .cloudShade = 0xe3cfd6,
    .land = 0xc0bfd2,
    .clouds = DawnClouds,
    .lighthouse = false,
    .gulls = false,
    .rightFade = 480,
    .seed = 19990601,
};

double gauss(double d, double sigma) { return std::exp(-d * d / (2 * sigma * sigma)); }

// The device pixels of a scene drawn `scale` times its design size. Pixel
// centres map to design coordinates, so at scale 1 a pixel's design
// coordinate is its index.
struct Grid {
    double scale;
    int width, height;

    explicit Grid(double s)
        : scale(s), width(int(BackgroundWidth * s)), height(int(BackgroundHeight * s)) {}
    double design(int pixel) const { return (pixel + 0.5) / scale - 0.5; }
    // The first pixel whose design coordinate is at least `design`.
    int pixelAt(double design) const { return int(std::ceil((design + 0.5) * scale - 0.5)); }
    QImage layer() const { return transparentImage(width, height); }
};

// The box radius that blurs as far, in design units, as a box of one pixel
// at scale 1: three passes of radius r spread by r(r + 1) square pixels.
int boxRadius(const Grid &grid)
{
    return int(std::lround((std::sqrt(1 + 8 * grid.scale * grid.scale) - 1) / 2));
}

// Sky and sea as smooth gradients, with the sun's glow and its reflection.
QImage gradients(const SceneLook &look, const Grid &grid)
{
    QImage image(grid.width, grid.height, QImage::Format_ARGB32_Premultiplied);
    const QColor skyTop(look.skyTop), skyHorizon(look.skyHorizon), glow(look.sunGlow);
    const QColor seaHorizon(look.seaHorizon), seaNear(look.seaNear), glitter(look.glitter);
    for (int row = 0; row < grid.height; ++row) {
        auto *pixels = reinterpret_cast<QRgb *>(image.scanLine(row));
        const double y = grid.design(row);
        for (int column = 0; column < grid.width; ++column) {
            const double x = grid.design(column);
            QColor c;
            if (y < Horizon) {
                // The top row's centre lies a little above the design's edge.
                c = mix(skyTop, skyHorizon, std::pow(std::max(0.0, y) / Horizon, 1.5));
                const double d = std::hypot(x - look.sunX, (y - look.sunY) * 1.6);
                c = mix(c, glow, 0.55 * gauss(d, 230) + 0.45 * gauss(d, 55));
            } else {
                const double u = (y - Horizon) / (BackgroundHeight - Horizon); // [0, 1]
                c = mix(seaHorizon, seaNear, std::pow(u, 0.55));
                // Haze softens the line of the horizon.
                c = mix(c, skyHorizon, 0.55 * std::exp(-(y - Horizon) / 5.0));
                // A column of light under the sun, widening towards the viewer.
                const double width = 30 + 190 * u;
                c = mix(c, glitter, 0.5 * gauss(x - look.sunX, width) * std::exp(-2.2 * u));
            }
            pixels[column] = c.rgb();
        }
    }
    return image;
}

// Smooth value noise on a hashed lattice, summed over octaves: [0, 1].
class CloudNoise {
public:
    explicit CloudNoise(std::uint32_t seed) : seed_(seed) {}
    double at(double x, double y) const
    {
        double sum = 0, amplitude = 0.5, total = 0;
        for (int octave = 0; octave < 5; ++octave) {
            sum += amplitude * lattice(x, y, octave);
            total += amplitude;
            x *= 2.03;
            y *= 2.03;
            amplitude *= 0.5;
        }
        return sum / total;
    }

private:
    double corner(int x, int y, int octave) const
    {
        std::uint32_t h = seed_ ^ (std::uint32_t(x) * 0x8da6b343u) ^ (std::uint32_t(y) * 0xd8163841u)
                          ^ (std::uint32_t(octave) * 0xcb1ab31fu);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return (h & 0xffffff) / double(0xffffff);
    }
    double lattice(double x, double y, int octave) const
    {
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const double fx = smoothstep(0, 1, x - x0), fy = smoothstep(0, 1, y - y0);
        const double top = corner(x0, y0, octave) + (corner(x0 + 1, y0, octave) - corner(x0, y0, octave)) * fx;
        const double bottom =
            corner(x0, y0 + 1, octave) + (corner(x0 + 1, y0 + 1, octave) - corner(x0, y0 + 1, octave)) * fx;
        return top + (bottom - top) * fy;
    }
    std::uint32_t seed_;
};

// Each cloud is a soft density field: an envelope with a flatter base,
// broken up by noise. Tops catch the light, undersides are shaded.
void drawClouds(QImage &image, const SceneLook &look, const Grid &grid, Rng &rng)
{
    const QColor light(look.cloudLight), shade(look.cloudShade);
    for (const Cloud &cloud : look.clouds) {
        const CloudNoise noise(rng.next());
        const double flat = cloud.width / cloud.height; // wide streaks get stretched noise
        const double scaleX = 1.0 / std::max(14.0, cloud.height * 0.55 * std::sqrt(flat / 3)),
                     scaleY = 1.0 / std::max(6.0, cloud.height * 0.45);
        auto density = [&](double x, double y) {
            const double dx = (x - cloud.x) / (cloud.width / 2);
            double dy = (y - (cloud.y - cloud.height / 2)) / (cloud.height / 2);
            if (dy > 0)
                dy *= 1.6; // the base is flatter than the top
            const double envelope = 1 - dx * dx - dy * dy;
            return 1.25 * envelope + (noise.at(x * scaleX, y * scaleY) - 0.5) * 1.35;
        };
        // The cloud's box in design pixels, then in device pixels within the picture.
        const int x0 = int(cloud.x - cloud.width * 0.7);
        const int x1 = int(cloud.x + cloud.width * 0.7);
        const int y0 = int(cloud.y - cloud.height * 1.6);
        const int y1 = std::min(Horizon - 1, int(cloud.y + cloud.height * 0.5));
        const int columns[] = {std::max(0, grid.pixelAt(x0)), std::min(grid.width, grid.pixelAt(x1))};
        const int rows[] = {std::max(0, grid.pixelAt(y0)), std::min(grid.height, grid.pixelAt(y1))};
        const double lift = std::max(2.0, cloud.height * 0.12);
        for (int row = rows[0]; row < rows[1]; ++row) {
            auto *pixels = reinterpret_cast<QRgb *>(image.scanLine(row));
            const double y = grid.design(row);
            for (int column = columns[0]; column < columns[1]; ++column) {
                const double x = grid.design(column);
                const double d = density(x, y);
                const double alpha = smoothstep(0.05, 0.55, d) * 0.92;
                if (alpha <= 0)
                    continue;
                // Brighter where the cloud thins upwards, as if lit from above.
                const double lit = clamp01(0.7 + (density(x, y + lift) - d) * 1.6);
                const QColor colour = mix(shade, light, lit);
                pixels[column] = mix(QColor(pixels[column]), colour, alpha).rgb();
            }
        }
    }
}

// Short strokes of light and shade on the water, denser and finer towards
// the horizon; more of them catch the light under the sun.
void drawWaves(QImage &image, const SceneLook &look, const Grid &grid, Rng &rng)
{
    QImage layer = grid.layer();
    {
        QPainter painter(&layer);
        prepare(painter);
        painter.scale(grid.scale, grid.scale);
        const QColor glitter(look.glitter), shade(look.seaShade);
        for (int i = 0; i < 2600; ++i) {
            const double u = std::pow(rng.uniform(0, 1), 1.7);
            const double y = Horizon + 2 + u * (BackgroundHeight - Horizon);
            const double x = rng.uniform(-60, BackgroundWidth + 60);
            const double length = 5 + 70 * u * rng.uniform(0.5, 1.2);
            const double thickness = 0.5 + 1.6 * u;
            const bool light = rng.uniform(0, 1) < 0.5 + 0.45 * gauss(x - look.sunX, 60 + 200 * u);
            QColor colour = light ? glitter : shade;
            colour.setAlphaF(float((light ? 0.45 : 0.16) * (0.6 + 0.4 * rng.uniform(0, 1))));
            painter.setPen(QPen(colour, thickness, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(x - length / 2, y), QPointF(x + length / 2, y));
        }
    }
    boxBlur(layer, boxRadius(grid));
    QPainter painter(&image);
    painter.drawImage(0, 0, layer);
}

// The window scales the picture about the screen's centre against the
// panels, by up to 1.78 from 4:3 to 21:9: what stands out of the scene keeps
// near the centre, where it moves between the panels at every shape.
constexpr double LighthouseX = 350;

// A low headland on the left of the horizon, running out to the lighthouse,
// softened by the haze.
void drawLand(QImage &image, const SceneLook &look, const Grid &grid)
{
    QImage layer = grid.layer();
    {
        QPainter painter(&layer);
        prepare(painter);
        painter.scale(grid.scale, grid.scale);
        QPainterPath coast;
        coast.moveTo(-10, Horizon + 1);
        coast.lineTo(-10, Horizon - 16);
        coast.cubicTo(80, Horizon - 24, 200, Horizon - 20, 290, Horizon - 15);
        coast.cubicTo(340, Horizon - 12, 390, Horizon - 6, 440, Horizon + 1);
        coast.closeSubpath();
        QColor land(look.land);
        land.setAlphaF(0.55f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(land);
        painter.drawPath(coast);
    }
    // The haze of distance.
    boxBlur(layer, boxRadius(grid));
    {
        QPainter painter(&layer);
        prepare(painter);
        painter.scale(grid.scale, grid.scale);
        painter.setPen(Qt::NoPen);
        if (look.lighthouse) {
            // A slim tower with two faint red bands and a lit lantern.
            // Below the banner's band at every shape.
            const double base = Horizon - 11, top = Horizon - 48, cx = LighthouseX;
            QPainterPath tower;
            tower.moveTo(cx - 5, base);
            tower.lineTo(cx - 3, top);
            tower.lineTo(cx + 3, top);
            tower.lineTo(cx + 5, base);
            tower.closeSubpath();
            QLinearGradient lit(cx - 5, 0, cx + 5, 0);
            lit.setColorAt(0, QColor(0xfbfaf6));
            lit.setColorAt(1, QColor(0xc9d2d8));
            painter.setBrush(lit);
            painter.drawPath(tower);
            painter.save();
            painter.setClipPath(tower);
            painter.setBrush(QColor(0xcf7d70));
            painter.drawRect(QRectF(cx - 6, top + 10, 12, 7));
            painter.drawRect(QRectF(cx - 6, top + 25, 12, 7));
            painter.restore();
            painter.setBrush(QColor(0x8fa3b0));
            painter.drawRect(QRectF(cx - 4, top - 2, 8, 2));
            painter.setBrush(QColor(0xfff1c4));
            painter.drawRect(QRectF(cx - 2.5, top - 7, 5, 5));
            painter.setBrush(QColor(0x8fa3b0));
            painter.drawPolygon(QPolygonF({QPointF(cx - 4, top - 7), QPointF(cx, top - 11), QPointF(cx + 4, top - 7)}));
        }
    }
    QPainter painter(&image);
    painter.setOpacity(0.8);
    painter.drawImage(0, 0, layer);
}

// A few gulls low over the sea by the sun, below the banner's band and the
// names of most days.
void drawGulls(QImage &image, const Grid &grid)
{
    struct Gull { double x, y, span; };
    constexpr Gull Gulls[] = {{612, 452, 11}, {636, 442, 8}, {590, 461, 7}};
    QPainter painter(&image);
    prepare(painter);
    painter.scale(grid.scale, grid.scale);
    painter.setPen(QPen(QColor(0x7b8e9c), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    for (const Gull &g : Gulls) {
        QPainterPath wings;
        wings.moveTo(g.x - g.span, g.y - g.span * 0.1);
        wings.quadTo(g.x - g.span * 0.5, g.y - g.span * 0.55, g.x, g.y);
        wings.quadTo(g.x + g.span * 0.5, g.y - g.span * 0.55, g.x + g.span, g.y - g.span * 0.1);
        painter.drawPath(wings);
    }
}

// The right and bottom edges fade into the window colour, and a faint grain
// keeps the long gradients from banding (one grain per device pixel).
void finish(QImage &image, const SceneLook &look, const Grid &grid, Rng &rng)
{
    const QColor edge(EdgeColour);
    for (int row = 0; row < grid.height; ++row) {
        auto *pixels = reinterpret_cast<QRgb *>(image.scanLine(row));
        const double ty = std::pow(smoothstep(BackgroundHeight - 270, BackgroundHeight - 4, grid.design(row)), 1.3);
        for (int column = 0; column < grid.width; ++column) {
            const double tx = std::pow(
                smoothstep(BackgroundWidth - look.rightFade, BackgroundWidth - 4, grid.design(column)), 1.4);
            const double t = 1 - (1 - tx) * (1 - ty);
            const QColor c = mix(QColor(pixels[column]), edge, t);
            const double grain = (1 - t) * rng.uniform(-1.2, 1.2);
            auto channel = [&](int v) { return std::clamp(int(std::lround(v + grain)), 0, 255); };
            pixels[column] = qRgb(channel(c.red()), channel(c.green()), channel(c.blue()));
        }
    }
}

QImage seascape(const SceneLook &look, double scale)
{
    const Grid grid(scale);
    Rng rng(look.seed);
    QImage image = gradients(look, grid);
    drawWaves(image, look, grid, rng);
    drawLand(image, look, grid);
    drawClouds(image, look, grid, rng);
    if (look.gulls)
        drawGulls(image, grid);
    finish(image, look, grid, rng);
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage daySeascape(double scale) { return seascape(DayLook, scale); }

QImage dawnSeascape(double scale) { return seascape(DawnLook, scale); }

} // namespace artwork
