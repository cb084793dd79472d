/*
 * Exercises the picture manager from the request for a picture to the finished record. A request
 * finds or creates the record of an item and kind and hangs a pending load on it; the loader
 * thread works through the queue, and the finished load goes through the test's window back to the
 * manager, which merges it. That last part runs only while the test pumps messages, so loaded
 * state may be looked at only after settle(). Other tests call the post-load step, the status
 * texts and the art search directly, and the last ones check how settings are read and written
 * back.
 */
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/string_list.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "tests/covers/album_bitmaps_fixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST_F(AlbumBitmapsTest, RecordsAreFoundByItemAndKindAndCreatedOnce)
{
    TAlbum* album = addAlbum(QStringLiteral("Jazz"));
    // FindRecord only looks, while GetRecord creates on the first call and afterwards returns the
    // same record. The order matters here: asked after GetRecord, this lookup would no longer be
    // null.
    EXPECT_EQ(manager_->FindRecord(album, pkCover), nullptr);
    TPicInfo* cover = manager_->GetRecord(album, pkCover);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(manager_->GetRecord(album, pkCover), cover);
    EXPECT_EQ(manager_->FindRecord(album, pkCover), cover);
    EXPECT_NE(manager_->GetRecord(album, pkSmallCover), cover);
    EXPECT_EQ(manager_->RecordsOf(pkCover).size(), 1u);
    // Without an item there is nothing to file a record under, so even the creating call returns
    // null.
    EXPECT_EQ(manager_->GetRecord(nullptr, pkCover), nullptr);
    EXPECT_EQ(manager_->FindRecord(album, 0), nullptr);
}

TEST_F(AlbumBitmapsTest, ArtistRecordFollowsTheLatestItem)
{
    TAlbum* first = addAlbum(QStringLiteral("One"));
    TAlbum* second = addAlbum(QStringLiteral("Two"));
    TPicInfo* artist = manager_->GetRecord(first, pkArtist);
    ASSERT_NE(artist, nullptr);
    // Artist records are shared by all albums of an artist, and both albums here carry the name
    // "Artist". The lookup itself also moves the record's Item to the album asked with, which the
    // next check relies on. A cover belongs to one album, so its record is neither shared nor
    // moved.
    EXPECT_EQ(manager_->FindRecord(second, pkArtist), artist) << "both albums are by one artist";
    EXPECT_EQ(artist->Item, second);
    TPicInfo* cover = manager_->GetRecord(first, pkCover);
    EXPECT_EQ(manager_->FindRecord(second, pkCover), nullptr);
    EXPECT_EQ(cover->Item, first);
}

TEST_F(AlbumBitmapsTest, ForcedRequestWithoutRecordCreatesNothing)
{
    TAlbum* album = addAlbum(QStringLiteral("Jazz"));
    // The last argument forces a load, but only for a record that exists. Here none is passed and
    // none is stored, so the call must return null and leave the kind empty. The same call with
    // false would create the record.
    EXPECT_EQ(manager_->GetOrLoadImage(album, pkAlbum, nullptr, true), nullptr);
    EXPECT_TRUE(manager_->RecordsOf(pkAlbum).empty());
}

TEST_F(AlbumBitmapsTest, RequestLoadsThroughTheLoaderAndTheWindow)
{
    TAlbum* album = addAlbum(QStringLiteral("Jazz"));
    // The call returns at once with the load still pending; no picture can be merged before the
    // messages are pumped.
    TPicInfo* record = manager_->GetOrLoadImage(album, pkAlbum, nullptr, false);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsLoading());
    ASSERT_TRUE(settle(pkAlbum));
    EXPECT_EQ(window_.loadsFinished, 1);
    // addAlbum wrote a single picture file, so the finished record holds exactly one picture, and
    // that picture knows the file it came from.
    EXPECT_EQ(record->Count(), 1);
    EXPECT_TRUE(record->Loaded);
    EXPECT_FALSE(record->Unloaded);
    EXPECT_EQ(record->FileNameAt(0), services_.itemFiles.value(album).front());
}

