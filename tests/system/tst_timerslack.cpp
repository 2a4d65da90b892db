// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/timerslack.h"

#include <QTest>

#include <memory>

#include <sys/prctl.h>

namespace {

long threadSlack()
{
    return prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
}

} // namespace

class TestTimerSlack : public QObject {
    Q_OBJECT
private slots:
    // Overlapping holders, as two windows' fills make them: the slack is
    // fine while any lives, and the thread's own comes back after the last,
    // in whichever order they go.
    void overlappingHolders_data()
    {
        QTest::addColumn<bool>("firstGoesFirst");
        QTest::newRow("first made goes first") << true;
        QTest::newRow("last made goes first") << false;
    }
    void overlappingHolders()
    {
        QFETCH(bool, firstGoesFirst);
        const long before = threadSlack();
        QCOMPARE_GT(before, 1000);
        auto first = std::make_unique<sys::FineTimerSlack>();
        QCOMPARE(threadSlack(), 1000);
        auto second = std::make_unique<sys::FineTimerSlack>();
        (firstGoesFirst ? first : second).reset();
        QCOMPARE(threadSlack(), 1000);
        first.reset();
        second.reset();
        QCOMPARE(threadSlack(), before);
    }
};

QTEST_GUILESS_MAIN(TestTimerSlack)
#include "tst_timerslack.moc"
