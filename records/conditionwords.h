#pragma once

#include <QStringList>
#include <QStringView>
#include <array>

// The words of the search panel: its range labels, its fixed choices and the codes the main table
// holds for them.

// The first item of every condition combo: it sets no condition.
inline constexpr QStringView unspecifiedChoice = u"指定なし";

// The labels of the three range conditions; the warning about a range text that is not a number
// names its field by them.
inline constexpr QStringView ageLabelText = u"月齢";
inline constexpr QStringView heightLabelText = u"身長[cm]";
inline constexpr QStringView weightLabelText = u"体重[kg]";

// A choice of a combo and the code of the main table's records that match it.
struct CodedChoice
{
    QStringView word;
    QStringView code;
};
using CodedChoices = std::array<CodedChoice, 2>;

inline constexpr CodedChoices sexChoices{{{u"男", u"m"}, {u"女", u"f"}}};
// Dominant hand and foot alike.
inline constexpr CodedChoices sideChoices{{{u"右", u"r"}, {u"左", u"l"}}};

// The items of a combo of coded choices: unspecifiedChoice, then the words.
inline QStringList choiceItems(const CodedChoices &choices)
{
    QStringList items{unspecifiedChoice.toString()};
    for (const CodedChoice &choice : choices)
        items.append(choice.word.toString());
    return items;
}
