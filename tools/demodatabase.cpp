/*
 * Fills a SQLite database with invented falls: one main table with a row per fall and, for the
 * first falls, seven time-series tables each. The public function writes a side file, hands the
 * open connection to the table writer and moves the file into place when that returns an empty
 * error string. Random numbers come from seeded generators, one for the main table and one per
 * fall for its series, so the order of the draws is part of the result. A fall's peak values are
 * drawn first, stored in its main row and then reused to shape its curves. Errors travel upwards
 * as text, and a progress callback can end the run between falls.
 */
#include "tools/demodatabase.h"

#include "records/maintable.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;
// How far apart the seeds of the falls' series streams lie; odd, so every fall has its own.
constexpr std::uint64_t seriesStreamStep = 0x632be59bd9b4e019ULL;

// A category and how often it occurs, relative to the others of its list.
struct Weighted
{
    const char *name;
    double weight;
};

// splitmix64: small, fast and the same on every platform.
class Random
{
public:
    explicit Random(std::uint64_t seed) : state(seed) {}

    // Steps the state by an odd constant, wrapping modulo 2^64, so it visits every 64-bit value
    // before repeating; the shifts and multiplications then scatter the bits of that counter. Any
    // seed works, zero included.
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The
    // result can be 0 but not 1, which chance() and normal() rely on.
    double uniform() { return double(next() >> 11) * 0x1.0p-53; }
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    // Both ends are included: integer(1, 5) takes next() modulo 5 and gives 1 to 5. Needs high >=
    // low, since high == low - 1 would divide by zero.
    int integer(int low, int high) { return low + int(next() % std::uint64_t(high - low + 1)); }
    bool chance(double p) { return uniform() < p; }
    // Sum of uniforms: a cheap bell shape in [-1, 1].
    double bell() { return (uniform() + uniform() + uniform() - 1.5) / 1.5; }
    // Standard normal (Box-Muller).
    double normal()
    {
        // uniform() can return 0 but not 1, so 1 - uniform() stays above 0 and the logarithm
        // finite. Radius and angle are separate statements, which fixes the order of the two
        // draws.
        const double radius = std::sqrt(-2.0 * std::log(1.0 - uniform()));
        return radius * std::cos(2.0 * pi * uniform());
    }
    double normal(double mean, double deviation, double low, double high)
    {
        // Values outside the range are moved to its nearest end, not drawn again, so a call uses
        // the same number of draws whatever comes out.
        return std::clamp(mean + deviation * normal(), low, high);
    }
    // Right-skewed: the logarithm is normal.
    double logNormal(double median, double spread, double low, double high)
    {
        // A normal draw of 0 gives exp(0) = 1 and so the median itself. With median 110 and spread
        // 0.5, a draw of +1 gives about 181 and -1 about 67.
        return std::clamp(median * std::exp(spread * normal()), low, high);
    }

    // Picks an entry with a probability proportional to its weight, using one draw. The weights
    // need not add up to 100, but the list must not be empty.
    template <std::size_t N> const char *pick(const std::array<Weighted, N> &items)
    {
        double total = 0.0;
        for (const Weighted &item : items)
            total += item.weight;
        // Walks the list until the drawn amount is used up. For the landing parts the total is
        // 100; a draw of 30 leaves 4 after the first weight of 26, then -14 after the second of
        // 18, so the second entry is returned.
        double drawn = uniform(0.0, total);
        for (const Weighted &item : items) {
            drawn -= item.weight;
            if (drawn < 0.0)
                return item.name;
        }
        // Reached only if rounding in the sums leaves the remainder at zero or just above after
        // the last entry.
        return items.back().name;
    }

private:
    // The whole generator is this one number. A copy would repeat the same sequence, which is why
    // functions that draw take the generator by reference.
    std::uint64_t state;
};

