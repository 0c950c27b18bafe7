#pragma once

#include <functional>

class QMenu;
class QString;
class QWidget;

// Hands the popup menu that opens next to act, from the event loop that the menu runs, then
// closes it if it is still open. Call it right before the event that opens the menu; a menu of
// owner is taken when no popup is active.
void actOnNextPopupMenu(QWidget &owner, std::function<void(QMenu &)> act);

// Chooses the entry of that text in the popup menu that opens next, as actOnNextPopupMenu hands it.
void chooseInNextPopupMenu(QWidget &owner, const QString &entry);
