/*
 * Builds the controls of the graph settings and stacks them in one column: graph kinds, axis
 * choice, then a row each for velocity, acceleration and angle, with the redraw button last. The
 * fields start with the default bin width and percentile. The panel only holds the controls and
 * passes Return on to the button; reading the values and drawing are left to the code that uses
 * its members.
 */
#include "app/graphsettingspanel.h"

#include "app/panelwidgets.h"
#include "app/windowlayout.h"
#include "charts/paintergeometry.h"
#include "records/quantity.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace PanelWidgets;
namespace L = MainWindowLayout;

// Members are initialized in the order the header declares them, whatever the order of this list.
// The three quantity rows pack labels and fields, so they must stay declared after these; moved
// ahead of them in the header, packedRow would be given pointers not yet set.
GraphSettingsPanel::GraphSettingsPanel(QWidget *parent)
    : QGroupBox(QStringLiteral("グラフ表示設定"), parent),
      accelerationStepEdit(narrowEdit(cumulativeBinWidth.toString(), this)),
      velocityStepEdit(narrowEdit(cumulativeBinWidth.toString(), this)),
      angleStepEdit(narrowEdit(cumulativeBinWidth.toString(), this)),
      accelerationStepLabel(sizedLabel(QStringLiteral("加速度：刻み幅"), L::stepLabelWidth, this)),
      accelerationPercentileLabel(
          sizedLabel(QStringLiteral("パーセンタイル"), L::percentileLabelWidth, this)),
      velocityStepLabel(sizedLabel(QStringLiteral("速度：　 刻み幅"), L::stepLabelWidth, this)),
      velocityPercentileLabel(
          sizedLabel(QStringLiteral("パーセンタイル"), L::percentileLabelWidth, this)),
      angleStepLabel(sizedLabel(QStringLiteral("角度：　 刻み幅"), L::stepLabelWidth, this)),
      anglePercentileLabel(
          sizedLabel(QStringLiteral("パーセンタイル"), L::percentileLabelWidth, this)),
      cumulativeCheck(new QCheckBox(QStringLiteral("累積相対度数分布"), this)),
      histogramCheck(new QCheckBox(QStringLiteral("ヒストグラム"), this)),
      verticalOrBodyAxisCheck(new QCheckBox(QStringLiteral("鉛直軸方向 or 体軸"), this)),
      resultantOrHeadCheck(new QCheckBox(QStringLiteral("合成 or 頭部"), this)),
      graphKindRow(new QHBoxLayout), axisChoiceRow(new QHBoxLayout),
      accelerationPercentileEdit(narrowEdit(QString::number(defaultPercentile), this)),
      velocityPercentileEdit(narrowEdit(QString::number(defaultPercentile), this)),
      anglePercentileEdit(narrowEdit(QString::number(defaultPercentile), this)),
      velocityRow(packedRow(
          {velocityStepLabel, velocityStepEdit, velocityPercentileLabel, velocityPercentileEdit})),
      accelerationRow(packedRow({accelerationStepLabel, accelerationStepEdit,
                                 accelerationPercentileLabel, accelerationPercentileEdit})),
      angleRow(
          packedRow({angleStepLabel, angleStepEdit, anglePercentileLabel, anglePercentileEdit})),
      redrawButton(new QPushButton(QStringLiteral("再描画"), this)),
      graphSettingsLayout(new QVBoxLayout)
{
    graphKindRow->addWidget(cumulativeCheck);
    graphKindRow->addWidget(histogramCheck);
    axisChoiceRow->addWidget(verticalOrBodyAxisCheck);
    axisChoiceRow->addWidget(resultantOrHeadCheck);
    // Both axis boxes start disabled, and nothing in this panel enables them; that is up to its
    // user.
    verticalOrBodyAxisCheck->setEnabled(false);
    resultantOrHeadCheck->setEnabled(false);
    // Checked during construction, before outside code can connect to the box, so no outside slot
    // hears of this first change.
    cumulativeCheck->setChecked(true);
    // Return in a bin width or percentile field redraws as the button does.
    for (QLineEdit *edit : {velocityStepEdit, velocityPercentileEdit, accelerationStepEdit,
                            accelerationPercentileEdit, angleStepEdit, anglePercentileEdit})
        connect(edit, &QLineEdit::returnPressed, redrawButton, &QPushButton::click);
    // This order is the one on screen. It differs from the header's, where acceleration comes
    // before velocity.
    graphSettingsLayout->addLayout(graphKindRow);
    graphSettingsLayout->addLayout(axisChoiceRow);
    graphSettingsLayout->addLayout(velocityRow);
    graphSettingsLayout->addLayout(accelerationRow);
    graphSettingsLayout->addLayout(angleRow);
    graphSettingsLayout->addWidget(redrawButton);
    // The group box takes over the layout and, with it, the rows nested inside.
    setLayout(graphSettingsLayout);
}
