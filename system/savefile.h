// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>

#include <functional>

namespace sys {

// Writes the file at `path` whole or not at all. `write` puts the content on
// the device it is handed and answers whether it could; the content goes to a
// new file beside `path`, which takes the name only once `write`, every write,
// the flush and the close have succeeded. On any failure whatever stood under
// the name before is left as it was, and no new file stays behind. A name
// that stands for no regular file (a folder, a device, a FIFO) is refused: a
// rename would replace it rather than write to it.
bool saveWhole(const QString &path, const std::function<bool(QIODevice &)> &write);

} // namespace sys
