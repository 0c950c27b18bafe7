#include "app/korvane.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "tools/demodatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <sys/resource.h>
#include <vector>

// With the address space used up, as a search that ran out of memory leaves it, the window still
// paints: the toolkit's painting threads were started while there was memory. Run in a child
// process, so that a hang ends in a timeout.

namespace {

// Left free once everything else is taken: far too little for the listing of a search, enough
// for the windows' pictures.
constexpr std::size_t roomLeft = 16 << 20;
constexpr std::size_t ballastBlock = 64 << 10;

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

// The child: starts the window on the database in folder, takes the address space, searches,
// opens the situation window and pictures both windows.
int runLimited(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    Korvane window;
    if (!window.isDatabaseOpen())
        return 3;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 4;
    const std::vector<std::unique_ptr<char[]>> ballast = takeAddressSpace();
    if (ballast.empty())
        return 5;
    {
        ModalDriver driver;
        if (!KorvaneAccess(window).search())
            return 6;
        say(driver.messages().join(u';'));
    }
    {
        ModalDriver driver;
        window.outputSitu();
        say(driver.messages().join(u';'));
    }
    QScrollArea *situation = KorvaneAccess(window).situationWindow();
    if (situation && !situation->grab().isNull())
        say(QStringLiteral("situation window painted"));
    if (!window.grab().isNull())
        say(QStringLiteral("main window painted"));
    return 0;
}

} // namespace

class tst_MemoryLimit : public QObject
{
    Q_OBJECT

private slots:
    void paintsAfterRunningOutOfMemory();
};

void tst_MemoryLimit::paintsAfterRunningOutOfMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves terabytes of shadow memory: no address-space limit fits it");
#endif
    QTemporaryDir folder;
    DemoDatabaseOptions options;
    options.records = 200000;
    options.seriesFalls = 0;
    options.path = folder.filePath(QStringLiteral("Korvane.db"));
    QCOMPARE(writeDemoDatabase(options), QString());

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--limited", folder.path()});
    const bool ended = child.waitForFinished(60000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    QVERIFY2(ended, qPrintable(QStringLiteral("hung; it said: ") + output));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(output.contains(QStringLiteral("situation window painted")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("main window painted")), qPrintable(output));
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--limited") == 0)
        return runLimited(argc, argv);
    QApplication app(argc, argv);
    tst_MemoryLimit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_memorylimit.moc"
