// The limits on decoded pictures: per kind the manager counts the records that hold pictures
// and releases those no longer shown (the record stays; its pictures go back to the pool and
// the next request loads them again). Browser and small covers are trimmed as soon as their
// maximum is passed, the two main-picture kinds keep a short most-recently-shown list, and the
// window flushes every kind down to its minimum while the program is in the background.
#include "covers/manager/album_bitmaps.h"

#include "covers/manager/album_bitmaps_locker.h"
#include "drawing/bitmap32.h"
#include "foundation/text/log.h"
#include "library/model/song.h"
#include "platform/vcl/clock/clock.h"

#include <algorithm>
#include <vector>

// Position in the record walk where the next Trim begins. All kinds share it, so it can lie past
// the end of a kind with fewer records.
int gTrimCursor = 0;
// Clock time of the last pass that fell short, shared by all kinds; 0 means there was none yet.
qint64 gLastTrimTick = 0;

namespace {

// After a pass that could not free enough, trimming rests this long: the window shows every
// record it holds, and walking them again at each paint would free nothing.
constexpr qint64 kTrimPauseMs = 5000;

// Edge length of a picture of this kind; the estimates below treat pictures as square.
int pictureSize(int kind)
{
    switch (kind) {
    case pkCover:
        return gDefaultCoverSize;
    case pkAlbum:
    case pkArtist:
        return gMainPictureSize;
    default:
        return gSmallPictureSize;
    }
}

}  // namespace

// Called from PostLoadImage once a record's load has ended: counts the record as loaded and
// applies the limit of its kind. A record without pictures is ignored.
void TAlbumBitmaps::NoteShown(TPicInfo* record)
{
    if (!record || !record->HasPictures())
        return;
    const size_t kind = size_t(record->Kind);
    // A stamp of 0 marks a record not counted yet, so showing it again does not count it twice.
    // With 7 records loaded, the next one gets stamp 8 and the count becomes 8.
    if (record->LoadStamp == 0) {
        record->LoadStamp = ++LoadedCount[kind];
        FlushNeeded = true;
    }
    switch (record->Kind) {
    case pkCover:
    case pkSmallCover:
    case pkCompilation:
        FlushNeeded = true;
        // With a maximum of 50 and 52 loaded, Trim is asked for 2. The record just shown is passed
        // as protected, or it could be released right before it is painted.
        if (LoadedCount[kind] > MaxLoaded[kind])
            Trim(record->Kind, LoadedCount[kind] - MaxLoaded[kind], record);
        break;
    case pkAlbum:
    case pkArtist: {
        std::vector<TPicInfo*>& recent = RecentLists[kind];
        if (!recent.empty() && recent.front() == record)
            break;
        // The old entry is taken out before the record goes to the front, so the list never holds
        // a record twice.
        recent.erase(std::remove(recent.begin(), recent.end(), record), recent.end());
        recent.insert(recent.begin(), record);
        // Reaching the capacity cuts the list to the minimum, not by one. With capacity 5 and
        // minimum 2, the fifth record causes the three oldest to be released and the two newest to
        // stay, so the next cuts are some records away.
        if (int(recent.size()) < RecentCapacity[kind])
            break;
        const int keep = std::max(0, MinLoaded[kind]);
        for (int i = int(recent.size()) - 1; i >= keep; --i) {
            recent[size_t(i)]->Release();
            if (LoadedCount[kind] > 0)
                --LoadedCount[kind];
        }
        if (int(recent.size()) > keep)
            recent.resize(size_t(keep));
        break;
    }
    default:
        break;
    }
}

// True only if pictures were really released, which is what the callers count. Without force, a
// main picture that is on show is kept in any case, while covers are checked against the window
// only with askWindow. While IsItemShown is unset, nothing counts as shown.
bool TAlbumBitmaps::ReleaseRecord(TPicInfo* record, bool force, bool askWindow)
{
    if (!record || !record->HasPictures())
        return false;
    const int kind = record->Kind;
    if (!force && IsItemShown) {
        const bool mainPicture = kind == pkAlbum || kind == pkArtist;
        const bool smallCover = askWindow && (kind == pkSmallCover || kind == pkCompilation);
        const bool browserCover = askWindow && kind == pkCover;
        if ((mainPicture || smallCover || browserCover)
            && IsItemShown(record->Item, smallCover, browserCover, mainPicture))
            return false;
    }
    record->Release();
    if (LoadedCount[size_t(kind)] > 0)
        --LoadedCount[size_t(kind)];
    return true;
}

