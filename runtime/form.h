// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/controls.h"
#include "runtime/formaccessible.h"
#include "runtime/scale.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace sys {
class PagesAhead;
}

namespace runtime {

// One window that owns and draws its lightweight controls. The controls stand
// on a design canvas, which is scaled to fit the window and centred in it
// (one mapping for drawing, hit tests and every pixel the window reports).
// It paints the window colour, then its picture covering the window, then the
// controls from back to front; clicks, tooltips and cursors go to the topmost
// control under the pointer that takes them (a visible one; a label only
// where it has text), and to the window only where there is none.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    Label &addLabel(const QString &name, const LabelStyle &style);
    Picture &addPicture(const QString &name, int borderPixels = 0);

    // Controls in the order they were made, which is the design's reading order.
    const std::vector<std::unique_ptr<Control>> &designOrder() const { return owned_; }

    // Labels that assistive technology reads as one table, in place of the
    // row headers and cells themselves.
    LabelTable &addLabelTable(LabelTable table);
    const std::vector<std::unique_ptr<LabelTable>> &labelTables() const { return tables_; }
    // Controls from back to front.
    const std::vector<Control *> &controls() const { return zOrder_; }
    Control *controlAt(QPoint pixel) const;

    // The background: a picture that covers the window, drawn at its corner
    // (runtime::readCovering makes one, in the form it is kept in).
    void setPicture(QImage picture);
    const QImage &picture() const { return picture_; }
    void setBackgroundColor(Rgb color);

    // 1440 twips to the logical inch of the canvas: 15 to a design pixel at 96 dpi.
    float twipsPerPixel() const { return twipsPerPixel_; }
    // The design canvas, in twips; the mapping follows the window's size.
    void setCanvasSize(QSizeF twips);
    // Follows the window's size at once, shown or not.
    CanvasMapping mapping() const;
    // The canvas fitted to a window of `window` pixels (a screen it will cover).
    CanvasMapping mappingFor(QSize window) const;
    // The window as seen from the canvas, in twips.
    QRectF windowInCanvasTwips() const;
    // A rectangle of the canvas in twips, as the window's pixels it covers.
    QRect toWindowPixels(const QRectF &twips) const;
    // Called after the mapping or the window's size has changed (a new
    // window size, screen or device pixel ratio).
    std::function<void()> onMappingChanged;

    // Gives the window the whole of `screen` and keeps it so while the
    // screen's size changes; if the window moves to another screen, it covers
    // that one.
    void coverScreen(QScreen *screen);

    // Covers `screen` as above and makes the window's surface now, ahead of
    // its first paint, with its memory made present on a thread meanwhile:
    // the first paint then draws into it instead of faulting it in page by
    // page. A surface made only as the first paint begins (Wayland's) is
    // left to it.
    void prepareSurface(QScreen *screen);

    // A manual drag of `source`, begun from its MouseDown: an outline follows
    // the pointer until the button is released, and the drop goes to the
    // window when the pointer is over no control.
    void beginDrag(Control &source, QPointF grabTwips);

    // A click on the bare window; the second press of a double-click is none.
    std::function<void()> onClick;
    // A key that types a character: not with Alt or Meta, and not Delete.
    std::function<void(int keyAscii)> onKeyPress;
    std::function<void(Qt::Key key)> onKeyDown;
    std::function<void(Qt::Key key)> onKeyUp;
    std::function<void(Control &source, float x, float y)> onDragDrop;
    std::function<void()> onUnload;

    // Labels of one look share one font and its metrics.
    QFont sharedFont(const QFont &font);
    const QFontMetricsF &metrics(const QFont &font);
    // The width of a one-line text in pixels; the same captions recur in
    // every month, so each is measured once.
    qreal textWidth(const QFont &font, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab is a key like any other
    // The form draws no focus of its own: gaining or losing it repaints
    // nothing, where a widget would repaint all of itself.
    void focusInEvent(QFocusEvent *) override {}
    void focusOutEvent(QFocusEvent *) override {}

private:
    friend class Control;
    void controlChanged(const Control &control, const QRect &before);
    void reorder(Control &control, bool toFront);
    // The window pixels a control draws, with the margin of a scaled canvas's
    // antialiasing; empty while the control is hidden.
    QRect repaintArea(const Control &control) const;
    const std::vector<QRect> &repaintAreas() const;
    void updateCursor(QPoint pixel);
    struct FontEntry {
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, qreal> widths;
    };
    FontEntry &fontEntry(const QFont &font);
    QRect dragOutline() const;

    std::vector<FontEntry> fonts_;
    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<std::unique_ptr<LabelTable>> tables_;
    std::vector<Control *> zOrder_;
    // repaintArea() of each control of zOrder_, kept as they change: a paint
    // tests these few kilobytes, not every control, for what it must draw.
    mutable std::vector<QRect> repaintAreas_;
    mutable bool repaintAreasStale_ = true;
    void updateMapping();
    // Twips of the canvas for a distance of window pixels.
    float windowPixelsToTwips(qreal pixels) const;

    QImage picture_;
    float twipsPerPixel_;
    QSizeF canvasTwips_;
    mutable CanvasMapping mapping_;  // fitted to mappingSize_
    mutable QSize mappingSize_;
    CanvasMapping notifiedMapping_;  // the mapping onMappingChanged last saw
    QSize notifiedSize_;
    qreal devicePixelRatio_ = 0;
    QMetaObject::Connection screenSize_;
    QMetaObject::Connection screenMove_;
    std::unique_ptr<sys::PagesAhead> surfacePages_;
    Control *pressed_ = nullptr;
    bool releaseEndsDoubleClick_ = false;

    struct Drag {
        Control *source = nullptr;
        QPointF grabPixels;
        QPoint pressPixel;
        QPoint pointer;
        bool moved = false;
    };
    Drag drag_;
};

} // namespace runtime
