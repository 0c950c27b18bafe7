#include "records/searchquery.h"

#include <QStringList>

namespace {

const QString unspecified = QStringLiteral("指定なし");

class ConditionCollector
{
public:
    // A range bound is set as soon as its text has any character.
    bool addBound(const QString &column, const char *op, const QString &text)
    {
        if (text.isEmpty())
            return true;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok)
            return false;
        add(column, op, value);
        return true;
    }

    void addCode(const QString &column, const QString &choice, const QString &firstWord,
                 const QString &firstCode, const QString &secondWord, const QString &secondCode)
    {
        if (choice == firstWord)
            add(column, "=", firstCode);
        else if (choice == secondWord)
            add(column, "=", secondCode);
    }

    void addCategory(const QString &column, const QString &choice)
    {
        if (choice == unspecified)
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
        QString statement = QStringLiteral("SELECT * FROM Korvane");
        if (!terms.isEmpty())
            statement += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
        return {statement, values};
    }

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

std::optional<SearchQuery> buildSearchQuery(const SearchConditions &c)
{
    const QString male = QStringLiteral("男");
    const QString female = QStringLiteral("女");
    const QString right = QStringLiteral("右");
    const QString left = QStringLiteral("左");
    const QString m = QStringLiteral("m"), f = QStringLiteral("f");
    const QString r = QStringLiteral("r"), l = QStringLiteral("l");

    ConditionCollector collector;
    bool numbers = collector.addBound(QStringLiteral("月齢"), ">=", c.ageMin) &&
                   collector.addBound(QStringLiteral("月齢"), "<=", c.ageMax);
    collector.addCode(QStringLiteral("性別"), c.sex, male, m, female, f);
    numbers = numbers && collector.addBound(QStringLiteral("身長"), ">=", c.heightMin) &&
              collector.addBound(QStringLiteral("身長"), "<=", c.heightMax) &&
              collector.addBound(QStringLiteral("体重"), ">=", c.weightMin) &&
              collector.addBound(QStringLiteral("体重"), "<=", c.weightMax);
    if (!numbers)
        return std::nullopt;
    collector.addCategory(QStringLiteral("着地部位"), c.landingPart);
    collector.addCategory(QStringLiteral("直前行動"), c.precedingAction);
    collector.addCategory(QStringLiteral("転倒原因"), c.cause);
    collector.addCode(QStringLiteral("利き手"), c.hand, right, r, left, l);
    collector.addCode(QStringLiteral("利き足"), c.foot, right, r, left, l);
    return collector.query();
}
