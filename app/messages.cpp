#include "app/messages.h"

#include "distributions/distribution.h"

#include <QMessageBox>
#include <QString>

void informNoListedRecords(QWidget *parent)
{
    QMessageBox::information(parent, QStringLiteral("情報"),
                             QStringLiteral("検索結果のレコードがありません。"));
}

void informNoCurrentRow(QWidget *parent)
{
    QMessageBox::information(parent, QStringLiteral("情報"),
                             QStringLiteral("結果テーブルの行を選択して下さい。"));
}

void warnUnusableBinWidth(QWidget *parent, const QString &quantity, BinWidthCheck reason)
{
    QString text;
    switch (reason) {
    case BinWidthCheck::ValuesNotClassable:
        text = QStringLiteral("%1の分布を計算できません。\n"
                              "値に無限大・非数または大きすぎる数値が含まれています。");
        break;
    case BinWidthCheck::UnfitForValues:
        text = QStringLiteral("%1の刻み幅では分布を計算できません。\n"
                              "刻み幅が値の範囲に対して小さすぎるか大きすぎます。");
        break;
    case BinWidthCheck::NotPositive:
    default:
        text = QStringLiteral("%1の刻み幅では分布を計算できません。\n"
                              "正の刻み幅を入力して下さい。");
        break;
    }
    QMessageBox::warning(parent, QStringLiteral("Warning!"), text.arg(quantity));
}
