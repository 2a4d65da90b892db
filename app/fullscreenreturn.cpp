// SPDX-License-Identifier: GPL-3.0-or-later
#include "fullscreenreturn.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace app {

namespace {

class FullScreenReturn : public QObject {
public:
    explicit FullScreenReturn(QWidget &window) : QObject(&window), window_(window), screen_(window.screen())
    {
        QWindow *handle = window.windowHandle();
        connect(handle, &QWindow::activeChanged, this, [this, handle] {
            if (handle->isActive())
                returned();
        });
        // The compositor may tell of the lost state after the focus came back.
        connect(handle, &QWindow::windowStateChanged, this, [this, handle] {
            if (handle->isActive())
                askIfDropped();
        });
    }

    // A new return: the state is asked for once more where it was dropped.
    void returned()
    {
        asked_ = false;
        askIfDropped();
    }

private:
    void askIfDropped()
    {
        if (asked_ || window_.isFullScreen())
            return;
        asked_ = true;
        if (screen_ && window_.screen() != screen_)
            window_.setScreen(screen_);
        window_.showFullScreen();
    }

    QWidget &window_;
    QPointer<QScreen> screen_;
    bool asked_ = true;
};

} // namespace

void askFullScreenOnReturn(QWidget &window)
{
    if (window.windowHandle())
        new FullScreenReturn(window);
}

void askFullScreenAgain(QWidget &window)
{
    for (QObject *child : window.children()) {
        if (auto *watch = dynamic_cast<FullScreenReturn *>(child)) {
            watch->returned();
            return;
        }
    }
}

} // namespace app
