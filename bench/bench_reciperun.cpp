// A recipe run without a window (korvane --run) against the window's start-up and quit on the same
// database: the recipe makes the three distribution charts as PDF and their statistics. Both are
// whole processes timed from outside, wall time and CPU time (user and system, from getrusage of
// the children), run by turns, medians of five; the window's start and quit is bench_startup's
// own child (the window drawn, then closed).
// Usage: bench_reciperun [records]   (default 100000)
#include "tools/demodatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing
{
    double wall = 0.0;
    double cpu = 0.0;
};

// Runs the program to its end in folder; the exit status must be 0.
Timing timed(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess child;
    child.setWorkingDirectory(folder);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpuBefore = childCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    child.start(program, arguments);
    child.waitForFinished(-1);
    const Timing timing{wall.nsecsElapsed() / 1e9, childCpuSeconds() - cpuBefore};
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
    return timing;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char recipe[] = R"({
  "version": 1,
  "database": "Korvane.db",
  "outputs": [
    {"type": "chart", "chart": "velocity", "file": "out/velocity.pdf"},
    {"type": "chart", "chart": "acceleration", "file": "out/acceleration.pdf"},
    {"type": "chart", "chart": "angle", "file": "out/angle.pdf"},
    {"type": "statistics", "chart": "velocity", "file": "out/velocity.csv"},
    {"type": "statistics", "chart": "acceleration", "file": "out/acceleration.csv"},
    {"type": "statistics", "chart": "angle", "file": "out/angle.csv"}
  ]
}
)";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const int records = arguments.isEmpty() ? 100000 : arguments.first().toInt();
    QTemporaryDir folder;
    DemoDatabaseOptions options;
    options.records = records;
    options.seriesFalls = 10;
    options.path = folder.filePath(QStringLiteral("Korvane.db"));
    if (const QString error = writeDemoDatabase(options); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QFile file(folder.filePath(QStringLiteral("figures.recipe.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(recipe) < 0)
        return 1;
    file.close();
    const QString bin = QCoreApplication::applicationDirPath();
    const QString program = bin + QStringLiteral("/korvane");
    const QString window = bin + QStringLiteral("/bench_startup");
    qputenv("QT_QPA_PLATFORM", "offscreen");

    std::vector<double> runWall, runCpu, windowWall, windowCpu;
    for (int i = 0; i < 5; ++i) {
        const Timing shown =
            timed(window, {QStringLiteral("--child"), QStringLiteral("startquit")}, folder.path());
        windowWall.push_back(shown.wall);
        windowCpu.push_back(shown.cpu);
        const Timing run =
            timed(program, {QStringLiteral("--run"), QStringLiteral("figures.recipe.json")},
                  folder.path());
        runWall.push_back(run.wall);
        runCpu.push_back(run.cpu);
    }
    std::printf("records %d\n", records);
    std::printf("window start and quit: wall %.3f s, cpu %.3f s\n", median(windowWall),
                median(windowCpu));
    std::printf("--run, 3 PDF charts and 3 statistics: wall %.3f s, cpu %.3f s\n", median(runWall),
                median(runCpu));
    std::printf("ratio --run / window: wall %.2f, cpu %.2f (goal: within 2)\n",
                median(runWall) / median(windowWall), median(runCpu) / median(windowCpu));
    return 0;
}
