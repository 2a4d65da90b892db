// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/fillpace.h"
#include "calendar/monthgrid.h"
#include "monthfill.h"

#include <QTest>

#include <algorithm>
#include <vector>

using namespace calendar;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Timer events `step` apart, from `from` up to `until`.
std::vector<Clock::duration> every(Clock::duration step, Clock::duration from = 0ms, Clock::duration until = 60ms)
{
    std::vector<Clock::duration> times;
    for (Clock::duration at = from; at <= until; at += step)
        times.push_back(at);
    return times;
}

std::vector<Clock::duration> joined(std::vector<Clock::duration> first, const std::vector<Clock::duration> &then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

bool sameCells(const MemoryDayCells &a, const MemoryDayCells &b)
{
    for (int k = 0; k < CellCount; ++k) {
        const MemoryDayCells::Cell x = a.cell(k);
        const MemoryDayCells::Cell y = b.cell(k);
        if (x.caption != y.caption || x.foreColor != y.foreColor || x.borderStyle != y.borderStyle
            || x.toolTipText != y.toolTipText || x.shortenedMark != y.shortenedMark)
            return false;
    }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Clock::duration>)

class TestFillPace : public QObject {
    Q_OBJECT
private slots:
    // The timer's events come at the given times after the first; the fill
    // ends with the first event at or after its 37th tick's time (36 ms), as
    // a fill whose ticks all came on time, every cell as that fill leaves it.
    // A tick on time writes one cell; a late one the cells it owes.
    void lateTicks_data()
    {
        QTest::addColumn<std::vector<Clock::duration>>("events");
        QTest::addColumn<Clock::duration>("endsAt");
        QTest::addColumn<int>("mostTicksAtOnce");
        QTest::newRow("every millisecond") << every(1ms) << Clock::duration(36ms) << 1;
        // The pace measured on the window's thread: 1.12 ms a tick.
        QTest::newRow("every 1.12 ms") << every(1120us) << Clock::duration(36960us) << 2;
        // The display holds the thread while it takes the first large frame.
        QTest::newRow("held 25 ms after the first tick")
            << joined({0ms}, every(1100us, 25ms)) << Clock::duration(36ms) << 25;
        QTest::newRow("held 50 ms after the first tick")
            << joined({0ms}, every(1ms, 50ms)) << Clock::duration(50ms) << 36;
        QTest::newRow("held before the last ticks")
            << joined(every(1ms, 0ms, 30ms), every(1ms, 50ms)) << Clock::duration(50ms) << 6;
        // Longer than an int of milliseconds holds.
        QTest::newRow("one event 1000 hours later")
            << std::vector<Clock::duration>{0ms, 1000h} << Clock::duration(1000h) << 36;
        // Events that come faster than the pace still write a cell each.
        QTest::newRow("every half millisecond") << every(500us) << Clock::duration(18ms) << 1;
        QTest::newRow("a clock that stands still")
            << std::vector<Clock::duration>(40, Clock::duration(0)) << Clock::duration(0) << 1;
    }
    void lateTicks()
    {
        QFETCH(std::vector<Clock::duration>, events);
        QFETCH(Clock::duration, endsAt);
        QFETCH(int, mostTicksAtOnce);
        const QDate today(2025, 3, 6);
        const FillTickInput in = monthfill::input(2025, 3, today);
        MemoryDayCells cells;
        FillCounters counters;
        FillPace pace;
        const Clock::time_point first = Clock::now();
        int ticks = 0;
        int mostAtOnce = 0;
        std::optional<Clock::duration> ended;
        for (Clock::duration at : events) {
            const int due = pace.ticksDue(first + at);
            QVERIFY(due >= 1 && due <= FillStopValue);
            int written = 0;
            while (written < due && !ended) {
                ++written;
                if (!fillTick(in, counters, cells))
                    ended = at;
            }
            ticks += written;
            mostAtOnce = std::max(mostAtOnce, written);
            if (ended)
                break;
        }
        QVERIFY(ended);
        QCOMPARE(*ended, endsAt);
        QCOMPARE(mostAtOnce, mostTicksAtOnce);
        QCOMPARE(ticks, 37);
        QCOMPARE(counters.CellNo, qint16(37));
        QVERIFY(sameCells(cells, filledMonth(in)));
    }
};

QTEST_GUILESS_MAIN(TestFillPace)
#include "tst_fillpace.moc"
