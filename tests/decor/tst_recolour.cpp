// SPDX-License-Identifier: GPL-3.0-or-later
#include "decor/recolour.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Feeds chosen numbers to the colour picker through a random source that returns the same value on
// each call, then checks the palette index and the colour that goes with it. The rows cover the
// edges between indices and values outside 0 to 1.
class FixedRandom final : public runtime::RandomSource {
public:
    explicit FixedRandom(float value) : value_(value) {}
    float next() override { return value_; }

private:
    float value_;
};

} // namespace

class TestRecolour : public QObject {
    Q_OBJECT
private slots:
    // The index is the integer part of r x 16, and stays within the palette
    // whatever the generator hands out.
    void pickColor_data()
    {
        QTest::addColumn<float>("r");
        QTest::addColumn<int>("index");
        QTest::newRow("0") << 0.0f << 0;
        // The largest float below 1/16: times 16 it is still under 1, so the index stays 0.
        QTest::newRow("just below 1/16") << std::nextafter(1.0f / 16, 0.0f) << 0;
        QTest::newRow("1/16") << 1.0f / 16 << 1;
        QTest::newRow("one half") << 0.5f << 8;
        QTest::newRow("blue") << 9.5f / 16 << 9;
        QTest::newRow("red") << 12.5f / 16 << 12;
        QTest::newRow("just below 1") << std::nextafter(1.0f, 0.0f) << 15;
        QTest::newRow("rounded up to 1") << 1.0f << 15;
        // 3 x 16 is 48, which must be held at the last index, 15.
        QTest::newRow("beyond 1") << 3.0f << 15;
        QTest::newRow("negative") << -0.25f << 0;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
    }
    void pickColor()
    {
        QFETCH(float, r);
        QFETCH(int, index);
        FixedRandom random(r);
        const decor::PickedColor picked = decor::PickColor(random);
        QCOMPARE(int(picked.ColorIndex), index);
        // The colour must be the palette's entry at that same index.
        QCOMPARE(picked.ColorValue, runtime::ConsolePalette[index]);
    }
};

QTEST_GUILESS_MAIN(TestRecolour)
#include "tst_recolour.moc"
