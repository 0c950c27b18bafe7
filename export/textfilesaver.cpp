/*
 * Encodes lines of text and saves them through a folder held open for the save. Lines gather in a
 * writer, which checks each for characters the encoding lost and hands the bytes to the device in
 * blocks. A failed write or a discard sticks and comes out at the final flush, whose result
 * decides whether the file is kept. The functions taking a path split it into folder and file name
 * first.
 */
#include "export/textfilesaver.h"

#include "export/savefolder.h"

#include <QFileInfo>
#include <QIODevice>
#include <algorithm>

namespace {

#ifdef Q_OS_WIN
constexpr char textLineEnd[] = "\r\n";
#else
constexpr char textLineEnd[] = "\n";
#endif
constexpr qsizetype lineEndSize = sizeof(textLineEnd) - 1;
constexpr qsizetype blockSize = 1 << 16;

// Every encoding a file is written in carries ASCII as it is.
bool isAscii(QStringView line)
{
    // One unit outside ASCII is enough to show: 0x41 | 0xE9 gives 0xE9, which is not below 0x80.
    // An empty line counts as ASCII.
    char16_t bits = 0;
    for (const QChar c : line)
        bits |= c.unicode();
    return bits < 0x80;
}

} // namespace

QStringEncoder systemTextEncoder()
{
    return QStringEncoder(QStringConverter::System);
}

QString csvNotCreatedMessage()
{
    return QStringLiteral("CSVファイルを作成できません");
}

LineWriter::LineWriter(QIODevice &target, QStringEncoder textEncoder)
    : device(target), encoder(std::move(textEncoder)),
      decoder(encoder.isValid() ? QStringDecoder(encoder.name()) : QStringDecoder())
{
    // Each writeLine starts with less than one block held, so a line needing up to another block
    // fits without reallocating.
    pending.reserve(2 * blockSize);
}

void LineWriter::writeLine(QStringView line)
{
    const qsizetype used = pending.size();
    // Room for the worst case; the surplus is cut off once the real end is known.
    pending.resize(used + encoder.requiredSpace(line.size()) + lineEndSize);
    char *end = encoder.appendToBuffer(pending.data() + used, line);
    // Done before the line end is added, so that only the text is compared.
    if (decoder.isValid() && !isAscii(line)) {
        const QString written = decoder.decode(QByteArrayView(pending.constData() + used, end));
        if (written != line)
            addEncodingLoss(loss, encodingLoss(line, encoder.name()));
    }
    end = std::copy_n(textLineEnd, lineEndSize, end);
    pending.resize(end - pending.constData());
    // With 65,530 bytes held, a line of 10 bytes sends all 65,540 at once.
    if (pending.size() >= blockSize)
        writePending();
}

bool LineWriter::flush()
{
    writePending();
    return !failed;
}

// A later flush returns false, so the save fails and its temporary file is removed.
void LineWriter::discard()
{
    failed = true;
    pending.clear();
}

void LineWriter::writePending()
{
    // A short write counts as a failure, after which nothing more is sent.
    if (!failed && !pending.isEmpty())
        failed = device.write(pending) != pending.size();
    // Keeps the reserved memory for the next block, which clear() would release.
    pending.resize(0);
}

bool mayReplaceFile(const QString &path, const QString &keptFile)
{
    const QFileInfo target(path);
    return SaveFolder(target.absolutePath()).mayReplace(target.fileName(), keptFile);
}

bool saveFile(const QString &path, const QString &keptFile,
              const std::function<bool(QIODevice &)> &write)
{
    const QFileInfo target(path);
    return SaveFolder(target.absolutePath()).save(target.fileName(), keptFile, write);
}

namespace {

// Writes the lines that writeLines produces to a file; lost gets what the encoding lost.
std::function<bool(QIODevice &)> textWriter(const std::function<void(LineWriter &)> &writeLines,
                                            EncodingLoss *lost)
{
    // Holds writeLines by reference, so it must run before the caller returns; save and stage both
    // call it within their own call.
    return [&writeLines, lost](QIODevice &file) {
        LineWriter writer(file, systemTextEncoder());
        writeLines(writer);
        // Complete before the flush, since losses are found while encoding.
        if (lost)
            *lost = writer.lostCharacters();
        return writer.flush();
    };
}

} // namespace

bool saveTextFileIn(const SaveFolder &folder, const QString &name, const QString &keptFile,
                    const std::function<void(LineWriter &)> &writeLines, EncodingLoss *lost)
{
    return folder.save(name, keptFile, textWriter(writeLines, lost));
}

std::unique_ptr<StagedSave> stageTextFileIn(const SaveFolder &folder, const QString &name,
                                            const QString &keptFile,
                                            const std::function<void(LineWriter &)> &writeLines,
                                            EncodingLoss *lost)
{
    return folder.stage(name, keptFile, textWriter(writeLines, lost));
}

bool saveBytes(const QString &path, const QString &keptFile, const QByteArray &bytes)
{
    return saveFile(path, keptFile,
                    [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

bool saveTextFile(const QString &path, const QString &keptFile,
                  const std::function<void(LineWriter &)> &writeLines, EncodingLoss *lost)
{
    const QFileInfo target(path);
    return saveTextFileIn(SaveFolder(target.absolutePath()), target.fileName(), keptFile,
                          writeLines, lost);
}
