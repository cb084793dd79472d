/*
 * Checks how the manager counts loaded records by kind, and which ones it lets go when a limit is
 * passed or a flush is asked for. The tests fill records by hand through filled(), and show() then
 * reports them with NoteShown, which counts them and may start a trim. What may be freed depends
 * in part on IsItemShown, which the fixture answers from shown_ while it counts the questions. The
 * trim cursor and the tick of the last trim are globals shared by the tests, so the constructor
 * resets them for each one.
 */
#include "covers/manager/album_bitmaps.h"
#include "drawing/bitmap32.h"
#include "library/model/album.h"
#include "platform/vcl/clock/fake_clock.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

namespace {

// A manager without window or threads' work, with albums whose records the test fills by hand
// and a window hook that answers "shown" as the test says, counting the questions.
class CacheLimitsTest : public ::testing::Test {
protected:
    // The clock starts at 100000 ms, far more than the 5 second rest after the zeroed
    // gLastTrimTick, so a first trim is never held back.
    CacheLimitsTest() : clock_(100000)
    {
        gTrimCursor = 0;
        gLastTrimTick = 0;
        manager_.IsItemShown = [this](TModelItem*, bool, bool, bool) {
            ++questions_;
            return shown_;
        };
    }
    // The body runs before the members are destroyed. As albums_ is declared after manager_ it
    // goes first, so the threads must have stopped by then.
    ~CacheLimitsTest() override { manager_.StopThreads(); }

    TAlbum* album(int i)
    {
        // Grows the list up to i, so album(99) on an empty list makes 100 albums. They are held by
        // pointer, so an address handed out earlier stays valid when the vector reallocates.
        while (int(albums_.size()) <= i) {
            auto added = std::make_unique<TAlbum>(
                QStringLiteral("/music/album %1").arg(albums_.size(), 4, 10, QLatin1Char('0')));
            albums_.push_back(std::move(added));
        }
        return albums_[size_t(i)].get();
    }

    // The record of album i for the kind, holding one picture.
    TPicInfo* filled(int i, int kind)
    {
        TPicInfo* record = manager_.GetRecord(album(i), kind);
        // A picture is added only when the record has none, so a released record is refilled here
        // and a filled one keeps its single picture.
        if (!record->HasPictures()) {
            auto bitmap = std::make_shared<TBitmap32>();
            bitmap->SetSize(2, 2);
            record->AddPicture(std::make_unique<TRecordPicture>(bitmap));
            record->Unloaded = false;
        }
        return record;
    }

    // Filling must come first, because NoteShown does not count a record without pictures.
    TPicInfo* show(int i, int kind)
    {
        TPicInfo* record = filled(i, kind);
        manager_.NoteShown(record);
        return record;
    }

