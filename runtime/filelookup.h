// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace runtime {

// The name (without the folder) of the first regular file in `folder` whose
// name matches the wildcard `pattern` ("velmar.*"), or the empty text. Entries
// are listed in name order, case-insensitive, as a Windows disk lists them;
// names equal but for case follow in code-unit order. A missing or unreadable
// folder gives the empty text.
QString firstMatchingFile(const QString &folder, const QString &pattern);

} // namespace runtime
