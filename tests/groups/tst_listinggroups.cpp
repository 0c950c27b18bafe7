/*
 * Checks how band bounds are read from text, how a band is named and how a list of values becomes
 * a box plot's summary. A slot ending in _data fills a table, and Qt Test runs the slot of the
 * same name once per row, fetching the columns by their names. The texts and values are written
 * out here, so no file or application object is needed.
 */
#include "groups/boxsummary.h"
#include "groups/listinggroups.h"

#include <QtTest>

class tst_ListingGroups : public QObject
{
    Q_OBJECT

private slots:
    void bandBoundsAreRisingNumbers_data();
    void bandBoundsAreRisingNumbers();
    void bandNamesShowTheBounds();
    void boxSummaryTakesWhiskersWithinOneAndAHalfIqr_data();
    void boxSummaryTakesWhiskersWithinOneAndAHalfIqr();
};

void tst_ListingGroups::bandBoundsAreRisingNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<double>>("bounds");
    QTest::newRow("commas") << "6, 12, 24, 36, 72" << true << QList<double>{6, 12, 24, 36, 72};
    QTest::newRow("spaces") << " 0 10.5  100 " << true << QList<double>{0, 10.5, 100};
    QTest::newRow("Japanese comma") << "6、12" << true << QList<double>{6, 12};
    QTest::newRow("negative") << "-5,0" << true << QList<double>{-5, 0};
    QTest::newRow("one bound") << "6" << false << QList<double>{};
    QTest::newRow("empty") << "" << false << QList<double>{};
    // Bounds have to rise strictly: a step down fails, and so does the repeated 6 in the next row.
    QTest::newRow("falling") << "12, 6" << false << QList<double>{};
    QTest::newRow("equal") << "6, 6, 12" << false << QList<double>{};
    QTest::newRow("text") << "6, abc, 12" << false << QList<double>{};
    QTest::newRow("infinite") << "6, inf" << false << QList<double>{};
    QTest::newRow("nan") << "6, nan" << false << QList<double>{};
}

void tst_ListingGroups::bandBoundsAreRisingNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QList<double>, bounds);
    const std::optional<std::vector<double>> read = bandBoundsFromText(text);
    QCOMPARE(read.has_value(), valid);
    if (read)
        QCOMPARE(QList<double>(read->begin(), read->end()), bounds);
}

void tst_ListingGroups::bandNamesShowTheBounds()
{
    QCOMPARE(bandName(6, 12), QStringLiteral("6-12"));
    QCOMPARE(bandName(10.5, 100), QStringLiteral("10.5-100"));
    // The separator is the same character as the minus sign, so only the first hyphen here is a
    // sign.
    QCOMPARE(bandName(-5, 0), QStringLiteral("-5-0"));
}

void tst_ListingGroups::boxSummaryTakesWhiskersWithinOneAndAHalfIqr_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<double>>("box"); // whisker, Q1, median, Q3, whisker
    QTest::addColumn<QList<double>>("outliers");
    QTest::newRow("one value") << QList<double>{3} << QList<double>{3, 3, 3, 3, 3}
                               << QList<double>{};
    QTest::newRow("all equal") << QList<double>{2, 2, 2} << QList<double>{2, 2, 2, 2, 2}
                               << QList<double>{};
    // Q1 1.75, Q3 4.25, IQR 2.5: the whiskers may reach to -2 and 8.
    QTest::newRow("outliers both sides")
        << QList<double>{-5, 1, 2, 3, 3, 4, 5, 20} << QList<double>{1, 1.75, 3, 4.25, 5}
        << QList<double>{-5, 20};
    // Quartiles interpolate between sorted values: Q1 lies at position 0.25 * 3 = 0.75, between 1
    // and 2, which gives 1.75. The whiskers end at actual values, 1 and 4, not at the limits -0.5
    // and 5.5.
    QTest::newRow("no outliers") << QList<double>{1, 2, 3, 4}
                                 << QList<double>{1, 1.75, 2.5, 3.25, 4} << QList<double>{};
}

void tst_ListingGroups::boxSummaryTakesWhiskersWithinOneAndAHalfIqr()
{
    QFETCH(QList<double>, values);
    QFETCH(QList<double>, box);
    QFETCH(QList<double>, outliers);
    const std::optional<BoxSummary> summary =
        boxSummary(std::vector<double>(values.begin(), values.end()));
    // Stops the row here when there is no summary, before the optional is dereferenced.
    QVERIFY(summary);
    QCOMPARE(QList<double>({summary->lowerWhisker, summary->firstQuartile, summary->median,
                            summary->thirdQuartile, summary->upperWhisker}),
             box);
    QCOMPARE(QList<double>(summary->outliers.begin(), summary->outliers.end()), outliers);
    QVERIFY(!boxSummary({}));
}

QTEST_APPLESS_MAIN(tst_ListingGroups)
#include "tst_listinggroups.moc"
