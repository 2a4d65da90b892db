// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include "form.h"
#include "formaccessible.h"
#include "textline.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace runtime {

namespace {

// The same flags measure a wrapping caption in fitToCaption and draw it in paint, so the height
// reserved matches the lines drawn.
int labelTextFlags(bool wordWrap, bool centred)
{
    return Qt::AlignTop | (centred ? Qt::AlignHCenter : Qt::AlignLeft) | (wordWrap ? Qt::TextWordWrap : 0);
}

// Two design pixels clear of the label at the sides and one above and below:
// a day cell's row step leaves that much room, and a single frame stays
// visible inside it.
QRect focusFrameRect(const QRect &area)
{
    return area.adjusted(-2, -1, 2, 1);
}

} // namespace

QColor toQColor(Rgb value)
{
    // Red sits in the top byte of the three: 0xC8A24A gives 0xc8, 0xa2 and 0x4a. Bits above these
    // 24 are masked away.
    return QColor((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}

Rgb fromQColor(const QColor &color)
{
    return rgb(color.red(), color.green(), color.blue());
}

// The names must match exactly, case included; any other family passes through unchanged. The
// pointer must not be null, as strcmp reads it at once.
QString screenFontFamily(const char *designFamily)
{
    if (std::strcmp(designFamily, "MS Sans Serif") == 0)
        return QStringLiteral("Liberation Sans");
    if (std::strcmp(designFamily, "Times New Roman") == 0)
        return QStringLiteral("Liberation Serif");
    return QString::fromUtf8(designFamily);
}

Control::Control(Form &form, ControlKind kind, QString name)
    : form_(form), kind_(kind), name_(std::move(name))
{
}

Control::~Control()
{
    // Also runs with id 0, for a control that never had an accessible interface.
    forgetAccessibleControl(accessibleId_);
}

void Control::move(float left, float top)
{
    if (left == left_ && top == top_)
        return;
    // Taken before the fields change, because the painted rectangle is computed from them and the
    // old place could not be found afterwards.
    const QRect before = areaToRedraw();
    left_ = left;
    top_ = top;
    form_.controlChanged(*this, before);
}

void Control::resize(float width, float height)
{
    if (width == width_ && height == height_)
        return;
    const QRect before = areaToRedraw();
    width_ = width;
    height_ = height;
    form_.controlChanged(*this, before);
}

void Control::changed()
{
    // Gives the area as it is after the change as the former one too, which suits changes that
    // leave the painted extent alone, such as a new colour.
    form_.controlChanged(*this, areaToRedraw());
}

QRect Control::areaToRedraw() const
{
    return form_.isVisible() ? paintedRect() : QRect();
}

void Control::changedFrom(const QRect &before)
{
    form_.controlChanged(*this, before);
}

void Control::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    // The painted rectangle does not depend on visible_, so hiding and showing both report the
    // full area.
    changed();
}

void Control::setToolTipText(const QString &text)
{
    if (text == toolTip_)
        return;
    toolTip_ = text;
    // The tooltip is not part of what the control paints, so only assistive technology is told and
    // nothing is redrawn.
    notifyAccessibleChange(*this, AccessibleChange::Description);
}

void Control::zOrder(int position)
{
    // Only 0 means the front; any other value takes the same way as 1.
    form_.reorder(*this, position == 0);
}

QRect Control::pixelRect() const
{
    return form_.toWindowPixels(QRectF(left_, top_, width_, height_));
}

QRect Control::canvasRect() const
{
    const float scale = form_.twipsPerPixel();
    // Position and size are rounded separately, so a control keeps its size wherever it stands. At
    // 15 twips per pixel, left 21 and width 21 give 1 and 1, a right edge at 2, though 42 / 15 =
    // 2.8 would round to 3.
    return QRect(qRound(left_ / scale), qRound(top_ / scale), qRound(width_ / scale), qRound(height_ / scale));
}

Label::Label(Form &form, QString name, const LabelStyle &style)
    : Control(form, ControlKind::Label, std::move(name)),
      foreColor_(style.foreColor),
      autoSize_(style.autoSize),
      wordWrap_(style.wordWrap),
      centred_(style.centred)
{
    QFont font(screenFontFamily(style.fontFamily));
    font.setPointSizeF(style.fontSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setKerning(false);
    font_ = form.sharedFont(font);
    shownFont_ = font_;
}

void Label::setCaption(const QString &caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    fitToCaption();
    // Still needed after the fit: resize reports nothing when the new text has the same size or
    // the label is not auto-sized.
    changed();
    notifyAccessibleChange(*this, AccessibleChange::Name);
}

void Label::setForeColor(Rgb color)
{
    if (color == foreColor_)
        return;
    foreColor_ = color;
    changed();
}

void Label::setBorderStyle(int style)
{
    if (style == borderStyle_)
        return;
    borderStyle_ = style;
    changed();
}

void Label::setFocusFrame(std::optional<Rgb> color)
{
    if (color == focusFrame_)
        return;
    const QRect before = areaToRedraw();
    focusFrame_ = color;
    changedFrom(before);
    // A change from one colour to another announces the focus again; clearing the frame announces
    // nothing.
    if (focusFrame_)
        notifyAccessibleFocus(*this);
}

void Label::setCornerDot(bool shown)
{
    if (shown == cornerDot_)
        return;
    const QRect before = areaToRedraw();
    cornerDot_ = shown;
    changedFrom(before);
}

void Label::setFontSize(double points)
{
    // Compares with the design font, not with shownFont_, which may be smaller to fit an area.
    if (points == font_.pointSizeF())
        return;
    const QRect before = areaToRedraw();
    QFont font = font_;
    font.setPointSizeF(points);
    font_ = form_.sharedFont(font);
    // Set here because fitToCaption returns early for a label that is not auto-sized, which would
    // otherwise go on drawing in the old size.
    shownFont_ = font_;
    fitToCaption();
    changedFrom(before);
}

// The area stays in force: later caption and font changes of an auto-sized label are fitted to it
// too, and nothing in the class clears it.
void Label::setFitArea(const QRectF &area, const QRectF &keepFree)
{
    if (fitArea_ == area && keepFree_ == keepFree)
        return;
    const QRect before = areaToRedraw();
    fitArea_ = area;
    keepFree_ = keepFree;
    if (wordWrap_) {
        move(float(area.left()), float(area.top()));
        resize(float(area.width()), height());
        fitToCaption();
    } else if (form_.textWidth(font_, caption_) > area.width() / form_.twipsPerPixel()) {
        // A one-line label keeps its size until its text is too wide.
        fitToCaption();
    }
    changedFrom(before);
}

const QString &Label::toolTipText() const
{
    return fitted_.cut ? caption_ : Control::toolTipText();
}

void Label::setWidth(float twips)
{
    // A new width breaks the lines elsewhere, so a wrapping label works out its height again. A
    // one-line label keeps the given width until its next fit.
    resize(twips, height());
    if (wordWrap_)
        fitToCaption();
}

void Label::setHeight(float twips)
{
    resize(width(), twips);
}

void Label::fitToCaption()
{
    if (!autoSize_)
        return;
    if (fitArea_) {
        fitInArea();
        return;
    }
    const float scale = form_.twipsPerPixel();
    const QFontMetricsF &metrics = form_.metrics(font_);
    if (wordWrap_) {
        // Wrapping labels keep their width and grow downwards.
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width() / scale, 1e6),
                                                   labelTextFlags(true, centred_), caption_);
        // An empty caption still gets the height of one line.
        const qreal lines = std::max(bounds.height(), metrics.height());
        resize(width(), float(std::ceil(lines) * scale));
    } else {
        fitOneLine();
    }
}

