// SPDX-License-Identifier: GPL-3.0-or-later
#include "textfile.h"

#include "ansi.h"

#include <QFileInfo>

namespace runtime {

AnsiLineReader::AnsiLineReader(qsizetype maxLineLength)
    : maxLineLength_(maxLineLength)
{
}

bool AnsiLineReader::open(const QString &path)
{
    close();
    // A folder, a device or a pipe in the file's place reads as no lines.
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    file_.setFileName(path);
    return file_.open(QIODevice::ReadOnly);
}

bool AnsiLineReader::readLine(QString &line)
{
    if (!file_.isOpen() || file_.atEnd())
        return false;
    // Windows-1251 is one byte per character, so the byte limit is the
    // character limit; two more bytes leave room for the CR LF.
    QByteArray kept = file_.readLine(maxLineLength_ + 2);
    if (kept.isEmpty())
        return false;
    if (kept.endsWith('\n')) {
        kept.chop(1);
    } else {
        // The rest of an over-long line is skipped without being held.
        char rest[4096];
        qint64 read = 0;
        while ((read = file_.readLine(rest, sizeof rest)) > 0 && rest[read - 1] != '\n') {
        }
    }
    if (kept.endsWith('\r'))
        kept.chop(1);
    if (kept.size() > maxLineLength_)
        kept.truncate(maxLineLength_);
    line = fromAnsi(kept);
    return true;
}

void AnsiLineReader::close()
{
    if (file_.isOpen())
        file_.close();
}

} // namespace runtime
