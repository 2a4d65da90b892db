// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace runtime {

// Texts in the Windows Cyrillic code page (Windows-1251), the one the data
// files and the multimedia commands use. Where the system lacks the code page,
// bytes pass as Latin-1.
QString fromAnsi(QByteArrayView bytes);
QByteArray toAnsi(QStringView text);

} // namespace runtime
