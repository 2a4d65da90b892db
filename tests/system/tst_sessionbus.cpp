// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/sessionbus.h"

#include <QTest>

class TestSessionBus : public QObject {
    Q_OBJECT
private slots:
    // A session that names its bus keeps it; one that names none gets the
    // bus's usual place, never an autolaunched bus. Bytes outside D-Bus's
    // plain set are written as %XX.
    void address_data()
    {
        QTest::addColumn<QByteArray>("named");
        QTest::addColumn<QByteArray>("runtimeFolder");
        QTest::addColumn<QByteArray>("expected");  // empty: nothing to name
        QTest::newRow("a bus named") << QByteArray("unix:path=/run/user/1000/bus") << QByteArray("/run/user/1000")
                                     << QByteArray();
        QTest::newRow("a bus named, no runtime folder") << QByteArray("unix:abstract=/tmp/dbus-x") << QByteArray()
                                                        << QByteArray();
        QTest::newRow("none named") << QByteArray() << QByteArray("/run/user/1000")
                                    << QByteArray("unix:path=/run/user/1000/bus");
        QTest::newRow("none named, no runtime folder") << QByteArray() << QByteArray()
                                                       << QByteArray("unix:path=/run/user/4242/bus");
        QTest::newRow("a folder with a space, a comma and a semicolon")
            << QByteArray() << QByteArray("/tmp/a b,c;d=e") << QByteArray("unix:path=/tmp/a%20b%2cc%3bd%3de/bus");
        QTest::newRow("a folder with non-ASCII bytes") << QByteArray() << QByteArray("/tmp/\xd0\xb6")
                                                       << QByteArray("unix:path=/tmp/%d0%b6/bus");
    }
    void address()
    {
        QFETCH(QByteArray, named);
        QFETCH(QByteArray, runtimeFolder);
        QFETCH(QByteArray, expected);
        QCOMPARE(sys::sessionBusAddress(named, runtimeFolder, 4242).value_or(QByteArray()), expected);
    }
};

QTEST_APPLESS_MAIN(TestSessionBus)
#include "tst_sessionbus.moc"