TEST_F(AlbumBitmapsTest, PaintedPlaceholderKeepsASecondRequestFromQueueing)
{
    TAlbum* album = addAlbum(QStringLiteral("Jazz"));
    // With the loader held, no load can finish in between, so the number of pending loads depends
    // on the requests alone.
    manager_->LoadThread()->Suspend();
    TPicInfo* record = manager_->GetOrLoadImage(album, pkAlbum, nullptr, false);
    ASSERT_EQ(record->PendingLoads.size(), 1u);
    MakePlaceholder(*record, false, true, 10, 10);  // what the first paint does
    // The record now shows a placeholder while its load is pending. Asking again must return the
    // same record with one pending load; otherwise repeated requests would pile up loads of the
    // same picture.
    EXPECT_EQ(manager_->GetOrLoadImage(album, pkAlbum, record, false), record);
    EXPECT_EQ(record->PendingLoads.size(), 1u);
    manager_->LoadThread()->Resume();
    ASSERT_TRUE(settle(pkAlbum));
    EXPECT_FALSE(record->IsPlaceholder);
    EXPECT_TRUE(record->Loaded);
}

TEST_F(AlbumBitmapsTest, CoverWithThumbnailIsFilledAtOnce)
{
    TAlbum* album = addAlbum(QStringLiteral("Jazz"));
    // A thumbnail of the default cover size is in place before the request, so the cover is filled
    // from it inside the call and the record is not left loading.
    writePicture(album->GetThumbnailPath(), gDefaultCoverSize, gDefaultCoverSize);
    TPicInfo* record = manager_->GetOrLoadImage(album, pkCover, nullptr, false);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->IsLoading());
    EXPECT_TRUE(record->Loaded);
    EXPECT_EQ(record->Count(), 1);
    // The record is already filled, but the window learns of it by a message, which arrives only
    // once messages are pumped.
    ASSERT_TRUE(zv::test::pumpUntil([&] { return !window_.thumbnailRecords.empty(); }));
    EXPECT_EQ(window_.thumbnailRecords.front(), record);
}

TEST_F(AlbumBitmapsTest, FullCoverLoadWritesTheThumbnail)
{
    // The picture is deliberately not square: the thumbnail must still come out as a square of the
    // default cover size.
    TAlbum* album = addAlbum(QStringLiteral("Jazz"), 640, 600);
    ASSERT_FALSE(QFile::exists(album->GetThumbnailPath()));
    TPicInfo* record = manager_->GetOrLoadImage(album, pkCover, nullptr, false);
    ASSERT_TRUE(settle(pkCover));
    EXPECT_TRUE(record->Loaded);
    QImage thumbnail(album->GetThumbnailPath());
    EXPECT_EQ(thumbnail.size(), QSize(gDefaultCoverSize, gDefaultCoverSize));
    // The thumbnail may exist only under its final name; no file with the extra suffix may stay
    // behind.
    EXPECT_FALSE(QFile::exists(album->GetThumbnailPath() + QStringLiteral(".xxx")));
}

// The window thread reloads everything while the loader waits for it to run its loads: the
// wait serves those loads, the cleared ones leave their records, and every record ends loaded.
TEST_F(AlbumBitmapsTest, ReloadAllWhileLoadsRun)
{
    std::vector<TAlbum*> albums;
    for (int i = 0; i < 24; ++i)
        albums.push_back(addAlbum(QStringLiteral("Album %1").arg(i), 120, 120));
    for (TAlbum* album : albums)
        manager_->GetOrLoadImage(album, pkAlbum, nullptr, false);
    manager_->ReloadAll();
    for (const auto& [key, record] : manager_->RecordsOf(pkAlbum))
        EXPECT_LE(record->PendingLoads.size(), 2u) << "one load in the window's queue, one from the reload";
    ASSERT_TRUE(settle(pkAlbum));
    for (const auto& [key, record] : manager_->RecordsOf(pkAlbum)) {
        EXPECT_TRUE(record->Loaded) << key.toStdString();
        // A record may have been loaded once before the reload and once after it. One picture
        // means that the later load replaced the earlier one and did not add to it.
        EXPECT_EQ(record->Count(), 1) << key.toStdString();
    }
}

TEST_F(AlbumBitmapsTest, StoppingWhileLoadsAreQueuedLeavesNoRecordLoading)
{
    for (int i = 0; i < 12; ++i)
        manager_->GetOrLoadImage(addAlbum(QStringLiteral("Album %1").arg(i), 120, 120), pkAlbum, nullptr,
                                 false);
    // The fixture's destructor calls StopThreads again, so stopping a second time has to be
    // harmless.
    manager_->StopThreads();
    // The condition never holds, so this pumps for the whole 200 ms.
    zv::test::pumpUntil([] { return false; }, 200);  // lets posted loads arrive
    for (const auto& [key, record] : manager_->RecordsOf(pkAlbum))
        EXPECT_FALSE(record->IsLoading()) << key.toStdString();
}

