// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

namespace runtime {

// Reads a text file in the Windows Cyrillic code page line by line. Lines end
// in CR LF or a bare LF. Each line keeps at most `maxLineLength` characters;
// the rest of an over-long line is skipped without being held in memory.
// Nothing past the first `maxBytes` bytes (give or take one read) is read, so
// a huge file ends the reading as if it ended there.
class AnsiLineReader {
public:
    AnsiLineReader(qsizetype maxLineLength, qint64 maxBytes);

    // False when the file cannot be opened as a regular file; reads then fail.
    bool open(const QString &path);

    // Reads the next line into `line`. At end of file (or on a read error) it
    // returns false and leaves `line` as it was.
    bool readLine(QString &line);

    void close();

private:
    qsizetype maxLineLength_;
    qint64 maxBytes_;
    QFile file_;
};

} // namespace runtime
