/*
 * Tests the small calculations behind the view of a recording: finding extremes and holding them
 * against a table's printed value, moving a sample cursor, placing skeleton points, and turning
 * recording times into video positions. The inputs are short hand-made lists with the answers
 * given beside them. Several cases settle what happens at the ends of a list, with NaN and with no
 * data at all.
 */
#include "recordings/extreme.h"
#include "recordings/samplecursor.h"
#include "recordings/skeleton.h"
#include "recordings/videotime.h"

#include <QtTest>
#include <cmath>

class tst_RecordingGeometry : public QObject
{
    Q_OBJECT

private slots:
    void extremes_data();
    void extremes();
    void tableValueAgainstItsPrintedDigits_data();
    void tableValueAgainstItsPrintedDigits();
    void cursorSteps_data();
    void cursorSteps();
    void nearestSampleIsAStoredOne();
    void skeletonPointsFromTheMotionRow();
    void videoPositionOfARecordingTime_data();
    void videoPositionOfARecordingTime();
};

void tst_RecordingGeometry::extremes_data()
{
    QTest::addColumn<bool>("largest");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("time");
    // The value -3 stands at 0.1 and 0.2, and the earlier time wins. The largest value, 5, comes
    // after the NaN at 0.3, so a gap must not end the search.
    QTest::newRow("smallest, first of equals") << false << -3.0 << 0.1;
    QTest::newRow("largest, past a gap") << true << 5.0 << 0.4;
}

void tst_RecordingGeometry::extremes()
{
    QFETCH(bool, largest);
    const std::vector<double> time{0, 0.1, 0.2, 0.3, 0.4, 0.5};
    const std::vector<double> values{1, -3, -3, NAN, 5, 2};
    const std::optional<Extreme> found =
        findExtreme(time, values, largest ? ExtremeKind::Largest : ExtremeKind::Smallest);
    QVERIFY(found);
    QTEST(found->value, "value");
    QTEST(found->time, "time");
    // With nothing but gaps there is no extreme, and the result is empty rather than NaN.
    QVERIFY(!findExtreme({0, 1}, {NAN, NAN}, ExtremeKind::Largest));
}

void tst_RecordingGeometry::tableValueAgainstItsPrintedDigits_data()
{
    QTest::addColumn<double>("extreme");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("differs");
    // A value differs when it is more than half a unit of the last printed digit away. For
    // "-2.183" that is 0.0005: -2.18349 is off by 0.00049 and agrees, -2.18351 is off by 0.00051
    // and does not. "1e-3" counts as three decimals, so 0.00104 agrees. Text that is no number has
    // no decimals, shown here as -1, and reports no difference.
    QTest::newRow("rounds to the text") << -2.18349 << "-2.183" << 3 << false;
    QTest::newRow("just past half a digit") << -2.18351 << "-2.183" << 3 << true;
    QTest::newRow("below by more than half") << -2.18249 << "-2.183" << 3 << true;
    QTest::newRow("whole number") << 150.4 << "150" << 0 << false;
    QTest::newRow("whole number, off") << 150.6 << "150" << 0 << true;
    QTest::newRow("exponent form") << 0.00104 << "1e-3" << 3 << false;
    QTest::newRow("same to the last bit") << 45.0 << "45.0" << 1 << false;
    QTest::newRow("no number in the table") << 1.0 << "abc" << -1 << false;
}

void tst_RecordingGeometry::tableValueAgainstItsPrintedDigits()
{
    QFETCH(double, extreme);
    QFETCH(QString, table);
    QFETCH(int, decimals);
    QCOMPARE(printedDecimals(table).value_or(-1), decimals);
    QTEST(differsFromTable(extreme, table), "differs");
}

void tst_RecordingGeometry::cursorSteps_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("to");
    // The test uses 25 samples, so valid indices run from 0 to 24. A page is ten samples: 5 goes
    // to 15, while 20 stops at 24 and 7 stops at 0 instead of running past the ends.
    QTest::newRow("right") << 5 << int(CursorStep::Forward) << 6;
    QTest::newRow("right at the end") << 24 << int(CursorStep::Forward) << 24;
    QTest::newRow("left at the start") << 0 << int(CursorStep::Back) << 0;
    QTest::newRow("page down") << 5 << int(CursorStep::PageForward) << 15;
    QTest::newRow("page down near the end") << 20 << int(CursorStep::PageForward) << 24;
    QTest::newRow("page up near the start") << 7 << int(CursorStep::PageBack) << 0;
    QTest::newRow("home") << 13 << int(CursorStep::First) << 0;
    QTest::newRow("end") << 13 << int(CursorStep::Last) << 24;
}

