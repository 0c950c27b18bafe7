/*
 * Repeats in memory the search that an SQL statement would make, and returns nothing where it
 * cannot tell SQLite's answer. readTableTraits() has to come first, as it asks the connection for
 * the column affinities and the text encoding; searchedRows() then works without a connection.
 * There the conditions run one after another, each narrowing the same RowFilter. Ranges test the
 * number in each remaining row, while codes and categories are settled by the column's stored
 * values first and then looked up by row.
 */
#include "records/memorysearch.h"

#include "records/conditionwords.h"
#include "records/maintable.h"
#include "records/recordcolumns.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace {

using Affinity = TableTraits::Affinity;

// The searched columns, by the names the statement gives them.
struct SearchedColumn
{
    QStringView name;
    // Both the position the column must have in the database table and its index into the columns
    // of TableTraits and ListedRecords.
    int column;
};
constexpr std::array<SearchedColumn, 9> searchedColumns{{
    {u"着地部位", RecordColumn::LandingPart},
    {u"直前行動", RecordColumn::PrecedingAction},
    {u"転倒原因", RecordColumn::Cause},
    {u"月齢", RecordColumn::AgeInMonths},
    {u"性別", RecordColumn::Sex},
    {u"身長", RecordColumn::Height},
    {u"体重", RecordColumn::Weight},
    {u"利き手", RecordColumn::DominantHand},
    {u"利き足", RecordColumn::DominantFoot},
}};

// SQLite's rules for the affinity of a declared type.
Affinity affinityOf(const QString &declared)
{
    // The order of the tests is part of SQLite's rules, the first hit winning: a type named
    // CHARINT holds both CHAR and INT and counts as numeric.
    const QString type = declared.toUpper();
    if (type.contains(u"INT"))
        return Affinity::Numeric;
    if (type.contains(u"CHAR") || type.contains(u"CLOB") || type.contains(u"TEXT"))
        return Affinity::Text;
    if (type.isEmpty() || type.contains(u"BLOB"))
        return Affinity::Blob;
    // SQLite tells REAL from NUMERIC here, but a comparison applies numeric affinity for both, so
    // one value is enough.
    return Affinity::Numeric;
}

// A statement's rows as texts; nothing when it fails.
std::optional<std::vector<QStringList>> textRows(sqlite3 *connection, const QString &sql,
                                                 const QString &bound = QString())
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare16_v2(connection, sql.utf16(), -1, &statement, nullptr) != SQLITE_OK) {
        // A failed prepare leaves a null statement, which sqlite3_finalize() accepts.
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    // A null text means that the statement has no parameter. The length goes in bytes, two per
    // UTF-16 unit, and SQLite keeps its own copy.
    if (!bound.isNull())
        sqlite3_bind_text16(statement, 1, bound.utf16(), int(bound.size() * 2), SQLITE_TRANSIENT);
    std::vector<QStringList> rows;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            // The text is fetched before its length, because fetching may convert the value to
            // UTF-16 and the byte count has to be that of the converted text: 10 bytes make 5
            // units.
            const auto *text = static_cast<const QChar *>(sqlite3_column_text16(statement, column));
            row.append(QString(text, sqlite3_column_bytes16(statement, column) / 2));
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    // The loop also ends on an error, and the rows read until then are dropped, so that a partial
    // answer is not taken for a full one.
    if (result != SQLITE_DONE)
        return std::nullopt;
    return rows;
}

// A value bound to a comparison, as the statement binds it.
struct Bound
{
    enum class Kind : std::uint8_t
    {
        Integer,
        Real,
        CastText, // CAST(? AS TEXT) of bytes
        Text,
        Blob
    };
    Kind kind = Kind::Text;
    qint64 integer = 0;
    double real = 0.0;
    // Used by CastText and Blob; a bound of kind Text has its content in text instead.
    QByteArray bytes;
    QString text;
};

