// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/form.h"

namespace decor {

// Dragging `Image2` to a free spot of the window: the grab point inside the
// picture lands under the release point.
struct PictureDrag {
    float DragX = 0;
    float DragY = 0;

    // A press on the picture: the left button begins the drag and sends the
    // picture behind every other control; other buttons do nothing.
    void mouseDown(runtime::Form &form, runtime::Control &picture, int button, float x, float y);
    // A drop on the bare window.
    void dragDrop(runtime::Control &source, float x, float y) const;
};

} // namespace decor
