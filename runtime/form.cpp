// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

#include "formaccessible.h"

#include "system/imagememory.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace runtime {

Form::Form(QWidget *parent) : QWidget(parent)
{
    installFormAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    twipsPerPixel_ = 1440.0f / float(logicalDpiX());
    // A form looks the same in an active window or another. With the
    // palette's groups alike, Qt does not repaint the whole window when it is
    // activated: at start-up that repaint came just after the first one and
    // held up the fill.
    QPalette colours = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colourRole = QPalette::ColorRole(role);
        colours.setBrush(QPalette::Inactive, colourRole, colours.brush(QPalette::Active, colourRole));
    }
    setPalette(colours);
}

Form::~Form()
{
    for (const auto &table : tables_)
        forgetAccessibleControl(table->accessibleId);
}

LabelTable &Form::addLabelTable(LabelTable table)
{
    tables_.push_back(std::make_unique<LabelTable>(std::move(table)));
    return *tables_.back();
}

Label &Form::addLabel(const QString &name, const LabelStyle &style)
{
    owned_.push_back(std::make_unique<Label>(*this, name, style));
    zOrder_.push_back(owned_.back().get());
    repaintAreasStale_ = true;
    return static_cast<Label &>(*owned_.back());
}

Picture &Form::addPicture(const QString &name, int borderPixels)
{
    owned_.push_back(std::make_unique<Picture>(*this, name, borderPixels));
    zOrder_.push_back(owned_.back().get());
    repaintAreasStale_ = true;
    return static_cast<Picture &>(*owned_.back());
}

QFont Form::sharedFont(const QFont &font)
{
    return fontEntry(font).font;
}

const QFontMetricsF &Form::metrics(const QFont &font)
{
    return fontEntry(font).metrics;
}

qreal Form::textWidth(const QFont &font, const QString &text)
{
    FontEntry &entry = fontEntry(font);
    const auto known = entry.widths.constFind(text);
    if (known != entry.widths.cend())
        return *known;
    const qreal width = entry.metrics.horizontalAdvance(text);
    // Long texts (the names of the day) are rarely measured twice.
    if (text.size() <= 64)
        entry.widths.insert(text, width);
    return width;
}

Form::FontEntry &Form::fontEntry(const QFont &font)
{
    for (FontEntry &entry : fonts_) {
        if (entry.font == font)
            return entry;
    }
    fonts_.push_back(FontEntry{font, QFontMetricsF(font, this), {}});
    return fonts_.back();
}

Control *Form::controlAt(QPoint pixel) const
{
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
        if ((*it)->takesPointer() && (*it)->pixelRect().contains(pixel))
            return *it;
    }
    return nullptr;
}

void Form::setPicture(QImage picture)
{
    picture_ = std::move(picture);
    update();
}

void Form::setBackgroundColor(Rgb color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, toQColor(color));
    setPalette(colours);
    update();
}

void Form::setCanvasSize(QSizeF twips)
{
    canvasTwips_ = twips;
    mappingSize_ = QSize();
    updateMapping();
}

void Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMapping();
}

CanvasMapping Form::mapping() const
{
    // Every control's rectangle asks for it, hundreds of times a paint: it is
    // fitted again only when the size has changed.
    if (size() != mappingSize_) {
        mapping_ = mappingFor(size());
        mappingSize_ = size();
        repaintAreasStale_ = true;
    }
    return mapping_;
}

CanvasMapping Form::mappingFor(QSize window) const
{
    return CanvasMapping::fit(canvasTwips_ / twipsPerPixel_, QSizeF(window));
}

void Form::updateMapping()
{
    const CanvasMapping fitted = mapping();
    // A new size with the same mapping (a window as wide, only taller) still
    // needs its background cut afresh.
    if (fitted == notifiedMapping_ && size() == notifiedSize_ && devicePixelRatioF() == devicePixelRatio_)
        return;
    notifiedMapping_ = fitted;
    notifiedSize_ = size();
    devicePixelRatio_ = devicePixelRatioF();
    if (onMappingChanged)
        onMappingChanged();
    update();
}

void Form::coverScreen(QScreen *screen)
{
    if (!screen)
        return;
    disconnect(screenSize_);
    setGeometry(screen->geometry());
    screenSize_ = connect(screen, &QScreen::geometryChanged, this, [this](const QRect &geometry) {
        setGeometry(geometry);
    });
    if (!windowHandle())
        create();
    if (QWindow *window = windowHandle(); window && !screenMove_) {
        screenMove_ = connect(window, &QWindow::screenChanged, this, [this](QScreen *moved) {
            if (moved)
                coverScreen(moved);
        });
    }
}

