#pragma once

#include "export/encodingloss.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <functional>
#include <memory>

class QIODevice;
class SaveFolder;
class StagedSave;

// The encoder of every exported file: the system's 8-bit encoding (the ANSI code page on
// Windows, UTF-8 elsewhere).
QStringEncoder systemTextEncoder();

// The message of a distribution or table file that could not be saved.
QString csvNotCreatedMessage();

// Writes encoded lines to a device, each ended by the platform's text line end, handing the
// bytes over in large blocks.
class LineWriter
{
public:
    LineWriter(QIODevice &target, QStringEncoder textEncoder);
    LineWriter(const LineWriter &) = delete;
    LineWriter &operator=(const LineWriter &) = delete;

    void writeLine(QStringView line);
    // Writes what is still held; false when any write to the device has failed or the lines were
    // discarded.
    bool flush();
    // The characters written so far that the encoding could not carry.
    const EncodingLoss &lostCharacters() const { return loss; }
    // Drops the lines: the file is not to be kept.
    void discard();

private:
    void writePending();

    QIODevice &device;
    QStringEncoder encoder;
    QStringDecoder decoder; // reads each encoded line back, to find what it lost
    EncodingLoss loss;
    QByteArray pending;
    bool failed = false;
};

// Whether a save may replace what stands at path, links followed: nothing, or a regular file, but
// never keptFile or one of its side files (see SaveFolder::mayReplace).
bool mayReplaceFile(const QString &path, const QString &keptFile);

// Saves what write puts on the device (false when it failed) as the file at path, through its
// folder held open (see SaveFolder::save).
bool saveFile(const QString &path, const QString &keptFile,
              const std::function<bool(QIODevice &)> &write);

// saveFile of these bytes.
bool saveBytes(const QString &path, const QString &keptFile, const QByteArray &bytes);

// Saves the lines that writeLines produces as the file at path. The file is written beside the
// target and replaces it only once complete, so on failure (false) an existing file is as it was
// and no partial file is left behind. A path that mayReplaceFile refuses is not written at all.
// lost, when given, gets the characters of a saved file that its encoding could not carry.
bool saveTextFile(const QString &path, const QString &keptFile,
                  const std::function<void(LineWriter &)> &writeLines,
                  EncodingLoss *lost = nullptr);

// saveTextFile of the file name in a folder held open, for several files in one folder.
bool saveTextFileIn(const SaveFolder &folder, const QString &name, const QString &keptFile,
                    const std::function<void(LineWriter &)> &writeLines,
                    EncodingLoss *lost = nullptr);

// The first half of saveTextFileIn: the complete file beside its target, which it replaces only
// through StagedSave::replace (see SaveFolder::stage); null when it could not be written.
std::unique_ptr<StagedSave> stageTextFileIn(const SaveFolder &folder, const QString &name,
                                            const QString &keptFile,
                                            const std::function<void(LineWriter &)> &writeLines,
                                            EncodingLoss *lost = nullptr);
