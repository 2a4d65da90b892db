// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>

namespace sys {

// Qt needs a UTF-8 character type. Where the environment gives the C or
// POSIX locale (a fresh machine, a root shell, a session started without a
// locale), Qt switches to C.UTF-8 by itself and says so in four lines on
// every start. The variable that, set to C.UTF-8 first, gives Qt the same
// character type without a word: LC_ALL where that names the locale, else
// LC_CTYPE; nothing for any other locale, which stays as it is.
const char *characterTypeVariable(QByteArrayView lcAll, QByteArrayView lcCtype, QByteArrayView lang);

// Sets it in the program's environment, before Qt looks at the locale.
void useUtf8CharacterType();

} // namespace sys
