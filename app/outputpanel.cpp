#include "app/outputpanel.h"

#include <QPushButton>
#include <QVBoxLayout>

OutputPanel::OutputPanel(QWidget *parent)
    : QGroupBox(QStringLiteral("データ出力"), parent),
      tableOutputButton(new QPushButton(QStringLiteral("テーブルデータを出力"), this)),
      situationButton(new QPushButton(QStringLiteral("転倒状況確率分布を表示"), this)),
      outputLayout(new QVBoxLayout)
{
    outputLayout->addWidget(tableOutputButton);
    outputLayout->addWidget(situationButton);
    setLayout(outputLayout);
}
