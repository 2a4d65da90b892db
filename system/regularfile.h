// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace sys {

// Opens `path` for reading only when a regular file stands there. A FIFO, a
// device, a socket or a folder in its place is skipped at once: it is never
// opened in a way that could wait for a writer or wake a device. False when
// there is no regular file or it cannot be opened; then `reason`, when given,
// says why in Russian ("это каталог", "это именованный канал").
bool openRegularFile(QFile &file, const QString &path, QString *reason = nullptr);

// The whole content of the regular file at `path`, or nothing when there is
// none, it cannot be read or it is larger than `sizeLimit` bytes ("файл
// больше 64 КБ" in `reason`).
std::optional<QByteArray> readRegularFile(const QString &path, qint64 sizeLimit, QString *reason = nullptr);

} // namespace sys
