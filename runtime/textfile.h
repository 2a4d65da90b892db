// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

namespace runtime {

// Reads a text file in the Windows Cyrillic code page line by line. Lines end
// in CR LF or a bare LF. Each line keeps at most `maxLineLength` characters;
// the rest of an over-long line is skipped without being held in memory.
class AnsiLineReader {
public:
    explicit AnsiLineReader(qsizetype maxLineLength);

    // False when the file cannot be opened as a regular file; reads then fail.
    bool open(const QString &path);

    // Reads the next line into `line`. At end of file (or on a read error) it
    // returns false and leaves `line` as it was.
    bool readLine(QString &line);

    void close();

private:
    qsizetype maxLineLength_;
    QFile file_;
};

} // namespace runtime
