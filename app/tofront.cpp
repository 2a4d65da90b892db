// SPDX-License-Identifier: GPL-3.0-or-later
#include "tofront.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace app {

void bringWindowsToFront()
{
    QWidget *keyboard = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        window->raise();
        if (!keyboard || window->screen() == QGuiApplication::primaryScreen())
            keyboard = window;
    }
    if (keyboard)
        keyboard->activateWindow();
}

} // namespace app