TEST_F(AlbumBitmapsTest, ClearedQueueTakesItsChangesOutOfTheirRecords)
{
    std::vector<TPicInfo*> records;
    for (int i = 0; i < 6; ++i)
        records.push_back(manager_->GetOrLoadImage(addAlbum(QStringLiteral("Album %1").arg(i), 120, 120),
                                                   pkAlbum, nullptr, false));
    manager_->ClearLoadQueue();
    EXPECT_EQ(manager_->LoadThread()->GetCount(), 0);
    // Only the load the loader held may have run (and may be merged already, as the wait
    // serves the window's messages); the cleared ones left their records.
    int loading = 0;
    for (TPicInfo* record : records)
        loading += record->IsLoading() ? 1 : 0;
    EXPECT_LE(loading, 1);
    ASSERT_TRUE(settle(pkAlbum));
    int loaded = 0;
    for (TPicInfo* record : records)
        loaded += record->Loaded ? 1 : 0;
    // A cleared load must not count as loaded: at least five of the six records are still without
    // their picture.
    EXPECT_LE(loaded, 1);
    // Forced, and with the record passed in, this queues a new load for a record whose earlier one
    // may have been cleared.
    manager_->GetOrLoadImage(albums_.back().get(), pkAlbum, records.back(), true);
    ASSERT_TRUE(settle(pkAlbum));
    EXPECT_TRUE(records.back()->Loaded) << "the loader runs on after a clear";
}

TEST_F(AlbumBitmapsTest, LoadsQueuedAtTheEndComeAfterPaintedRequests)
{
    TAlbum* first = addAlbum(QStringLiteral("First"));
    TAlbum* refreshed = addAlbum(QStringLiteral("Refreshed"));
    TAlbum* last = addAlbum(QStringLiteral("Last"));
    TPicInfo* early = manager_->GetOrLoadImage(first, pkAlbum, nullptr, false);
    TPicInfo* cover = manager_->GetRecord(refreshed, pkCover);
    // The load is first hung on its record and then queued. With false it goes to the end of the
    // queue, so it must finish last, even after the request for "Last" that is made later. How the
    // two painted requests are ordered between themselves is not checked.
    manager_->QueueLoad(cover->AddPendingLoad(-1, QString()), false);
    TPicInfo* late = manager_->GetOrLoadImage(last, pkAlbum, nullptr, false);
    ASSERT_TRUE(settle(pkAlbum));
    ASSERT_TRUE(settle(pkCover));
    ASSERT_EQ(window_.finishedOrder.size(), 3u);
    EXPECT_EQ(window_.finishedOrder.back(), cover);
    EXPECT_NE(std::find(window_.finishedOrder.begin(), window_.finishedOrder.end(), early),
              window_.finishedOrder.end());
    EXPECT_NE(std::find(window_.finishedOrder.begin(), window_.finishedOrder.end(), late),
              window_.finishedOrder.end());
}

// A playlist freed while the loader still holds a load of its picture: the load is dropped
// with its records, and a new playlist of the same file starts with records of its own.
TEST_F(AlbumBitmapsTest, FreedPlaylistTakesItsRecordsAndLoadsWithIt)
{
    TAlbum* member = addAlbum(QStringLiteral("Member"), 120, 120);
    const QString file = JoinPath(root_, QStringLiteral("Mix.m3u"));
    auto playlist = std::make_unique<TCompilation>(QStringLiteral("Mix"), file);
    playlist->AddAlbum(member);
    // The fake finds files by item, so the playlist needs an entry of its own to have a picture to
    // load.
    services_.itemFiles.insert(playlist.get(), services_.itemFiles.value(member));

    // Both loads must still be in the queue when the playlist is freed, so the loader is held
    // until then.
    manager_->LoadThread()->Suspend();
    TPicInfo* album = manager_->GetOrLoadImage(member, pkAlbum, nullptr, false);
    // Queued at the head, so the loader comes to it before the album's.
    TPicInfo* mosaic = manager_->GetOrLoadImage(playlist.get(), pkCompilation, nullptr, false);
    ASSERT_NE(mosaic, nullptr);
    ASSERT_TRUE(mosaic->IsLoading());
    ASSERT_EQ(manager_->FindRecord(playlist.get(), pkCompilation), mosaic);
    // Freeing the playlist also removes its records, so mosaic points to nothing from here on and
    // must not be used again.
    playlist.reset();
    EXPECT_TRUE(manager_->RecordsOf(pkCompilation).empty());
    manager_->LoadThread()->Resume();
    ASSERT_TRUE(settle(pkAlbum));
    EXPECT_TRUE(album->Loaded);
    EXPECT_EQ(window_.loadsFinished, 1) << "only the album's load came back";

    // Same title and file as the freed playlist. A record left behind under either would turn up
    // in the next lookup, still tied to the old object.
    TCompilation again(QStringLiteral("Mix"), file);
    again.AddAlbum(member);
    EXPECT_EQ(manager_->FindRecord(&again, pkCompilation), nullptr);
    TPicInfo* fresh = manager_->GetRecord(&again, pkCompilation);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Item, &again);
}