bool TAlbumBitmaps::Trim(int kind, int count, TPicInfo* protect)
{
    if (count <= 0)
        return true;
    // The pause holds for all kinds, so a cover pass that fell short also holds back trimming of
    // small covers for 5 seconds.
    const qint64 now = vcl::ClockMs();
    if (gLastTrimTick != 0 && now - gLastTrimTick < kTrimPauseMs)
        return false;
    const bool covers = kind == pkCover;
    // The walk over covers also removes entries from preloaded_, which this lock guards.
    if (covers)
        PreloadLock.Lock();
    std::vector<TPicInfo*> records;
    for (const auto& [key, record] : records_[size_t(kind)])
        records.push_back(record.get());
    const int total = int(records.size());
    // The walk starts at the cursor and wraps: with 10 records and cursor 7 it visits 7, 8, 9 and
    // then 0 to 7. A cursor of 12 leaves the first loop empty and the second covers 0 to 9. A
    // position met twice does no harm, as a released record has no pictures left.
    std::vector<int> order;
    for (int i = std::max(0, gTrimCursor); i < total; ++i)
        order.push_back(i);
    for (int i = 0; i <= std::min(total - 1, gTrimCursor); ++i)
        order.push_back(i);
    bool reached = false;
    for (const int position : order) {
        TPicInfo* record = records[size_t(position)];
        // The album leaves the preload list even when its record is then kept.
        if (covers)
            preloaded_.erase(OwnerAlbumOf(record->Item));
        if (record == protect || !ReleaseRecord(record, false, true))
            continue;
        if (--count == 0) {
            // The next pass goes on behind the last released record, which spreads the releases
            // over all records instead of hitting the first ones again.
            gTrimCursor = position + 1;
            reached = true;
            break;
        }
    }
    if (!reached)
        gLastTrimTick = now;
    if (covers)
        PreloadLock.Unlock();
    return false;
}

// With 12 loaded and 10 to keep, Trim is asked for 2; with 8 loaded the difference becomes 0 and
// Trim returns at once.
bool TAlbumBitmaps::TrimTo(int kind, int keep)
{
    return Trim(kind, std::max(0, LoadedCount[size_t(kind)] - keep), nullptr);
}

// NoteShown sets FlushNeeded, so repeated calls cost nothing until another picture has been shown.
void TAlbumBitmaps::FlushImageCache()
{
    if (!FlushNeeded)
        return;
    const std::array<int, kPictureKindCount> minimum = MinLoaded;
    bool flushed = false;
    {
        TThreadLockHolder lock(PreloadLock);
        if (!preloaded_.empty()) {
            LogLine(QStringLiteral("Flushing Images clearing preload list"));
            preloaded_.clear();
            flushed = true;
        }
    }
    bool announced = false;
    for (int kind = 0; kind < kPictureKindCount; ++kind) {
        // Small covers and compilation pictures are passed over here, whatever their count.
        if (kind == pkSmallCover || kind == pkCompilation
            || LoadedCount[size_t(kind)] <= minimum[size_t(kind)])
            continue;
        if (!announced) {
            LogLine(QStringLiteral("Flushing Images"));
            announced = true;
        }
        std::vector<TPicInfo*> records;
        for (const auto& [key, record] : records_[size_t(kind)])
            records.push_back(record.get());
        for (TPicInfo* record : records) {
            // Pictures the window still shows are refused, so a kind can end up above its minimum.
            if (!ReleaseRecord(record, false, true))
                continue;
            flushed = true;
            if (LoadedCount[size_t(kind)] <= minimum[size_t(kind)])
                break;
        }
    }
    if (flushed)
        LogLine(QStringLiteral("Images Flushed"));
    FlushNeeded = false;
}

// Four bytes per pixel: 10 pictures of size 200 make 10 * 200 * 200 * 4 = 1600000 bytes. The
// product is computed in 64 bits.
qint64 TAlbumBitmaps::EstimateBytes(int kind, int count)
{
    const qint64 size = pictureSize(kind);
    return qint64(count) * size * size * 4;
}

quint32 TAlbumBitmaps::LoadedBytes(int kind) const
{
    return quint32(EstimateBytes(kind, LoadedCount[size_t(kind)]));
}

// The reverse of EstimateBytes, rounded down: 1000000 bytes at size 200 hold 6 pictures of 160000
// bytes each. The size of the kind must not be 0, since it is the divisor.
int TAlbumBitmaps::CountForBytes(quint32 bytes, int kind)
{
    const qint64 size = pictureSize(kind);
    return int(qint64(bytes) / (size * size * 4));
}
