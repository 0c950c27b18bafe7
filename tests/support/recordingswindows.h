#pragma once

#include <QList>

class Korvane;
class RecordingsWindow;

// The recordings windows on screen.
QList<RecordingsWindow *> shownRecordingsWindows();

// Chooses "転倒の記録を表示" in the menu of the result table's row, as a user asks for it.
void requestRecordingsFromMenu(Korvane &window, int row);

// Clicks the rows (Ctrl from the second on) and asks for their recordings from the first row's
// menu; the one window that shows then, or nullptr.
RecordingsWindow *openRecordingsOfRows(Korvane &window, const QList<int> &rows);

// Closes every recordings window and clears the table's selection.
void closeRecordingsWindows(Korvane &window);
