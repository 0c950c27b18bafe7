// The database's SHA-256 as the saved pictures take it: MB/s of fileSha256 on a file of 512 MiB,
// against reading the same file alone and Qt's own SHA-256 of it. Medians of five alternated
// runs, wall and CPU time (CPU time is less disturbed by other load).
#include "records/filedigest.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// Fills a scratch file with noise, then goes through it three ways in each round: reading alone,
// through fileSha256, and through QCryptographicHash. timed wraps each way, and its wall and CPU
// seconds go into vectors of their own, from which median takes the printed figures. The file must
// be complete and closed before the first round starts.
constexpr qint64 fileSize = qint64(512) << 20;
constexpr qint64 blockSize = qint64(4) << 20;

struct Times
{
    double wall = 0;
    double cpu = 0;
};

Times timed(const std::function<void()> &work)
{
    QElapsedTimer wall;
    // On POSIX, clock counts the processor time of all threads of the process, so cpu can exceed
    // wall.
    const std::clock_t start = std::clock();
    wall.start();
    work();
    return {wall.nsecsElapsed() / 1e9, double(std::clock() - start) / CLOCKS_PER_SEC};
}

// Takes a copy, so the caller's runs keep their order. The values must not be empty; five give
// index 2, the middle one.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each block read and handed to consume.
bool readBlocks(const QString &path, const std::function<void(const char *, qint64)> &consume)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    QByteArray block(blockSize, Qt::Uninitialized);
    for (qint64 read; (read = file.read(block.data(), blockSize)) > 0;)
        consume(block.constData(), read);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Korvane.db"));
    {
        // The inner scope destroys the QFile, which writes out its buffer and closes it before the
        // timing.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(blockSize, Qt::Uninitialized);
        // The fixed seed gives the same bytes each time. The product wraps at 32 bits and the top
        // 8 bits are kept: state 1 becomes 1015568748, whose top byte is 60.
        quint32 state = 1;
        for (char &byte : block)
            byte = char((state = state * 1664525u + 1013904223u) >> 24);
        for (qint64 written = 0; written < fileSize; written += blockSize)
            if (file.write(block) != blockSize)
                return 1;
    }
    std::vector<double> digestWall, digestCpu, readWall, readCpu, qtWall, qtCpu;
    for (int run = 0; run < 5; ++run) {
        const Times read = timed([&] { readBlocks(path, [](const char *, qint64) {}); });
        const Times digest = timed([&] {
            QFile file(path);
            const std::atomic<bool> stop{false};
            if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !fileSha256(file, stop))
                std::printf("the digest failed\n");
        });
        // Reads in the same blocks as the reading alone, so that cost is in this time too; result
        // finishes the hash and so belongs inside.
        const Times qt = timed([&] {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            readBlocks(path, [&hash](const char *data, qint64 size) {
                hash.addData(QByteArrayView(data, size));
            });
            hash.result();
        });
        readWall.push_back(read.wall);
        readCpu.push_back(read.cpu);
        digestWall.push_back(digest.wall);
        digestCpu.push_back(digest.cpu);
        qtWall.push_back(qt.wall);
        qtCpu.push_back(qt.cpu);
    }
    // Decimal megabytes, 536.87 for the 512 MiB, so a median of 0.5 s prints as 1074 MB/s.
    const double megabytes = fileSize / 1e6;
    const auto line = [megabytes](const char *name, const std::vector<double> &wall,
                                  const std::vector<double> &cpu) {
        std::printf("%-28s %8.0f MB/s wall %8.0f MB/s CPU\n", name, megabytes / median(wall),
                    megabytes / median(cpu));
    };
    std::printf("SHA-256 of a %lld MiB file, medians of 5 runs:\n", fileSize >> 20);
    line("reading alone", readWall, readCpu);
    line("fileSha256", digestWall, digestCpu);
    line("QCryptographicHash", qtWall, qtCpu);
    // Qt's time over fileSha256's: 1.5 s against 0.5 s prints 3.0x.
    std::printf("fileSha256 / QCryptographicHash: %.1fx wall, %.1fx CPU\n",
                median(qtWall) / median(digestWall), median(qtCpu) / median(digestCpu));
    return 0;
}
