// Writes a synthetic fall database for trying out and benchmarking the program.
#include "tools/demodatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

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
    const QCommandLineOption series(QStringLiteral("series"),
                                    QStringLiteral("Falls with time-series tables (-1: all)."),
                                    QStringLiteral("count"), QString::number(defaults.seriesFalls));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("Database file."),
                                    QStringLiteral("path"), defaults.path);
    parser.addOptions({records, seed, samples, series, output});
    parser.process(app);

    DemoDatabaseOptions options;
    bool recordsOk = false, seedOk = false, samplesOk = false, seriesOk = false;
    options.records = parser.value(records).toInt(&recordsOk);
    options.seed = parser.value(seed).toULongLong(&seedOk);
    options.samples = parser.value(samples).toInt(&samplesOk);
    options.seriesFalls = parser.value(series).toInt(&seriesOk);
    options.path = parser.value(output);
    if (!recordsOk || !seedOk || !samplesOk || !seriesOk || options.records < 0 ||
        options.samples < 0) {
        std::fprintf(stderr, "records, seed and samples must be non-negative integers\n");
        return 2;
    }
    const QString error = writeDemoDatabase(options);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
