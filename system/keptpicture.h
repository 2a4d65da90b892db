// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

namespace sys {

// The background is decoded for the screen at every start, and on a large
// screen that is most of the start's wait: 25 MB of pixels out of a 0.5 MB
// file at 3840 by 2160. The decoded pixels are kept in the user's cache under
// what they were made from, and a start that finds them there for the same
// files, program and screen reads them instead.

// What a picture made for `window` at `devicePixelRatio` out of `sources`
// depends on: each file as it stands (where it lies on the disk, its size and
// its times, or that it is missing from its place), the program and Qt that
// decode it, and the screen.
QByteArray keptPictureKey(const QStringList &sources, QSize window, qreal devicePixelRatio);

// The picture kept at `path` under `key`. Nothing when there is none or it
// was kept under another key; when it is not the user's own regular file, or
// others may write it; when it is cut short, padded or its layout is not one
// QImage would make; and when its pixels are not in memory, since read from
// the disk they come later than a decode. A FIFO or a device in its place is
// never opened in a way that could wait.
std::optional<QImage> readKeptPicture(const QString &path, const QByteArray &key);

// Keeps `picture` at `path` under `key`, making its folder for the user
// alone. The pixels go to an unnamed file, which takes the name only once
// every byte is on the disk: a failed or interrupted write leaves nothing
// behind and the picture kept before as it was. False where nothing was kept;
// a picture with a colour table is not kept.
bool writeKeptPicture(const QString &path, const QByteArray &key, const QImage &picture);

// One start's background: read from its kept copy, or decoded and then kept
// once the window has time for it.
class KeptPicture {
public:
    // With an empty path nothing is read or kept.
    explicit KeptPicture(QString path);

    // The picture kept under `key`, else what `decode` makes. Called on the
    // picture's worker.
    QImage read(const QByteArray &key, const std::function<QImage()> &decode);
    // Keeps a picture read() decoded, once, on a thread of its own that never
    // keeps the program from ending; nothing where read() has not ended, read
    // the kept copy or decoded nothing.
    void keepDecoded();

private:
    const QString path_;
    std::mutex mutex_;
    QByteArray key_;
    QImage decoded_;
};

} // namespace sys
