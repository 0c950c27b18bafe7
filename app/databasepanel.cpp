/*
 * Builds a group box around one button; connecting the button is left to the panel's user.
 */
#include "app/databasepanel.h"

#include <QKeySequence>
#include <QPushButton>
#include <QVBoxLayout>

DatabasePanel::DatabasePanel(QWidget *parent)
    : QGroupBox(QStringLiteral("データベース"), parent),
      openDatabaseButton(new QPushButton(QStringLiteral("別のデータベースを開く..."), this))
{
    // Only shows the platform's shortcut text; it binds no key.
    openDatabaseButton->setToolTip(
        QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText));
    auto *databaseLayout = new QVBoxLayout;
    databaseLayout->addWidget(openDatabaseButton);
    setLayout(databaseLayout);
}
