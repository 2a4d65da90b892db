// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/charactertype.h"

#include <QTest>

class TestCharacterType : public QObject {
    Q_OBJECT
private slots:
    // setlocale() takes the character type from LC_ALL, else LC_CTYPE, else
    // LANG; only a C or POSIX one is changed, and through the variable that
    // decides it.
    void variableToSet_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcCtype");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("variable");
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << QByteArray("LC_CTYPE");
        QTest::newRow("LANG=C") << QByteArray() << QByteArray() << QByteArray("C") << QByteArray("LC_CTYPE");
        QTest::newRow("LC_CTYPE=POSIX") << QByteArray() << QByteArray("POSIX") << QByteArray("ru_RU.UTF-8")
                                        << QByteArray("LC_CTYPE");
        QTest::newRow("LC_ALL=C over a Russian LANG") << QByteArray("C") << QByteArray() << QByteArray("ru_RU.UTF-8")
                                                      << QByteArray("LC_ALL");
        QTest::newRow("LC_ALL=C over a UTF-8 LC_CTYPE") << QByteArray("C") << QByteArray("C.UTF-8") << QByteArray()
                                                        << QByteArray("LC_ALL");
        QTest::newRow("Russian LANG") << QByteArray() << QByteArray() << QByteArray("ru_RU.UTF-8") << QByteArray();
        QTest::newRow("C.UTF-8 already") << QByteArray() << QByteArray("C.UTF-8") << QByteArray("C") << QByteArray();
        QTest::newRow("LC_ALL=C.UTF-8") << QByteArray("C.UTF-8") << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("another character set kept") << QByteArray() << QByteArray() << QByteArray("ru_RU.KOI8-R")
                                                    << QByteArray();
    }
    void variableToSet()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcCtype);
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, variable);
        QCOMPARE(QByteArray(sys::characterTypeVariable(lcAll, lcCtype, lang)), variable);
    }
};

QTEST_APPLESS_MAIN(TestCharacterType)
#include "tst_charactertype.moc"