Bound boundOf(const StoredValue &stored)
{
    Bound bound;
    switch (stored.type) {
    case StoredValue::Type::Integer:
        bound.kind = Bound::Kind::Integer;
        bound.integer = stored.integer;
        break;
    case StoredValue::Type::Real:
        bound.kind = Bound::Kind::Real;
        bound.real = stored.real;
        break;
    case StoredValue::Type::Text:
        bound.kind = Bound::Kind::CastText;
        bound.bytes = stored.bytes;
        break;
    case StoredValue::Type::Utf16Text:
        bound.kind = Bound::Kind::Text;
        // The stored bytes are UTF-16 units, so 6 bytes become a text of 3 units.
        bound.text = QString(reinterpret_cast<const QChar *>(stored.bytes.constData()),
                             stored.bytes.size() / qsizetype(sizeof(QChar)));
        break;
    case StoredValue::Type::Blob:
    case StoredValue::Type::Null:
        bound.kind = Bound::Kind::Blob;
        bound.bytes = stored.bytes;
        break;
    }
    return bound;
}

Bound textBound(const QString &text)
{
    // The kind stays at its default, Text.
    Bound bound;
    bound.text = text;
    return bound;
}

// Whether an integer and a real are the same number, as SQLite compares them.
bool sameNumber(qint64 integer, double real)
{
    // The range is checked before the cast, which is undefined for a real outside 64 bits; the
    // upper limit, 2^63, is itself excluded, and NaN fails the check too. Comparing as integers
    // keeps large values exact: 9007199254740993 differs from 9007199254740992.0, though
    // converting it to a double would make them equal. A fraction such as 3.5 fails at floor().
    return real >= -9223372036854775808.0 && real < 9223372036854775808.0 &&
           real == std::floor(real) && qint64(real) == integer;
}

// A deliberately coarse test for texts that might read as a number: both "12" and "a1" pass it,
// and the caller then leaves the comparison to SQLite.
bool hasDigit(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether SQLite finds the stored cell equal to the bound value in a column of the affinity;
// nothing when that takes a conversion this does not repeat.
std::optional<bool> equalsBound(const StoredValue &cell, const Bound &bound, Affinity affinity,
                                bool utf16)
{
    using Type = StoredValue::Type;
    switch (bound.kind) {
    case Bound::Kind::Integer:
    case Bound::Kind::Real: {
        if (affinity == Affinity::Text)
            return std::nullopt; // the value would be compared as its text
        const bool integer = bound.kind == Bound::Kind::Integer;
        if (cell.type == Type::Integer)
            return integer ? cell.integer == bound.integer : sameNumber(cell.integer, bound.real);
        if (cell.type == Type::Real)
            return integer ? sameNumber(bound.integer, cell.real) : cell.real == bound.real;
        // A text or blob cell does not equal a number; NULL cells are dealt with in
        // matchingTexts() before this is called.
        return false;
    }
    case Bound::Kind::CastText:
    case Bound::Kind::Text: {
        QByteArray bytes;
        if (bound.kind == Bound::Kind::CastText) {
            // The cast reads the bytes in the database's encoding, so with UTF-16 the outcome is
            // left to the statement.
            if (utf16)
                return std::nullopt;
            bytes = bound.bytes;
        } else if (utf16) {
            bytes = QByteArray(reinterpret_cast<const char *>(bound.text.utf16()),
                               bound.text.size() * qsizetype(sizeof(QChar)));
        } else {
            // The round trip finds texts that UTF-8 cannot carry, such as one with a lone
            // surrogate, which comes back changed.
            bytes = bound.text.toUtf8();
            if (QString::fromUtf8(bytes) != bound.text)
                return std::nullopt; // SQLite might convert it otherwise
        }
        // Numeric affinity reads a text that looks like a number as that number.
        if (affinity == Affinity::Numeric &&
            (utf16 ? std::any_of(bound.text.begin(), bound.text.end(),
                                 [](QChar c) { return c >= u'0' && c <= u'9'; })
                   : hasDigit(bytes)))
            return std::nullopt;
        // Equal bytes are not enough, as a blob with the same bytes as the text is a different
        // value to SQLite.
        return cell.type == (utf16 ? Type::Utf16Text : Type::Text) && cell.bytes == bytes;
    }
    case Bound::Kind::Blob:
        return cell.type == Type::Blob && cell.bytes == bound.bytes;
    }
    return std::nullopt;
}

// Which texts of a category column show cells that equal one of the values bound (or are NULL,
// when nulls match): one entry per text; nothing when the cells of a text differ in that, or
// when a comparison cannot be told.
std::optional<std::vector<bool>> matchingTexts(const CategoryColumn &column,
                                               const std::vector<Bound> &bounds, bool nulls,
                                               Affinity affinity, bool utf16)
{
    // For each text, -1 means that no stored value showing it has been met yet, 0 that those met
    // do not match, and 1 that they do.
    std::vector<signed char> matches(std::size_t(column.texts().size()), -1);
    for (qsizetype key = 0; key < column.valueCount(); ++key) {
        const StoredValue cell = column.value(key);
        bool match = false;
        if (cell.type == StoredValue::Type::Null) {
            // NULL equals nothing in SQL, so the bound values are not even tried.
            match = nulls;
        } else {
            bool unknown = false;
            for (const Bound &bound : bounds) {
                const std::optional<bool> equal = equalsBound(cell, bound, affinity, utf16);
                if (!equal)
                    unknown = true;
                else if (*equal)
                    match = true;
            }
            // The bound values are alternatives, so one certain match settles the cell even if
            // another comparison is unknown. Without a match, the unknown one could still have
            // been it.
            if (unknown && !match)
                return std::nullopt;
        }
        signed char &text = matches[std::size_t(column.valueText(key))];
        // Different stored values may show the same text. If one matches and another does not, no
        // single answer per text is right for both, and the rows could not be told apart by text
        // index.
        if (text >= 0 && bool(text) != match)
            return std::nullopt;
        text = match ? 1 : 0;
    }
    std::vector<bool> texts(matches.size());
    // A text still at -1 has no stored value and comes out as not matching.
    std::transform(matches.begin(), matches.end(), texts.begin(),
                   [](signed char match) { return match == 1; });
    return texts;
}

// The rows kept so far, narrowed condition by condition.
class RowFilter
{
public:
    explicit RowFilter(int size) : tableRows(size) {}

    // The first call goes through the whole table and starts the row list; later calls test only
    // the rows still in it. With 5 rows, if the first condition keeps 0, 2 and 4, the second looks
    // at those three. Both ways keep the rows ascending, as ListingView expects.
    template <typename Keep> void narrow(Keep keep)
    {
        if (all) {
            for (int row = 0; row < tableRows; ++row)
                if (keep(row))
                    rows.push_back(row);
            all = false;
        } else {
            rows.erase(
                std::remove_if(rows.begin(), rows.end(), [&](int row) { return !keep(row); }),
                rows.end());
        }
    }

    // Callable only on an expiring filter, since it moves the row list out.
    SearchedRows result() &&
    {
        // A list that lost no row is reported as all, so the caller need not hold a list of every
        // row.
        if (all || int(rows.size()) == tableRows)
            return {true, {}};
        return {false, std::move(rows)};
    }

private:
    int tableRows;
    bool all = true;
    // Has no meaning while all is true: it is empty then, though every row is kept.
    std::vector<int> rows;
};

} // namespace

