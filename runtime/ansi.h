// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace runtime {

// Texts in the Windows Cyrillic code page (Windows-1251), the one the data
// files and the multimedia commands use. The code page is built in: every
// byte reads as one character, and a character it lacks writes as 0x1A.
QString fromAnsi(QByteArrayView bytes);
QByteArray toAnsi(QStringView text);

} // namespace runtime