TEST_F(AlbumBitmapsTest, PostLoadStepAnswers)
{
    TAlbum* playing = addAlbum(QStringLiteral("Playing"));
    TAlbum* other = addAlbum(QStringLiteral("Other"));
    manager_->GetPlayingAlbum = [playing] { return playing; };
    // The step answers 1 for a picture that is shown, belongs to the playing album and fits the
    // mode: the album picture in mode 1, the artist picture in mode 2. An artist picture of
    // another album gives 0 once nothing is pending for it. The remaining cases give 1024.
    const struct {
        const char* title;
        TAlbum* album;
        int kind;
        int mode;
        bool shown;
        bool loading;
        int expected;
    } cases[] = {
        {"shown album picture of the playing album", playing, pkAlbum, 1, true, false, 1},
        {"album picture while artist mode", playing, pkAlbum, 2, true, false, 1024},
        {"album picture not shown", playing, pkAlbum, 1, false, false, 1024},
        {"album picture of another album", other, pkAlbum, 1, true, false, 1024},
        {"shown artist picture in artist mode", playing, pkArtist, 2, true, false, 1},
        {"artist picture done loading", other, pkArtist, 2, true, false, 0},
        {"artist picture still loading", other, pkArtist, 2, true, true, 1024},
        {"cover", other, pkCover, 1, true, false, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        manager_->Mode = c.mode;
        // The record is made here and is not filed with the manager; the step judges it by its own
        // fields and the manager's mode and playing album.
        TPicInfo record(c.album, 0, c.kind);
        record.Loaded = true;
        // A pending load is what makes the record count as loading. It is the only difference
        // between the artist cases that expect 0 and 1024.
        if (c.loading)
            record.AddPendingLoad(-1, QString());
        EXPECT_EQ(manager_->PostLoadImage(&record, c.shown), c.expected);
    }
    // Without a record the answer is 0, even when the picture is said to be shown.
    EXPECT_EQ(manager_->PostLoadImage(nullptr, true), 0);
}

TEST_F(AlbumBitmapsTest, PostLoadStepAdvancesFinishedSearchStates)
{
    TAlbum* album = addAlbum(QStringLiteral("Jazz"));
    TPicInfo* cover = manager_->GetRecord(album, pkCover);
    cover->Loaded = true;
    cover->Unloaded = false;
    // One call advances one state: 4 becomes 5 and not 6 at once. State 6 is the end of the row,
    // and 3 lies before it, so both stay as they are.
    for (const auto& [before, after] :
         {std::pair {4, 5}, std::pair {5, 6}, std::pair {6, 6}, std::pair {3, 3}}) {
        cover->SearchState = before;
        manager_->PostLoadImage(cover, false);
        EXPECT_EQ(cover->SearchState, after) << "from " << before;
    }
}

TEST_F(AlbumBitmapsTest, ChangedFirstAlbumPictureReloadsTheCovers)
{
    TAlbum* album = addAlbum(QStringLiteral("Jazz"));
    TPicInfo* main = manager_->GetRecord(album, pkAlbum);
    TPicInfo* cover = manager_->GetRecord(album, pkCover);
    cover->Unloaded = false;
    writePicture(album->GetThumbnailPath(), gDefaultCoverSize, gDefaultCoverSize);
    // The flag works once: the step clears it and passes the reload on to the album's cover
    // record.
    main->RefreshCovers = true;
    manager_->PostLoadImage(main, false);
    EXPECT_FALSE(main->RefreshCovers);
    EXPECT_TRUE(cover->ForceReload);
    EXPECT_TRUE(cover->IsLoading());
    // An old thumbnail left in place would fill the cover again at once, and the changed picture
    // would not be seen.
    EXPECT_FALSE(QFile::exists(album->GetThumbnailPath())) << "the cover's thumbnail is rebuilt";
    ASSERT_TRUE(settle(pkCover));
}

TEST_F(AlbumBitmapsTest, StatusTextsOfPictures)
{
    TAlbum* album = addAlbum(QStringLiteral("Jazz"));
    // An album whose path is a playlist file; it gets an empty text instead of a hint.
    TAlbum playlist(JoinPath(root_, QStringLiteral("lists/mix.m3u")));
    EXPECT_EQ(manager_->GetPictureStatusText(nullptr, pkCover), QStringLiteral("Nothing selected"));
    EXPECT_EQ(manager_->GetPictureStatusText(&playlist, pkCover), QString());
    EXPECT_EQ(manager_->GetPictureStatusText(album, pkAlbum), QStringLiteral("loading..."))
        << "no record yet";

    TPicInfo* main = manager_->GetRecord(album, pkAlbum);
    TPicInfo* cover = manager_->GetRecord(album, pkCover);
    // The album's record has only a placeholder and nothing pending, so its text follows the
    // search state of the cover record: 2 reads as searching, 6 as the invitation to drop a
    // picture.
    main->IsPlaceholder = true;
    cover->SearchState = 2;
    EXPECT_EQ(manager_->GetPictureStatusText(album, pkAlbum), QStringLiteral("searching Album Art"));
    cover->SearchState = 6;
    EXPECT_EQ(manager_->GetPictureStatusText(album, pkAlbum), QStringLiteral("drop album art here"));
    // A pending load comes before the search state, which still stands at 6.
    main->AddPendingLoad(-1, QString());
    EXPECT_EQ(manager_->GetRecordStatusText(main, -1), QStringLiteral("loading..."));
}

TEST_F(AlbumBitmapsTest, NeedsLoadUnlessLoadedOrPreloaded)
{
    TAlbum* album = addAlbum(QStringLiteral("Jazz"));
    EXPECT_TRUE(manager_->NeedsLoad(album, pkCover));
    auto thumbnail = std::make_unique<TBitmap32>();
    thumbnail->SetSize(8, 8);
    // A preloaded thumbnail is enough for the cover to need no load, although the album has no
    // cover record yet.
    manager_->SetPreloadedThumb(album, std::move(thumbnail));
    EXPECT_FALSE(manager_->NeedsLoad(album, pkCover));
    EXPECT_TRUE(manager_->HasPreloadedThumb(album));
    // Taking hands the thumbnail over and empties its place, so it can be taken only once.
    EXPECT_NE(manager_->TakePreloadedThumb(album), nullptr);
    EXPECT_FALSE(manager_->HasPreloadedThumb(album));
    TPicInfo* record = manager_->GetRecord(album, pkCover);
    // The bitmap is empty: the answer rests on the record holding a picture and on its flags, not
    // on pixels.
    record->AddPicture(std::make_unique<TRecordPicture>(std::make_shared<TBitmap32>()));
    record->Unloaded = false;
    EXPECT_FALSE(manager_->NeedsLoad(album, pkCover));
    // The picture is still there, but a placeholder does not count as loaded, so the album needs a
    // load again.
    record->IsPlaceholder = true;
    EXPECT_TRUE(manager_->NeedsLoad(album, pkCover));
}

TEST_F(AlbumBitmapsTest, StoppingTheSearchCancelsQueuedSearchesOnly)
{
    // These are shared with the search thread and captured by reference. The search has to end
    // before the test returns, or it would go on using variables that no longer exist.
    std::atomic<bool> release {false};
    std::atomic<TPicInfo*> inHand {nullptr};
    std::atomic<bool> ended {false};
    // One search at a time: the first is in hand, the second waits in the balancer for a free
    // thread, the third in the queue.
    manager_->MaxThreads = 1;
    manager_->Search().SearchProcedure = [&](AutoArtSearchJob& job) {
        auto* record = static_cast<TPicInfo*>(&job);
        // Set before the record is published through inHand, so once the test sees the record it
        // also sees state 2.
        record->SearchState = 2;
        inHand = record;
        // Keeps the only search thread busy until the test lets go, so the other two searches
        // cannot start.
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ended = true;
    };
    std::vector<TPicInfo*> records;
    for (int i = 0; i < 3; ++i) {
        TPicInfo* record = manager_->GetRecord(addAlbum(QStringLiteral("Album %1").arg(i)), pkCover);
        manager_->QueueAlbumArtSearch(record, false, false);
        records.push_back(record);
    }
    ASSERT_TRUE(zv::test::pumpUntil([&] { return inHand.load() != nullptr; }, 5000));
    // The count covers the search in hand as well as the two waiting ones. Cancelling those two
    // must bring it from 3 to 1.
    EXPECT_EQ(manager_->Search().SearchesQueued, 3);
    EXPECT_NE(records[0]->SearchAlbum, nullptr);
    manager_->StopAlbumArtSearch();
    EXPECT_TRUE(zv::test::pumpUntil([&] { return manager_->Search().SearchesQueued == 1; }, 5000));
    EXPECT_EQ(inHand.load()->SearchState, 2);
    // The cancelled records go back to 0 and can be searched for again; the one in hand keeps its
    // state 2.
    for (TPicInfo* record : records) {
        if (record != inHand.load()) {
            EXPECT_EQ(record->SearchState, 0);
        }
    }
    // Lets the held search finish and waits for its last write before the shared variables go out
    // of scope.
    release = true;
    EXPECT_TRUE(zv::test::pumpUntil([&] { return ended.load(); }, 5000));
}

// A record's search runs on the manager's search with the manager's "AutoArt" settings: an album
// folder with a picture ends it as "present" when the web is to be asked only without one.
TEST_F(AlbumBitmapsTest, ARecordsSearchRunsWithTheManagersSettingsAndReportsToTheRecord)
{
    // Both settings are needed: the first has the search look into the folder, where addAlbum put
    // folder.png, and the second makes that find enough to end it without asking the web.
    manager_->ScanAlbumFolder = true;
    manager_->SearchInternetOnlyIfNotFoundInAlbumFolder = true;
    TPicInfo* record = manager_->GetRecord(addAlbum(QStringLiteral("Framed")), pkCover);
    manager_->QueueAlbumArtSearch(record, false, false);
    ASSERT_EQ(manager_->Search().SearchesQueued, 1);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return record->SearchResult != kSearchNothing; }, 5000));
    // The test's window ignores every message but those about loads, so the finished search is
    // handed to the manager's search here, before the state and the counts are looked at.
    EXPECT_TRUE(manager_->Search().AutoArtResult(record, false));
    EXPECT_EQ(record->SearchState, kSearchPresent);
    EXPECT_EQ(manager_->Search().SearchesPresent, 1);
    EXPECT_EQ(manager_->Search().GetPendingSearchCount(), 0);
}

