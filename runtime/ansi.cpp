// SPDX-License-Identifier: GPL-3.0-or-later
#include "ansi.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace runtime {

namespace {
constexpr const char *AnsiCodePage = "windows-1251";
}

QString fromAnsi(QByteArrayView bytes)
{
    // A decoder is made for each call, so no half-read state passes from one text to the next;
    // isValid() is false where Qt has no such codec.
    QStringDecoder decoder(AnsiCodePage);
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
}

QByteArray toAnsi(QStringView text)
{
    QStringEncoder encoder(AnsiCodePage);
    return encoder.isValid() ? encoder.encode(text) : text.toLatin1();
}

} // namespace runtime
