// The program started again and again on a database of 30,000 records with one damaged leaf
// page, each start on one core or on all of them, with address randomisation on: every start
// reports the damage, none lists the records as if they were whole.
#include "damagedpage.h"
#include "programrun.h"
#include "tools/demodatabase.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sched.h>
#include <sys/personality.h>
#include <vector>

namespace {

const QString damageReported = QStringLiteral(
    "message Warning!|データベースファイルを読み込めません。\ndatabase disk image is malformed\n");

// The cores this process may run on.
std::vector<int> allowedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int core = 0; core < CPU_SETSIZE; ++core)
            if (CPU_ISSET(core, &set))
                cores.push_back(core);
    return cores;
}

// One start of the program with the probe, which reports what the start showed.
struct Start
{
    QProcess process;
    QTemporaryDir probe;
};

// What the start showed: "reported" for the damage's message, else the probe's report.
QString outcome(Start &start)
{
    if (!start.process.waitForFinished(60000)) {
        start.process.kill();
        start.process.waitForFinished();
        return QStringLiteral("hung");
    }
    QFile report(QDir(start.probe.path()).filePath(QStringLiteral("report.txt")));
    const QString text =
        report.open(QIODevice::ReadOnly) ? QString::fromUtf8(report.readAll()) : QString();
    if (text.startsWith(damageReported))
        return QStringLiteral("reported");
    // A listing names its rows; anything else is shown as it came.
    const qsizetype rows = text.indexOf(QStringLiteral("rows "));
    if (rows >= 0)
        return text.mid(rows, text.indexOf(QLatin1Char('\n'), rows) - rows);
    return QStringLiteral("exit %1: %2 %3")
        .arg(start.process.exitCode())
        .arg(text, QString::fromLocal8Bit(start.process.readAllStandardError()));
}

} // namespace

class tst_DamagedStarts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyStartReportsTheDamage_data();
    void everyStartReportsTheDamage();

private:
    QTemporaryDir folder;
};

void tst_DamagedStarts::initTestCase()
{
    // Address randomisation on, for the system and for the processes this one starts.
    QFile randomisation(QStringLiteral("/proc/sys/kernel/randomize_va_space"));
    QVERIFY(randomisation.open(QIODevice::ReadOnly));
    QVERIFY2(randomisation.readAll().trimmed() != "0", "address randomisation is off");
    QVERIFY2((personality(0xffffffff) & ADDR_NO_RANDOMIZE) == 0,
             "started with address randomisation off (setarch -R)");

    QVERIFY(folder.isValid());
    DemoDatabaseOptions options;
    options.records = 30000;
    options.seriesFalls = 0;
    options.path = folder.filePath(QStringLiteral("Korvane.db"));
    QCOMPARE(writeDemoDatabase(options), QString());
    QVERIFY(damageMainTableLeaf(options.path, LeafDamage::Overwritten) > 0);
}

void tst_DamagedStarts::everyStartReportsTheDamage_data()
{
    QTest::addColumn<bool>("oneCore");
    QTest::newRow("one core") << true;
    QTest::newRow("all cores") << false;
}

void tst_DamagedStarts::everyStartReportsTheDamage()
{
    QFETCH(bool, oneCore);
    const std::vector<int> cores = allowedCores();
    QVERIFY(!cores.empty());
    // A few starts at a time, each on a core of its own when on one.
    const int together = std::min(4, int(cores.size()));
    QMap<QString, int> outcomes;
    for (int first = 0; first < KORVANE_DAMAGED_STARTS; first += together) {
        std::vector<std::unique_ptr<Start>> starts;
        for (int i = first; i < std::min(first + together, KORVANE_DAMAGED_STARTS); ++i) {
            auto start = std::make_unique<Start>();
            QVERIFY(start->probe.isValid());
            QStringList environment = probeEnvironment(start->probe.path());
            environment << QStringLiteral("KORVANE_PROBE_QUIET=0")
                        << QStringLiteral("KORVANE_PROBE_REPORT_ONLY=1");
            prepareProgram(start->process, folder.path(), environment);
            if (oneCore) {
                const int core = cores[std::size_t(i) % cores.size()];
                start->process.setChildProcessModifier([core] {
                    cpu_set_t set;
                    CPU_ZERO(&set);
                    CPU_SET(core, &set);
                    sched_setaffinity(0, sizeof set, &set);
                });
            }
            start->process.start(programUnderTest(), {folder.path()});
            starts.push_back(std::move(start));
        }
        for (const std::unique_ptr<Start> &start : starts)
            ++outcomes[outcome(*start)];
    }
    QMap<QString, int> expected{{QStringLiteral("reported"), KORVANE_DAMAGED_STARTS}};
    if (outcomes != expected) {
        for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
            qWarning("%d of %d starts: %s", it.value(), KORVANE_DAMAGED_STARTS,
                     qPrintable(it.key()));
    }
    QCOMPARE(outcomes, expected);
}

QTEST_GUILESS_MAIN(tst_DamagedStarts)
#include "tst_damagedstarts.moc"
