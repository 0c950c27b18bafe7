#include "records/threadrun.h"

#include <QCoreApplication>
#include <QtTest>
#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>

namespace {

// Set on a thread whose memory has run out: every later allocation there fails.
thread_local bool memoryGone = false;

} // namespace

void *operator new(std::size_t size)
{
    if (memoryGone)
        throw std::bad_alloc();
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

// A run's result, or what it threw, always arrives through the event loop, and only the latest
// run's.
class tst_ThreadRun : public QObject
{
    Q_OBJECT

private slots:
    void resultArrives_data();
    void resultArrives();
    void secondStartDropsTheFirst();
};

void tst_ThreadRun::resultArrives_data()
{
    QTest::addColumn<int>("failure");
    QTest::newRow("a result") << 0;
    QTest::newRow("an exception") << 1;
    // The thread runs out of memory and can allocate nothing more, not even to tell its end.
    QTest::newRow("memory gone on the thread") << 2;
}

void tst_ThreadRun::resultArrives()
{
    QFETCH(int, failure);
    LatestRun<int> run;
    std::optional<int> arrived;
    QString thrown;
    run.start(
        [failure] {
            if (failure == 1)
                throw std::runtime_error("failed");
            if (failure == 2) {
                memoryGone = true;
                throw std::bad_alloc();
            }
            return 42;
        },
        [&](std::future<int> ended) {
            try {
                arrived = ended.get();
            } catch (const std::runtime_error &error) {
                thrown = QString::fromLatin1(error.what());
            } catch (const std::bad_alloc &) {
                thrown = QStringLiteral("bad_alloc");
            }
        });
    QVERIFY(run.isRunning());
    QVERIFY(!arrived && thrown.isEmpty()); // through the event loop only
    QVERIFY(QTest::qWaitFor([&] { return !run.isRunning(); }, 10000));
    const QStringList expected{QString(), QStringLiteral("failed"), QStringLiteral("bad_alloc")};
    QCOMPARE(thrown, expected[failure]);
    QCOMPARE(arrived, failure == 0 ? std::optional<int>(42) : std::nullopt);
}

void tst_ThreadRun::secondStartDropsTheFirst()
{
    LatestRun<int> run;
    QList<int> arrived;
    std::atomic<bool> firstDone{false};
    run.start(
        [&firstDone] {
            firstDone = true;
            return 1;
        },
        [&](std::future<int> ended) { arrived.append(-ended.get()); });
    // The first run's end is told before the second starts, so it arrives first.
    while (!firstDone)
        QThread::msleep(1);
    QThread::msleep(50);
    run.start([] { return 2; }, [&](std::future<int> ended) { arrived.append(ended.get()); });
    QVERIFY(QTest::qWaitFor([&] { return !run.isRunning(); }, 10000));
    QCOMPARE(arrived, QList<int>{2});
}

QTEST_GUILESS_MAIN(tst_ThreadRun)
#include "tst_threadrun.moc"
