// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design.h"
#include "app/screenpicture.h"
#include "windowfixture.h"

#include <QTest>

namespace {

const QSize Size(1920, 1080);

// The pixels of a blue text inside `rect`: the hint's dark blue, the
// clock's and the date's blue.
int bluePixels(const QImage &picture, const QRect &rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.blue() > 150 && pixel.red() < 60 && pixel.green() < 60)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestScreenPicture : public QObject {
    Q_OBJECT
private slots:
    // Today's screen has the exit hint, the clock, the date and the names;
    // the wall picture of a year has none of what belongs to today and to
    // the open window, and the year where the date line stands.
    void wallPictureOfAYear_data()
    {
        QTest::addColumn<int>("label");
        QTest::addColumn<bool>("onTheWall");
        QTest::newRow("the exit hint") << app::design::HintLabel << false;
        QTest::newRow("the clock") << app::design::ClockLabel << false;
        QTest::newRow("the year in the date line") << app::design::DateLabel << true;
    }
    void wallPictureOfAYear()
    {
        QFETCH(int, label);
        QFETCH(bool, onTheWall);
        WindowFixture window(QDateTime(QDate(2027, 3, 16), QTime(12, 34, 56)));
        app::Form1 &form = *window;
        form.resize(Size);
        form.prepareScreen();
        const QRect rect = form.label(label).pixelRect().intersected(QRect(QPoint(0, 0), Size));
        QVERIFY(!rect.isEmpty());

        const QImage today = app::screenPicture(window.environment(), Size, std::nullopt);
        const QImage wall = app::screenPicture(window.environment(), Size, 2101);
        QCOMPARE(today.size() / today.devicePixelRatio(), Size);
        QCOMPARE(wall.size(), today.size());
        QVERIFY(bluePixels(today, rect) > 50);
        QCOMPARE(bluePixels(wall, rect) > 50, onTheWall);
    }

    // The names and the banner's band are empty on the wall: only the
    // background shows between the panels, as on a day without names.
    void noNames()
    {
        WindowFixture window(QDateTime(QDate(2027, 3, 16), QTime(12, 0)));
        QFile nameFile(window.folder.path() + QStringLiteral("/Data/name.txt"));
        QVERIFY(nameFile.open(QIODevice::WriteOnly));
        nameFile.write("16.03 Aleksandr, Evdokiya, Pavel, Iraida\r\n");
        nameFile.close();
        app::Form1 &form = *window;
        form.resize(Size);
        form.prepareScreen();
        const QImage today = app::screenPicture(window.environment(), Size, std::nullopt);
        const QImage wall = app::screenPicture(window.environment(), Size, 2101);
        const QRect names(form.label(app::design::NamesLabel).pixelRect());
        QVERIFY(!names.isEmpty());
        QVERIFY(today.copy(names) != wall.copy(names));
        WindowFixture nameless(QDateTime(QDate(2027, 3, 16), QTime(12, 0)));
        const QImage bare = app::screenPicture(nameless.environment(), Size, 2101);
        QCOMPARE(wall.copy(names), bare.copy(names));
    }
};

QTEST_MAIN(TestScreenPicture)
#include "tst_screenpicture.moc"
