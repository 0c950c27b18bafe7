#include "app/searchpanel.h"

#include "app/panelwidgets.h"
#include "app/windowlayout.h"
#include "records/conditionwords.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace PanelWidgets;
namespace L = MainWindowLayout;

SearchPanel::SearchPanel(QWidget *parent)
    : QGroupBox(QStringLiteral("検索条件"), parent),
      ageTildeLabel(new QLabel(QStringLiteral("～"), this)),
      heightTildeLabel(new QLabel(QStringLiteral("～"), this)),
      weightTildeLabel(new QLabel(QStringLiteral("～"), this)),
      ageLabel(sizedLabel(ageLabelText.toString(), L::conditionLabelWidth, this)),
      sexLabel(sizedLabel(QStringLiteral("性別"), L::conditionLabelWidth, this)),
      heightLabel(sizedLabel(heightLabelText.toString(), L::conditionLabelWidth, this)),
      weightLabel(sizedLabel(weightLabelText.toString(), L::conditionLabelWidth, this)),
      handLabel(sizedLabel(QStringLiteral("利き手"), L::conditionLabelWidth, this)),
      footLabel(sizedLabel(QStringLiteral("利き足"), L::footLabelWidth, this)),
      landingPartLabel(sizedLabel(QStringLiteral("着地部位"), L::conditionLabelWidth, this)),
      precedingActionLabel(sizedLabel(QStringLiteral("直前行動"), L::conditionLabelWidth, this)),
      causeLabel(sizedLabel(QStringLiteral("転倒原因"), L::conditionLabelWidth, this)),
      ageMinEdit(narrowEdit(QString(), this)), ageMaxEdit(narrowEdit(QString(), this)),
      sexCombo(choiceCombo(choiceItems(sexChoices), this)),
      heightMinEdit(narrowEdit(QString(), this)), heightMaxEdit(narrowEdit(QString(), this)),
      weightMinEdit(narrowEdit(QString(), this)), weightMaxEdit(narrowEdit(QString(), this)),
      handCombo(choiceCombo(choiceItems(sideChoices), this)),
      footCombo(choiceCombo(choiceItems(sideChoices), this)),
      landingPartCombo(choiceCombo({unspecifiedChoice.toString()}, this)),
      precedingActionCombo(choiceCombo({unspecifiedChoice.toString()}, this)),
      causeCombo(choiceCombo({unspecifiedChoice.toString()}, this)),
      ageRow(packedRow({ageLabel, ageMinEdit, ageTildeLabel, ageMaxEdit})),
      heightRow(packedRow({heightLabel, heightMinEdit, heightTildeLabel, heightMaxEdit})),
      weightRow(packedRow({weightLabel, weightMinEdit, weightTildeLabel, weightMaxEdit})),
      sexRow(packedRow({sexLabel, sexCombo})), handRow(packedRow({handLabel, handCombo})),
      footRow(packedRow({footLabel, footCombo})),
      landingPartRow(packedRow({landingPartLabel, landingPartCombo})),
      precedingActionRow(packedRow({precedingActionLabel, precedingActionCombo})),
      causeRow(packedRow({causeLabel, causeCombo})), searchLayout(new QVBoxLayout),
      searchButton(new QPushButton(QStringLiteral("検索開始"), this)),
      listedCountLabel(new QLabel(this))
{
    for (QComboBox *combo : {landingPartCombo, precedingActionCombo, causeCombo})
        combo->setFixedWidth(L::categoryComboWidth);
    handRow->addLayout(footRow);
    for (QHBoxLayout *row : {ageRow, heightRow, weightRow, sexRow, handRow, landingPartRow,
                             precedingActionRow, causeRow})
        searchLayout->addLayout(row);
    searchLayout->addWidget(searchButton);
    listedCountLabel->setObjectName(QStringLiteral("listedCountLabel"));
    searchLayout->addWidget(listedCountLabel);
    setLayout(searchLayout);
    // Return in a range field searches as the button does.
    for (QLineEdit *edit :
         {ageMinEdit, ageMaxEdit, heightMinEdit, heightMaxEdit, weightMinEdit, weightMaxEdit})
        connect(edit, &QLineEdit::returnPressed, searchButton, &QPushButton::click);
}
