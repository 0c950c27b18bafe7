#include "records/searchquery.h"

#include "records/conditionwords.h"
#include "records/maintable.h"

#include <QStringList>
#include <cmath>

namespace {

// The cell of a range column as a number whatever the column's declared type, as the charts read
// it: a number as stored, a text that is a number as that number, any other text as 0. NULL stays
// NULL and meets no bound. Comparing with a CAST applies numeric affinity to the cell, which turns
// only a text that is wholly a number into one.
QString numericCell(const QString &column)
{
    return QStringLiteral("(CASE WHEN typeof(%1) IN ('integer', 'real') THEN %1 "
                          "WHEN %1 = CAST(%1 AS REAL) THEN CAST(%1 AS REAL) "
                          "WHEN %1 IS NOT NULL THEN 0 END)")
        .arg(column);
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

    void addCategory(const QString &column, const QString &choice)
    {
        if (choice == unspecifiedChoice)
            return;
        if (choice.isEmpty()) {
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
    collector.addCategory(QStringLiteral("着地部位"), c.landingPart);
    collector.addCategory(QStringLiteral("直前行動"), c.precedingAction);
    collector.addCategory(QStringLiteral("転倒原因"), c.cause);
    collector.addCode(QStringLiteral("利き手"), c.hand, sideChoices);
    collector.addCode(QStringLiteral("利き足"), c.foot, sideChoices);
    return collector.query();
}