// Falls of small children land mostly on the back of the head, the forehead and the buttocks,
// walk or run just before, and trip or slip far more often than they are pushed.
const std::array<Weighted, 10> landingParts{{{"後頭部", 26},
                                             {"前額部", 18},
                                             {"臀部", 16},
                                             {"手", 12},
                                             {"顔面", 9},
                                             {"頭部", 7},
                                             {"膝", 5},
                                             {"肘", 3},
                                             {"肩", 2},
                                             {"背部", 2}}};
const std::array<Weighted, 10> precedingActions{{{"歩行", 30},
                                                 {"走行", 18},
                                                 {"つかまり立ち", 12},
                                                 {"立位", 10},
                                                 {"座位", 8},
                                                 {"はいはい", 7},
                                                 {"階段昇降", 5},
                                                 {"方向転換", 5},
                                                 {"跳躍", 3},
                                                 {"寝返り", 2}}};
const std::array<Weighted, 9> causes{{{"つまずき", 28},
                                      {"滑り", 20},
                                      {"バランス喪失", 18},
                                      {"衝突", 10},
                                      {"踏み外し", 8},
                                      {"転落", 6},
                                      {"押された", 4},
                                      {"引っかかり", 4},
                                      {"よろめき", 2}}};

// Halves go away from zero, so rounding a magnitude and then negating it equals rounding the
// negative value.
double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Text for an SQL literal: ten significant digits hide the binary tail left by rounding, and
// QString::number uses a decimal point whatever the locale.
QString number(double value)
{
    return QString::number(value, 'g', 10);
}

// The values that the main row and the time series share. Velocity and acceleration are negative
// because downward is negative here; they are stored already rounded, so the curves start from the
// numbers in the main table.
struct Fall
{
    int fallId;
    int subjectId;
    int fallNumber;
    double verticalVelocity;
    double verticalAcceleration;
    double bodyAxisAngle;
    double headAngle;
};

