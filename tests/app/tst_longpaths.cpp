#include "fixturedatabase.h"
#include "programrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>

// A database whose path is long opens as any other: SQLite's own limit of 512 bytes is not the
// program's. A path that the system itself refuses is reported with the system's reason.

namespace {

// A folder below base whose absolute path is length bytes long, of names of about 200 bytes made
// of part.
QString longFolder(const QString &base, int length, const QString &part)
{
    QString folder = base;
    int index = 0;
    for (;;) {
        QString name = QString::number(++index);
        while (QFile::encodeName(name).size() < 200)
            name += part;
        if (QFile::encodeName(folder + u'/' + name).size() > length)
            break;
        folder += u'/' + name;
    }
    const qsizetype rest = length - QFile::encodeName(folder).size() - 1;
    if (rest > 0)
        folder += u'/' + QString(rest, u'z');
    return folder;
}

} // namespace

class tst_LongPaths : public QObject
{
    Q_OBJECT

private slots:
    void opensDatabaseAtLongPath_data();
    void opensDatabaseAtLongPath();
    void pathTheSystemRefusesNamesItsReason();
};

void tst_LongPaths::opensDatabaseAtLongPath_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("writeAheadLog");
    QTest::addColumn<bool>("namesTheFile");
    QTest::newRow("1,000 bytes") << 1000 << "a" << false << false;
    QTest::newRow("4,000 bytes") << 4000 << "a" << false << false;
    QTest::newRow("4,000 bytes of Japanese names") << 4000 << "転倒" << false << false;
    QTest::newRow("4,000 bytes, write-ahead log") << 4000 << "a" << true << false;
    QTest::newRow("4,000 bytes, the file named") << 4000 << "a" << false << true;
}

void tst_LongPaths::opensDatabaseAtLongPath()
{
    QFETCH(int, length);
    QFETCH(QString, part);
    QFETCH(bool, writeAheadLog);
    QFETCH(bool, namesTheFile);
    QTemporaryDir base;
    const QString folder = longFolder(base.path(), length, part);
    QVERIFY(QDir().mkpath(folder));
    // Written at a short path, since SQLite here refuses the long one, then moved there.
    const QString written = base.filePath(QStringLiteral("Korvane.db"));
    QVERIFY(writeFallDatabase(written, {FallRecord{}, FallRecord{}}));
    if (writeAheadLog) {
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"),
                    {written, QStringLiteral("PRAGMA journal_mode=WAL;")});
        QVERIFY(shell.waitForFinished());
        QCOMPARE(shell.readAllStandardOutput().trimmed(), QByteArray("wal"));
    }
    const QString database = folder + QStringLiteral("/Korvane.db");
    QVERIFY(QFile::rename(written, database));

    QTemporaryDir probe;
    const ProgramRun run = runProgram(programUnderTest(), {namesTheFile ? database : folder},
                                      base.path(), probeEnvironment(probe.path()));
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    const QMap<QString, QString> report = probeReport(probe.path());
    QCOMPARE(report.value("rows"), QStringLiteral("2"));
    QCOMPARE(report.value("folder"), folder);
    QCOMPARE(QFile::encodeName(folder).size(), length);
}

void tst_LongPaths::pathTheSystemRefusesNamesItsReason()
{
    QTemporaryDir base;
    const QString folder = longFolder(base.path(), 5000, QStringLiteral("a"));
    // Without a terminal the refusal is shown in a box too, which the probe accepts.
    QTemporaryDir probe;
    const ProgramRun run =
        runProgram(programUnderTest(), {folder}, base.path(), probeEnvironment(probe.path()));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.standardError.contains(
                 QStringLiteral("korvane: cannot reach %1: %2.")
                     .arg(folder, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)))),
             qPrintable(run.standardError));
}

QTEST_MAIN(tst_LongPaths)
#include "tst_longpaths.moc"
