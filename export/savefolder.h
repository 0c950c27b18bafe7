#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QIODevice;
class StagedSave;

// A folder held open to save files into. Each save checks its target through the held folder,
// writes the new file beside it and moves it into place relative to the same folder, so a folder
// renamed or swapped for a link after the checks can never redirect a save elsewhere (onto the
// database above all); such a swap fails the save instead.
class SaveFolder
{
public:
    explicit SaveFolder(const QString &folder);
    ~SaveFolder();
    SaveFolder(const SaveFolder &) = delete;
    SaveFolder &operator=(const SaveFolder &) = delete;

    bool isOpen() const;

    // Whether a save may replace what the entry name stands for, links followed: nothing, or a
    // regular file that may be written, but never keptFile or one of its side files.
    bool mayReplace(const QString &name, const QString &keptFile) const;

    // Saves what write puts on the device (false when it failed) as the file name. The file is
    // written beside its target and replaces it only once complete and on disk, so on failure
    // (false) an existing file is as it was and no partial file is left behind. A name that
    // mayReplace refuses is not written at all.
    bool save(const QString &name, const QString &keptFile,
              const std::function<bool(QIODevice &)> &write) const;

    // The first half of save: checks the name, writes the new file beside its target and puts it
    // on disk, but leaves the target as it is until StagedSave::replace. Null when any of it
    // failed (no file is then left behind). The staged file must not outlive the folder.
    std::unique_ptr<StagedSave> stage(const QString &name, const QString &keptFile,
                                      const std::function<bool(QIODevice &)> &write) const;

private:
    friend class StagedSave;

    QString path;
#ifdef Q_OS_WIN
    void *handle;
#else
    int descriptor;
#endif
};

// A complete new file beside its target, removed when it goes unless it has replaced the target;
// so several files can be written before any of them replaces what they are saved over.
class StagedSave
{
public:
    struct State; // the platform's: the target and the file written beside it
    explicit StagedSave(std::unique_ptr<State> staged);
    ~StagedSave();
    StagedSave(const StagedSave &) = delete;
    StagedSave &operator=(const StagedSave &) = delete;

    // Moves the file into place once the folder is checked again (see SaveFolder::save); false
    // when the target may no longer be replaced or the move failed, the target then as it was.
    bool replace();

private:
    friend class SaveFolder;

    std::unique_ptr<State> state;
};

// A test seam: while it lives, every save calls step after its checks and its writing, right
// before its file is moved into place.
class SaveReplaceHook
{
public:
    explicit SaveReplaceHook(std::function<void()> step);
    ~SaveReplaceHook();
    SaveReplaceHook(const SaveReplaceHook &) = delete;
    SaveReplaceHook &operator=(const SaveReplaceHook &) = delete;
};

// Runs the hook's step, if one lives.
void runSaveReplaceHook();