void Form::prepareSurface(QScreen *screen)
{
    coverScreen(screen);
    // Qt makes the surface when it is sized on X (and off screen); Wayland's
    // is made as the first paint begins, and is not there to ask for before.
    const QString platform = QGuiApplication::platformName();
    QBackingStore *store = backingStore();
    if (!store || !windowHandle() || (platform != QLatin1String("xcb") && platform != QLatin1String("offscreen")))
        return;
    // At the size the first paint asks for, so that it keeps this surface.
    store->resize(size());
    const QPaintDevice *surface = store->paintDevice();
    if (surface && surface->devType() == QInternal::Image) {
        const auto *image = static_cast<const QImage *>(surface);
        surfacePages_ = std::make_unique<sys::PagesAhead>(image->constBits(), std::size_t(image->sizeInBytes()));
    }
}

QRectF Form::windowInCanvasTwips() const
{
    const QRectF pixels = mapping().windowInCanvas(QSizeF(size()));
    return QRectF(pixels.topLeft() * twipsPerPixel_, pixels.size() * twipsPerPixel_);
}

QRect Form::toWindowPixels(const QRectF &twips) const
{
    const CanvasMapping fitted = mapping();
    const qreal scale = fitted.scale();
    const QPointF corner = fitted.toWindow(twips.topLeft() / twipsPerPixel_);
    // At a scale of 1 this rounds exactly as the design's own pixels do.
    return QRect(qRound(corner.x()), qRound(corner.y()), qRound(twips.width() / twipsPerPixel_ * scale),
                 qRound(twips.height() / twipsPerPixel_ * scale));
}

float Form::windowPixelsToTwips(qreal pixels) const
{
    return float(pixels / mapping().scale()) * twipsPerPixel_;
}

void Form::controlChanged(const Control &control, const QRect &before)
{
    // Only the area the control covered and covers now is drawn again; a
    // scaled canvas spreads its antialiasing a little further.
    if (!isVisible()) {
        repaintAreasStale_ = true;
        return;
    }
    const int margin = int(std::ceil(mapping().scale()));
    const QRect now = control.paintedRect();
    update(before.adjusted(-margin, -margin, margin, margin));
    if (now != before)
        update(now.adjusted(-margin, -margin, margin, margin));
    if (!repaintAreasStale_) {
        const auto it = std::find(zOrder_.begin(), zOrder_.end(), &control);
        if (it != zOrder_.end())
            repaintAreas_[std::size_t(it - zOrder_.begin())] = repaintArea(control);
    }
}

QRect Form::repaintArea(const Control &control) const
{
    if (!control.visible())
        return QRect();
    const int margin = int(std::ceil(mapping().scale()));
    return control.paintedRect().adjusted(-margin, -margin, margin, margin);
}

const std::vector<QRect> &Form::repaintAreas() const
{
    mapping();  // a new size marks them stale
    if (repaintAreasStale_) {
        repaintAreas_.clear();
        for (const Control *control : zOrder_)
            repaintAreas_.push_back(repaintArea(*control));
        repaintAreasStale_ = false;
    }
    return repaintAreas_;
}

void Form::reorder(Control &control, bool toFront)
{
    const auto it = std::find(zOrder_.begin(), zOrder_.end(), &control);
    if (it == zOrder_.end())
        return;
    zOrder_.erase(it);
    if (toFront)
        zOrder_.push_back(&control);
    else
        zOrder_.insert(zOrder_.begin(), &control);
    repaintAreasStale_ = true;
    controlChanged(control, control.paintedRect());
}

void Form::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The fill changes cells all over the screen at once: only the changed
    // rectangles are drawn, not their bounding box.
    const QRegion &region = event->region();
    const QColor window = palette().color(QPalette::Window);
    const QRectF pictureArea(QPointF(0, 0), picture_.deviceIndependentSize());
    for (const QRect &area : region) {
        // An opaque picture over the whole area hides the window colour.
        if (picture_.isNull() || picture_.hasAlphaChannel() || !pictureArea.contains(QRectF(area)))
            painter.fillRect(area, window);
        if (!picture_.isNull())
            painter.drawImage(QRectF(area), picture_, QRectF(QPointF(area.topLeft()) * picture_.devicePixelRatio(),
                                                            QSizeF(area.size()) * picture_.devicePixelRatio()));
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    const CanvasMapping fitted = mapping();
    const qreal scale = fitted.scale();
    const std::vector<QRect> &areas = repaintAreas();
    painter.save();
    // Controls draw in design pixels; this one transform scales them all.
    painter.translate(fitted.origin());
    painter.scale(scale, scale);
    if (scale != 1)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect bounds = region.boundingRect();
    for (std::size_t i = 0; i < zOrder_.size(); ++i) {
        if (areas[i].intersects(bounds) && region.intersects(areas[i]))
            zOrder_[i]->paint(painter);
    }
    painter.restore();
    if (drag_.source && drag_.moved) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(dragOutline().adjusted(0, 0, -1, -1));
    }
}

void Form::beginDrag(Control &source, QPointF grabTwips)
{
    drag_ = Drag{&source, grabTwips / twipsPerPixel_ * mapping().scale(), drag_.pressPixel, drag_.pressPixel, false};
}

QRect Form::dragOutline() const
{
    const QRect size = drag_.source->pixelRect();
    const QPointF corner = QPointF(drag_.pointer) - drag_.grabPixels;
    return QRect(corner.toPoint(), size.size());
}