    vcl::FakeClock clock_;
    TAlbumBitmaps manager_ {0};
    std::vector<std::unique_ptr<TAlbum>> albums_;
    bool shown_ = true;
    int questions_ = 0;
};

TEST_F(CacheLimitsTest, ShownRecordIsCountedOnce)
{
    TPicInfo* record = show(0, pkCover);
    EXPECT_EQ(manager_.GetLoadedCount(pkCover), 1);
    EXPECT_EQ(record->LoadStamp, 1);
    EXPECT_TRUE(manager_.FlushNeeded);
    manager_.NoteShown(record);
    EXPECT_EQ(manager_.GetLoadedCount(pkCover), 1);
    TPicInfo* empty = manager_.GetRecord(album(1), pkCover);
    manager_.NoteShown(empty);
    EXPECT_EQ(empty->LoadStamp, 0) << "a record without pictures is not counted";
}

// This is the third counting, yet the stamp is 2: two counted, one released, one counted again.
// The stamp agrees with the loaded count after the counting, not with a running total.
TEST_F(CacheLimitsTest, ReleasedRecordIsCountedAgainWhenDrawn)
{
    TPicInfo* record = show(0, pkCover);
    show(1, pkCover);
    EXPECT_TRUE(manager_.ReleaseRecord(record, true, true));
    EXPECT_EQ(manager_.GetLoadedCount(pkCover), 1);
    EXPECT_EQ(record->LoadStamp, 0);
    EXPECT_TRUE(record->Unloaded);
    show(0, pkCover);
    EXPECT_EQ(manager_.GetLoadedCount(pkCover), 2);
    EXPECT_EQ(record->LoadStamp, 2);
}

TEST_F(CacheLimitsTest, ReleaseAsksTheWindowByKind)
{
    // Covers are asked about only when askWindow is set, while the pkAlbum row asks even without
    // it. The pkPlaylist row is released with no question although it is shown, and force skips
    // the question too.
    const struct {
        int kind;
        bool force;
        bool askWindow;
        bool shown;
        bool expectedReleased;
        int expectedQuestions;
    } cases[] = {
        {pkCover, false, true, true, false, 1},       {pkCover, false, false, true, true, 0},
        {pkSmallCover, false, true, true, false, 1},  {pkAlbum, false, false, true, false, 1},
        {pkArtist, false, true, false, true, 1},      {pkPlaylist, false, true, true, true, 0},
        {pkCompilation, false, true, true, false, 1}, {pkAlbum, true, true, true, true, 0},
    };
    int i = 0;
    for (const auto& c : cases) {
        TPicInfo* record = filled(i++, c.kind);
        shown_ = c.shown;
        questions_ = 0;
        EXPECT_EQ(manager_.ReleaseRecord(record, c.force, c.askWindow), c.expectedReleased)
            << "kind " << c.kind;
        EXPECT_EQ(questions_, c.expectedQuestions) << "kind " << c.kind;
    }
    EXPECT_FALSE(manager_.ReleaseRecord(nullptr, true, true));
    // Album 99 lies beyond those used by the cases, so its record has no pictures. There is
    // nothing to release, and even force gives false.
    EXPECT_FALSE(manager_.ReleaseRecord(manager_.GetRecord(album(99), pkCover), true, true));
}

// Every cover is on the screen: the pass that the 201st cover starts frees nothing, and the
// trims that follow rest for 5 seconds of the clock.
TEST_F(CacheLimitsTest, FruitlessTrimRestsForFiveSeconds)
{
    for (int i = 0; i < 200; ++i)
        show(i, pkCover);
    // No limit is set in this test, so the default applies: 200 covers fit without a single
    // question, and one more starts the pass.
    EXPECT_EQ(questions_, 0);
    show(200, pkCover);
    EXPECT_GE(questions_, 200) << "one walk over the other records";
    EXPECT_EQ(manager_.GetLoadedCount(pkCover), 201);
    EXPECT_EQ(gLastTrimTick, 100000);

    // The rest counts from the tick 100000 noted by the fruitless pass. At 104999 only 4999 ms
    // have gone and no walk happens; at 105000 the full 5000 ms are reached, and the boundary
    // itself already allows a walk.
    const struct {
        qint64 advanceTo;
        bool expectWalk;
    } steps[] = {{101000, false}, {104999, false}, {105000, true}};
    int next = 201;
    for (const auto& step : steps) {
        clock_.Sleep(step.advanceTo - clock_.NowMs());
        questions_ = 0;
        show(next++, pkCover);
        EXPECT_EQ(questions_ > 0, step.expectWalk) << "at " << step.advanceTo;
    }
}

// The records of a kind in map order, and the first at or after `from` (wrapping) that holds
// pictures and is not `drawn`: the one a trim pass starting there releases.
int nextReleasable(const TAlbumBitmaps& manager, int kind, int from, const TPicInfo* drawn)
{
    std::vector<TPicInfo*> records;
    for (const auto& [key, record] : manager.RecordsOf(kind))
        records.push_back(record.get());
    for (int step = 0; step < int(records.size()); ++step) {
        // The cursor may stand behind the last record, so the position wraps: from 4 among 6
        // records the order is 4, 5, 0, 1, 2, 3. With an empty map the loop body never runs, so
        // there is no division by zero.
        const int position = (from + step) % int(records.size());
        if (records[size_t(position)] != drawn && records[size_t(position)]->HasPictures())
            return position;
    }
    return -1;
}

TEST_F(CacheLimitsTest, TrimSparesTheRecordBeingDrawnAndMovesItsCursor)
{
    shown_ = false;
    manager_.SetImageCacheMax(3, pkCover);
    for (int i = 0; i < 3; ++i)
        show(i, pkCover);
    for (int next = 3; next < 6; ++next) {
        // The record is filled but not yet reported, so it is already in the map when the victim
        // is worked out. The prediction must precede NoteShown, which moves the cursor and takes
        // the victim's pictures away.
        TPicInfo* drawn = filled(next, pkCover);
        const int expected = nextReleasable(manager_, pkCover, gTrimCursor, drawn);
        ASSERT_GE(expected, 0);
        TPicInfo* victim = std::next(manager_.RecordsOf(pkCover).begin(), expected)->second.get();
        manager_.NoteShown(drawn);
        EXPECT_FALSE(victim->HasPictures());
        EXPECT_TRUE(drawn->HasPictures());
        EXPECT_EQ(manager_.GetLoadedCount(pkCover), 3);
        EXPECT_EQ(gTrimCursor, expected + 1) << "the cursor stands behind the record released";
        // The tick is written when a pass falls short, as the fruitless trim shows. It stays 0
        // here, so the next round may trim at once although the clock stands still.
        EXPECT_EQ(gLastTrimTick, 0) << "every pass reached its target";
    }
}

TEST_F(CacheLimitsTest, CoverTrimDropsPreloadedThumbnailsOfVisitedAlbums)
{
    manager_.SetImageCacheMax(1, pkCover);
    show(0, pkCover);
    auto thumbnail = std::make_unique<TBitmap32>();
    manager_.SetPreloadedThumb(album(0), std::move(thumbnail));
    // shown_ is still true, so the thumbnail's removal does not depend on the window giving up the
    // cover of album 0.
    show(1, pkCover);
    EXPECT_FALSE(manager_.HasPreloadedThumb(album(0)));
}

TEST_F(CacheLimitsTest, MainPictureKindsKeepTheThreeMostRecent)
{
    for (const int kind : {int(pkAlbum), int(pkArtist)}) {
        std::vector<TPicInfo*> records;
        for (int i = 0; i < 49; ++i)
            records.push_back(show(1000 * kind + i, kind));
        EXPECT_EQ(manager_.GetLoadedCount(kind), kind == pkArtist ? 1 : 49)
            << "artist records of one artist are one record";
        if (kind == pkArtist)
            continue;
        // The fiftieth album record brings the count down to 3: this one, records[48] and
        // records[47]. The window answers "shown" all along, so this trim goes by recency and not
        // by that answer.
        show(1000 * kind + 49, kind);
        EXPECT_EQ(manager_.GetLoadedCount(kind), 3);
        EXPECT_EQ(manager_.RecentLists[size_t(kind)].size(), 3u);
        EXPECT_TRUE(records[48]->HasPictures());
        EXPECT_TRUE(records[47]->HasPictures());
        EXPECT_FALSE(records[46]->HasPictures());
        EXPECT_FALSE(records[0]->HasPictures());
    }
}

TEST_F(CacheLimitsTest, ShowingAgainMovesARecordToTheFront)
{
    TPicInfo* first = show(0, pkAlbum);
    show(1, pkAlbum);
    manager_.NoteShown(first);
    // A size of 2 proves that the repeated record was moved and not entered twice.
    ASSERT_EQ(manager_.RecentLists[pkAlbum].size(), 2u);
    EXPECT_EQ(manager_.RecentLists[pkAlbum].front(), first);
}

TEST_F(CacheLimitsTest, FlushReleasesDownToEachMinimum)
{
    shown_ = false;
    const struct {
        int kind;
        int shown;
        int expected;
    } cases[] = {
        {pkCover, 60, 50},      {pkAlbum, 20, 3},   {pkPlaylist, 30, 10},
        {pkSmallCover, 60, 60}, {pkMosaic, 30, 10}, {pkCompilation, 60, 60},
    };
    int next = 0;
    for (const auto& c : cases) {
        for (int i = 0; i < c.shown; ++i)
            show(next++, c.kind);
    }
    // Capturing starts after the records are shown, so the lines counted below come from the flush
    // alone.
    zv::test::LogCapture log;
    manager_.FlushImageCache();
    for (const auto& c : cases)
        EXPECT_EQ(manager_.GetLoadedCount(c.kind), c.expected) << "kind " << c.kind;
    EXPECT_FALSE(manager_.FlushNeeded);
    const QStringList lines = log.takeLines();
    EXPECT_EQ(lines.count(QStringLiteral("Flushing Images")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("Images Flushed")), 1);
    // FlushNeeded was cleared by the first flush, and only a newly counted record would raise it
    // again, so this call does nothing and logs nothing.
    manager_.FlushImageCache();
    EXPECT_TRUE(log.takeLines().isEmpty()) << "nothing counted since";
}

TEST_F(CacheLimitsTest, FlushEmptiesThePreloadMap)
{
    // A counted cover is needed to raise FlushNeeded; without it the flush would return before it
    // reaches the preload map.
    show(0, pkCover);
    manager_.SetPreloadedThumb(album(5), std::make_unique<TBitmap32>());
    zv::test::LogCapture log;
    manager_.FlushImageCache();
    EXPECT_FALSE(manager_.HasPreloadedThumb(album(5)));
    EXPECT_TRUE(log.takeLines().contains(QStringLiteral("Flushing Images clearing preload list")));
}

TEST_F(CacheLimitsTest, ByteEstimates)
{
    const struct {
        int kind;
        int count;
        qint64 bytes;
    } cases[] = {
        {pkCover, 10, 10LL * 200 * 200 * 4},
        {pkAlbum, 3, 3LL * 500 * 500 * 4},
        {pkArtist, 1, 500LL * 500 * 4},
        {pkSmallCover, 7, 7LL * 90 * 90 * 4},
        {pkCompilation, 0, 0},
        {0, 1, 90LL * 90 * 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TAlbumBitmaps::EstimateBytes(c.kind, c.count), c.bytes) << "kind " << c.kind;
        // The 5 spare bytes check that the division rounds down: 1,600,005 bytes at 160,000 for a
        // cover still make 10.
        EXPECT_EQ(TAlbumBitmaps::CountForBytes(quint32(c.bytes) + 5, c.kind), c.count) << "kind " << c.kind;
    }
    manager_.LoadedCount[pkAlbum] = 5000;
    // The result is 32 bits wide and wraps: 5,000,000,000 bytes come back as 705,032,704.
    EXPECT_EQ(manager_.LoadedBytes(pkAlbum), quint32(5000LL * 500 * 500 * 4 % (1LL << 32)));
}

TEST_F(CacheLimitsTest, TrimToKeepsTheGivenNumber)
{
    shown_ = false;
    for (int i = 0; i < 8; ++i)
        show(i, pkSmallCover);
    EXPECT_TRUE(manager_.TrimTo(pkSmallCover, 10)) << "nothing to do";
    // False does not mean failure. Three of the eight records are released and the target of 5 is
    // reached; true is the answer when the count already fits.
    EXPECT_FALSE(manager_.TrimTo(pkSmallCover, 5));
    EXPECT_EQ(manager_.GetLoadedCount(pkSmallCover), 5);
}

}  // namespace
