// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitors.h"

#include "app/fullscreenreturn.h"

#include <QApplication>
#include <QScreen>

namespace app {

MonitorWindows::MonitorWindows(Environment environment) : environment_(std::move(environment)) {}

MonitorWindows::~MonitorWindows() = default;

std::unique_ptr<Form1> MonitorWindows::windowOn(QScreen *screen, bool first)
{
    Environment environment = environment_;
    environment.music = environment.music && first;
    auto window = std::make_unique<Form1>(std::move(environment));
    // Placed before start-up, so that start-up lays it out for its screen;
    // its surface is made ready while start-up waits for the picture.
    window->setScreen(screen);
    window->prepareSurface(screen);
    window->Load();
    return window;
}

void MonitorWindows::start()
{
    QScreen *primary = QGuiApplication::primaryScreen();
    windows_.push_back(windowOn(primary, true));
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary && environment_.allMonitors)
            windows_.push_back(windowOn(screen, false));
    }
    // The primary screen's window is shown last, so that it has the keyboard.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        (*it)->showAndStart();
        askFullScreenOnReturn(**it);
    }
}

void MonitorWindows::closeAll()
{
    for (const std::unique_ptr<Form1> &window : windows_)
        window->close();
}

int runOnEveryMonitor(Environment environment, const sys::SignalBridge &endings)
{
    MonitorWindows windows(std::move(environment));
    windows.start();
    QObject::connect(&endings, &sys::SignalBridge::received, windows.windows().front().get(),
                     [&windows] { windows.closeAll(); });
    return QApplication::exec();
}

} // namespace app
