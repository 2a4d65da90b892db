// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/easter.h"
#include "calendar/yearlegend.h"

#include <QTest>

using namespace calendar;

namespace {

// The entries of `legend` with this caption, by date.
QList<QDate> datesOf(const std::vector<LegendEntry> &legend, const char *caption)
{
    QList<QDate> dates;
    for (const LegendEntry &entry : legend) {
        if (entry.caption == QString::fromUtf8(caption))
            dates << entry.date;
    }
    return dates;
}

} // namespace

class TestYearLegend : public QObject {
    Q_OBJECT
private slots:
    // Easter from published Orthodox Easter tables; the Sundays of July and
    // April from Python's datetime.
    void movingDays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("easter");
        QTest::addColumn<QDate>("forgiveness");   // Easter - 49
        QTest::addColumn<QDate>("peterFast");     // Easter + 57
        QTest::addColumn<QList<QDate>>("julySundays");  // river fleet, fishermen, navy
        QTest::addColumn<QDate>("herring");       // the second Sunday of April
        QTest::newRow("2027") << 2027 << QDate(2027, 5, 2) << QDate(2027, 3, 14) << QDate(2027, 6, 28)
                              << QList<QDate>{{2027, 7, 4}, {2027, 7, 11}, {2027, 7, 25}} << QDate(2027, 4, 11);
        QTest::newRow("2028") << 2028 << QDate(2028, 4, 16) << QDate(2028, 2, 27) << QDate(2028, 6, 12)
                              << QList<QDate>{{2028, 7, 2}, {2028, 7, 9}, {2028, 7, 30}} << QDate(2028, 4, 9);
    }
    void movingDays()
    {
        QFETCH(int, year);
        QFETCH(QDate, easter);
        QFETCH(QDate, forgiveness);
        QFETCH(QDate, peterFast);
        QFETCH(QList<QDate>, julySundays);
        QFETCH(QDate, herring);
        const std::vector<LegendEntry> legend = yearLegend(year);
        QCOMPARE(datesOf(legend, "Пасха"), QList<QDate>{easter});
        QCOMPARE(datesOf(legend, "Прощеное воскресенье"), QList<QDate>{forgiveness});
        QCOMPARE(datesOf(legend, "Начало Петрова Поста"), QList<QDate>{peterFast});
        QCOMPARE(datesOf(legend, "День морского и речного флота"), QList<QDate>{julySundays[0]});
        QCOMPARE(datesOf(legend, "День рыбака"), QList<QDate>{julySundays[1]});
        QCOMPARE(datesOf(legend, "День Военно-Морского Флота"), QList<QDate>{julySundays[2]});
        QCOMPARE(datesOf(legend, "День селёдки"), QList<QDate>{herring});
    }

    void kindsAndColours()
    {
        const std::vector<LegendEntry> legend = yearLegend(2027);
        // Christmas is a holiday mark and a fixed feast: listed once, red.
        int christmas = 0;
        for (const LegendEntry &entry : legend) {
            if (entry.caption == QStringLiteral("Рождество Христово")) {
                ++christmas;
                QCOMPARE(entry.date, QDate(2027, 1, 7));
                QCOMPARE(entry.kind, LegendKind::Holiday);
                QCOMPARE(entry.colour, std::optional<runtime::Rgb>(runtime::Red));
            }
            if (entry.caption == QStringLiteral("День штурмана"))
                QCOMPARE(entry.colour, std::optional<runtime::Rgb>(runtime::Blue));
            if (entry.caption == QStringLiteral("День селёдки"))
                QVERIFY(!entry.colour);
            if (entry.caption == QStringLiteral("Покров Пресвятой Богородицы")) {
                QCOMPARE(entry.kind, LegendKind::ChurchFeast);
                QVERIFY(!entry.colour);
            }
        }
        QCOMPARE(christmas, 1);
        // New Year's Day opens the list.
        QCOMPARE(legend.front().date, QDate(2027, 1, 1));
        QCOMPARE(legend.back().date, QDate(2027, 12, 9));
    }

    // Every year shown: 35 holiday marks, 14 fixed feasts, Easter and its six
    // feasts, less Christmas where it falls on the state holiday of 7 January
    // (1901 to 2100) and is listed once; all in the year, in date order.
    void everyYear()
    {
        for (int year = 1900; year <= 2499; ++year) {
            const std::vector<LegendEntry> legend = yearLegend(year);
            const int christmasOnce = year >= 1901 && year <= 2100 ? 1 : 0;
            QCOMPARE(int(legend.size()), 35 + 14 + 1 + 6 - christmasOnce);
            for (std::size_t i = 0; i < legend.size(); ++i) {
                QCOMPARE(legend[i].date.year(), year);
                if (i > 0)
                    QVERIFY(legend[i - 1].date <= legend[i].date);
            }
            QCOMPARE(datesOf(legend, "Пасха"), QList<QDate>{orthodoxEaster(year)});
        }
    }
};

QTEST_APPLESS_MAIN(TestYearLegend)
#include "tst_yearlegend.moc"