void Label::fitOneLine()
{
    const float scale = form_.twipsPerPixel();
    const qreal textWidth = form_.textWidth(font_, caption_);
    // Rounded up in whole design pixels before the return to twips: at 15 twips per pixel, a text
    // 50.3 pixels wide gets 51, or 765 twips.
    resize(float(std::ceil(textWidth) * scale), float(std::ceil(form_.metrics(font_).height()) * scale));
}

// Works in design pixels, while fitArea_ and keepFree_ are in twips. The chosen lines and font go
// to fitted_, which paint draws from. fitArea_ must be set, as fitToCaption checks before calling.
void Label::fitInArea()
{
    const float scale = form_.twipsPerPixel();
    const QRectF area(fitArea_->topLeft() / scale, fitArea_->size() / scale);
    if (wordWrap_) {
        const QRectF band(keepFree_.topLeft() / scale, keepFree_.size() / scale);
        fitted_ = fitText(caption_, font_, area, band);
    } else if (form_.textWidth(font_, caption_) <= area.width()) {
        // A line that fits draws as any one-line label does.
        fitted_ = FittedText{};
        // Undoes an earlier shrink; with fitted_ emptied, paint goes back to drawing the caption
        // itself.
        shownFont_ = font_;
        fitOneLine();
        return;
    } else {
        fitted_ = fitLine(caption_, font_, area.width());
    }
    shownFont_ = form_.sharedFont(fitted_.font);
    // Measured in the font actually drawn, so a shrunk text gets a box of its own height.
    const QFontMetricsF &metrics = form_.metrics(shownFont_);
    if (wordWrap_)
        resize(width(), float(std::ceil(std::max(fitted_.height, metrics.height())) * scale));
    else
        resize(float(std::ceil(fitted_.width) * scale), float(std::ceil(metrics.height()) * scale));
}

