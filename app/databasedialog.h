#pragma once

#include "app/commandline.h"

#include <optional>

class QSettings;

// The folder the database dialog opens in: the last database's folder while it exists, else the
// user's documents folder (else the home folder).
QString databaseDialogFolder(const QSettings &settings);

// Asks for a database in the dialog "データベースを開く" (a Korvane.db, another SQLite file, or a
// folder holding a Korvane.db) until the choice is usable or the dialog is cancelled (nullopt).
// A choice is read as the command line reads a PATH and its folder is entered; a refused choice
// is explained in a box and the dialog asks again. The chosen database's folder is remembered in
// settings.
std::optional<StartRequest> chooseDatabase(QSettings &settings);