// One fall's time series: a smooth fall and a short impact peak.
bool writeTimeSeries(QSqlQuery &query, Random &random, const Fall &fall, int samples)
{
    // Fall 3 of subject 2 gets tables such as accel_2_3. The fall number restarts with each
    // subject, so only the pair is unique.
    const QString suffix = QStringLiteral("_%1_%2").arg(fall.subjectId).arg(fall.fallNumber);
    const double dt = 0.005;
    // The impact lies 60 to 80 percent into the recording: with 100 samples of 5 ms, between 0.3
    // and 0.4 s. With no samples it is 0, but then no row divides by it.
    const double impact = samples * dt * random.uniform(0.6, 0.8);
    const double width = random.uniform(0.01, 0.03);
    // Magnitudes only; the formulas below put the minus sign back on the vertical component.
    const double peak = std::abs(fall.verticalAcceleration);
    const double speed = std::abs(fall.verticalVelocity);
    // Horizontal share of the motion, used for acceleration, velocity and positions alike so that
    // the tables of one fall agree.
    const double sway = random.uniform(0.1, 0.4);

    struct Table
    {
        // Both the start of the table name and the key that selects the formula below. A new kind
        // needs a branch there too, or it falls into the motion case with its 15 values.
        const char *kind;
        QStringList columns;
    };
    const std::array<Table, 7> tables{{
        {"accel", {"x", "y", "z", "resultant"}},
        {"accel_z", {"z"}},
        {"vel", {"x", "y", "z", "resultant"}},
        {"vel_z", {"z"}},
        {"angle_body", {"angle"}},
        {"angle_head", {"angle"}},
        {"motion",
         {"head_x", "head_y", "head_z", "neck_x", "neck_y", "neck_z", "waist_x", "waist_y",
          "waist_z", "left_hand_x", "left_hand_y", "left_hand_z", "right_hand_x", "right_hand_y",
          "right_hand_z"}},
    }};

    for (const Table &table : tables) {
        const QString name = QLatin1String(table.kind) + suffix;
        QStringList declared{QStringLiteral("time REAL")};
        for (const QString &column : table.columns)
            declared.append(column + QStringLiteral(" REAL"));
        // Table names cannot be bound as parameters, so they are put into the text; they consist
        // of fixed words and integers.
        if (!query.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, declared.join(", "))))
            return false;
        // The tables still exist, just empty; an INSERT without any rows would be a syntax error.
        if (samples == 0)
            continue;

        QStringList rows;
        rows.reserve(samples);
        for (int i = 0; i < samples; ++i) {
            const double t = i * dt;
            // Bell curve that is 1 at the impact and about 0.61 one width before or after it.
            const double pulse = std::exp(-0.5 * std::pow((t - impact) / width, 2));
            // Rises linearly from 0 to 1 at the impact and stays there.
            const double falling = std::min(t / impact, 1.0);
            // Stays 1 until the impact, then fades with a time constant of 50 ms, to about 0.37
            // after 50 ms.
            const double after = t > impact ? std::exp(-(t - impact) / 0.05) : 1.0;
            QStringList values{number(rounded(t, 3))};
            const QString kind = QLatin1String(table.kind);
            if (kind == QLatin1String("accel") || kind == QLatin1String("accel_z")) {
                // The noise is drawn anew for each table, so accel_z follows the same pulse as the
                // z column of accel without matching it digit for digit. The sampled peak likewise
                // only comes near the main table's value.
                const double z = -peak * pulse + random.bell() * 2.0;
                if (kind == QLatin1String("accel")) {
                    const double x = peak * sway * pulse + random.bell();
                    const double y = random.bell() * 3.0;
                    values << number(rounded(x, 3)) << number(rounded(y, 3))
                           << number(rounded(z, 3))
                           << number(rounded(std::sqrt(x * x + y * y + z * z), 3));
                } else {
                    values << number(rounded(z, 3));
                }
            } else if (kind == QLatin1String("vel") || kind == QLatin1String("vel_z")) {
                // Speed builds up to the impact and dies away after it, unlike the angles, which
                // keep their final value.
                const double z = -speed * falling * after + random.bell() * 0.02;
                if (kind == QLatin1String("vel")) {
                    const double x = speed * sway * falling * after;
                    const double y = random.bell() * 0.05;
                    values << number(rounded(x, 4)) << number(rounded(y, 4))
                           << number(rounded(z, 4))
                           << number(rounded(std::sqrt(x * x + y * y + z * z), 4));
                } else {
                    values << number(rounded(z, 4));
                }
            } else if (kind == QLatin1String("angle_body")) {
                // Reaches the angle of the main table at the impact and holds it. No noise is
                // drawn.
                values << number(rounded(fall.bodyAxisAngle * falling, 2));
            } else if (kind == QLatin1String("angle_head")) {
                values << number(rounded(fall.headAngle * falling, 2));
            } else {
                // Joints sink by up to 80 percent of their height: the head starts at 0.9 + 0.05 =
                // 0.95 and ends at 0.9 * 0.2 + 0.05 = 0.23. The arrays follow the column order
                // head, neck, waist, left hand, right hand, with x, y and z for each.
                const double drop = 0.8 * falling;
                const std::array<double, 5> heights{0.9, 0.75, 0.5, 0.55, 0.55};
                const std::array<double, 5> sides{0.0, 0.0, 0.0, -0.2, 0.2};
                for (std::size_t joint = 0; joint < heights.size(); ++joint) {
                    values << number(rounded(sides[joint] + random.bell() * 0.01, 4))
                           << number(rounded(sway * drop * heights[joint], 4))
                           << number(rounded(heights[joint] * (1.0 - drop) + 0.05, 4));
                }
            }
            rows.append(QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')'));
        }
        // One fall carries a gap in a middle column.
        if (fall.fallId == 3 && table.columns.size() > 2)
            rows[samples / 2] = QStringLiteral("(%1,0.5,NULL%2)")
                                    .arg(number((samples / 2) * dt))
                                    .arg(QStringLiteral(",1.0").repeated(table.columns.size() - 2));
        // All rows of a table go in with one statement, which saves a call per sample.
        if (!query.exec(QStringLiteral("INSERT INTO %1 VALUES %2").arg(name, rows.join(','))))
            return false;
    }
    return true;
}

