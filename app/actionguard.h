#pragma once

#include "app/messages.h"
#include "records/outofmemory.h"

#include <QAbstractButton>
#include <QAction>
#include <QString>
#include <cstdio>
#include <utility>

class QWidget;

// Runs an action that the user started. Running out of memory ends it, what it took being freed
// as it unwinds, and the out-of-memory box names it; the windows go on as they were.
template <typename Action> void runAction(QWidget *parent, const QString &name, Action &&action)
{
    if (ranWithinMemory(std::forward<Action>(action)))
        return;
    // Too little memory even for the box: standard error, which takes none.
    if (!ranWithinMemory([&] { warnOutOfMemory(parent, name); }))
        std::fputs("korvane: out of memory\n", stderr);
}

// A slot that runs action so, under the name given.
template <typename Action> auto guardedAction(QWidget *parent, QString name, Action action)
{
    return [parent, name = std::move(name), action = std::move(action)] {
        runAction(parent, name, action);
    };
}

// Connects a menu entry or shortcut action to action, run so under the entry's text.
template <typename Action> void connectGuarded(QAction *entry, QWidget *parent, Action action)
{
    QObject::connect(entry, &QAction::triggered, parent,
                     guardedAction(parent, entry->text(), std::move(action)));
}

// Connects a button (or check box) to action, run so under the button's text when it is clicked.
template <typename Action>
void connectGuarded(QAbstractButton *button, QWidget *parent, Action action)
{
    QObject::connect(button, &QAbstractButton::clicked, parent,
                     guardedAction(parent, button->text(), std::move(action)));
}

// The name of a context menu's opening, in the out-of-memory box.
inline QString menuActionName()
{
    return QStringLiteral("メニュー");
}
