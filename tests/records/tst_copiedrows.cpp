// The handover of copied rows between the thread that steps a statement and the one that
// appends them: every batch in order, at most two on their way, and a stop that frees both sides.
// The checks are made on the test's own thread, and a failing one stops the handover first, so
// that the thread it leaves behind is not left waiting.
#include "records/copiedrows.h"

#include <QScopeGuard>
#include <QtTest>
#include <chrono>
#include <future>

namespace {

using namespace std::chrono_literals;

// Gives a one-column batch whose cells hold their own row number, so that the number of cells
// equals the number of rows.
CopiedRows batchOf(int rows)
{
    CopiedRows batch;
    batch.columns = 1;
    for (int row = 0; row < rows; ++row) {
        CopiedCell cell;
        cell.value.integer = row;
        batch.cells.push_back(cell);
    }
    batch.rows = rows;
    return batch;
}

} // namespace

class tst_CopiedRows : public QObject
{
    Q_OBJECT

private slots:
    void everyBatchArrivesInOrder();
    void atMostTwoBatchesOnTheirWay();
    void stopFreesTheSteppingSide();
};

void tst_CopiedRows::everyBatchArrivesInOrder()
{
    RowHandover handover;
    // The batches that came back not empty, and those the using side refused.
    auto stepping = std::async(std::launch::async, [&handover] {
        int unclean = 0;
        int refused = 0;
        for (int batch = 1; batch <= 200; ++batch) {
            CopiedRows rows = handover.emptyBatch();
            unclean += !rows.cells.empty() || !rows.bytes.empty() || rows.rows != 0;
            rows = batchOf(batch % 7 + 1);
            rows.bytes.push_back(char(batch));
            refused += !handover.pass(std::move(rows));
        }
        handover.finish();
        return std::pair(unclean, refused);
    });
    const auto stopped = qScopeGuard([&handover] { handover.stop(); });
    int batches = 0;
    while (std::optional<CopiedRows> rows = handover.next()) {
        ++batches;
        QCOMPARE(rows->rows, batches % 7 + 1);
        QCOMPARE(rows->bytes, std::vector<char>{char(batches)});
        handover.giveBack(std::move(*rows));
    }
    QCOMPARE(stepping.get(), std::pair(0, 0));
    QCOMPARE(batches, 200);
}

void tst_CopiedRows::atMostTwoBatchesOnTheirWay()
{
    RowHandover handover;
    QVERIFY(handover.pass(batchOf(1)));
    QVERIFY(handover.pass(batchOf(2)));
    auto third = std::async(std::launch::async, [&handover] { return handover.emptyBatch(); });
    const auto stopped = qScopeGuard([&handover] { handover.stop(); });
    QCOMPARE(third.wait_for(200ms), std::future_status::timeout);
    QCOMPARE(handover.next()->rows, 1);
    QCOMPARE(third.wait_for(10s), std::future_status::ready);
    QCOMPARE(third.get().rows, 0);
}

void tst_CopiedRows::stopFreesTheSteppingSide()
{
    RowHandover handover;
    QVERIFY(handover.pass(batchOf(1)));
    QVERIFY(handover.pass(batchOf(2)));
    auto waiting = std::async(std::launch::async, [&handover] {
        CopiedRows rows = handover.emptyBatch();
        return handover.pass(std::move(rows));
    });
    const auto stopped = qScopeGuard([&handover] { handover.stop(); });
    QCOMPARE(waiting.wait_for(200ms), std::future_status::timeout);
    handover.stop();
    QCOMPARE(waiting.wait_for(10s), std::future_status::ready);
    QVERIFY(!waiting.get());
    // The batches still on their way are dropped.
    QVERIFY(!handover.next());
}

QTEST_GUILESS_MAIN(tst_CopiedRows)
#include "tst_copiedrows.moc"