// Expects an open, empty database and returns an empty string on success. It does not roll back on
// an error or a stop; the caller discards the file instead.
QString writeTables(QSqlDatabase &db, const DemoDatabaseOptions &options,
                    const DemoProgress &progress)
{
    QSqlQuery query(db);
    // Speed matters more than crash safety for a file that is thrown away on failure. These must
    // run before the transaction and the first table: SQLite does not change synchronous inside a
    // transaction, and the page size is settled once the database has content.
    const QStringList pragmas{QStringLiteral("PRAGMA journal_mode=OFF"),
                              QStringLiteral("PRAGMA synchronous=OFF"),
                              QStringLiteral("PRAGMA page_size=4096")};
    for (const QString &pragma : pragmas)
        query.exec(pragma);
    // One transaction around everything; otherwise SQLite would commit after each statement.
    if (!db.transaction())
        return db.lastError().text();
    if (!query.exec(mainTableSchema()))
        return query.lastError().text();

    QSqlQuery insert(db);
    // Prepared once and run per fall. The 18 placeholders stand for the columns in table order, so
    // a change of the main table's columns must be repeated here and in the value list below.
    insert.prepare(QStringLiteral("INSERT INTO %1 VALUES "
                                  "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(mainTableName()));
    // Adding, removing or reordering a draw from this generator changes the records that follow
    // for the same seed.
    Random random(options.seed);
    int subjectId = 0;
    int fallsLeft = 0;
    int fallNumber = 0;
    int age = 0;
    QString sex, hand, foot;
    double heightAtBirth = 0.0, weightFactor = 0.0;
    for (int fallId = 1; fallId <= options.records; ++fallId) {
        // Starts a new subject once the last one's falls are used up, and on the first pass
        // because the count begins at 0. The last subject may get fewer falls than drawn when the
        // records run out.
        if (fallsLeft == 0) {
            ++subjectId;
            fallsLeft = random.integer(1, 5);
            fallNumber = 0;
            age = random.integer(6, 66);
            sex = random.chance(0.5) ? QStringLiteral("m") : QStringLiteral("f");
            hand = random.chance(0.85) ? QStringLiteral("r") : QStringLiteral("l");
            foot = random.chance(0.8) ? QStringLiteral("r") : QStringLiteral("l");
            heightAtBirth = random.uniform(-4.0, 4.0);
            weightFactor = random.uniform(0.9, 1.1);
        }
        --fallsLeft;
        ++fallNumber;
        // Age can only stay or grow from one fall to the next. A start of 66 with steps of 2
        // reaches 72 at the third fall and stays there.
        age = std::min(72, age + random.integer(0, 2));
        // Height and weight are curves that still rise at 72, the highest age, so a subject does
        // not shrink between falls. At age 36 they give about 83.1 before the personal offset and
        // 13.0 before the personal factor.
        const double height = 62.0 + 0.68 * age + heightAtBirth - 0.0013 * age * age * 2.0;
        const double weight = (6.5 + 0.21 * age - 0.0008 * age * age) * weightFactor;

        // Head speed at impact: a bell around what a fall from a toddler's height gives, with a
        // smaller horizontal part. Peak head acceleration: right-skewed, a few hard impacts.
        // Body axis: forward or backward falls; head angle: broad around upright.
        const double verticalSpeed = random.normal(2.3, 0.55, 0.5, 4.2);
        // Folding the bell at zero makes small horizontal speeds the most common and 2.5 the
        // largest.
        const double horizontalSpeed = std::abs(random.normal(0.0, 0.6, -2.5, 2.5));
        const double verticalPeak = random.logNormal(110.0, 0.5, 15.0, 600.0);
        // Drawn as a share of the vertical peak, at most 1.5 times it, so hard impacts are hard in
        // both directions.
        const double horizontalPeak = verticalPeak * std::abs(random.normal(0.0, 0.45, -1.5, 1.5));
        const double bodyAxisAngle = random.chance(0.55) ? random.normal(60.0, 18.0, 0.0, 180.0)
                                                         : random.normal(125.0, 20.0, 0.0, 180.0);
        // Braces evaluate their entries from left to right, and the head angle is drawn here,
        // after the body axis and before the situation texts.
        const Fall fall{fallId,
                        subjectId,
                        fallNumber,
                        -rounded(verticalSpeed, 4),
                        -rounded(verticalPeak, 3),
                        rounded(bodyAxisAngle, 2),
                        rounded(random.normal(90.0, 40.0, 0.0, 180.0), 2)};
        // Rounding keeps the order: the resultant is never below its vertical part.
        const double resultantVelocity = rounded(std::hypot(verticalSpeed, horizontalSpeed), 4);
        // Computed from the unrounded parts: 264 and 77 give 275.
        const double resultantAcceleration = rounded(std::hypot(verticalPeak, horizontalPeak), 3);

        // All three texts are drawn even for the records replaced below, so those special cases do
        // not shift later draws.
        QVariant landingPart = QString::fromUtf8(random.pick(landingParts));
        QVariant precedingAction = QString::fromUtf8(random.pick(precedingActions));
        QVariant cause = QString::fromUtf8(random.pick(causes));
        // A few records that exercise the edges of the situation texts.
        if (fallId == 5)
            cause = QVariant(QMetaType::fromType<QString>());
        else if (fallId == 8)
            precedingAction = QStringLiteral("遊具's 上で立位");
        else if (fallId == 13)
            landingPart = QStringLiteral("手,膝");

        const QVariantList values{fall.fallId,
                                  fall.subjectId,
                                  landingPart,
                                  precedingAction,
                                  cause,
                                  fall.verticalVelocity,
                                  resultantVelocity,
                                  fall.verticalAcceleration,
                                  resultantAcceleration,
                                  fall.bodyAxisAngle,
                                  fall.headAngle,
                                  age,
                                  sex,
                                  rounded(height, 1),
                                  rounded(weight, 1),
                                  hand,
                                  foot,
                                  fall.fallNumber};
        // The null string of the fifth fall is bound as SQL NULL, not as an empty text.
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values.at(i));
        if (!insert.exec())
            return insert.lastError().text();
        // Each fall's series draws from a stream of its own, so that the main table is the same
        // whichever falls get series.
        const bool withSeries = options.seriesFalls < 0 || fallId <= options.seriesFalls;
        Random seriesRandom(options.seed + seriesStreamStep * std::uint64_t(fallId));
        // Series statements run on the shared query, so its last error is the one to report.
        if (withSeries && !writeTimeSeries(query, seriesRandom, fall, options.samples))
            return query.lastError().text();
        // Asked after the last fall too, so a refusal there still discards the complete data.
        // Returning here leaves the transaction uncommitted.
        if (progress && !progress(fallId))
            return demoDatabaseStopped();
    }
    if (!db.commit())
        return db.lastError().text();
    return {};
}

} // namespace

// Callers recognise a stop by comparing the returned text with this one, so both sides must take
// it from here.
QString demoDatabaseStopped()
{
    return QStringLiteral("stopped before the database was complete");
}

QString writeDemoDatabase(const DemoDatabaseOptions &options, const DemoProgress &progress)
{
    // Written beside the target and moved into place when complete.
    const QString partial = options.path + QStringLiteral(".part");
    // A leftover from an interrupted run would already contain tables, and creating them again
    // would fail.
    QFile::remove(partial);
    // Connection names are shared by the whole process, so two calls must not overlap.
    const QString connection = QStringLiteral("demo-database");
    QString error;
    {
        // The handle lives in its own block because Qt wants no database or query object still
        // using a connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(partial);
        error = db.open() ? writeTables(db, options, progress) : db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (error.isEmpty()) {
        // QFile::rename does not overwrite, so the old database has to go first. Until this point
        // a failed or stopped run leaves it untouched.
        QFile::remove(options.path);
        if (!QFile::rename(partial, options.path))
            error = QStringLiteral("cannot move %1 to %2").arg(partial, options.path);
    }
    if (!error.isEmpty())
        QFile::remove(partial);
    return error;
}
