#include "library/scan/album_cache_digest.h"

#include "foundation/files/digests.h"
#include "foundation/files/safe_save.h"

#include <QFile>
#include <QList>

namespace {

// Digests kept while saves are cut one after another; more would only be old caches.
constexpr int kMaxListedDigests = 8;
constexpr qint64 kMaxDigestFileBytes = kMaxListedDigests * 10;  // 8 digits and CR LF at most

QString digestPath(const QString& cachePath)
{
    return cachePath + QStringLiteral(".crc");
}

QByteArray digestOf(const QByteArray& bytes)
{
    const quint32 crc = ~CRC32OfBuffer(bytes.constData(), bytes.size());
    return QByteArray::number(crc, 16).rightJustified(8, '0').toUpper();
}

// The digests listed beside the cache; `present` tells whether there is a digest file.
QList<QByteArray> listedDigests(const QString& cachePath, bool& present)
{
    QList<QByteArray> digests;
    QFile file(digestPath(cachePath));
    present = file.open(QIODevice::ReadOnly);
    if (!present)
        return digests;
    for (const QByteArray& line : file.read(kMaxDigestFileBytes).split('\n')) {
        const QByteArray digest = line.trimmed();
        if (!digest.isEmpty())
            digests.append(digest);
    }
    return digests;
}

bool writeDigests(const QString& cachePath, const QList<QByteArray>& digests)
{
    QByteArray text;
    for (const QByteArray& digest : digests)
        text += digest + '\n';
    return SaveFileSafely(digestPath(cachePath), text, 0);
}

}  // namespace

bool CacheMatchesDigest(const QString& cachePath, const QByteArray& bytes)
{
    bool present = false;
    const QList<QByteArray> digests = listedDigests(cachePath, present);
    return !present || digests.contains(digestOf(bytes));
}

bool SaveCacheWithDigest(const QString& cachePath, const QByteArray& content, int backupMinutes)
{
    const QByteArray digest = digestOf(content);
    bool present = false;
    QList<QByteArray> during = listedDigests(cachePath, present);
    if (!present) {
        // A cache from before digests were kept: its own digest stands for it until it is replaced.
        QFile old(cachePath);
        if (old.open(QIODevice::ReadOnly))
            during = {digestOf(old.readAll())};
    }
    during.prepend(digest);
    while (during.size() > kMaxListedDigests)
        during.removeLast();
    if (!writeDigests(cachePath, during)) {
        QFile::remove(digestPath(cachePath));
        return SaveFileSafely(cachePath, content, backupMinutes);
    }
    if (!SaveFileSafely(cachePath, content, backupMinutes))
        return false;
    if (!writeDigests(cachePath, {digest}))
        QFile::remove(digestPath(cachePath));
    return true;
}
