// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>

#include <functional>

namespace sys {

// What became of a whole-file write: done, or why not.
struct SaveResult {
    bool saved = false;
    QString reason;  // in Russian, for the end of a problem line; empty when saved

    explicit operator bool() const { return saved; }
};

// Writes the file at `path` whole or not at all. `write` puts the content on
// the device it is handed and answers whether it could; the content goes to a
// new file beside `path`, which takes the name only once `write`, every write,
// the flush to the disk and the close have succeeded. On any failure whatever
// stood under the name before is left as it was, and no new file stays
// behind. A name that stands for no regular file (a folder, a device, a FIFO)
// is refused: a rename would replace it rather than write to it. A symbolic
// link is followed only when it is the user's own: another user's link in a
// shared folder would have the content replace a file of the link's choosing.
[[nodiscard]] SaveResult saveWhole(const QString &path, const std::function<bool(QIODevice &)> &write);

} // namespace sys
