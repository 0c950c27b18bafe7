/*
 * Reaches a popup menu through a zero timer set before it opens, which fires in the menu's own
 * event loop.
 */
#include "popupmenu.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

void actOnNextPopupMenu(QWidget &owner, std::function<void(QMenu &)> act)
{
    // Tied to owner, so it never runs after owner is gone.
    QTimer::singleShot(0, &owner, [&owner, act = std::move(act)] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            menu = owner.findChild<QMenu *>();
        // With no menu found, act is not called and nothing is reported.
        if (!menu)
            return;
        act(*menu);
        if (menu->isVisible())
            menu->close();
    });
}

void chooseInNextPopupMenu(QWidget &owner, const QString &entry)
{
    // The text must match exactly, including any "&" mnemonic; entry is copied because the lambda
    // outlives this call.
    actOnNextPopupMenu(owner, [entry](QMenu &menu) {
        for (QAction *action : menu.actions()) {
            if (action->text() == entry) {
                action->trigger();
                return;
            }
        }
    });
}