TEST_F(AlbumBitmapsTest, SearchAlbumsStartsSearchesForAlbumsWithoutPictures)
{
    TAlbum* loaded = addAlbum(QStringLiteral("Loaded"));
    TAlbum* finished = addAlbum(QStringLiteral("Finished"));
    TAlbum* unseen = addAlbum(QStringLiteral("Unseen"));
    TPicInfo* loadedCover = manager_->GetRecord(loaded, pkCover);
    // One album of each sort: a loaded cover to be passed over, a cover in state 4 to be searched
    // again, and an album that has no cover record at all.
    loadedCover->Loaded = true;
    TPicInfo* finishedCover = manager_->GetRecord(finished, pkCover);
    finishedCover->SearchState = 4;
    TAlbumList list;
    for (TAlbum* album : {loaded, finished, unseen})
        list.Append(album);
    TAlbumListIterator iterator(&list, nullptr);
    // Switched off first, so the last check shows that SearchAlbums itself turns it on.
    manager_->AutoSearchActive = false;
    // The searches themselves do nothing here: what is looked at is what was queued.
    manager_->Search().SearchProcedure = [](AutoArtSearchJob&) {};

    manager_->SearchAlbums(QString(), true, &iterator, false);
    EXPECT_EQ(manager_->Search().SearchesQueued, 2);
    EXPECT_EQ(loadedCover->SearchState, 0);
    EXPECT_EQ(finishedCover->SearchState, 1) << "reset, then queued";
    // Looked up and not created here, so finding it shows that SearchAlbums made the record.
    TPicInfo* unseenCover = manager_->FindRecord(unseen, pkCover);
    ASSERT_NE(unseenCover, nullptr);
    EXPECT_EQ(unseenCover->SearchState, 1);
    EXPECT_TRUE(unseenCover->SkipIfStored);
    EXPECT_NE(unseenCover->SearchAlbum, nullptr);
    EXPECT_NE(unseenCover->SearchAlbum.get(), unseen) << "the search reads a copy";
    EXPECT_TRUE(manager_->AutoSearchActive);
}

