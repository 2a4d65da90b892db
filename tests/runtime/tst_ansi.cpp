// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/ansi.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

// The built-in code page is checked against the system's converter where the
// system has one, over every byte and every character of the basic plane.
class TestAnsi : public QObject {
    Q_OBJECT
private slots:
    // Decodes one array holding every byte value in order, so a character's index in either result
    // is the byte it came from; a mismatch is reported as that byte in hex.
    void everyByteReadsAsTheSystemReadsIt()
    {
        QStringDecoder system("windows-1251");
        if (!system.isValid())
            QSKIP("the system has no Windows-1251 converter");
        QByteArray all(256, Qt::Uninitialized);
        for (int byte = 0; byte < 256; ++byte)
            all[byte] = char(byte);
        const QString ours = runtime::fromAnsi(all);
        const QString theirs = system.decode(all);
        // One character for each byte, checked before the loop indexes by byte value.
        QCOMPARE(ours.size(), 256);
        for (int byte = 0; byte < 256; ++byte)
            QVERIFY2(ours[byte] == theirs[byte], qPrintable(QString::number(byte, 16)));
    }

    void everyCharacterWritesAsTheSystemWritesIt()
    {
        if (!QStringEncoder("windows-1251").isValid())
            QSKIP("the system has no Windows-1251 converter");
        // The counter is wider than 16 bits: a char16_t would wrap from 0xFFFF to 0 and the loop
        // would never end.
        for (char32_t unit = 0; unit < 0x10000; ++unit) {
            // Half of a pair is no character by itself; texts() covers surrogates, paired and
            // alone.
            if (QChar::isSurrogate(unit))
                continue;
            const QChar character{char16_t(unit)};
            // A converter keeps state between calls, so a new one for each character lets nothing
            // carry over from the one before.
            QStringEncoder system("windows-1251");
            const QByteArray theirs = system.encode(QStringView(&character, 1));
            const QByteArray ours = runtime::toAnsi(QStringView(&character, 1));
            // The system's converter drops the invisible characters (joiners,
            // variation selectors, the byte order mark); ours writes them as
            // the substitute, as any other character the code page lacks.
            const bool droppedThere = theirs.isEmpty() && ours == "\x1A";
            QVERIFY2(ours == theirs || droppedThere, qPrintable(QString::number(unit, 16)));
        }
    }

    // Needs no system converter, so it is never skipped. Each byte, 0x98 included, which
    // Windows-1251 leaves unassigned, must decode to a character that encodes back to it.
    void everyByteSurvivesTheRoundTrip()
    {
        for (int byte = 0; byte < 256; ++byte) {
            const char one = char(byte);
            QCOMPARE(runtime::toAnsi(runtime::fromAnsi(QByteArrayView(&one, 1))), QByteArray(1, one));
        }
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("Russian with Ё") << QStringLiteral("Ёжик в тумане") << QByteArray("\xA8\xE6\xE8\xEA \xE2 \xF2\xF3\xEC\xE0\xED\xE5");
        QTest::newRow("punctuation of the upper half") << QStringLiteral("«№ 1» — €")
                                                       << QByteArray("\xAB\xB9 1\xBB \x97 \x88");
        QTest::newRow("a letter the code page lacks") << QStringLiteral("café") << QByteArray("caf\x1A");
        // The literal is split after \x1A because a hex escape takes every hex digit that follows,
        // and b is one. Two UTF-16 units give one substitute here.
        QTest::newRow("a pair of surrogates is one character")
            << QString::fromUcs4(U"a\U0001F600b") << QByteArray("a\x1A" "b");
        QTest::newRow("a lone surrogate") << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"))
                                          << QByteArray("a\x1A" "b");
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(runtime::toAnsi(text), bytes);
        // The substitute does not tell which character it replaced: "café" becomes "caf\x1A",
        // which cannot give back the é. Only texts without it are read back.
        if (!bytes.contains('\x1A'))
            QCOMPARE(runtime::fromAnsi(bytes), text);
    }
};

QTEST_GUILESS_MAIN(TestAnsi)
#include "tst_ansi.moc"
