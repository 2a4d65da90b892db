// SPDX-License-Identifier: GPL-3.0-or-later
#include "charactertype.h"

#include <QByteArray>
#include <QtGlobal>

namespace sys {

const char *characterTypeVariable(QByteArrayView lcAll, QByteArrayView lcCtype, QByteArrayView lang)
{
    // The first of them that is set names the character type, as for setlocale().
    const QByteArrayView named = !lcAll.isEmpty() ? lcAll : !lcCtype.isEmpty() ? lcCtype : lang;
    if (!named.isEmpty() && named != "C" && named != "POSIX")
        return nullptr;
    return lcAll.isEmpty() ? "LC_CTYPE" : "LC_ALL";
}

void useUtf8CharacterType()
{
    if (const char *variable = characterTypeVariable(qgetenv("LC_ALL"), qgetenv("LC_CTYPE"), qgetenv("LANG")))
        qputenv(variable, "C.UTF-8");
}

} // namespace sys
