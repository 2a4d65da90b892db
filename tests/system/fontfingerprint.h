// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <fontconfig/fontconfig.h>

#include <algorithm>

// What the process's font configuration is made of and gives: the files read,
// the number of fonts, and the whole match of the design's two faces.
inline QByteArray fontFingerprint()
{
    QByteArrayList lines;
    FcStrList *files = FcConfigGetConfigFiles(nullptr);
    for (FcChar8 *file; (file = FcStrListNext(files));)
        lines << QByteArray("file ") + reinterpret_cast<const char *>(file);
    FcStrListDone(files);
    std::sort(lines.begin(), lines.end());
    const FcFontSet *fonts = FcConfigGetFonts(nullptr, FcSetSystem);
    lines << QByteArray("fonts ") + QByteArray::number(fonts ? fonts->nfont : -1);
    for (const char *face : {"Liberation Sans:bold:pixelsize=10", "Liberation Serif:bold:italic:pixelsize=20"}) {
        FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(face));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern *match = FcFontMatch(nullptr, pattern, &result);
        FcChar8 *text = match ? FcNameUnparse(match) : nullptr;
        QByteArray described = text ? QByteArray(reinterpret_cast<const char *>(text)) : QByteArray("none");
        // The program's name is one of the match's fields.
        const qsizetype name = described.indexOf(":prgname=");
        if (name >= 0) {
            const qsizetype end = described.indexOf(':', name + 1);
            described.remove(name, end < 0 ? described.size() - name : end - name);
        }
        lines << QByteArray("match ") + face + " = " + described;
        FcStrFree(text);
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    return lines.join('\n');
}
