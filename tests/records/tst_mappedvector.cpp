#include "records/mappedvector.h"

#include <QtTest>
#include <cstdint>

// The columns' arrays, grown one by one past the size from which they are mapped, and copied,
// swapped, resized and assigned on both sides of it.
class tst_MappedVector : public QObject
{
    Q_OBJECT

private slots:
    void growsKeepingValues_data();
    void growsKeepingValues();
    void copiesAreIndependent();
};

void tst_MappedVector::growsKeepingValues_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("on the heap") << 1000;
    QTest::newRow("just mapped") << 70000;
    QTest::newRow("remapped many times") << 3000000;
}

void tst_MappedVector::growsKeepingValues()
{
    QFETCH(int, count);
    MappedVector<std::int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(i * 7);
    QCOMPARE(values.size(), std::size_t(count));
    // The failing index is formatted on failure only: millions of messages are slow under the
    // sanitizers.
    for (int i = 0; i < count; ++i) {
        if (values[std::size_t(i)] != i * 7)
            QFAIL(
                qPrintable(QStringLiteral("element %1 is %2").arg(i).arg(values[std::size_t(i)])));
    }

    values.resize(std::size_t(count / 2));
    values.resize(std::size_t(count) + 5);
    QCOMPARE(values[std::size_t(count / 2 - 1)], (count / 2 - 1) * 7);
    QCOMPARE(values[std::size_t(count / 2)], 0);
    QCOMPARE(values[std::size_t(count) + 4], 0);

    values.assign(std::size_t(count) * 2, -1);
    QCOMPARE(values.size(), std::size_t(count) * 2);
    QCOMPARE(values[0], -1);
    QCOMPARE(values[std::size_t(count) * 2 - 1], -1);
}

void tst_MappedVector::copiesAreIndependent()
{
    MappedVector<double> large(200000);
    large[199999] = 2.5;
    MappedVector<double> copy = large;
    copy[199999] = 3.5;
    QCOMPARE(large[199999], 2.5);

    MappedVector<double> small;
    small.push_back(1.0);
    // The one-element array and the large copy trade contents, so sizes and values must both
    // change sides.
    small.swap(copy);
    QCOMPARE(small.size(), std::size_t(200000));
    QCOMPARE(small[199999], 3.5);
    QCOMPARE(copy.size(), std::size_t(1));

    MappedVector<std::uint16_t> narrow;
    narrow.assign(large.begin(), large.end());
    QCOMPARE(narrow.size(), std::size_t(200000));
    // 2.5 becomes 2, as converting a double to an integer drops the fraction.
    QCOMPARE(narrow[199999], std::uint16_t(2));
    narrow = MappedVector<std::uint16_t>();
    QVERIFY(narrow.empty());
}

QTEST_APPLESS_MAIN(tst_MappedVector)
#include "tst_mappedvector.moc"
