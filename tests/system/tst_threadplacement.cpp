// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/threadplacement.h"

#include <QTest>

#include <pthread.h>
#include <sched.h>

#include <future>

namespace {

cpu_set_t threadAffinity(std::thread &thread)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    pthread_getaffinity_np(thread.native_handle(), sizeof set, &set);
    return set;
}

} // namespace

class TestThreadPlacement : public QObject {
    Q_OBJECT
private:
    cpu_set_t own_{};

private slots:
    void initTestCase() { QCOMPARE(sched_getaffinity(0, sizeof own_, &own_), 0); }
    void cleanup() { sched_setaffinity(0, sizeof own_, &own_); }

    // The caller may run on `allowed` of its CPUs: the thread keeps all of
    // them but the one the caller runs on, or, with one only, that one.
    void placement_data()
    {
        QTest::addColumn<int>("allowed");
        QTest::newRow("one CPU: the thread shares it") << 1;
        QTest::newRow("two CPUs: the thread takes the other") << 2;
        QTest::newRow("every CPU: the thread may take any other") << 0;
    }
    void placement()
    {
        QFETCH(int, allowed);
        cpu_set_t callers = own_;
        if (allowed > 0) {
            if (CPU_COUNT(&own_) < allowed)
                QSKIP("the test may not run on that many CPUs");
            CPU_ZERO(&callers);
            for (int cpu = 0, taken = 0; taken < allowed; ++cpu) {
                if (CPU_ISSET(cpu, &own_)) {
                    CPU_SET(cpu, &callers);
                    ++taken;
                }
            }
            QCOMPARE(sched_setaffinity(0, sizeof callers, &callers), 0);
        }
        std::promise<void> release;
        std::thread thread([go = release.get_future()] { go.wait(); });
        sys::keepOffCallersCpu(thread);
        const cpu_set_t threads = threadAffinity(thread);
        release.set_value();
        thread.join();

        cpu_set_t both;  // the thread's CPUs are the caller's
        CPU_AND(&both, &threads, &callers);
        QVERIFY(CPU_EQUAL(&both, &threads));
        const int callersCount = CPU_COUNT(&callers);
        QCOMPARE(CPU_COUNT(&threads), callersCount > 1 ? callersCount - 1 : 1);
    }

    // A thread that has already ended, or none, is left alone.
    void noThread()
    {
        std::thread none;
        sys::keepOffCallersCpu(none);
        QVERIFY(!none.joinable());
    }
};

QTEST_GUILESS_MAIN(TestThreadPlacement)
#include "tst_threadplacement.moc"