void tst_RecordingGeometry::cursorSteps()
{
    QFETCH(int, from);
    QFETCH(int, step);
    QTEST(int(steppedSample(std::size_t(from), 25, CursorStep(step))), "to");
    // With no samples the answer is 0 for each step, even though the cursor came from 3.
    QCOMPARE(steppedSample(3, 0, CursorStep(step)), std::size_t(0));
}

void tst_RecordingGeometry::nearestSampleIsAStoredOne()
{
    const std::vector<double> time{0, 0.01, 0.02, NAN, 0.04};
    // 0.0149 is 0.0049 from index 1 and 0.0051 from index 2. In the next check 0.031 is nearer to
    // 0.04 than to 0.02, and the NaN between them is passed over.
    QCOMPARE(nearestSample(time, 0.0149), std::size_t(1));
    QCOMPARE(nearestSample(time, 0.031), std::size_t(4));
    QCOMPARE(nearestSample(time, -5), std::size_t(0));
    QCOMPARE(nearestSample({0.3, 0.1, 0.2}, 0.12), std::size_t(1)); // stored order
}

void tst_RecordingGeometry::skeletonPointsFromTheMotionRow()
{
    Recording motion;
    // The order of the joints is the order of the points in a Skeleton: head is 0 and right_hand
    // is 4.
    const QStringList joints{"head", "neck", "waist", "left_hand", "right_hand"};
    motion.time = {0, 0.1};
    // Columns in an order of their own: the names decide.
    for (int j = joints.size() - 1; j >= 0; --j)
        for (const QString axis : {"z", "x", "y"}) {
            motion.names.append(joints[j] + '_' + axis);
            // Makes each number tell its origin: ten per joint, 1, 2 or 3 for x, y or z, and 100
            // more in the second row. The neck's x in row 1 is thus 10 + 1 + 100 = 111.
            const double base = j * 10 + (axis == "x" ? 1 : axis == "y" ? 2 : 3);
            motion.columns.push_back({base, base + 100});
        }
    const Skeleton at = skeletonAt(motion, 1);
    for (int j = 0; j < joints.size(); ++j) {
        QCOMPARE(at[std::size_t(j)].x, j * 10 + 101.0);
        QCOMPARE(at[std::size_t(j)].y, j * 10 + 102.0);
        QCOMPARE(at[std::size_t(j)].z, j * 10 + 103.0);
    }
    // The front view takes x and z, the side view y and z, so height is the second coordinate in
    // both.
    QCOMPARE(inView(at[0], SkeletonPlane::Front), QPointF(101, 103));
    QCOMPARE(inView(at[0], SkeletonPlane::Side), QPointF(102, 103));
    // A column that is not there is a gap, not 0.
    motion.names.removeAt(0);
    // Names and columns go together by position, so both lose their first entry. That is
    // right_hand_z, because the joints were added from the last and z came first.
    motion.columns.erase(motion.columns.begin());
    QVERIFY(std::isnan(skeletonAt(motion, 0)[4].z));
    // The smallest z left in the data is 3, so a top at or below 0 shows that the bounds were
    // widened to take in the floor.
    const QRectF bounds = skeletonBounds(motion);
    QVERIFY(bounds.top() <= 0); // the floor is in view
    // The width allows 100 / 2 = 50 and the height 100 / 1 = 100; the smaller scale fits both.
    QCOMPARE(skeletonScale(QRectF(0, 0, 2, 1), QSizeF(100, 100)), 50.0);
}

void tst_RecordingGeometry::videoPositionOfARecordingTime_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<qint64>("position");
    QTest::newRow("0 s") << 0.0 << qint64(2000) << qint64(0);
    QTest::newRow("a sample's time") << 0.39 << qint64(2000) << qint64(390);
    // Positions are whole milliseconds, so 0.0126 s, or 12.6 ms, becomes 13.
    QTest::newRow("rounded to the millisecond") << 0.0126 << qint64(2000) << qint64(13);
    QTest::newRow("before the video") << -0.25 << qint64(2000) << qint64(0);
    QTest::newRow("past its end") << 3.5 << qint64(2000) << qint64(2000);
    // A duration of 0 means not known, so it must not clamp the position to 0.
    QTest::newRow("duration not known yet") << 3.5 << qint64(0) << qint64(3500);
    QTest::newRow("no time") << double(NAN) << qint64(2000) << qint64(0);
    // A limit applies even without a duration, since converting a double as large as 1e300 to
    // qint64 is undefined.
    QTest::newRow("far past any video") << 1e300 << qint64(0) << qint64(1e15);
}

void tst_RecordingGeometry::videoPositionOfARecordingTime()
{
    QFETCH(double, time);
    QFETCH(qint64, duration);
    QTEST(videoPosition(time, duration), "position");
    // The way back, from milliseconds to seconds, matching the 0.39 s row above.
    QCOMPARE(recordingTime(390), 0.39);
}

QTEST_APPLESS_MAIN(tst_RecordingGeometry)
#include "tst_recordinggeometry.moc"
