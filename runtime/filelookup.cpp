// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelookup.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace runtime {

QString firstMatchingFile(const QString &folder, const QString &pattern)
{
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    const QRegularExpression wildcard(
        QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion),
        QRegularExpression::CaseInsensitiveOption);
    const QString anchored = QStringLiteral("\\A(?:%1)\\z").arg(wildcard.pattern());
    const QRegularExpression match(anchored, QRegularExpression::CaseInsensitiveOption);

    QStringList names;
    const auto entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isFile() && match.match(entry.fileName()).hasMatch())
            names.append(entry.fileName());
    }
    if (names.isEmpty())
        return {};
    return *std::min_element(names.cbegin(), names.cend(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}

} // namespace runtime
