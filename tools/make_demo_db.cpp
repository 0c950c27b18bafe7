// Writes a synthetic fall database for trying out and benchmarking the program.
#include "tools/demodatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <cstdio>

namespace {

// A long run reports every this many falls, and at least once a second.
constexpr int progressStep = 10000;
constexpr qint64 progressInterval = 1000; // milliseconds

// The signal that asked the run to stop, or 0. A signal handler can only set a flag.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void requestStop(int signal)
{
    stopSignal = signal;
}

// The falls given time series: "all", or a count from 0.
bool readSeries(const QString &value, int &falls)
{
    if (value == QLatin1String("all")) {
        falls = -1;
        return true;
    }
    bool ok = false;
    falls = value.toInt(&ok);
    return ok && falls >= 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a synthetic Korvane.db."));
    parser.addHelpOption();
    const DemoDatabaseOptions defaults;
    const QCommandLineOption records(QStringLiteral("records"), QStringLiteral("Fall records."),
                                     QStringLiteral("count"), QString::number(defaults.records));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed."),
                                  QStringLiteral("seed"), QString::number(defaults.seed));
    const QCommandLineOption samples(QStringLiteral("samples"),
                                     QStringLiteral("Rows of each time-series table."),
                                     QStringLiteral("count"), QString::number(defaults.samples));
    const QCommandLineOption series(
        QStringLiteral("series"),
        QStringLiteral("Falls, from the first, with time-series tables, or \"all\"."),
        QStringLiteral("count"), QString::number(defaults.seriesFalls));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("Database file."),
                                    QStringLiteral("path"), defaults.path);
    parser.addOptions({records, seed, samples, series, output});
    parser.process(app);

    DemoDatabaseOptions options;
    bool recordsOk = false, seedOk = false, samplesOk = false;
    options.records = parser.value(records).toInt(&recordsOk);
    options.seed = parser.value(seed).toULongLong(&seedOk);
    options.samples = parser.value(samples).toInt(&samplesOk);
    const bool seriesOk = readSeries(parser.value(series), options.seriesFalls);
    options.path = parser.value(output);
    if (!recordsOk || !seedOk || !samplesOk || options.records < 0 || options.samples < 0) {
        std::fprintf(stderr, "records, seed and samples must be non-negative integers\n");
        return 2;
    }
    if (!seriesOk) {
        std::fprintf(stderr, "series must be a non-negative integer or \"all\"\n");
        return 2;
    }

    // Interrupted, the run stops after the fall it is writing and leaves no partial file.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    QElapsedTimer sinceReport;
    sinceReport.start();
    const QString error = writeDemoDatabase(options, [&](int falls) {
        if (falls < options.records &&
            (falls % progressStep == 0 || sinceReport.elapsed() >= progressInterval)) {
            std::fprintf(stderr, "make_demo_db: %d of %d falls written\n", falls, options.records);
            std::fflush(stderr);
            sinceReport.restart();
        }
        return stopSignal == 0;
    });
    if (stopSignal != 0 && error == demoDatabaseStopped()) {
        // Ends as the signal would have ended it.
        std::signal(int(stopSignal), SIG_DFL);
        std::raise(int(stopSignal));
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