std::optional<TableTraits> readTableTraits(sqlite3 *connection)
{
    // A temporary table of the name would be the one the statement reads.
    const std::optional<std::vector<QStringList>> schema = textRows(
        connection,
        QStringLiteral("SELECT type, sql FROM sqlite_temp_master WHERE name = ?1 COLLATE NOCASE "
                       "UNION ALL SELECT type, sql FROM sqlite_master WHERE name = ?1 COLLATE "
                       "NOCASE"),
        mainTableName());
    // No row means there is no such table, and two mean that a temporary one hides the main one;
    // either way the cells read may not be those the statement would search.
    if (!schema || schema->size() != 1)
        return std::nullopt;
    const QStringList &table = schema->front();
    // The type test turns views away. COLLATE anywhere in the creating statement is enough to
    // refuse, even on a column that is not searched.
    if (table[0] != u"table" || table[1].startsWith(u"CREATE VIRTUAL", Qt::CaseInsensitive) ||
        table[1].contains(u"COLLATE", Qt::CaseInsensitive))
        return std::nullopt;
    const std::optional<std::vector<QStringList>> columns =
        textRows(connection, QStringLiteral("PRAGMA table_info(\"%1\")").arg(mainTableName()));
    const std::optional<std::vector<QStringList>> encoding =
        textRows(connection, QStringLiteral("PRAGMA encoding"));
    if (!columns || !encoding || encoding->empty())
        return std::nullopt;
    TableTraits traits;
    traits.utf16 = encoding->front().value(0).startsWith(u"UTF-16");
    for (const SearchedColumn &searched : searchedColumns) {
        // SQLite takes the first column of the name.
        const auto found =
            std::find_if(columns->begin(), columns->end(), [&](const QStringList &c) {
                // In a row of table_info, field 1 is the column's name and field 2 its declared
                // type.
                return c.value(1).compare(searched.name, Qt::CaseInsensitive) == 0;
            });
        // The listing's cells go by position, so the name has to be found at the expected one: 性別,
        // for example, must be column 12.
        if (found == columns->end() || found - columns->begin() != searched.column)
            return std::nullopt;
        // Columns that are not searched keep the initial Blob, which nothing here reads.
        traits.columns[std::size_t(searched.column)] = affinityOf(found->value(2));
    }
    return traits;
}

