#include "scatter/relationworker.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// n points on the line y = offset + slope x, every third one 1 above it.
std::shared_ptr<const ScatterPoints> linePoints(int n, double slope, double offset)
{
    auto points = std::make_shared<ScatterPoints>();
    for (int i = 0; i < n; ++i) {
        points->x.push_back(i);
        points->y.push_back(offset + slope * i + (i % 3 == 0 ? 1.0 : 0.0));
        points->rows.push_back(i);
    }
    return points;
}

} // namespace

class tst_RelationWorker : public QObject
{
    Q_OBJECT

private slots:
    void handsOverTheFitsOfTheLastRequest_data();
    void handsOverTheFitsOfTheLastRequest();
    void destroyedWhileItWorks();
};

void tst_RelationWorker::handsOverTheFitsOfTheLastRequest_data()
{
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("pinned");
    QTest::newRow("one") << 1 << false;
    QTest::newRow("one with a pin") << 1 << true;
    QTest::newRow("three in a row") << 3 << false;
    QTest::newRow("three in a row with a pin") << 3 << true;
}

void tst_RelationWorker::handsOverTheFitsOfTheLastRequest()
{
    QFETCH(int, requests);
    QFETCH(bool, pinned);
    RelationWorker worker;
    QSignalSpy finished(&worker, &RelationWorker::finished);
    std::shared_ptr<const ScatterPoints> last;
    std::shared_ptr<const ScatterPoints> lastPinned;
    for (int r = 0; r < requests; ++r) {
        // Large enough that the later requests come while the first one runs.
        last = linePoints(200000, 0.5 + r, double(r));
        lastPinned = pinned ? linePoints(1000, -1.0 - r, 0.0) : nullptr;
        worker.request(last, lastPinned);
    }
    QVERIFY(worker.busy());
    QVERIFY(finished.wait(30000));
    QVERIFY(!worker.busy());
    // No late result of an earlier request follows.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
    const auto fits = finished.takeFirst().at(0).value<RelationFits>();
    const RelationFits expected = relationFits(*last, lastPinned.get());
    QVERIFY(fits.current.line && expected.current.line);
    QCOMPARE(fits.current.line->slope, expected.current.line->slope);
    QCOMPARE(fits.current.spearman->r, expected.current.spearman->r);
    // The ranks worked out side by side give Spearman's rho of the pairs.
    QCOMPARE(fits.current.spearman->r, spearman(Pairs{last->x, last->y, 0})->r);
    QCOMPARE(fits.pinned.has_value(), pinned);
    if (pinned)
        QCOMPARE(fits.pinned->line->slope, expected.pinned->line->slope);
}

void tst_RelationWorker::destroyedWhileItWorks()
{
    // The worker waits for its thread, which still reads the points it was given.
    auto worker = std::make_unique<RelationWorker>();
    worker->request(linePoints(200000, 1.0, 0.0), nullptr);
    QVERIFY(worker->busy());
    worker.reset();
}

QTEST_MAIN(tst_RelationWorker)
#include "tst_relationworker.moc"
