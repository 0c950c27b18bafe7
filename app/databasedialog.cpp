/*
 * Asks for a database until a usable one is chosen or the dialog is cancelled. chooseDatabase
 * shows a DatabaseFileDialog, passes the chosen path through requestForPath and
 * enterRequestedFolder, and either returns the Open request or explains the refusal and asks
 * again. The settings change only on success.
 */
#include "app/databasedialog.h"

#include "app/messages.h"
#include "app/rememberedfolder.h"
#include "app/startpath.h"
#include "app/startup.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString lastFolderKey = QStringLiteral("database/lastFolder");

// Opens a file, or a selected folder that holds the database file, which a plain file dialog
// would only enter.
class DatabaseFileDialog : public QFileDialog
{
public:
    explicit DatabaseFileDialog(const QString &folder)
        : QFileDialog(nullptr, QStringLiteral("データベースを開く"), folder,
                      QStringLiteral("SQLiteデータベース (*.db *.sqlite *.sqlite3 *.db3);;"
                                     "すべてのファイル (*);;レシピ (*.recipe.json)"))
    {
        // Qt's own dialog on every platform: a native one cannot take a folder as the answer.
        setOption(QFileDialog::DontUseNativeDialog);
        setFileMode(QFileDialog::ExistingFile);
        setAcceptMode(QFileDialog::AcceptOpen);
    }

    QString chosenPath() const { return chosen; }

protected:
    // QFileDialog::accept would enter a selected folder instead of returning it. One that holds
    // the database file is therefore taken here, and QDialog::accept closes the dialog directly;
    // other selections follow the usual way.
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && QFileInfo(files.first()).isDir() &&
            QFileInfo(QDir(files.first()).filePath(databaseFileName())).isFile()) {
            chosen = files.first();
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
        // The base call may return with the dialog still open, for example after entering a
        // folder, so chosen is set only once the dialog was really accepted.
        if (result() == QDialog::Accepted && !selectedFiles().isEmpty())
            chosen = selectedFiles().first();
    }

private:
    QString chosen;
};

} // namespace

QString databaseDialogFolder(const QSettings &settings)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return rememberedFolder(settings, lastFolderKey,
                            QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

std::optional<StartRequest> chooseDatabase(QSettings &settings)
{
    QString folder = databaseDialogFolder(settings);
    for (;;) {
        DatabaseFileDialog dialog(folder);
        if (dialog.exec() != QDialog::Accepted || dialog.chosenPath().isEmpty())
            return std::nullopt;
        const QString path = dialog.chosenPath();
        // After a refusal the next dialog opens where this choice was made.
        folder = QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath();
        const StartRequest request = enterRequestedFolder(requestForPath(encodePath(path)));
        if (request.outcome == StartRequest::Outcome::Open) {
            // For a recipe this is the folder of its database, not of the recipe.
            settings.setValue(lastFolderKey, decodePath(request.folder));
            return request;
        }
        warnStartRefused(request.boxText);
    }
}
