#include "textfile.h"

#include <QFileInfo>

namespace runtime {

AnsiLineReader::AnsiLineReader(qsizetype maxLineLength)
    : maxLineLength_(maxLineLength), decoder_("windows-1251")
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
    QByteArray kept;
    bool sawAny = false;
    char byte = 0;
    // Windows-1251 is one byte per character, so the byte limit is the
    // character limit.
    while (file_.getChar(&byte)) {
        sawAny = true;
        if (byte == '\n')
            break;
        if (kept.size() <= maxLineLength_)
            kept.append(byte);
    }
    if (!sawAny)
        return false;
    if (kept.endsWith('\r'))
        kept.chop(1);
    if (kept.size() > maxLineLength_)
        kept.truncate(maxLineLength_);
    line = decoder_.isValid() ? decoder_.decode(kept) : QString::fromLatin1(kept);
    return true;
}

void AnsiLineReader::close()
{
    if (file_.isOpen())
        file_.close();
}

} // namespace runtime