namespace {

// The corner dot's radius on the canvas, for a label `height` canvas pixels high.
qreal cornerDotRadius(int height)
{
    // A label 24 pixels high gets a radius of 2; at 12 or less it stays at 1.
    return std::max(1.0, height / 12.0);
}

// How far the single border stands off the text, in canvas pixels, and how
// far it may reach past the label's own rectangle.
constexpr qreal BorderGap = 2;
// The border's outer edge stands BorderGap off the text and its thickness grows inwards, so 4
// leaves two pixels to spare for rounding.
constexpr int BorderReach = 4;

// The single border: clear of the text by BorderGap, drawn in whole device
// pixels with four edges of one thickness, whatever the scale.
void drawBorder(QPainter &painter, const QRectF &text)
{
    const QTransform toDevice = painter.deviceTransform();
    const QRectF outer = toDevice.mapRect(text.adjusted(-BorderGap, -BorderGap, BorderGap, BorderGap));
    // A scale of 1.5 gives 2 pixels; a scale below one half would round to 0, so 1 is the least.
    const int thickness = std::max(1, int(std::lround(toDevice.m11())));
    // QRect counts both corner points as inside, hence the - 1: edges at 10.2 and 50.6 round to 10
    // and 51 and cover pixels 10 to 50.
    const QRect edges(QPoint(int(std::lround(outer.left())), int(std::lround(outer.top()))),
                      QPoint(int(std::lround(outer.right())) - 1, int(std::lround(outer.bottom())) - 1));
    painter.save();
    painter.resetTransform();
    painter.fillRect(QRect(edges.left(), edges.top(), edges.width(), thickness), Qt::black);
    painter.fillRect(QRect(edges.left(), edges.bottom() + 1 - thickness, edges.width(), thickness), Qt::black);
    painter.fillRect(QRect(edges.left(), edges.top(), thickness, edges.height()), Qt::black);
    painter.fillRect(QRect(edges.right() + 1 - thickness, edges.top(), thickness, edges.height()), Qt::black);
    painter.restore();
}

} // namespace

// Must cover whatever paint draws outside the label's rectangle, since repaints are limited by it.
// A decoration added to paint needs its reach added here.
QRect Label::paintedRect() const
{
    const QRect area = pixelRect();
    QRect painted = area;
    if (focusFrame_) {
        // The frame's margin on the canvas, and its pen, in window pixels.
        const double scale = form_.mapping().scale();
        // Two pixels of margin and one of pen at the sides, one and one above and below. At scale
        // 1.5 that is 4.5, rounded up to 5, and 3.
        const int side = int(std::ceil(3 * scale));
        const int above = int(std::ceil(2 * scale));
        painted = area.adjusted(-side, -above, side, above);
    }
    if (borderStyle_ == 1) {
        const int reach = int(std::ceil(BorderReach * form_.mapping().scale()));
        painted = painted.united(area.adjusted(-reach, -reach, reach, reach));
    }
    if (cornerDot_) {
        // The dot's diameter and two pixels to spare: a label 24 pixels high has a dot 4 wide and
        // an extent of 6.
        const qreal extent = 2 * cornerDotRadius(canvasRect().height()) + 2;
        painted = painted.united(area.adjusted(0, 0, int(std::ceil(extent * form_.mapping().scale())), 0));
    }
    if (clipsText() || !font_.italic())
        return painted;
    // Allows italic glyphs a quarter of the line height on either side: 20 pixels at scale 1.5
    // give 7.5, rounded up to 8. Clipped text cannot leave its box and needs none.
    const int lean = int(std::ceil(form_.metrics(shownFont_).height() / 4 * form_.mapping().scale()));
    return painted.united(area.adjusted(-lean, 0, lean, 0));
}

