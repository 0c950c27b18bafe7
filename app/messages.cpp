#include "app/messages.h"

#include "distributions/distribution.h"
#include "export/encodingloss.h"

#include <QMessageBox>
#include <QString>

void informNoListedRecords(QWidget *parent)
{
    QMessageBox::information(parent, QStringLiteral("情報"),
                             QStringLiteral("検索結果のレコードがありません。"));
}

void informFallNotListed(QWidget *parent)
{
    QMessageBox::information(parent, QStringLiteral("情報"),
                             QStringLiteral("この転倒は結果テーブルに表示されていません。"));
}

void informNoCurrentRow(QWidget *parent)
{
    QMessageBox::information(parent, QStringLiteral("情報"),
                             QStringLiteral("結果テーブルの行を選択して下さい。"));
}

void informFallNotIdentified(QWidget *parent, const QString &subjectId, const QString &fallNumber)
{
    QMessageBox::information(parent, QStringLiteral("情報"),
                             QStringLiteral("個人ID「%1」または転倒回数「%2」が整数ではないため、"
                                            "転倒を特定できません。")
                                 .arg(subjectId, fallNumber));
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

void warnDistributionOutOfMemory(QWidget *parent, const QString &quantity)
{
    // The reason in the words of the listing's own out-of-memory message.
    QMessageBox::warning(parent, QStringLiteral("Warning!"),
                         QStringLiteral("%1の分布を計算できません。\nout of memory").arg(quantity));
}

void warnOutOfMemory(QWidget *parent, const QString &action)
{
    QMessageBox::warning(parent, QStringLiteral("Warning!"),
                         QStringLiteral("「%1」を実行できません。\nout of memory").arg(action));
}

void informNoValuesToCount(QWidget *parent, const QString &quantity)
{
    QMessageBox::information(parent, QStringLiteral("情報"),
                             QStringLiteral("%1の値がすべて空欄か数値でないため、"
                                            "分布を出力できません。")
                                 .arg(quantity));
}

void warnUnusablePercentile(QWidget *parent, const QString &quantity)
{
    QMessageBox::warning(parent, QStringLiteral("Warning!"),
                         QStringLiteral("%1のパーセンタイルではグラフを描けません。\n"
                                        "0から100までの数値を入力して下さい。")
                             .arg(quantity));
}

void warnDatabaseNotFound()
{
    QMessageBox::warning(nullptr, QStringLiteral("Warning!"),
                         QStringLiteral("データベースファイルが見つかりません。\n"
                                        "ソフトウェアと同じフォルダに*.dbを置いて下さい。"),
                         QMessageBox::Ok, QMessageBox::NoButton);
}

void warnDriverMissing()
{
    QMessageBox::warning(nullptr, QStringLiteral("Warning!"),
                         QStringLiteral("データベースのドライバ(QSQLITE)が見つかりません。\n"
                                        "ソフトウェアと同じフォルダのsqldriversに"
                                        "SQLiteのドライバを置いて下さい。"),
                         QMessageBox::Ok, QMessageBox::NoButton);
}

void warnStartRefused(const QString &text)
{
    QMessageBox::warning(nullptr, QStringLiteral("Warning!"), text, QMessageBox::Ok,
                         QMessageBox::NoButton);
}

void warnDatabaseUnreadable(const QString &reason)
{
    QMessageBox::warning(nullptr, QStringLiteral("Warning!"),
                         QStringLiteral("データベースファイルを読み込めません。\n%1").arg(reason),
                         QMessageBox::Ok, QMessageBox::NoButton);
}

void warnSearchFailed(QWidget *parent, const QString &reason)
{
    QMessageBox::warning(parent, QStringLiteral("Warning!"),
                         QStringLiteral("データベースを検索できません。\n%1").arg(reason));
}

void warnNumberNeeded(QWidget *parent, const QString &field)
{
    QMessageBox::warning(parent, QStringLiteral("Warning!"),
                         QStringLiteral("%1には数値を入力して下さい。").arg(field));
}

void warnFileNotSaved(QWidget *parent, const QString &message)
{
    QMessageBox::warning(parent, QStringLiteral("エラー"), message);
}

void warnCharactersNotWritten(QWidget *parent, const EncodingLoss &loss)
{
    QMessageBox::warning(parent, QStringLiteral("Warning!"),
                         QStringLiteral("ファイルを保存しましたが、ファイルの文字コードで表せない"
                                        "%1文字を正しく書き出せませんでした。\n"
                                        "最初の該当セル：%2")
                             .arg(loss.characters)
                             .arg(loss.firstField));
}
