// SPDX-License-Identifier: GPL-3.0-or-later
#include "tofront.h"

#include "app/desktopentry.h"
#include "app/fullscreenreturn.h"
#include "system/activationtoken.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace app {

namespace {

// Qt's Wayland platform activates a window with the token it finds in
// XDG_ACTIVATION_TOKEN when asked to; without one it asks for a token only
// while one of its windows has the focus.
void activateWithToken(QWidget &window, const QByteArray &token)
{
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token);
    window.activateWindow();
    // What Qt did not spend must not reach a program started later.
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

// Waits for the window's first exposure. The activation goes out after the
// event loop has turned once more, behind the first frame that maps the
// surface: a compositor ignores a request for a surface it has not mapped.
class FrontOnceShown : public QObject {
public:
    FrontOnceShown(QWindow &window, QByteArray token) : QObject(&window), token_(std::move(token))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                bringWindowsToFront(token_);
                deleteLater();
            });
        }
        return false;
    }

private:
    QByteArray token_;
};

} // namespace

void bringToFrontOnceShown(QWidget &window)
{
    window.winId();  // its native window, to watch
    new FrontOnceShown(*window.windowHandle(), sys::takeStartActivationToken(DesktopEntryName));
}

void bringWindowsToFront(const QByteArray &token)
{
    QList<QWidget *> shown;
    QWidget *keyboard = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        shown << window;
        if (!keyboard || window->screen() == QGuiApplication::primaryScreen())
            keyboard = window;
    }
    if (!keyboard)
        return;
    for (QWidget *window : shown)
        askFullScreenAgain(*window);
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        for (QWidget *window : shown)
            window->raise();
        keyboard->activateWindow();
        return;
    }
    // The keyboard's window comes last, so that it keeps the focus.
    for (QWidget *window : shown) {
        if (window != keyboard)
            activateWithToken(*window, sys::requestActivationToken(DesktopEntryName));
    }
    activateWithToken(*keyboard, token);
}

} // namespace app
