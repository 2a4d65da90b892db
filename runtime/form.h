// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/controls.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace runtime {

// One window that owns and draws its lightweight controls. It paints the
// window colour, then its picture at natural size from the top-left corner,
// then the controls from back to front; clicks, tooltips and cursors go to the
// topmost visible control under the pointer, and to the window only where
// there is none.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    Label &addLabel(const QString &name, const LabelStyle &style);
    Picture &addPicture(const QString &name, int borderPixels = 0);

    // Controls in the order they were made, which is the design's reading order.
    const std::vector<std::unique_ptr<Control>> &designOrder() const { return owned_; }
    // Controls from back to front.
    const std::vector<Control *> &controls() const { return zOrder_; }
    Control *controlAt(QPoint pixel) const;

    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return picture_; }
    void setBackgroundColor(Rgb color);

    // 1440 twips to the logical inch: 15 to a pixel at 96 dpi.
    float twipsPerPixel() const { return twipsPerPixel_; }
    float screenWidthTwips() const;
    float screenHeightTwips() const;

    // A manual drag of `source`, begun from its MouseDown: an outline follows
    // the pointer until the button is released, and the drop goes to the
    // window when the pointer is over no control.
    void beginDrag(Control &source, QPointF grabTwips);

    std::function<void()> onClick;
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
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab is a key like any other

private:
    friend class Control;
    void controlChanged(const Control &control, const QRect &before);
    void reorder(Control &control, bool toFront);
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
    std::vector<Control *> zOrder_;
    QPixmap picture_;
    float twipsPerPixel_;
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
