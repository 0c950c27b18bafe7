#pragma once

#include "records/filestamp.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <future>
#include <memory>
#include <optional>

class QFileDevice;

// The SHA-256 of a file's bytes as read through it from its start, in blocks of a few MiB;
// nothing when a read fails or stop turns true between two blocks.
std::optional<QByteArray> fileSha256(QFileDevice &file, const std::atomic<bool> &stop);

// The file's size and modification time, which change with its bytes (data version 0).
FileStamp fileStampOf(const QString &path);

// A file's SHA-256, worked out on a thread of its own once for each state of the file: the first
// refresh() starts it, a later one only when the file's stamp changed since the present one was
// started.
class FileDigest
{
public:
    struct Result
    {
        FileStamp stamp;                  // of the file when its reading started
        std::optional<QByteArray> sha256; // the 32 bytes; nothing when the file could not be read
    };

    explicit FileDigest(QString path);
    // Stops the running computation (within a block) and waits for it.
    ~FileDigest();
    FileDigest(const FileDigest &) = delete;
    FileDigest &operator=(const FileDigest &) = delete;

    QString path() const { return filePath; }
    void refresh();
    // Whether a computation has finished, so that current() will not wait for it unless the file
    // changed.
    bool isReady() const;
    // Refreshes, then waits for the present computation: the digest of the file as it is now.
    Result current();

private:
    struct Run
    {
        std::atomic<bool> stop{false};
        std::shared_future<Result> result;
        FileStamp stamp;
    };
    void start(FileStamp stamp);
    void finish();

    QString filePath;
    std::unique_ptr<Run> run;
};