std::optional<SearchedRows> searchedRows(const ListedRecords &table, const TableTraits &traits,
                                         const SearchConditions &c)
{
    const auto &first = table.columns.front();
    RowFilter filter(int(std::visit([](const auto &cells) { return cells.size(); }, first)));

    // Both bounds of a column in one pass; false when a set bound is not a number.
    const auto range = [&](int column, const QString &minText, const QString &maxText) {
        // A bound left empty stays infinite and shuts out no number: a minimum of 12 alone keeps
        // 12 and everything above.
        double lower = -std::numeric_limits<double>::infinity();
        double upper = std::numeric_limits<double>::infinity();
        for (const auto &[text, value] : {std::pair{&minText, &lower}, {&maxText, &upper}}) {
            if (text->isEmpty())
                continue;
            bool ok = false;
            *value = text->toDouble(&ok);
            if (!ok || !std::isfinite(*value))
                return false;
        }
        // Without bounds the column must not be narrowed at all, because even infinite bounds
        // would drop the rows whose cell has no number.
        if (minText.isEmpty() && maxText.isEmpty())
            return true;
        std::visit(
            [&](const auto &cells) {
                filter.narrow([&](int row) {
                    // NaN meets no bound.
                    const std::optional<double> number = cells.number(row);
                    return number && *number >= lower && *number <= upper;
                });
            },
            table.columns[std::size_t(column)]);
        return true;
    };
    const auto matchTexts = [&](int column, const std::vector<Bound> &bounds, bool nulls) {
        const auto &cells = std::get<CategoryColumn>(table.columns[std::size_t(column)]);
        const std::optional<std::vector<bool>> texts =
            matchingTexts(cells, bounds, nulls, traits.columns[std::size_t(column)], traits.utf16);
        // False means that the comparison could not be told, not that no row matched.
        if (!texts)
            return false;
        filter.narrow([&](int row) { return (*texts)[std::size_t(cells.textIndex(row))]; });
        return true;
    };
    const auto code = [&](int column, const QString &choice, const CodedChoices &choices) {
        for (const CodedChoice &coded : choices)
            if (choice == coded.word)
                return matchTexts(column, {textBound(coded.code.toString())}, false);
        // A choice that is not among the coded words sets no condition.
        return true;
    };
    const auto category = [&](int column, const QString &choice, const QList<StoredValue> &stored) {
        if (choice == unspecifiedChoice)
            return true;
        // The stored values behind the choice are compared if there are any, otherwise the
        // choice's own text.
        std::vector<Bound> bounds;
        for (const StoredValue &value : stored)
            bounds.push_back(boundOf(value));
        if (bounds.empty())
            bounds.push_back(textBound(choice.isEmpty() ? QStringLiteral("") : choice));
        // The empty entry stands for empty and NULL cells alike.
        return matchTexts(column, bounds, choice.isEmpty());
    };

    // The first condition that cannot be told ends the chain, and the partly narrowed filter is
    // then thrown away.
    const bool told =
        range(RecordColumn::AgeInMonths, c.ageMin, c.ageMax) &&
        code(RecordColumn::Sex, c.sex, sexChoices) &&
        range(RecordColumn::Height, c.heightMin, c.heightMax) &&
        range(RecordColumn::Weight, c.weightMin, c.weightMax) &&
        category(RecordColumn::LandingPart, c.landingPart, c.landingPartValues) &&
        category(RecordColumn::PrecedingAction, c.precedingAction, c.precedingActionValues) &&
        category(RecordColumn::Cause, c.cause, c.causeValues) &&
        code(RecordColumn::DominantHand, c.hand, sideChoices) &&
        code(RecordColumn::DominantFoot, c.foot, sideChoices);
    if (!told)
        return std::nullopt;
    return std::move(filter).result();
}