void Form::mousePressEvent(QMouseEvent *event)
{
    const QPoint pixel = event->position().toPoint();
    releaseEndsDoubleClick_ = false;
    pressed_ = controlAt(pixel);
    drag_ = Drag{};
    drag_.pressPixel = pixel;
    if (pressed_ && pressed_->onMouseDown) {
        const int button = event->button() == Qt::LeftButton    ? LeftButton
                           : event->button() == Qt::RightButton ? RightButton
                           : event->button() == Qt::MiddleButton ? MiddleButton
                                                                  : 0;
        const QPoint inside = pixel - pressed_->pixelRect().topLeft();
        pressed_->onMouseDown(button, windowPixelsToTwips(inside.x()), windowPixelsToTwips(inside.y()));
    }
}

void Form::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pixel = event->position().toPoint();
    if (drag_.source) {
        const QRect before = drag_.moved ? dragOutline() : QRect();
        drag_.pointer = pixel;
        if ((pixel - drag_.pressPixel).manhattanLength() >= QApplication::startDragDistance())
            drag_.moved = true;
        if (drag_.moved) {
            update(before.adjusted(-1, -1, 1, 1));
            update(dragOutline().adjusted(-1, -1, 1, 1));
        }
    }
    updateCursor(pixel);
}

void Form::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pixel = event->position().toPoint();
    if (std::exchange(releaseEndsDoubleClick_, false))
        return;
    Control *under = controlAt(pixel);
    Control *pressed = std::exchange(pressed_, nullptr);
    if (drag_.source) {
        const Drag drag = std::exchange(drag_, Drag{});
        if (drag.moved) {
            // A drag ends in a drop, never in a click; only the bare window
            // takes a drop.
            update(QRect(QPointF(QPointF(drag.pointer) - drag.grabPixels).toPoint(), drag.source->pixelRect().size())
                       .adjusted(-1, -1, 1, 1));
            if (!under && onDragDrop) {
                const QPointF canvas = mapping().toCanvas(QPointF(pixel)) * twipsPerPixel_;
                onDragDrop(*drag.source, float(canvas.x()), float(canvas.y()));
            }
            return;
        }
    }
    if (event->button() != Qt::LeftButton || !rect().contains(pixel))
        return;
    if (pressed && pressed == under) {
        if (pressed->onClick)
            pressed->onClick();
    } else if (!pressed && !under && onClick) {
        onClick();
    }
}

void Form::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pixel = event->position().toPoint();
    Control *under = controlAt(pixel);
    if (event->button() != Qt::LeftButton)
        return;
    if (!under || under->onDblClick) {
        // The release that ends a double-click is no click of its own, even
        // where the handler has just hidden the control; nor is a second
        // press on the bare window, wherever the first one landed (the
        // first click may have hidden what it landed on).
        releaseEndsDoubleClick_ = true;
        pressed_ = nullptr;
        if (under)
            under->onDblClick();
    } else {
        // On a control without a double-click handler the second press
        // counts as a press.
        mousePressEvent(event);
    }
}

void Form::updateCursor(QPoint pixel)
{
    const Control *under = controlAt(pixel);
    if (under && under->cursor())
        setCursor(*under->cursor());
    else
        unsetCursor();
}

namespace {

// A key stroke that types a character; on X11 Escape, Enter, Backspace and
// Ctrl combinations give control characters, which count. Combinations with
// Alt or Meta (Super) are shortcuts, not typing, and Delete types nothing,
// though X gives it the DEL character.
bool typesCharacter(const QKeyEvent &event)
{
    if (event.text().isEmpty() || event.key() == Qt::Key_Delete)
        return false;
    return !(event.modifiers() & (Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

void Form::keyPressEvent(QKeyEvent *event)
{
    if (onKeyDown)
        onKeyDown(Qt::Key(event->key()));
    if (typesCharacter(*event) && onKeyPress)
        onKeyPress(event->text().at(0).unicode());
}

void Form::keyReleaseEvent(QKeyEvent *event)
{
    // Held keys repeat their KeyDown only; KeyUp comes once, at the real release.
    if (event->isAutoRepeat())
        return;
    if (onKeyUp)
        onKeyUp(Qt::Key(event->key()));
}

void Form::closeEvent(QCloseEvent *event)
{
    if (onUnload)
        onUnload();
    event->accept();
}

bool Form::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Control *under = controlAt(help->pos());
        if (under && !under->toolTipText().isEmpty())
            QToolTip::showText(help->globalPos(), under->toolTipText(), this, under->pixelRect());
        else
            QToolTip::hideText();
        return true;
    }
    // A new screen or pixel ratio: pictures are drawn for it afresh.
    if (event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        || event->type() == QEvent::DevicePixelRatioChange
#endif
    ) {
        const bool handled = QWidget::event(event);
        updateMapping();
        return handled;
    }
    // F10 reaches the key handlers like any other key.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

} // namespace runtime
