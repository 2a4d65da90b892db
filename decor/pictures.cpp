// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

namespace decor {

// Keeps the grab point from the press for the drop to subtract: grabbed at x 10 and dropped at
// 200, the picture moves to 190.
void PictureDrag::mouseDown(runtime::Form &form, runtime::Control &picture, int button, float x, float y)
{
    if (button != runtime::LeftButton)
        return;
    form.beginDrag(picture, QPointF(x, y));
    DragX = x;
    DragY = y;
    picture.zOrder(1);
}

void PictureDrag::dragDrop(runtime::Control &source, float x, float y) const
{
    source.move(x - DragX, y - DragY);
}

} // namespace decor
