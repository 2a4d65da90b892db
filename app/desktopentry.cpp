// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktopentry.h"

#include "runtime/foreignwindow.h"

#include <QGuiApplication>

namespace app {

void nameForDesktop(QWindow &window)
{
    // Qt's Wayland platform takes the app_id from here.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopEntryName));
    // The instance stays the program's name, as Qt gives it.
    runtime::setWindowClass(window, QCoreApplication::applicationName().toLocal8Bit(), DesktopEntryName);
}

} // namespace app
