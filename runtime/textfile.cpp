// SPDX-License-Identifier: GPL-3.0-or-later
#include "textfile.h"

#include "ansi.h"

#include "system/regularfile.h"

namespace runtime {

AnsiLineReader::AnsiLineReader(qsizetype maxLineLength, qint64 maxBytes)
    : maxLineLength_(maxLineLength), maxBytes_(maxBytes)
{
}

bool AnsiLineReader::open(const QString &path)
{
    close();
    // A folder, a device or a pipe in the file's place reads as no lines.
    return sys::openRegularFile(file_, path);
}

bool AnsiLineReader::readLine(QString &line)
{
    if (!file_.isOpen() || file_.atEnd() || file_.pos() >= maxBytes_)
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
        while (file_.pos() < maxBytes_ && (read = file_.readLine(rest, sizeof rest)) > 0 && rest[read - 1] != '\n') {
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