void Label::paint(QPainter &painter) const
{
    const QRect area = canvasRect();
    if (clipsText()) {
        painter.save();
        painter.setClipRect(area);
    }
    if (!caption_.isEmpty()) {
        // Labels one after another mostly share a font: set again, it would
        // be looked up again for the window.
        if (painter.font() != shownFont_)
            painter.setFont(shownFont_);
        painter.setPen(toQColor(foreColor_));
        // Lines already laid out for the fit area are drawn as they are; drawText would break the
        // caption anew. Each baseline is relative to the label's top-left corner.
        if (!fitted_.lines.empty()) {
            for (const FittedText::Line &line : fitted_.lines)
                drawTextLine(painter, QPointF(area.topLeft()) + line.baseline, line.text);
        } else if (wordWrap_ || centred_) {
            painter.drawText(area, labelTextFlags(wordWrap_, centred_), caption_);
        } else {
            // One line from the top-left corner: the quick path, no layout.
            drawTextLine(painter, QPointF(area.left(), area.top() + form_.metrics(shownFont_).ascent()), caption_);
        }
    }
    if (cornerDot_) {
        // Just past the text's right edge, level with the top of the digits.
        const qreal radius = cornerDotRadius(area.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(foreColor_));
        // right() is the last pixel inside, so + 1 is the true edge. With radius 2 the dot spans 4
        // to 8 pixels below the top.
        painter.drawEllipse(QPointF(area.right() + 1 + radius, area.top() + 3 * radius), radius, radius);
    }
    // The clip ends before the border and the focus frame, which lie outside the label's
    // rectangle.
    if (clipsText())
        painter.restore();
    if (borderStyle_ == 1) {
        // Around the text as the quick path draws it: its advance across, the
        // digits' ink from top to baseline; the whole label when it is empty.
        const QFontMetricsF &metrics = form_.metrics(shownFont_);
        QRectF text(area);
        if (!caption_.isEmpty() && fitted_.lines.empty() && !wordWrap_ && !centred_) {
            const qreal baseline = area.top() + metrics.ascent();
            const QRectF ink = metrics.tightBoundingRect(caption_);
            // ink.top() is negative, being measured from the baseline: with the baseline at 20 and
            // a top of -14, the rectangle runs from 6 to 20. Anything below the baseline is left
            // out.
            text = QRectF(area.left(), baseline + ink.top(), metrics.horizontalAdvance(caption_), -ink.top());
        }
        drawBorder(painter, text);
    }
    if (focusFrame_) {
        painter.setPen(QPen(toQColor(*focusFrame_), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen makes drawRect cover one pixel more each way than the rectangle's size,
        // so it is taken off here.
        painter.drawRect(focusFrameRect(area).adjusted(0, 0, -1, -1));
    }
}

Picture::Picture(Form &form, QString name, int borderPixels)
    : Control(form, ControlKind::Picture, std::move(name)), borderPixels_(borderPixels)
{
}

void Picture::setPicture(const QPixmap &picture, const QString &finerFile)
{
    picture_ = picture;
    finerFile_ = finerFile;
    // A copy being read ahead belongs to the previous picture. setFinerAhead therefore has to come
    // after setPicture, or its future is dropped here.
    finerAhead_ = {};
    finer_.reset();
    const float scale = form_.twipsPerPixel();
    // The border counts on both sides: a picture 100 pixels wide with a border of 3 makes the
    // control 106 wide.
    resize(float(picture.width() + 2 * borderPixels_) * scale, float(picture.height() + 2 * borderPixels_) * scale);
    changed();
}

void Picture::setFinerAhead(std::future<QImage> finer)
{
    finerAhead_ = std::move(finer);
    finer_.reset();
}

void Picture::paint(QPainter &painter) const
{
    const QRect area = canvasRect();
    if (borderPixels_ > 0) {
        // A fixed border: a dark outer line and a lighter inner one.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x3a, 0x2a, 0x12));
        painter.drawRect(area);
        painter.setBrush(QColor(0xc8, 0xa2, 0x4a));
        // One dark pixel stays visible outside; the picture then covers the middle, so a border of
        // 3 shows two lighter pixels.
        painter.drawRect(area.adjusted(1, 1, -1, -1));
    }
    const QPoint corner = area.topLeft() + QPoint(borderPixels_, borderPixels_);
    // The device transform holds the window's scale and the screen's pixel ratio.
    if (painter.deviceTransform().m11() > 1 && !finerFile_.isEmpty()) {
        // The result is kept even when it is null, so a failed read is not repeated at every
        // paint. get() waits for the reading thread if it is still busy, and can be called only
        // once per future.
        if (!finer_)
            finer_ = finerAhead_.valid() ? QPixmap::fromImage(finerAhead_.get()) : QPixmap(finerFile_);
        if (!finer_->isNull()) {
            // The target keeps the design size and the painter's transform enlarges it, so the
            // finer pixels fill the same place. A null copy falls through to the design-size
            // picture.
            painter.drawPixmap(QRectF(corner, QSizeF(picture_.size())), *finer_, QRectF(finer_->rect()));
            return;
        }
    }
    painter.drawPixmap(corner, picture_);
}

} // namespace runtime
