#include "app/korvane.h"
#include "charts/painter.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

// The redraw computes the cumulative distributions on a thread: the charts shown stay until the
// new ones are drawn in one step, and a redraw, a search or a change of the graph settings made
// meanwhile leaves the charts of the listing and the settings shown at the end.

namespace {

constexpr int records = 30000;

// Fall i + 1, aged i % 60 months, with velocities, accelerations and angles that vary with it.
QList<FallRecord> variedRecords()
{
    QList<FallRecord> all(records);
    for (int i = 0; i < records; ++i) {
        all[i].fallId = i + 1;
        all[i].ageInMonths = i % 60;
        all[i].verticalVelocity = -(i % 97) / 10.0;
        all[i].resultantVelocity = (i % 89) / 10.0 + (i % 60) / 20.0;
        all[i].verticalAcceleration = -(i % 83) * 3.0;
        all[i].resultantAcceleration = (i % 79) * 4.0;
        all[i].bodyAxisAngle = (i % 71) * 1.5;
        all[i].headAngle = (i % 67) * 2.0 + (i % 60);
    }
    return all;
}

// What the three charts draw from, and their pictures (which name the listing).
struct ChartsShown
{
    QList<QList<double>> series;
    QList<QImage> pictures;
    bool operator==(const ChartsShown &o) const
    {
        return series == o.series && pictures == o.pictures;
    }
};

ChartsShown chartsShown(const KorvaneAccess &internals)
{
    ChartsShown shown;
    for (Painter *chart :
         {internals.velocityChart(), internals.accelerationChart(), internals.angleChart()}) {
        if (const std::optional<Painter::Data> &data = chart->data())
            shown.series << data->firstClasses << data->firstValues << data->secondClasses
                         << data->secondValues << QList<double>{data->percentile};
        else
            shown.series << QList<double>{};
        shown.pictures << chart->grab().toImage();
    }
    return shown;
}

} // namespace

class tst_RedrawRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void secondRedrawLeavesItsCharts_data();
    void secondRedrawLeavesItsCharts();
    void redrawDuringASearchDrawsTheFinalListing_data();
    void redrawDuringASearchDrawsTheFinalListing();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString previousDir;
};

void tst_RedrawRun::init()
{
    dir = std::make_unique<QTemporaryDir>();
    previousDir = QDir::currentPath();
    QDir::setCurrent(dir->path());
    QVERIFY(writeFallDatabase(dir->filePath(QStringLiteral("Korvane.db")), variedRecords()));
}

void tst_RedrawRun::cleanup()
{
    QDir::setCurrent(previousDir);
    dir.reset();
}

void tst_RedrawRun::secondRedrawLeavesItsCharts_data()
{
    QTest::addColumn<bool>("histograms");
    QTest::addColumn<int>("eventsBetween");
    QTest::addColumn<bool>("secondRedraw");
    // Pressed again at once, and after the first computation has had time to end (its charts
    // then wait to be drawn); or the settings changed with no second press.
    for (const bool histograms : {false, true}) {
        const char *kind = histograms ? "histograms" : "cumulative";
        QTest::addRow("%s, again at once", kind) << histograms << 0 << true;
        QTest::addRow("%s, again after the first computation", kind) << histograms << 300 << true;
        QTest::addRow("%s, settings changed, no second redraw", kind) << histograms << 300 << false;
    }
}

void tst_RedrawRun::secondRedrawLeavesItsCharts()
{
    QFETCH(bool, histograms);
    QFETCH(int, eventsBetween);
    QFETCH(bool, secondRedraw);
    Korvane window;
    QVERIFY(window.isDatabaseOpen());
    const KorvaneAccess internals(window);
    if (histograms) {
        internals.histogramCheck()->click();
        QVERIFY(internals.redraw());
    }
    const ChartsShown before = chartsShown(internals);

    internals.velocityStepEdit()->setText(QStringLiteral("0.5"));
    internals.accelerationStepEdit()->setText(QStringLiteral("5"));
    internals.redrawButton()->click();
    // The distributions are computed on a thread; the charts shown stay meanwhile.
    QVERIFY(internals.isRedrawing());
    QCOMPARE(window.cursor().shape(), Qt::BusyCursor);
    QVERIFY(chartsShown(internals) == before);
    if (eventsBetween > 0)
        QThread::msleep(static_cast<unsigned long>(eventsBetween));
    internals.velocityStepEdit()->setText(QStringLiteral("0.2"));
    if (secondRedraw)
        internals.redrawButton()->click();
    QVERIFY(internals.waitForRedraw());
    QVERIFY(window.cursor().shape() != Qt::BusyCursor);
    // Nothing computed for settings no longer asked for is kept.
    QCOMPARE(internals.computedAheadCount(), std::size_t(0));
    const ChartsShown shown = chartsShown(internals);
    if (!secondRedraw) {
        QVERIFY(shown == before);
        return;
    }
    QVERIFY(!(shown == before));
    // The velocity's classes are 0.2 apart.
    const QList<double> &classes = internals.velocityChart()->data()->firstClasses;
    QVERIFY(classes.size() > 2);
    QCOMPARE(classes[1] - classes[0], 0.2);
    // Exactly the charts a redraw of those settings draws.
    QVERIFY(internals.redraw());
    QVERIFY(chartsShown(internals) == shown);
}

void tst_RedrawRun::redrawDuringASearchDrawsTheFinalListing_data()
{
    QTest::addColumn<bool>("redrawFirst");
    QTest::addColumn<int>("eventsBetween");
    QTest::newRow("redraw, then a search at once") << true << 0;
    QTest::newRow("redraw, then a search after its computation") << true << 300;
    QTest::newRow("search, then a redraw at once") << false << 0;
    QTest::newRow("search, then a redraw after its read") << false << 300;
}

void tst_RedrawRun::redrawDuringASearchDrawsTheFinalListing()
{
    QFETCH(bool, redrawFirst);
    QFETCH(int, eventsBetween);
    Korvane window;
    QVERIFY(window.isDatabaseOpen());
    const KorvaneAccess internals(window);
    internals.velocityStepEdit()->setText(QStringLiteral("0.5"));
    internals.ageMaxEdit()->setText(QStringLiteral("5"));
    const auto pause = [eventsBetween] {
        if (eventsBetween > 0)
            QThread::msleep(static_cast<unsigned long>(eventsBetween));
    };
    if (redrawFirst) {
        internals.redrawButton()->click();
        pause();
        internals.searchButton()->click();
    } else {
        internals.searchButton()->click();
        pause();
        internals.redrawButton()->click();
    }
    QVERIFY(internals.waitForSearch());
    QVERIFY(internals.waitForRedraw());
    QVERIFY(window.cursor().shape() != Qt::BusyCursor);
    QCOMPARE(internals.rowCount(), records / 60 * 6);
    QCOMPARE(internals.computedAheadCount(), std::size_t(0));
    const ChartsShown shown = chartsShown(internals);
    // The charts of the listing shown, as a redraw of it draws them.
    QVERIFY(internals.redraw());
    QVERIFY(chartsShown(internals) == shown);
}

QTEST_MAIN(tst_RedrawRun)
#include "tst_redrawrun.moc"
