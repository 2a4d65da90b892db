// SPDX-License-Identifier: GPL-3.0-or-later
#include "foreignwindow.h"

#include <QGuiApplication>
#include <QtMath>

#include <xcb/xcb.h>

#include <cstdlib>

namespace runtime {

namespace {

xcb_connection_t *xConnection()
{
    const auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

} // namespace

std::unique_ptr<ForeignParent> ForeignParent::open(quint32 id)
{
    xcb_connection_t *connection = xConnection();
    if (!connection || id == 0)
        return nullptr;
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr), &std::free);
    if (!geometry || !attributes)
        return nullptr;

    // Every client has its own event mask on a window; ours on the root is
    // Qt's, so the structure events are added to it, not put in its place.
    const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    std::unique_ptr<ForeignParent> parent(new ForeignParent(id, QSize(geometry->width, geometry->height)));
    qApp->installNativeEventFilter(parent.get());
    return parent;
}

quint32 ForeignParent::rootWindow()
{
    xcb_connection_t *connection = xConnection();
    if (!connection)
        return 0;
    // The screen that DISPLAY names, as the connection chose it.
    char *host = nullptr;
    int displayNumber = 0;
    int screenNumber = 0;
    if (!xcb_parse_display(nullptr, &host, &displayNumber, &screenNumber))
        screenNumber = 0;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    return screens.rem ? screens.data->root : 0;
}

ForeignParent::ForeignParent(quint32 id, QSize size)
    : id_(id), size_(size), window_(QWindow::fromWinId(id))
{
}

ForeignParent::~ForeignParent()
{
    if (qApp)
        qApp->removeNativeEventFilter(this);
    // The child's window is a child object of the foreign one: it goes with
    // the widget, not with this.
    if (child_ && child_->windowHandle())
        child_->windowHandle()->setParent(nullptr);
}

void ForeignParent::embed(QWidget &child)
{
    child_ = &child;
    child.setWindowFlags(child.windowFlags() | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    child.setAttribute(Qt::WA_NativeWindow);
    child.setFocusPolicy(Qt::NoFocus);
    child.winId();
    child.windowHandle()->setParent(window_.get());
    fitChild();
    child.show();
}

void ForeignParent::fitChild()
{
    if (!child_)
        return;
    // The X server counts device pixels; the widget, logical ones.
    const qreal ratio = child_->windowHandle() ? child_->windowHandle()->devicePixelRatio() : 1.0;
    child_->setGeometry(0, 0, qCeil(size_.width() / ratio), qCeil(size_.height() / ratio));
}

bool ForeignParent::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto *configure = static_cast<const xcb_configure_notify_event_t *>(message);
        if (configure->window == id_ && QSize(configure->width, configure->height) != size_) {
            size_ = QSize(configure->width, configure->height);
            fitChild();
        }
        break;
    }
    case XCB_DESTROY_NOTIFY:
        if (static_cast<const xcb_destroy_notify_event_t *>(message)->window == id_)
            emit parentDestroyed();
        break;
    default:
        break;
    }
    return false;
}

void setWindowClass(QWindow &window, const QByteArray &instance, const QByteArray &className)
{
    xcb_connection_t *connection = xConnection();
    if (!connection)
        return;
    // Two texts, each ending in a null.
    const QByteArray value = instance + '\0' + className + '\0';
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, quint32(value.size()), value.constData());
    xcb_flush(connection);
}

} // namespace runtime
