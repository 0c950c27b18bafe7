/*
 * Builds an AVI file in memory from nested RIFF chunks and can save it to disk. chunk() puts a
 * code and a size before the data, list() wraps chunks under a type, and frameBytes() supplies the
 * pixels. The headers share one frame size and count, and a single loop adds the frames and their
 * index entries so that the offsets agree. Numbers are written little-endian, as RIFF requires.
 */
#include "testavi.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace {

void appendU16(QByteArray &out, quint16 value)
{
    const quint16 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&little), sizeof little);
}

void appendU32(QByteArray &out, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&little), sizeof little);
}

QByteArray chunk(const char fourCC[5], const QByteArray &data)
{
    QByteArray out(fourCC, 4);
    appendU32(out, quint32(data.size()));
    out.append(data);
    // Chunks start at even offsets. The padding byte is not counted in the size: 3 bytes of data
    // give size 3 but take 12 bytes in all.
    if (data.size() % 2)
        out.append('\0');
    return out;
}

QByteArray list(const char type[5], const char fourCC[5], const QByteArray &data)
{
    // The inner code is part of the data, so the size counts its 4 bytes.
    return chunk(type, QByteArray(fourCC, 4) + data);
}

QByteArray frameBytes(int width, int height, const QColor &colour)
{
    // DIB rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and gets 16.
    const int stride = (width * 3 + 3) & ~3;
    QByteArray row(stride, '\0');
    for (int x = 0; x < width; ++x) {
        // A 24-bit DIB stores each pixel as blue, green, red.
        row[3 * x] = char(colour.blue());
        row[3 * x + 1] = char(colour.green());
        row[3 * x + 2] = char(colour.red());
    }
    return row.repeated(height);
}

} // namespace

QByteArray uncompressedAvi(int width, int height, const QList<QColor> &frames, int framesPerSecond)
{
    // The colour does not matter here; only the size of a frame is taken.
    const quint32 frameSize = quint32(frameBytes(width, height, Qt::black).size());
    const quint32 frameCount = quint32(frames.size());

    QByteArray mainHeader;
    // Microseconds per frame, 100000 at 10 frames per second. framesPerSecond must not be zero.
    appendU32(mainHeader, quint32(1000000 / framesPerSecond));
    appendU32(mainHeader, frameSize * quint32(framesPerSecond));
    appendU32(mainHeader, 0);    // padding granularity
    appendU32(mainHeader, 0x10); // has an index
    appendU32(mainHeader, frameCount);
    appendU32(mainHeader, 0); // initial frames
    appendU32(mainHeader, 1); // streams
    appendU32(mainHeader, frameSize);
    appendU32(mainHeader, quint32(width));
    appendU32(mainHeader, quint32(height));
    for (int i = 0; i < 4; ++i)
        appendU32(mainHeader, 0);

    // The length is given because the text holds zero bytes, at which a plain C string would end.
    QByteArray streamHeader("vids\0\0\0\0", 8);
    appendU32(streamHeader, 0); // flags
    appendU16(streamHeader, 0); // priority
    appendU16(streamHeader, 0); // language
    appendU32(streamHeader, 0); // initial frames
    // The rate divided by this scale is the frame rate, so a scale of 1 lets the rate be
    // framesPerSecond itself.
    appendU32(streamHeader, 1); // scale
    appendU32(streamHeader, quint32(framesPerSecond));
    appendU32(streamHeader, 0); // start
    appendU32(streamHeader, frameCount);
    appendU32(streamHeader, frameSize);
    appendU32(streamHeader, 0xffffffff); // quality
    appendU32(streamHeader, 0);          // sample size
    // The frame's rectangle in 16-bit numbers: left, top, right, bottom.
    appendU16(streamHeader, 0);
    appendU16(streamHeader, 0);
    appendU16(streamHeader, quint16(width));
    appendU16(streamHeader, quint16(height));

    QByteArray bitmapInfo;
    appendU32(bitmapInfo, 40);
    appendU32(bitmapInfo, quint32(width));
    appendU32(bitmapInfo, quint32(height)); // bottom-up rows
    appendU16(bitmapInfo, 1);               // planes
    appendU16(bitmapInfo, 24);              // bits per pixel
    appendU32(bitmapInfo, 0);               // uncompressed
    appendU32(bitmapInfo, frameSize);
    for (int i = 0; i < 4; ++i)
        appendU32(bitmapInfo, 0);

    const QByteArray headers =
        chunk("avih", mainHeader) +
        list("LIST", "strl", chunk("strh", streamHeader) + chunk("strf", bitmapInfo));

    QByteArray movie;
    QByteArray index;
    for (const QColor &colour : frames) {
        const QByteArray frame = chunk("00db", frameBytes(width, height, colour));
        index.append("00db", 4);
        appendU32(index, 0x10); // key frame
        // The offset counts from the "movi" code, whose own 4 bytes come first, and must be taken
        // before the frame is appended. At 32 by 24 a frame is 2304 bytes and its chunk 2312, so
        // the offsets run 4, 2316, 4628.
        appendU32(index, quint32(4 + movie.size()));
        appendU32(index, frameSize);
        movie.append(frame);
    }

    return list("RIFF", "AVI ",
                list("LIST", "hdrl", headers) + list("LIST", "movi", movie) + chunk("idx1", index));
}

bool writeUncompressedAvi(const QString &path, const QList<QColor> &frames)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile replaces the target only on commit(), so a failed write leaves no partial file at
    // the path.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(uncompressedAvi(32, 24, frames, 10)) >= 0 && file.commit();
}
