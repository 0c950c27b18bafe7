/*
 * Checks the CSV text written for the part of several recordings that is in view. Two small
 * recordings with times of their own are built in memory, written through a LineWriter into a
 * buffer, and read back as lines. The expected lines show them merged by time into one table, with
 * empty cells where a recording has no value.
 */
#include "export/textfilesaver.h"
#include "recordings/rangecsv.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QtTest>
#include <cmath>

namespace {

Recording recording(const QString &table, std::vector<double> time,
                    std::vector<std::vector<double>> columns, QStringList names)
{
    Recording made;
    made.table = table;
    made.exists = true;
    made.names = std::move(names);
    made.time = std::move(time);
    made.columns = std::move(columns);
    // Worked out from made.time, because the parameter has been moved from by now. Each inner
    // vector of columns belongs to the name at the same position and has one value per time.
    made.timesIncrease = timesIncrease(made.time);
    return made;
}

QStringList writtenLines(const std::vector<const Recording *> &shown,
                         const std::vector<double> &shifts, double lower, double upper)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        LineWriter out(buffer, systemTextEncoder());
        writeRecordingsRange(out, shown, shifts, lower, upper);
        // Flushed so that the text has reached the byte array before it is decoded below.
        out.flush();
    }
    // In the platform's encoding, with its line ends.
    QStringDecoder decoder(QStringConverter::System);
    QString text = decoder.decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // The line end after the last row makes split() add one empty entry. Just that one goes, so a
    // stray blank line would still fail the test.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class tst_RangeCsv : public QObject
{
    Q_OBJECT

private slots:
    void samplesInView_data();
    void samplesInView();
};

void tst_RangeCsv::samplesInView_data()
{
    QTest::addColumn<double>("shift"); // of vel_z
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QStringList>("lines");
    const QString header = QStringLiteral("時刻,accel_1_1.x,accel_1_1.y,vel_z_1_1.z");
    // Samples at the same time share a row, as at 0.1. At 0 the y gap and the missing vel_z sample
    // both give empty cells. The second vel_z sample at 0.3 gets a row of its own, and the one
    // whose time is NaN is left out.
    QTest::newRow("whole") << 0.0 << -1.0 << 1.0
                           << QStringList{header,        "0,1,,",       "0.1,2,20,-1", "0.2,3,30,",
                                          "0.25,,,-2.5", "0.3,4,40,-3", "0.3,,,-3.5"};
    QTest::newRow("both ends included")
        << 0.0 << 0.1 << 0.25 << QStringList{header, "0.1,2,20,-1", "0.2,3,30,", "0.25,,,-2.5"};
    // The shift is added before the range is applied: 0.1 and 0.25 become 0.6 and 0.75, while 0.3
    // becomes 0.8 and falls outside. The accel times stay as they are.
    QTest::newRow("vel_z shifted")
        << 0.5 << 0.3 << 0.75 << QStringList{header, "0.3,4,40,", "0.6,,,-1", "0.75,,,-2.5"};
    QTest::newRow("nothing in view") << 0.0 << 0.5 << 0.9 << QStringList{header};
}

void tst_RangeCsv::samplesInView()
{
    QFETCH(double, shift);
    QFETCH(double, lower);
    QFETCH(double, upper);
    // accel has a gap at 0 in y; vel_z has its own times, one of them twice, and a gap in time.
    const Recording accel = recording(QStringLiteral("accel_1_1"), {0, 0.1, 0.2, 0.3},
                                      {{1, 2, 3, 4}, {NAN, 20, 30, 40}}, {"x", "y"});
    const Recording velocity = recording(QStringLiteral("vel_z_1_1"), {0.1, NAN, 0.25, 0.3, 0.3},
                                         {{-1, -9, -2.5, -3, -3.5}}, {"z"});
    // Shifts go by position with the recordings, so accel gets 0 and vel_z the shift of the row.
    QTEST(writtenLines({&accel, &velocity}, {0, shift}, lower, upper), "lines");
}

QTEST_GUILESS_MAIN(tst_RangeCsv)
#include "tst_rangecsv.moc"
