#pragma once

#include "app/commandline.h"

#include <QSettings>

class QCoreApplication;
class QTranslator;
class Korvane;

// Threads share two of the C library's heaps: beyond them, each thread that allocates would
// reserve an arena of 64 MB of address space, which a program that ran out of memory lacks. A
// setting of the whole process, made before any thread starts.
void shareHeapArenas();

// Plug-ins (the SQL driver among them) are looked up beside the executable only.
void restrictPluginPathToExecutableFolder(QCoreApplication &app);

// Qt's own texts (file dialogs and their questions, standard buttons) in Japanese, as the
// program's are: loads Qt's Japanese translations from Qt's translations folder into translator,
// which must outlive the application's use of it, and installs it. False when they are missing;
// Qt then speaks English.
bool installQtTranslations(QCoreApplication &app, QTranslator &translator);

// Every window of the program shows its icon, built in as a resource.
void setProgramIcon();

// The three above, for every application object that shows a window.
void setUpApplication(QCoreApplication &app, QTranslator &translator);

// The program's own settings (the last database's folder), under its name "Meridel".
QSettings programSettings();

// Makes the folder of an Open request the working directory, so that the database and the
// videos are found there; a folder that cannot be entered turns the request into a failure.
StartRequest enterRequestedFolder(StartRequest request);

// Prints the text of a request that ends before any window: help and version on standard
// output, failures on standard error.
void printRequestText(const StartRequest &request);

// Whether a failure printed on standard error will be read: false when the program was started
// without a terminal (from a file manager's "Open with", a launcher).
bool startedFromTerminal();

// Whether the window system that the application object would use can be reached (a display
// named in the environment, or a platform without one such as offscreen), so that creating it
// does not abort. arguments are the program's, for a -platform option.
bool windowSystemReachable(const QByteArrayList &arguments);

// Titles and shows the main window maximized; false when its database did not open.
bool showMainWindow(Korvane &window);
