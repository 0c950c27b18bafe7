#include "app/korvane.h"
#include "app/startup.h"
#include "charts/painter.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "popupmenu.h"
#include "tablecells.h"
#include "tools/demodatabase.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QtTest>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <sys/resource.h>
#include <vector>

// With the address space used up, as a search that ran out of memory leaves it, every action of
// the window ends with the out-of-memory box and leaves the window as it was, and the window
// still paints: the toolkit's painting threads were started while there was memory. Each run is a
// child process, so that an abort or a hang fails its test instead of the whole test program.

#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_ADDRESS_SANITIZER 1 // GCC
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_ADDRESS_SANITIZER 1 // Clang
#endif
#endif

namespace {

// The largest block that one allocation through operator new may take; any size while the
// window starts.
std::atomic<std::size_t> largestAllocation{std::numeric_limits<std::size_t>::max()};

} // namespace

#if !defined(KORVANE_ADDRESS_SANITIZER) // which keeps the allocations itself; the test skips there

// Every allocation of the standard library's containers passes here (the library's own
// nothrow form goes with it). How much room the heap
// has left once the address space is taken varies from run to run, by tens of megabytes at a
// million records; with no block above a megabyte every action that needs the listing's worth
// of memory runs out of it in every run, as on a machine whose memory is used up.
void *operator new(std::size_t size)
{
    if (size > largestAllocation.load())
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

#endif

namespace {

// Left free once everything else is taken: far too little for the work of an action on a
// million records, enough for the windows' pictures and the message boxes.
constexpr std::size_t roomLeft = 16 << 20;
constexpr std::size_t ballastBlock = 64 << 10;
constexpr int records = 1000000;

qint64 addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

void say(const QString &text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Limits the address space and takes all of it but roomLeft, as a search that ran out of memory
// leaves it: the heap full, the system refusing new mappings.
std::vector<std::unique_ptr<char[]>> takeAddressSpace()
{
    std::vector<std::unique_ptr<char[]>> ballast;
    const qint64 limitBytes = addressSpaceInUse() + 256 * qint64(1 << 20);
    const rlimit limit{rlim_t(limitBytes), rlim_t(limitBytes)};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return ballast;
    void *room =
        mmap(nullptr, roomLeft, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED)
        return ballast;
    ballast.reserve(limitBytes / ballastBlock);
    try {
        for (;;) {
            ballast.push_back(std::make_unique<char[]>(ballastBlock));
        }
    } catch (const std::bad_alloc &) {
    }
    munmap(room, roomLeft);
    return ballast;
}

// What the user sees of the window and its listing: the rows, their first and last records, the
// sort, each chart's classes and pinned drawing, the open windows and the clipboard.
QString windowState(Korvane &window)
{
    const KorvaneAccess access(window);
    const QAbstractItemModel &model = *access.tableWidget()->model();
    const auto row = [&model](int r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells.append(model.index(r, c).data().toString());
        return cells.join(u' ');
    };
    const QHeaderView &header = *access.tableWidget()->horizontalHeader();
    QString state = QStringLiteral("rows %1, first %2, last %3, sorted by %4 %5")
                        .arg(model.rowCount())
                        .arg(row(0), row(model.rowCount() - 1))
                        .arg(header.sortIndicatorSection())
                        .arg(int(header.sortIndicatorOrder()));
    for (const Painter *chart :
         {access.velocityChart(), access.accelerationChart(), access.angleChart()})
        state += QStringLiteral(", chart %1 classes %2")
                     .arg(chart->data() ? chart->data()->firstClasses.size() : -1)
                     .arg(chart->comparisonGeometry().isEmpty() ? u"unpinned" : u"pinned");
    int windows = 0;
    for (const QWidget *widget : QApplication::topLevelWidgets())
        windows += widget->isVisible() ? 1 : 0;
    return state + QStringLiteral(", %1 windows, clipboard \"%2\"")
                       .arg(windows)
                       .arg(QGuiApplication::clipboard()->text());
}

// The actions the tests run under the limit, by name, as a user starts them.
using Action = std::function<void(Korvane &)>;

void chooseInChartMenu(Korvane &window, const QString &entry)
{
    chooseInNextPopupMenu(window, entry);
    emit KorvaneAccess(window).velocityChartArea()->customContextMenuRequested(QPoint(30, 30));
}

const std::map<QString, Action> &actions()
{
    static const std::map<QString, Action> all{
        {"search",
         [](Korvane &w) {
             // The listing is read on a thread: the action ends when it is shown.
             if (!KorvaneAccess(w).search())
                 say(QStringLiteral("search did not finish"));
         }},
        {"redraw",
         [](Korvane &w) {
             // The distributions are computed on a thread: the action ends when they are drawn.
             if (!KorvaneAccess(w).redraw())
                 say(QStringLiteral("redraw did not finish"));
         }},
        {"statistics",
         [](Korvane &w) {
             // The statistics are computed on a thread: the action ends when they arrive.
             chooseInChartMenu(w, QStringLiteral("統計量を表示"));
             if (!KorvaneAccess(w).waitForStatistics())
                 say(QStringLiteral("statistics did not finish"));
         }},
        {"pin", [](Korvane &w) { chooseInChartMenu(w, QStringLiteral("比較用に固定")); }},
        {"distribution file",
         [](Korvane &w) {
             chooseInChartMenu(w, QStringLiteral("確率分布をCSVファイルとして出力"));
         }},
        {"copy",
         [](Korvane &w) {
             QTest::keySequence(KorvaneAccess(w).tableWidget(), QKeySequence::Copy);
         }},
        {"sort",
         [](Korvane &w) {
             // The rows are ordered on a thread: the action ends when they are shown.
             if (!sortByHeader(*KorvaneAccess(w).tableWidget(), 5))
                 say(QStringLiteral("sort did not finish"));
         }},
    };
    return all;
}

// The child: starts the window on the database in folder, takes the address space and runs the
// action; it says the messages shown and whether the window changed.
int runLimited(int argc, char **argv)
{
    shareHeapArenas(); // as main() does
    QApplication app(argc, argv);
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    Korvane window;
    if (!window.isDatabaseOpen())
        return 3;
    window.resize(1200, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 4;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    KorvaneAccess(window).tableWidget()->selectAll();
    const QString before = windowState(window);
    const std::vector<std::unique_ptr<char[]>> ballast = takeAddressSpace();
    if (ballast.empty())
        return 5;
    if (name != QLatin1String("paint"))
        largestAllocation = std::size_t(1) << 20;
    {
        ModalDriver driver;
        if (name == QLatin1String("paint")) {
            // The search's listing is shown while the address space is taken, and Qt's header
            // view aborts when it cannot allocate for a paint: the window paints once the
            // action is over.
            window.setUpdatesEnabled(false);
            if (!KorvaneAccess(window).search())
                return 6;
            window.outputSitu();
            window.setUpdatesEnabled(true);
        } else {
            actions().at(name)(window);
        }
        for (const QString &message : driver.messages())
            say(QStringLiteral("message ") + QString(message).replace(u'\n', u' '));
    }
    largestAllocation = std::numeric_limits<std::size_t>::max();
    const QString after = windowState(window);
    say(after == before ? QStringLiteral("unchanged") : QStringLiteral("changed to ") + after);
    QScrollArea *situation = KorvaneAccess(window).situationWindow();
    if (situation && !situation->grab().isNull())
        say(QStringLiteral("situation window painted"));
    if (!window.grab().isNull())
        say(QStringLiteral("main window painted"));
    return 0;
}

// The boxes as the child says them, the line break as a space.
QString outOfMemoryMessage(const QString &action)
{
    return QStringLiteral("message Warning!|「%1」を実行できません。 out of memory").arg(action);
}

QString distributionMessage(const QString &quantity)
{
    return QStringLiteral("message Warning!|%1の分布を計算できません。 out of memory")
        .arg(quantity);
}

} // namespace

class tst_MemoryLimit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void actionEndsWithTheMessage_data();
    void actionEndsWithTheMessage();
    void paintsAfterRunningOutOfMemory();

private:
    // The child's output, once it ended normally with status 0.
    QString runChild(const QString &action);

    QTemporaryDir folder;
};

void tst_MemoryLimit::initTestCase()
{
#if defined(KORVANE_ADDRESS_SANITIZER)
    QSKIP("AddressSanitizer reserves terabytes of shadow memory: no address-space limit fits it");
#endif
    QVERIFY(folder.isValid());
    DemoDatabaseOptions options;
    options.records = records;
    options.seriesFalls = 0;
    options.path = folder.filePath(QStringLiteral("Korvane.db"));
    QCOMPARE(writeDemoDatabase(options), QString());
}

QString tst_MemoryLimit::runChild(const QString &action)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--limited", folder.path(), action});
    const bool ended = child.waitForFinished(120000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    if (!ended)
        return QStringLiteral("hung; it said: ") + output;
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QStringLiteral("ended by signal or with status %1; it said: %2")
            .arg(child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1)
            .arg(output);
    return output;
}

void tst_MemoryLimit::actionEndsWithTheMessage_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("keepsListing");
    const QStringList noDistribution{distributionMessage(QStringLiteral("速度")),
                                     distributionMessage(QStringLiteral("加速度")),
                                     distributionMessage(QStringLiteral("角度"))};
    QTest::newRow("統計量を表示") << "statistics"
                                  << QStringList{outOfMemoryMessage(QStringLiteral("統計量を表示"))}
                                  << true;
    QTest::newRow("比較用に固定") << "pin"
                                  << QStringList{outOfMemoryMessage(QStringLiteral("比較用に固定"))}
                                  << true;
    QTest::newRow("Ctrl+C of the whole table")
        << "copy" << QStringList{outOfMemoryMessage(QStringLiteral("コピー"))} << true;
    QTest::newRow("sort by a column")
        << "sort" << QStringList{outOfMemoryMessage(QStringLiteral("並べ替え"))} << true;
    QTest::newRow("再描画") << "redraw" << noDistribution << true;
    // A search listing all shares the table read at start-up with the listing shown and takes no
    // room of its own: it lists every record again, and the charts of the new listing cannot be
    // drawn.
    QTest::newRow("検索開始") << "search" << noDistribution << false;
    QTest::newRow("確率分布をCSVファイルとして出力")
        << "distribution file" << noDistribution.mid(0, 1) << true;
}

void tst_MemoryLimit::actionEndsWithTheMessage()
{
    QFETCH(QString, action);
    QFETCH(QStringList, messages);
    QFETCH(bool, keepsListing);
    const QString output = runChild(action);
    QVERIFY2(output.contains(QStringLiteral("main window painted")), qPrintable(output));
    QStringList said = output.split(u'\n', Qt::SkipEmptyParts);
    QStringList shown;
    for (const QString &line : said)
        if (line.startsWith(QLatin1String("message ")))
            shown.append(line);
    QVERIFY2(shown == messages, qPrintable(output));
    if (keepsListing)
        QVERIFY2(said.contains(QStringLiteral("unchanged")), qPrintable(output));
    else
        QVERIFY2(output.contains(QStringLiteral("rows %1,").arg(records)), qPrintable(output));
}

void tst_MemoryLimit::paintsAfterRunningOutOfMemory()
{
    const QString output = runChild(QStringLiteral("paint"));
    QVERIFY2(output.contains(QStringLiteral("situation window painted")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("main window painted")), qPrintable(output));
}

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--limited") == 0)
        return runLimited(argc, argv);
    QApplication app(argc, argv);
    tst_MemoryLimit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_memorylimit.moc"
