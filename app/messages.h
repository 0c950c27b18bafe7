#pragma once

class QString;
class QWidget;
enum class BinWidthCheck;

// Short boxes shared by the actions of the main window.

// The result table lists no records, so there is nothing to show or save.
void informNoListedRecords(QWidget *parent);

// No row of the result table has been chosen.
void informNoCurrentRow(QWidget *parent);

// The bin width of a quantity (速度, 加速度 or 角度) cannot make classes, for the reason given.
void warnUnusableBinWidth(QWidget *parent, const QString &quantity, BinWidthCheck reason);
