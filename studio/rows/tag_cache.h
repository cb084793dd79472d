#pragma once

#include "tags/facade/mp3_tag.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>

class TFileRow;

// The tags of rows that left the list, kept for the program run so that going back to a folder
// shows it without reading its files again. An entry is found only by the same path, size and
// last write to the nanosecond, so a file changed in between is read again rather than shown
// (and later saved) with its old tags. Main thread only.

struct TTagCacheKey {
    QString Path;
    uint64_t Size = 0;
    int64_t LastWriteNs = 0;

    bool operator==(const TTagCacheKey&) const = default;
};
struct TTagCacheKeyHash {
    size_t operator()(const TTagCacheKey& key) const;
};

// The row's key from the stamp the list read for it.
TTagCacheKey TagCacheKey(const TFileRow& row);
// The file's size and last write (nanoseconds since 1970) as the system reports them now;
// false when it cannot be asked. `path` in the form of platform/files/file_name_bytes.h.
bool ReadFileStamp(const QString& path, uint64_t& size, int64_t& lastWriteNs);

class TTagCache {
public:
    // Keeps the tag (replacing an entry of the same key).
    void Put(const TTagCacheKey& key, std::unique_ptr<TMP3Tag> tag);
    // The entry's tag, which leaves the cache; null when there is none.
    std::unique_ptr<TMP3Tag> Take(const TTagCacheKey& key);
    void Clear() { tags_.clear(); }
    int Count() const { return static_cast<int>(tags_.size()); }

private:
    std::unordered_map<TTagCacheKey, std::unique_ptr<TMP3Tag>, TTagCacheKeyHash> tags_;
};
