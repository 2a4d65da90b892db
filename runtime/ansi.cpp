// SPDX-License-Identifier: GPL-3.0-or-later
#include "ansi.h"

#include <array>

namespace runtime {

namespace {

// Windows-1251 from 0x80 to 0xBF, as the Unicode Consortium's mapping table
// gives it; 0x98, which that table leaves out, stands for U+0098 both ways.
// From 0xC0 the code page is the Russian alphabet, А to я, in order.
constexpr std::array<char16_t, 64> UpperHalf = {
    u'\x0402', u'\x0403', u'\x201A', u'\x0453', u'\x201E', u'\x2026', u'\x2020', u'\x2021',
    u'\x20AC', u'\x2030', u'\x0409', u'\x2039', u'\x040A', u'\x040C', u'\x040B', u'\x040F',
    u'\x0452', u'\x2018', u'\x2019', u'\x201C', u'\x201D', u'\x2022', u'\x2013', u'\x2014',
    u'\x0098', u'\x2122', u'\x0459', u'\x203A', u'\x045A', u'\x045C', u'\x045B', u'\x045F',
    u'\x00A0', u'\x040E', u'\x045E', u'\x0408', u'\x00A4', u'\x0490', u'\x00A6', u'\x00A7',
    u'\x0401', u'\x00A9', u'\x0404', u'\x00AB', u'\x00AC', u'\x00AD', u'\x00AE', u'\x0407',
    u'\x00B0', u'\x00B1', u'\x0406', u'\x0456', u'\x0491', u'\x00B5', u'\x00B6', u'\x00B7',
    u'\x0451', u'\x2116', u'\x0454', u'\x00BB', u'\x0458', u'\x0405', u'\x0455', u'\x0457',
};
constexpr char16_t FirstLetter = u'\x0410';
constexpr unsigned char FirstLetterByte = 0xC0;
// The substitute (SUB) stands for a character the code page lacks.
constexpr char Unmapped = '\x1A';

char16_t fromByte(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte < FirstLetterByte)
        return UpperHalf[byte - 0x80];
    return char16_t(FirstLetter + (byte - FirstLetterByte));
}

char toByte(char16_t character)
{
    if (character < 0x80)
        return char(character);
    if (character >= FirstLetter && character < FirstLetter + 64)
        return char(FirstLetterByte + (character - FirstLetter));
    for (std::size_t i = 0; i < UpperHalf.size(); ++i) {
        if (UpperHalf[i] == character)
            return char(0x80 + i);
    }
    return Unmapped;
}

} // namespace

QString fromAnsi(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : bytes)
        *out++ = fromByte(static_cast<unsigned char>(byte));
    return text;
}

QByteArray toAnsi(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        // A character outside the basic plane, a surrogate pair, is one
        // substitute, as a lone surrogate is.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes.append(unit.isSurrogate() ? Unmapped : toByte(unit.unicode()));
    }
    return bytes;
}

} // namespace runtime
