// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace sys {

// Why a file could not be read or written, in Russian, for the end of a
// problem line: "нет места на устройстве", "нет такого каталога". An error
// number with no words of its own gives the system's text.
QString failureReason(int errorNumber);

// "файл больше 1 МБ": a file refused for its size, the limit in the unit
// that says it shortest.
QString tooLargeReason(qint64 limitBytes);

// "это каталог", "это именованный канал": what stands where a regular file
// was wanted, by the type bits of its `st_mode`.
QString notRegularReason(unsigned mode);

} // namespace sys
