/*
 * Hashes a file on a background thread and keeps the result for as long as the file's stamp stays
 * the same. refresh() compares stamps and has start() launch digestOf, which opens the file and
 * feeds it block by block to Sha256; current() collects the outcome through the shared future. A
 * Run holds the flag its thread polls, so it is let go only after that thread has ended.
 */
#include "records/filedigest.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <utility>
#ifdef KORVANE_HAS_OPENSSL
#include <openssl/evp.h>
#endif

namespace {

// Large enough that each read and each call into the hash costs little beside the bytes.
constexpr qint64 blockSize = qint64(4) << 20;

#ifdef KORVANE_HAS_OPENSSL
// OpenSSL's SHA-256, which uses the processor's SHA instructions where it has them.
class Sha256
{
public:
    Sha256() : context(EVP_MD_CTX_new())
    {
        // A failed set-up leaves valid false, so add() and result() report failure without using
        // the context.
        valid = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
    }
    ~Sha256() { EVP_MD_CTX_free(context); }
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;
    bool add(const char *data, qint64 size)
    {
        return valid && EVP_DigestUpdate(context, data, std::size_t(size)) == 1;
    }
    std::optional<QByteArray> result()
    {
        // Room for OpenSSL's largest digest; length comes back as 32 for SHA-256 and the rest is
        // cut off.
        QByteArray digest(EVP_MAX_MD_SIZE, '\0');
        unsigned int length = 0;
        if (!valid || EVP_DigestFinal_ex(context, reinterpret_cast<unsigned char *>(digest.data()),
                                         &length) != 1)
            return std::nullopt;
        digest.truncate(int(length));
        return digest;
    }

private:
    EVP_MD_CTX *context;
    bool valid = false;
};
#else
class Sha256
{
public:
    bool add(const char *data, qint64 size)
    {
        hash.addData(QByteArrayView(data, size));
        return true;
    }
    std::optional<QByteArray> result() { return hash.result(); }

private:
    QCryptographicHash hash{QCryptographicHash::Sha256};
};
#endif

FileDigest::Result digestOf(const QString &path, const FileStamp &stamp,
                            const std::atomic<bool> &stop)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {stamp, std::nullopt};
    return {stamp, fileSha256(file, stop)};
}

} // namespace

std::optional<QByteArray> fileSha256(QFileDevice &file, const std::atomic<bool> &stop)
{
    Sha256 hash;
    QByteArray block(blockSize, Qt::Uninitialized);
    for (;;) {
        if (stop.load(std::memory_order_relaxed))
            return std::nullopt;
        const qint64 read = file.read(block.data(), blockSize);
        if (read < 0)
            return std::nullopt;
        // An empty file ends at the first read and gets the digest of no bytes, not a failure.
        if (read == 0)
            return hash.result();
        if (!hash.add(block.constData(), read))
            return std::nullopt;
    }
}

FileStamp fileStampOf(const QString &path)
{
    const QFileInfo file(path);
    FileStamp stamp;
    // Anything but a regular file keeps the size of -1, which even an empty file (0) does not
    // share.
    if (file.isFile()) {
        stamp.size = file.size();
        stamp.modified = file.lastModified().toMSecsSinceEpoch();
    }
    return stamp;
}

FileDigest::FileDigest(QString path) : filePath(std::move(path))
{
}

FileDigest::~FileDigest()
{
    finish();
}

void FileDigest::finish()
{
    if (!run)
        return;
    run->stop = true;
    run->result.wait();
    run.reset();
}

void FileDigest::start(FileStamp stamp)
{
    finish();
    run = std::make_unique<Run>();
    run->stamp = stamp;
    // The thread refers to the flag inside the heap-held Run, while std::async copies the path and
    // the stamp.
    const std::atomic<bool> &stop = run->stop;
    run->result =
        std::async(std::launch::async, digestOf, filePath, stamp, std::cref(stop)).share();
}

void FileDigest::refresh()
{
    const FileStamp now = fileStampOf(filePath);
    // A failed result is kept too: the file is not tried again until its stamp changes.
    if (!run || !(now == run->stamp))
        start(now);
}

bool FileDigest::isReady() const
{
    return run && run->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

FileDigest::Result FileDigest::current()
{
    // A file written while it was read is read again, a few times at most.
    for (int attempt = 0;; ++attempt) {
        refresh();
        const Result result = run->result.get();
        // Attempts 0, 1 and 2 make three reads at most; the third result is returned even if the
        // file changed again.
        if (attempt == 2 || fileStampOf(filePath) == result.stamp)
            return result;
    }
}
