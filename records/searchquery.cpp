#include "records/searchquery.h"

#include "records/conditionwords.h"
#include "records/maintable.h"
#include "records/sqlnumber.h"

#include <QStringList>
#include <cmath>

namespace {

// The cell of a range column as a number whatever the column's declared type, as the charts read
// it. NULL, and a text that means no number, meet no bound.
QString numericCell(const QString &column)
{
    return QStringLiteral("%1(%2)").arg(sqlCellNumberFunction(), column);
}

// The placeholder of a stored value and the value bound to it. A text of a UTF-8 database is
// bound by its bytes, which the cast takes as they are, one of a UTF-16 database as UTF-16, which
// SQLite takes as it is: no conversion changes either.
std::pair<QString, QVariant> storedMatch(const StoredValue &stored)
{
    switch (stored.type) {
    case StoredValue::Type::Integer:
        return {QStringLiteral("?"), stored.integer};
    case StoredValue::Type::Real:
        return {QStringLiteral("?"), stored.real};
    case StoredValue::Type::Text:
        return {QStringLiteral("CAST(? AS TEXT)"), stored.bytes};
    case StoredValue::Type::Utf16Text:
        return {QStringLiteral("?"),
                QString(reinterpret_cast<const QChar *>(stored.bytes.constData()),
                        stored.bytes.size() / qsizetype(sizeof(QChar)))};
    case StoredValue::Type::Blob:
    case StoredValue::Type::Null:
        break;
    }
    return {QStringLiteral("?"), stored.bytes};
}

class ConditionCollector
{
public:
    // A range bound is set as soon as its text has any character; "nan" and "inf" are no bounds.
    // label names the field in the search panel.
    bool addBound(const QString &column, const QString &label, const char *op, const QString &text)
    {
        if (text.isEmpty())
            return true;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value)) {
            failedField = label;
            return false;
        }
        add(numericCell(column), op, value);
        return true;
    }

    // A choice that is none of the coded words sets no condition.
    void addCode(const QString &column, const QString &choice, const CodedChoices &choices)
    {
        for (const CodedChoice &coded : choices)
            if (choice == coded.word)
                add(column, "=", coded.code.toString());
    }

    void addCategory(const QString &column, const QString &choice, const QList<StoredValue> &stored)
    {
        if (choice == unspecifiedChoice)
            return;
        if (!stored.isEmpty()) {
            QStringList matches;
            for (const StoredValue &value : stored) {
                const auto [placeholder, bound] = storedMatch(value);
                matches.append(placeholder);
                values.append(bound);
            }
            QString term = matches.size() == 1
                               ? QStringLiteral("%1 = %2").arg(column, matches.front())
                               : QStringLiteral("%1 IN (%2)").arg(column, matches.join(u", "));
            // The empty entry stands for empty and NULL cells alike.
            if (choice.isEmpty())
                term = QStringLiteral("(%1 OR %2 IS NULL)").arg(term, column);
            terms.append(term);
        } else if (choice.isEmpty()) {
            // The empty entry stands for empty and NULL cells alike. Its text is bound as an
            // empty string that is not null: a null QString would be bound as NULL.
            terms.append(QStringLiteral("(%1 = ? OR %1 IS NULL)").arg(column));
            values.append(QStringLiteral(""));
        } else {
            add(column, "=", choice);
        }
    }

    SearchQuery query() const
    {
        QString statement = QStringLiteral("SELECT * FROM ") + mainTableName();
        if (!terms.isEmpty())
            statement += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
        return {statement, values};
    }

    // The label of the first bound that is not a number.
    QString failedField;

private:
    void add(const QString &column, const char *op, const QVariant &value)
    {
        terms.append(column + QLatin1Char(' ') + QLatin1String(op) + QStringLiteral(" ?"));
        values.append(value);
    }

    QStringList terms;
    QVariantList values;
};

} // namespace

std::optional<SearchQuery> buildSearchQuery(const SearchConditions &c, QString *fieldNeedingNumber)
{
    ConditionCollector collector;
    const QString age = QStringLiteral("月齢"), ageField = ageLabelText.toString();
    const QString height = QStringLiteral("身長"), heightField = heightLabelText.toString();
    const QString weight = QStringLiteral("体重"), weightField = weightLabelText.toString();
    bool numbers = collector.addBound(age, ageField, ">=", c.ageMin) &&
                   collector.addBound(age, ageField, "<=", c.ageMax);
    collector.addCode(QStringLiteral("性別"), c.sex, sexChoices);
    numbers = numbers && collector.addBound(height, heightField, ">=", c.heightMin) &&
              collector.addBound(height, heightField, "<=", c.heightMax) &&
              collector.addBound(weight, weightField, ">=", c.weightMin) &&
              collector.addBound(weight, weightField, "<=", c.weightMax);
    if (!numbers) {
        if (fieldNeedingNumber)
            *fieldNeedingNumber = collector.failedField;
        return std::nullopt;
    }
    collector.addCategory(QStringLiteral("着地部位"), c.landingPart, c.landingPartValues);
    collector.addCategory(QStringLiteral("直前行動"), c.precedingAction, c.precedingActionValues);
    collector.addCategory(QStringLiteral("転倒原因"), c.cause, c.causeValues);
    collector.addCode(QStringLiteral("利き手"), c.hand, sideChoices);
    collector.addCode(QStringLiteral("利き足"), c.foot, sideChoices);
    return collector.query();
}
