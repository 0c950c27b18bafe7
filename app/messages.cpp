#include "app/messages.h"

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

void warnUnusableBinWidth(QWidget *parent, const QString &quantity)
{
    QMessageBox::warning(parent, QStringLiteral("Warning!"),
                         QStringLiteral("%1の刻み幅では分布を計算できません。\n"
                                        "正の刻み幅を入力して下さい。")
                             .arg(quantity));
}
