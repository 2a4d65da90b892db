// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace app {

// A desktop may take the full-screen state away while another window has the
// focus (sway tiles the calendar beside it and leaves it tiled). When the
// calendar comes back to the front it asks again, on its own screen: once for
// each return, so that a desktop that refuses, or a user who took the state
// away while the calendar had the focus, is not overruled over and over.
// After the window's first showFullScreen(), which counts as the ask of its
// first time in front.
void askFullScreenOnReturn(QWidget &window);

// A second start brings the calendar back as it was, on every monitor: a
// window watched as above that lost the state asks for it again now, whether
// or not the compositor gives it the focus. Nothing for another window.
void askFullScreenAgain(QWidget &window);

} // namespace app
