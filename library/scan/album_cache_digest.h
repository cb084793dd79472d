#pragma once

#include <QByteArray>
#include <QString>

// The digest file beside the album cache: the cache's name followed by ".crc", one CRC-32 of
// the cache (the inverted form, 8 hexadecimal digits) a line. Flipped bits in the cache still
// parse as other albums; the digest tells them apart. A CRC, not a cryptographic digest: it
// guards against damage, not against whoever may write the user's files, and it must cost the
// start next to nothing (a library of 100,000 songs is a cache of about 10 MB). The cache stays
// as other readers know it, and a cache without a digest file (written before digests were
// kept, or by hand) is taken as it is.
//
// The cache and its digest are two files, replaced one after the other. While a save is under
// way the digest file lists the new cache's digest and those it listed before, so a save cut
// at any moment leaves a cache whose digest is listed: only damage is ever taken for damage.
//
// Any thread; two callers must not save the same cache at once.

// True when there is no digest file or the bytes' digest is among its lines.
bool CacheMatchesDigest(const QString& cachePath, const QByteArray& bytes);

// Replaces the cache by `content` (SaveFileSafely, with the daily backup after `backupMinutes`)
// and its digest file along with it. False when the cache was not replaced; a digest file that
// cannot be written is removed, so the new cache is never called damaged.
bool SaveCacheWithDigest(const QString& cachePath, const QByteArray& content, int backupMinutes);
