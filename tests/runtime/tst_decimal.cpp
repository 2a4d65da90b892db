// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/decimal.h"

#include <QTest>

#include <climits>

class TestDecimal : public QObject {
    Q_OBJECT
private slots:
    // Years and volumes as users and files write them, and what only looks
    // like a number.
    void plainDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("largest");
        QTest::addColumn<int>("expected");  // -1: no number
        QTest::newRow("year") << "2027" << 9999 << 2027;
        QTest::newRow("zero") << "0" << 100 << 0;
        QTest::newRow("the largest") << "100" << 100 << 100;
        QTest::newRow("one above") << "101" << 100 << -1;
        QTest::newRow("int's largest") << "2147483647" << INT_MAX << INT_MAX;
        QTest::newRow("past int") << "2147483648" << INT_MAX << -1;
        QTest::newRow("far past 64 bits") << "99999999999999999999999" << INT_MAX << -1;
        QTest::newRow("spaces around") << " 2027 " << 9999 << -1;
        QTest::newRow("space after") << "2027 " << 9999 << -1;
        QTest::newRow("plus") << "+2027" << 9999 << -1;
        QTest::newRow("minus") << "-1" << 9999 << -1;
        QTest::newRow("leading zero") << "02027" << 9999 << -1;
        QTest::newRow("two zeros") << "00" << 100 << -1;
        QTest::newRow("hex") << "0x7e3" << 9999 << -1;
        QTest::newRow("fraction") << "5.5" << 100 << -1;
        QTest::newRow("exponent") << "2e3" << 9999 << -1;
        QTest::newRow("full-width digits") << QStringLiteral("２０２７") << 9999 << -1;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("٢٠٢٧") << 9999 << -1;
        QTest::newRow("trailing letter") << "2027x" << 9999 << -1;
        QTest::newRow("empty") << "" << 9999 << -1;
    }
    void plainDecimal()
    {
        QFETCH(QString, text);
        QFETCH(int, largest);
        QFETCH(int, expected);
        QCOMPARE(runtime::plainDecimal(text, largest).value_or(-1), expected);
    }
};

QTEST_APPLESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