// Gives each test a settings store with an empty "AutoArt" section, so whatever a test does not
// write takes its default. The section is selected again after its key is deleted. The managers
// are made without a window and live inside the test bodies, so they are gone before the store is
// freed.
class AlbumBitmapsSettingsTest : public ::testing::Test {
protected:
    AlbumBitmapsSettingsTest()
    {
        gSettings = std::make_unique<TkxIniFile>(gRegistryRoot);
        gSettings->DeleteKey(QStringLiteral("AutoArt"));
        gSettings->SetSection(QStringLiteral("AutoArt"));
    }
    ~AlbumBitmapsSettingsTest() override { gSettings.reset(); }
};

TEST_F(AlbumBitmapsSettingsTest, SitesFromOlderKeysWhenMissing)
{
    // The only older key stored, and it says no; the other older keys and the list of sites are
    // missing.
    gSettings->WriteBoolValue(QStringLiteral("AmazonDE"), false);
    {
        TAlbumBitmaps manager(0);
        ASSERT_EQ(manager.Sites->Count(), 6);
        const bool expected[] = {true, true, false, false, false, false};
        // A site is on when its entry carries an object, so the flag is read as null or not null.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(manager.Sites->GetObject(i) != nullptr, expected[i])
                << manager.Sites->Get(i).toStdString();
        manager.StopThreads();
    }
    // The manager has used the same store in the meantime, so the section is selected anew. The
    // block above has ended by now, and with it the manager.
    gSettings->SetSection(QStringLiteral("AutoArt"));
    const QString missing = QStringLiteral("<missing>");
    // Taking over older keys must not write them: the missing ones stay missing and the stored one
    // keeps its "0". The result goes into the new list alone, with two sites on and four off, six
    // in all.
    EXPECT_EQ(gSettings->ReadStringValue(QStringLiteral("Amazon"), missing), missing);
    EXPECT_EQ(gSettings->ReadStringValue(QStringLiteral("Buy"), missing), missing);
    EXPECT_EQ(gSettings->ReadStringValue(QStringLiteral("AmazonDE"), missing), QStringLiteral("0"));
    const QString sites = gSettings->ReadStringValue(QStringLiteral("Sites"), missing);
    EXPECT_EQ(sites.count(QStringLiteral("=1")), 2) << sites.toStdString();
    EXPECT_EQ(sites.count(QStringLiteral("=0")), 4) << sites.toStdString();
}

