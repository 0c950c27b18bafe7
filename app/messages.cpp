/*
 * Shows the program's notices and warnings as message boxes, or gathers their texts as strings
 * while a MessageCollector is installed. Most functions here build a text and pass it to showBox,
 * which looks for a collector among the application's direct children at each call; the few that
 * call QMessageBox themselves bypass it. Creating a collector is therefore enough to switch the
 * route, and its owner fetches the gathered texts with take().
 */
#include "app/messages.h"

#include "distributions/distribution.h"
#include "export/encodingloss.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <utility>

namespace {

// Shows a box, or hands its text to the collector of a recipe's run.
void showBox(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text)
{
    // With no application object there is nowhere to look for a collector, and the code falls
    // through to the boxes.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        if (auto *collector =
                app->findChild<MessageCollector *>(QString(), Qt::FindDirectChildrenOnly)) {
            // Only the text is kept: icon, title and parent are dropped, and nothing waits for the
            // user.
            collector->collect(text);
            return;
        }
    }
    // Every icon other than Information gives a warning box. Either call returns only once the
    // user has closed the box.
    if (icon == QMessageBox::Information)
        QMessageBox::information(parent, title, text);
    else
        QMessageBox::warning(parent, title, text);
}

} // namespace

// Being a direct child of the application is what lets showBox find the collector; destroying it
// brings the boxes back.
MessageCollector::MessageCollector(QCoreApplication &app) : QObject(&app)
{
}

void MessageCollector::collect(const QString &text)
{
    // Makes each message one line: "A\n\nB" is kept as "A B". An empty text still adds an empty
    // entry, so entries match messages one to one.
    collected.append(text.split(u'\n', Qt::SkipEmptyParts).join(u' '));
}

QStringList MessageCollector::take()
{
    // Leaves the list empty, so the next call returns only what was collected after this one.
    return std::exchange(collected, {});
}

void informNoListedRecords(QWidget *parent)
{
    showBox(QMessageBox::Information, parent, QStringLiteral("情報"),
            QStringLiteral("検索結果のレコードがありません。"));
}

void informFallNotListed(QWidget *parent)
{
    // Calls QMessageBox directly, so the box appears even while a collector is installed.
    QMessageBox::information(parent, QStringLiteral("情報"),
                             QStringLiteral("この転倒は結果テーブルに表示されていません。"));
}

void informNoCurrentRow(QWidget *parent)
{
    showBox(QMessageBox::Information, parent, QStringLiteral("情報"),
            QStringLiteral("結果テーブルの行を選択して下さい。"));
}

void informFallNotIdentified(QWidget *parent, const QString &subjectId, const QString &fallNumber)
{
    // Both texts go into one arg() call, which does not scan inserted text again: an ID that
    // itself reads "%2" stays as it is.
    showBox(QMessageBox::Information, parent, QStringLiteral("情報"),
            QStringLiteral("個人ID「%1」または転倒回数「%2」が整数ではないため、"
                           "転倒を特定できません。")
                .arg(subjectId, fallNumber));
}

void informTooManyFalls(QWidget *parent, int chosen, int limit)
{
    // Bypasses the collector too. The limit fills %1 and the chosen number %2, the reverse of the
    // parameter order: for chosen 12 and limit 8 the text names 8 first, then 12.
    QMessageBox::information(parent, QStringLiteral("情報"),
                             QStringLiteral("転倒の記録を重ねて表示できるのは%1件までです。"
                                            "%2件が選択されています。")
                                 .arg(limit)
                                 .arg(chosen));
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
    // Shares the NotPositive text, so a reason added to BinWidthCheck without its own case asks
    // for a positive bin width.
    default:
        text = QStringLiteral("%1の刻み幅では分布を計算できません。\n"
                              "正の刻み幅を入力して下さい。");
        break;
    }
    // The cases leave %1 open, and the quantity's name is filled in here for all of them.
    showBox(QMessageBox::Warning, parent, QStringLiteral("Warning!"), text.arg(quantity));
}

void warnDistributionOutOfMemory(QWidget *parent, const QString &quantity)
{
    // The reason in the words of the listing's own out-of-memory message.
    showBox(QMessageBox::Warning, parent, QStringLiteral("Warning!"),
            QStringLiteral("%1の分布を計算できません。\nout of memory").arg(quantity));
}

