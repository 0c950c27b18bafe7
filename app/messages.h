#pragma once

#include <QObject>
#include <QStringList>

class QCoreApplication;
class QString;
class QWidget;
enum class BinWidthCheck;
struct EncodingLoss;

// While one lives as a child of the application object (a recipe's run), the boxes below show
// nothing: each one's text is collected here, as one line.
class MessageCollector : public QObject
{
    Q_OBJECT

public:
    explicit MessageCollector(QCoreApplication &app);

    void collect(const QString &text);
    bool isEmpty() const { return collected.isEmpty(); }
    // The lines collected since the last take.
    QStringList take();

private:
    QStringList collected;
};

// Every message box of the program. A text that code without widgets needs as well (such as
// csvNotCreatedMessage) is worded there and passed in.

// The result table lists no records, so there is nothing to show or save.
void informNoListedRecords(QWidget *parent);

// The fall chosen in another window is no longer listed in the result table.
void informFallNotListed(QWidget *parent);

// No row of the result table has been chosen.
void informNoCurrentRow(QWidget *parent);

// The chosen row's subject ID or fall number (the cells' texts) is not a whole number, so it
// names no fall.
void informFallNotIdentified(QWidget *parent, const QString &subjectId, const QString &fallNumber);

// More falls chosen than one window of recordings overlays.
void informTooManyFalls(QWidget *parent, int chosen, int limit);

// The bin width of a quantity (速度, 加速度 or 角度) cannot make classes, for the reason given.
void warnUnusableBinWidth(QWidget *parent, const QString &quantity, BinWidthCheck reason);

// The distribution of a quantity (速度, 加速度 or 角度) needed more memory than there is.
void warnDistributionOutOfMemory(QWidget *parent, const QString &quantity);

// An action (named as its button, menu entry or key shows it) ran out of memory and was ended;
// nothing it would have changed has changed.
void warnOutOfMemory(QWidget *parent, const QString &action);

// The columns of a quantity's distribution (速度, 加速度 or 角度) hold no value: every cell is
// empty or a text that is no number, so there is no distribution to save.
void informNoValuesToCount(QWidget *parent, const QString &quantity);

// The percentile edit of a quantity (速度, 加速度 or 角度) holds no number from 0 to 100.
void warnUnusablePercentile(QWidget *parent, const QString &quantity);

// Start-up: "Korvane.db" is missing or is not a regular file.
void warnDatabaseNotFound();

// Start-up: the SQLite driver plug-in is not beside the program.
void warnDriverMissing();

// Start-up: the command line's refusal, in Japanese (standard error gets it in English), shown
// without a terminal; also a database chosen in the dialog that cannot be used.
void warnStartRefused(const QString &text);

// Start-up: the main table cannot be read; reason is the database's own text.
void warnDatabaseUnreadable(const QString &reason);

// A search whose statement failed before delivering any row.
void warnSearchFailed(QWidget *parent, const QString &reason);

// A set range field (its label, such as "月齢") that does not hold a number.
void warnNumberNeeded(QWidget *parent, const QString &field);

// The modal warning "エラー" of a file that could not be saved.
void warnFileNotSaved(QWidget *parent, const QString &message);

// A saved file whose encoding (the system's 8-bit one) could not carry some characters.
void warnCharactersNotWritten(QWidget *parent, const EncodingLoss &loss);

// A recipe's choice that the search panel's combo does not offer.
void warnChoiceNotOffered(QWidget *parent, const QString &field, const QString &choice);

// A recipe's fall (subject ID and fall number) of which the database holds no recordings.
void informNoRecordings(QWidget *parent, int subjectId, int fallNumber);

// A recipe's sort column that the result table does not have.
void warnNoSuchColumn(QWidget *parent, const QString &column);

// A recipe file that could not be read or written, for the reason given.
void warnRecipeFault(QWidget *parent, const QString &text);
