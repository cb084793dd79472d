/*
 * Holds tags under a key of path, size and last write. Put takes ownership and Take hands it back,
 * so a tag has one owner at a time.
 */
#include "studio/rows/tag_cache.h"

#include "platform/files/file_name_bytes.h"
#include "studio/rows/file_row.h"

#include <QHashFunctions>

#include <sys/stat.h>

size_t TTagCacheKeyHash::operator()(const TTagCacheKey& key) const
{
    // Hashes the same three members that equality compares, so equal keys get equal hashes.
    return qHashMulti(0, key.Path, key.Size, key.LastWriteNs);
}

TTagCacheKey TagCacheKey(const TFileRow& row)
{
    return {row.FullPath, row.FileSize, row.LastWriteNs};
}

bool ReadFileStamp(const QString& path, uint64_t& size, int64_t& lastWriteNs)
{
    struct stat info {};
    // On failure both outputs keep their old values.
    if (::stat(EncodeFileNameBytes(path).constData(), &info) != 0)
        return false;
    size = static_cast<uint64_t>(info.st_size);
    // Widened before multiplying, so the product is computed in 64 bits: 2 s and 5 ns give
    // 2,000,000,005.
    lastWriteNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return true;
}

void TTagCache::Put(const TTagCacheKey& key, std::unique_ptr<TMP3Tag> tag)
{
    // A null tag is ignored and leaves an existing entry in place.
    if (tag)
        tags_[key] = std::move(tag);
}

std::unique_ptr<TMP3Tag> TTagCache::Take(const TTagCacheKey& key)
{
    const auto found = tags_.find(key);
    if (found == tags_.end())
        return nullptr;
    std::unique_ptr<TMP3Tag> tag = std::move(found->second);
    tags_.erase(found);
    return tag;
}