void warnOutOfMemory(QWidget *parent, const QString &action)
{
    showBox(QMessageBox::Warning, parent, QStringLiteral("Warning!"),
            QStringLiteral("「%1」を実行できません。\nout of memory").arg(action));
}

void informNoValuesToCount(QWidget *parent, const QString &quantity)
{
    showBox(QMessageBox::Information, parent, QStringLiteral("情報"),
            QStringLiteral("%1の値がすべて空欄か数値でないため、"
                           "分布を出力できません。")
                .arg(quantity));
}

void warnUnusablePercentile(QWidget *parent, const QString &quantity)
{
    showBox(QMessageBox::Warning, parent, QStringLiteral("Warning!"),
            QStringLiteral("%1のパーセンタイルではグラフを描けません。\n"
                           "0から100までの数値を入力して下さい。")
                .arg(quantity));
}

void warnDatabaseNotFound()
{
    // Takes no parent, so it can be shown before a main window exists.
    showBox(QMessageBox::Warning, nullptr, QStringLiteral("Warning!"),
            QStringLiteral("データベースファイルが見つかりません。\n"
                           "ソフトウェアと同じフォルダに*.dbを置いて下さい。"));
}

void warnDriverMissing()
{
    showBox(QMessageBox::Warning, nullptr, QStringLiteral("Warning!"),
            QStringLiteral("データベースのドライバ(QSQLITE)が見つかりません。\n"
                           "ソフトウェアと同じフォルダのsqldriversに"
                           "SQLiteのドライバを置いて下さい。"));
}

void warnStartRefused(const QString &text)
{
    showBox(QMessageBox::Warning, nullptr, QStringLiteral("Warning!"), text);
}

void warnDatabaseUnreadable(const QString &reason)
{
    // The reason stands on its own line in the box; a collector joins it to the first sentence
    // with a space.
    showBox(QMessageBox::Warning, nullptr, QStringLiteral("Warning!"),
            QStringLiteral("データベースファイルを読み込めません。\n%1").arg(reason));
}

void warnSearchFailed(QWidget *parent, const QString &reason)
{
    showBox(QMessageBox::Warning, parent, QStringLiteral("Warning!"),
            QStringLiteral("データベースを検索できません。\n%1").arg(reason));
}

void warnNumberNeeded(QWidget *parent, const QString &field)
{
    showBox(QMessageBox::Warning, parent, QStringLiteral("Warning!"),
            QStringLiteral("%1には数値を入力して下さい。").arg(field));
}

void warnFileNotSaved(QWidget *parent, const QString &message)
{
    // The caller supplies the whole text, so this also serves other failures, such as recordings
    // that could not be read.
    showBox(QMessageBox::Warning, parent, QStringLiteral("エラー"), message);
}

void warnCharactersNotWritten(QWidget *parent, const EncodingLoss &loss)
{
    // The cell's description is inserted last, so a "%1" or "%2" within it is not taken for a
    // placeholder.
    showBox(QMessageBox::Warning, parent, QStringLiteral("Warning!"),
            QStringLiteral("ファイルを保存しましたが、ファイルの文字コードで表せない"
                           "%1文字を正しく書き出せませんでした。\n"
                           "最初の該当セル：%2")
                .arg(loss.characters)
                .arg(loss.firstField));
}

void warnChoiceNotOffered(QWidget *parent, const QString &field, const QString &choice)
{
    showBox(QMessageBox::Warning, parent, QStringLiteral("Warning!"),
            QStringLiteral("%1に「%2」という選択肢はありません。").arg(field, choice));
}

void warnNoSuchColumn(QWidget *parent, const QString &column)
{
    showBox(QMessageBox::Warning, parent, QStringLiteral("Warning!"),
            QStringLiteral("結果テーブルに列「%1」はありません。").arg(column));
}

void warnRecipeFault(QWidget *parent, const QString &text)
{
    // The text is shown as given, without arg(), so percent signs in it need no care.
    showBox(QMessageBox::Warning, parent, QStringLiteral("Warning!"), text);
}

void informNoRecordings(QWidget *parent, int subjectId, int fallNumber)
{
    // Chained arg() calls suffice here, as inserted integers cannot contain a placeholder.
    showBox(QMessageBox::Information, parent, QStringLiteral("情報"),
            QStringLiteral("個人ID %1、転倒回数 %2 の時間変化データがありません。")
                .arg(subjectId)
                .arg(fallNumber));
}
