#pragma once

class QCoreApplication;
class Korvane;

// Plug-ins (the SQL driver among them) are looked up beside the executable only.
void restrictPluginPathToExecutableFolder(QCoreApplication &app);

// Titles and shows the main window maximized; false when its database did not open.
bool showMainWindow(Korvane &window);
