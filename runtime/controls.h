// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/palette.h"
#include "runtime/textfit.h"

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <future>
#include <optional>

class QPainter;
class QAccessibleInterface;

namespace runtime {

class Form;

enum class ControlKind { Label, Picture };

// Mouse buttons as the handlers see them.
enum MouseButton { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

// A lightweight control drawn by its form: no window of its own, positions and
// sizes in twips. Setters that change nothing repaint nothing.
class Control {
public:
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;
    virtual ~Control();

    ControlKind kind() const { return kind_; }
    const QString &name() const { return name_; }

    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }
    void setLeft(float twips) { move(twips, top_); }
    void setTop(float twips) { move(left_, twips); }
    void move(float left, float top);

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    // Whether the pointer meets it: clicks, tooltips and cursors pass through
    // a hidden control, and a label with no text, to what lies behind.
    virtual bool takesPointer() const { return visible_; }

    virtual const QString &toolTipText() const { return toolTip_; }
    void setToolTipText(const QString &text);

    // 0 brings the control to the front of its form, 1 sends it to the back.
    void zOrder(int position);

    const std::optional<QCursor> &cursor() const { return cursor_; }
    void setCursor(const QCursor &cursor) { cursor_ = cursor; }

    // The rectangle the control covers, in the window's pixels.
    QRect pixelRect() const;
    // The same on the design canvas, in design pixels: where it draws.
    QRect canvasRect() const;
    // What its drawing may touch: more than its rectangle where italic
    // glyphs lean out of it.
    virtual QRect paintedRect() const { return pixelRect(); }

    std::function<void()> onClick;
    std::function<void()> onDblClick;
    // Button, then the point in twips from the control's top-left corner.
    std::function<void(int button, float x, float y)> onMouseDown;

    virtual void paint(QPainter &painter) const = 0;

    // The id of the control's registered accessible interface, 0 if none yet.
    unsigned accessibleId() const { return accessibleId_; }

protected:
    Control(Form &form, ControlKind kind, QString name);

    // Sets the size without the checks of a user-facing setter.
    void resize(float width, float height);
    // Marks the control's area as needing a repaint.
    void changed();
    // The same, where the control drew over `before` until now.
    void changedFrom(const QRect &before);
    // The painted rectangle, for the form to draw again after a change. A
    // form not shown yet draws all of itself when it is, and needs none: the
    // window's 540 labels are built without measuring them (an italic one's
    // lean would load its font's metrics).
    QRect areaToRedraw() const;

    Form &form_;

private:
    ControlKind kind_;
    QString name_;
    float left_ = 0;
    float top_ = 0;
    float width_ = 0;
    float height_ = 0;
    bool visible_ = true;
    QString toolTip_;
    std::optional<QCursor> cursor_;
    friend QAccessibleInterface *accessibleControl(Control &);
    unsigned accessibleId_ = 0;
};

// The look of a label as designed: font, colour and sizing rule.
struct LabelStyle {
    const char *fontFamily;
    double fontSize;
    bool bold = true;
    bool italic = false;
    Rgb foreColor = 0;
    bool autoSize = true;   // the width (and, when wrapping, the height) follows the caption
    bool wordWrap = false;  // wraps at its width and grows downwards
    bool centred = false;
};

// A label with a transparent background: the form's picture shows through it.
class Label final : public Control {
public:
    Label(Form &form, QString name, const LabelStyle &style);

    const QString &caption() const { return caption_; }
    void setCaption(const QString &caption);

    Rgb foreColor() const { return foreColor_; }
    void setForeColor(Rgb color);

    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);

    // The keyboard focus: a dotted frame just outside the label, in `color`,
    // so it stays apart from a single frame. Setting it also makes the label
    // the focus of assistive technology.
    const std::optional<Rgb> &focusFrame() const { return focusFrame_; }
    void setFocusFrame(std::optional<Rgb> color);

    // A small dot in the top right corner, in the text's colour, that
    // leaves the text as it is.
    bool cornerDot() const { return cornerDot_; }
    void setCornerDot(bool shown);

    double fontSize() const { return font_.pointSizeF(); }
    void setFontSize(double points);
    const QFont &font() const { return font_; }

    void setWidth(float twips);
    void setHeight(float twips);

    // Keeps an auto-sized label's text inside `area` (twips): a wrapping
    // label takes the area's left, top and width, wraps in it, skips
    // `keepFree` and ends above its bottom; a one-line label keeps to the
    // area's width. Its font shrinks only as far as the text needs.
    void setFitArea(const QRectF &area, const QRectF &keepFree = {});
    // The text did not fit even at the smallest size and is cut; the tooltip
    // then holds the whole text.
    bool isCut() const { return fitted_.cut; }
    // The font the text is drawn in: the design's, or smaller to fit.
    const QFont &shownFont() const { return shownFont_; }
    const QString &toolTipText() const override;
    bool takesPointer() const override { return visible() && !caption_.isEmpty(); }

    void paint(QPainter &painter) const override;
    QRect paintedRect() const override;

private:
    void fitToCaption();
    void fitInArea();
    void fitOneLine();
    // Labels whose size does not follow their text keep it inside their box.
    bool clipsText() const { return !autoSize_ || wordWrap_; }

    QString caption_;
    QFont font_;
    QFont shownFont_;
    std::optional<QRectF> fitArea_;
    QRectF keepFree_;
    FittedText fitted_;
    Rgb foreColor_;
    int borderStyle_ = 0;
    std::optional<Rgb> focusFrame_;
    bool cornerDot_ = false;
    bool autoSize_;
    bool wordWrap_;
    bool centred_;
};

// A picture of its design size, inside an optional border of whole design
// pixels. Where the window draws it larger than the design, it is drawn from
// its finer copy, if it has one; that copy is only read when first needed,
// or ahead of it where the window is known to draw it larger.
class Picture final : public Control {
public:
    Picture(Form &form, QString name, int borderPixels = 0);

    void setPicture(const QPixmap &picture, const QString &finerFile = {});
    const QPixmap &picture() const { return picture_; }
    // The finer copy, read ahead on another thread while the window is being
    // built: the first paint of a larger window takes it instead of decoding it.
    void setFinerAhead(std::future<QImage> finer);

    void paint(QPainter &painter) const override;

private:
    QPixmap picture_;
    QString finerFile_;
    mutable std::future<QImage> finerAhead_;
    mutable std::optional<QPixmap> finer_;
    int borderPixels_;
};

// A control array of 37 labels; an index outside 0 to 36 reads as empty and
// writes nothing.
class LabelArray {
public:
    static constexpr int Size = 37;

    Label *at(int index) const { return index >= 0 && index < Size ? labels_[index] : nullptr; }
    void set(int index, Label *label) { labels_.at(index) = label; }

private:
    std::array<Label *, Size> labels_{};
};

// The design's 0xRRGGBB colours as Qt colours, and back.
QColor toQColor(Rgb value);
Rgb fromQColor(const QColor &color);

// The font families the design names are not on a Linux desktop; these are
// the metric-compatible Liberation families.
QString screenFontFamily(const char *designFamily);

} // namespace runtime
