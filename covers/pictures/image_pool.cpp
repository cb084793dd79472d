/*
 * Shares decoded pictures between holders, with one counted entry per file name and kind. GetImage
 * hands out an entry, Release gives it back and drops it when the count reaches zero, and
 * Invalidate makes the next GetImage decode the file again into the same entry. The entries are
 * touched under the pool's lock, while decoding runs outside it. Each successful GetImage needs
 * one Release with the same kind.
 */
#include "covers/pictures/image_pool.h"

#include "drawing/bitmap32.h"
#include "drawing/bitmap_loading.h"
#include "drawing/bitmap_sizes.h"
#include "foundation/text/log.h"

#include <mutex>

namespace {

// Unlocks on every way out of a scope, which the early returns in the pool's methods rely on.
struct TPoolLocker {
    explicit TPoolLocker(TThreadLock& lock) : lock_(lock) { lock_.Lock(); }
    ~TPoolLocker() { lock_.Unlock(); }
    TPoolLocker(const TPoolLocker&) = delete;
    TPoolLocker& operator=(const TPoolLocker&) = delete;
    TThreadLock& lock_;
};

// A file used for two kinds has two entries, since the kind affects decoding: a.jpg as kind 2
// becomes a.jpg2.
QString keyOf(const QString& fileName, int kind)
{
    return fileName + QString::number(kind);
}

// The album and artist pictures of the main picture keep their decoded size; the others
// are framed to the kind's size so that every cover of a row is alike.
std::shared_ptr<const TBitmap32> decode(const QString& fileName, int kind, int margin, int minSize,
                                        double zoom, int width, int height)
{
    try {
        std::unique_ptr<TBitmap32> picture
            = LoadSizedImage(fileName, width, height, margin, minSize, minSize, false, sfLanczos, zoom, 0.0);
        if (!picture || picture->IsEmpty())
            return nullptr;
        if (kind == 2 || kind == 3)
            return std::shared_ptr<const TBitmap32>(std::move(picture));
        auto framed = std::make_shared<TBitmap32>();
        framed->SetSize(width, height);
        // Gives the area that the fitted picture doesn't cover a defined colour.
        framed->Clear(0xFF000000u);
        int fitW = 0;
        int fitH = 0;
        int x = 0;
        int y = 0;
        FitBitmap(*picture, width, height, 0.0, zoom, fitW, fitH, x, y);
        picture->StretchFilter = sfLanczos;
        picture->DrawTo(*framed, QRect(x, y, fitW, fitH));
        framed->CopyPictureInfo(*picture);
        return framed;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

namespace {
TImagePool gProcessPool;
}  // namespace

TImagePool* gImagePool = &gProcessPool;

// Copies the shared pointer under the lock, because GetImage may replace the picture after a
// reload. The caller's copy keeps the old bitmap alive past that.
std::shared_ptr<const TBitmap32> TPooledPicture::Picture() const
{
    TPoolLocker lock(lock_);
    return picture_;
}

TImagePool::~TImagePool() = default;

TPooledPicture* TImagePool::GetImage(const QString& fileName, int kind, int margin, int minSize, double zoom,
                                     int width, int height)
{
    const QString key = keyOf(fileName, kind);
    bool hadPicture = false;
    {
        TPoolLocker lock(*this);
        auto found = entries_.find(key);
        if (found != entries_.end()) {
            // A fresh entry is returned as it is; margin, minSize, zoom and the size matter only
            // when a decode takes place.
            if (!found->second->stale_) {
                ++found->second->refCount_;
                return found->second.get();
            }
            hadPicture = found->second->picture_ != nullptr;
        }
    }
    // A zero size turns the call into a mere lookup, which succeeds only for a picture that is
    // pooled and not stale.
    if (width == 0 || height == 0)
        return nullptr;
    // Runs without the lock so that other threads can use the pool meanwhile. The entry may appear
    // or go during that time, hence the second lookup below.
    std::shared_ptr<const TBitmap32> picture = decode(fileName, kind, margin, minSize, zoom, width, height);
    if (!picture) {
        LogError(QStringLiteral("AlbumBitmaps: Error loading image:") + fileName);
        // Called only when a stale entry still had a picture, meaning a file that loaded before
        // now fails. A file failing on its first load is just logged.
        if (hadPicture && OnFileFailed)
            OnFileFailed(fileName);
        return nullptr;
    }
    TPoolLocker lock(*this);
    auto found = entries_.find(key);
    if (found != entries_.end()) {
        // Stale, or decoded meanwhile by another thread: the entry takes the new picture whole.
        found->second->picture_ = std::move(picture);
        found->second->stale_ = false;
        ++found->second->refCount_;
        return found->second.get();
    }
    std::unique_ptr<TPooledPicture> entry(new TPooledPicture(*this, fileName));
    entry->picture_ = std::move(picture);
    TPooledPicture* result = entry.get();
    // The count isn't raised on this path, so the first holder relies on the count a new
    // TPooledPicture starts with.
    entries_.emplace(key, std::move(entry));
    return result;
}

void TImagePool::Release(TPooledPicture* picture, int kind)
{
    if (!picture)
        return;
    // The name is read from the picture itself, so the pointer must still be alive. The release
    // that brings the count to zero destroys the object, and no holder may use it afterwards.
    TPoolLocker lock(*this);
    auto found = entries_.find(keyOf(picture->fileName_, kind));
    if (found == entries_.end() || found->second.get() != picture)
        return;
    if (--picture->refCount_ <= 0)
        entries_.erase(found);
}

void TImagePool::ReleaseList(std::vector<TPooledPicture*>& pictures, int kind)
{
    TPoolLocker lock(*this);
    // Release takes the lock again while it is held here, so the lock must allow re-entry by the
    // same thread.
    for (TPooledPicture* picture : pictures)
        Release(picture, kind);
    pictures.clear();
}

void TImagePool::Invalidate(TPooledPicture* picture, int kind)
{
    if (!picture)
        return;
    TPoolLocker lock(*this);
    auto found = entries_.find(keyOf(picture->fileName_, kind));
    // The count and the old picture stay, so holders can go on showing it until a later GetImage
    // brings the new one.
    if (found != entries_.end() && found->second.get() == picture)
        picture->stale_ = true;
}

bool TImagePool::Rename(TPooledPicture* picture, const QString& newFileName, int kind)
{
    if (!picture)
        return false;
    TPoolLocker lock(*this);
    auto found = entries_.find(keyOf(picture->fileName_, kind));
    const QString newKey = keyOf(newFileName, kind);
    // A new key that is already taken is refused, which includes renaming a picture to the name it
    // already has.
    if (found == entries_.end() || found->second.get() != picture || entries_.count(newKey) != 0)
        return false;
    // Moved out before the erase so that the object survives and the holders' pointers stay valid.
    // Name and key must change together, because Release finds the entry through fileName_.
    std::unique_ptr<TPooledPicture> entry = std::move(found->second);
    entries_.erase(found);
    entry->fileName_ = newFileName;
    entries_.emplace(newKey, std::move(entry));
    return true;
}

int TImagePool::HolderCount(const QString& fileName, int kind)
{
    TPoolLocker lock(*this);
    auto found = entries_.find(keyOf(fileName, kind));
    return found == entries_.end() ? 0 : found->second->refCount_;
}