TEST_F(AlbumBitmapsSettingsTest, SizeLimitIsClampedWhenRead)
{
    // The limit is held between 30 and 400: 10 is raised to 30, 1000 is lowered to 400, and 250
    // passes unchanged.
    for (const auto& [stored, read] : {std::pair {10, 30}, std::pair {1000, 400}, std::pair {250, 250}}) {
        gSettings->SetSection(QStringLiteral("AutoArt"));
        gSettings->WriteIntegerValue(QStringLiteral("FolderImageIgnoreSmallerThanPixels"), stored);
        TAlbumBitmaps manager(0);
        EXPECT_EQ(manager.FolderImageIgnoreSmallerThanPixels, read) << "stored " << stored;
        manager.StopThreads();
    }
}

TEST_F(AlbumBitmapsSettingsTest, SettingsAreWrittenBack)
{
    {
        TAlbumBitmaps manager(0);
        // The section is empty, so these three are the defaults.
        EXPECT_TRUE(manager.AutoSearch);
        EXPECT_EQ(manager.MaxThreads, 3);
        EXPECT_FALSE(manager.OverwriteImageInAlbumFolder);
        manager.AutoSearch = false;
        manager.MaxThreads = 12;
        manager.StopThreads();
    }
    // Made only after the first manager is gone, from the same store, so it sees what that one
    // left there.
    TAlbumBitmaps again(0);
    EXPECT_FALSE(again.AutoSearch);
    EXPECT_FALSE(again.AutoSearchActive);
    EXPECT_EQ(again.MaxThreads, 12) << "stored as read; the balancer clamps it";
    again.StopThreads();
}

}  // namespace
