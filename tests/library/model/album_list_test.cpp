/*
 * Exercises TAlbumList and the merging of albums: searches by title, folder and key, taking albums
 * out, merging a rescan, the change stamp, the search orders and the two indexes. Most tests build
 * albums with the fixture's helpers, put them in the shared list and compare the pointers that
 * come back. Ownership runs through all of it: the list's TearDown frees what is still listed, so
 * an album that a test moved elsewhere must be freed there, and exactly once. Match keys are made
 * from the names, so they have to be brought up to date before a title search reads them.
 */
#include "foundation/files/file_operations.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_orders.h"
#include "library/model/library_links.h"
#include "library/model/name_matching.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>

using namespace zv::test;

namespace {

class AlbumLists : public ModelTest {
protected:
    // Frees the albums a test left in the list, before the base fixture is torn down. An album
    // deleted by the test itself must have left the list by then, or it would be freed twice.
    void TearDown() override
    {
        list.ClearAndFreeAll(true);
        ModelTest::TearDown();
    }

    // Returns a new album that belongs to the caller until it is put in a list that frees it.
    TAlbum* album(const QString& folder, const QString& artist, const QString& title, bool various = false,
                  bool multi = false)
    {
        auto* a = new TAlbum(folder);
        a->Artist = artist;
        a->Title = title;
        a->VariousArtists = various;
        a->MultiAlbum = multi;
        // Has to follow the names: the title searches compare the keys, and keys made earlier
        // would not hold these names.
        a->UpdateMatchKeys();
        return a;
    }

    // Copies artist and title from the album into the song's tags, so the album's names must be
    // set before the call.
    static TSong* song(TAlbum& a, const QString& name, const QString& title)
    {
        TrackSpec spec;
        spec.artist = a.Artist;
        spec.album = a.Title;
        spec.title = title;
        spec.path = a.Folder + QLatin1Char('/') + name;
        return AddSong(a, spec);
    }

    TAlbumList list;
};

TEST_F(AlbumLists, TitleSearchPrefersTheRegularAlbum)
{
    // The various artists album goes in first, so a search that simply took the first matching
    // title would return the wrong one.
    list.Append(album(QStringLiteral("/m/va"), QStringLiteral("Various Artists"),
                      QStringLiteral("Bravo Hits"), true));
    TAlbum* regular = album(QStringLiteral("/m/r"), QStringLiteral("Abba"), QStringLiteral("Bravo Hits"));
    list.Append(regular);
    EXPECT_EQ(list.FindByTitleAndArtist(QStringLiteral("Bravo Hits"), QStringLiteral("Abba"), false, 0.8,
                                        false, false),
              regular);
}

TEST_F(AlbumLists, TitleSearchFallsBackToTheVariousArtistsAlbum)
{
    TAlbum* various = album(QStringLiteral("/m/va"), QStringLiteral("Various Artists"),
                            QStringLiteral("Bravo Hits"), true);
    list.Append(various);
    // This album has the right artist but another title, so it must not win over the title match.
    list.Append(album(QStringLiteral("/m/r"), QStringLiteral("Abba"), QStringLiteral("Gold")));
    EXPECT_EQ(list.FindByTitleAndArtist(QStringLiteral("Bravo Hits"), QStringLiteral("Abba"), false, 0.8,
                                        false, false),
              various);
}

TEST_F(AlbumLists, ExactTitleSearchIgnoresCase)
{
    TAlbum* gold = album(QStringLiteral("/m/g"), QStringLiteral("Abba"), QStringLiteral("Gold"));
    list.Append(gold);
    EXPECT_EQ(
        list.FindByTitleAndArtist(QStringLiteral("GOLD"), QStringLiteral("abba"), true, 1.0, false, false),
        gold);
    // With the last flag off, a matching title is not enough: the artist must fit too.
    EXPECT_EQ(
        list.FindByTitleAndArtist(QStringLiteral("GOLD"), QStringLiteral("Cher"), true, 1.0, false, false),
        nullptr);
    // The same names with the last flag on: the title alone now decides, and the album is found.
    EXPECT_EQ(
        list.FindByTitleAndArtist(QStringLiteral("GOLD"), QStringLiteral("Cher"), true, 1.0, false, true),
        gold);
}

TEST_F(AlbumLists, FolderSearchesFindTheAlbumAndItsSong)
{
    TAlbum* a = album(QStringLiteral("/m/a"), QStringLiteral("Abba"), QStringLiteral("Gold"));
    TSong* s = song(*a, QStringLiteral("1.mp3"), QStringLiteral("SOS"));
    list.Append(album(QStringLiteral("/m/b"), QStringLiteral("Blur"), QStringLiteral("Blur")));
    list.Append(a);
    // The album was appended second, hence index 1.
    EXPECT_EQ(list.IndexOfFolder(QStringLiteral("/m/a"), false), 1);
    // No album has the folder "/m" itself. With the flag on, an album below it will do, and the
    // first in list order is taken, here the one in "/m/b".
    EXPECT_EQ(list.FindByFolder(QStringLiteral("/m"), true), list.GetAlbum(0));
    EXPECT_EQ(list.CountAlbumsUnder(QStringLiteral("/m")), 2);
    TSong* found = nullptr;
    EXPECT_EQ(list.FindSongByPath(QStringLiteral("/m/a/1.mp3"), found), a);
    EXPECT_EQ(found, s);
    // The folder is known but holds no such song, so knowing the folder is not enough.
    EXPECT_EQ(list.FindSongByPathAny(QStringLiteral("/m/a/2.mp3")), nullptr);
}

TEST_F(AlbumLists, CollectingAFolderCanTakeTheAlbumsOut)
{
    list.Append(album(QStringLiteral("/m/a"), QStringLiteral("Abba"), QStringLiteral("Gold")));
    list.Append(album(QStringLiteral("/m/a/cd2"), QStringLiteral("Abba"), QStringLiteral("Gold 2")));
    list.Append(album(QStringLiteral("/m/b"), QStringLiteral("Blur"), QStringLiteral("Blur")));
    TAlbumList target;
    // Takes the folder and what lies below it, so "/m/a/cd2" comes along and just "/m/b" stays
    // behind.
    EXPECT_EQ(list.CollectAlbumsInFolder(QStringLiteral("/m/a"), target, true, true), 2);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(target.GetAlbum(0)->Folder, QStringLiteral("/m/a"));
    // The collected albums have left the list, so TearDown no longer reaches them and they are
    // freed here.
    target.ClearAndFreeAll(true);
}

TEST_F(AlbumLists, RemovingAnArtistRemovesAllItsAlbums)
{
    list.Append(album(QStringLiteral("/m/a"), QStringLiteral("Abba"), QStringLiteral("Gold")));
    TAlbum* blur = album(QStringLiteral("/m/b"), QStringLiteral("Blur"), QStringLiteral("Blur"));
    list.Append(blur);
    list.Append(album(QStringLiteral("/m/c"), QStringLiteral("ABBA"), QStringLiteral("Arrival")));
    TAlbumList removed;
    // RemoveArtist drops entries without freeing the albums. The pointers are noted beforehand,
    // while the indexes 0 and 2 still hold, so that they can be freed at the end.
    removed.Append(list.GetAlbum(0));
    removed.Append(list.GetAlbum(2));
    // Lower case finds both "Abba" and "ABBA", so the artist is compared without regard to case.
    EXPECT_EQ(list.RemoveArtist(QStringLiteral("abba")), 2);
    EXPECT_EQ(list.Count(), 1);
    removed.ClearAndFreeAll(true);
}

// Two albums share one folder, and the rescan brings back just one of them. Gold is matched by its
// names, while Parklife finds no partner and has to be reported as removed.
TEST_F(AlbumLists, RescanThatLostOneOfTwoAlbumsReportsItRemoved)
{
    TAlbum* kept = album(QStringLiteral("/m/x"), QStringLiteral("Abba"), QStringLiteral("Gold"));
    song(*kept, QStringLiteral("1.mp3"), QStringLiteral("SOS"));
    TAlbum* lost = album(QStringLiteral("/m/x"), QStringLiteral("Blur"), QStringLiteral("Parklife"));
    song(*lost, QStringLiteral("2.mp3"), QStringLiteral("Girls"));
    list.Append(kept);
    list.Append(lost);
    TAlbumList rescanned;
    TAlbum* fresh = album(QStringLiteral("/m/x"), QStringLiteral("Abba"), QStringLiteral("Gold"));
    song(*fresh, QStringLiteral("1.mp3"), QStringLiteral("SOS"));
    rescanned.Append(fresh);
    std::unique_ptr<TAlbumList> added;
    TAlbumList removed;
    TAlbumList changed;
    TAlbumList unchanged;
    const std::uint64_t stamp = list.ChangeStamp();
    list.MergeRescan(rescanned, added, removed, changed, unchanged, false);
    EXPECT_NE(list.ChangeStamp(), stamp);  // the matched album left the list
    EXPECT_EQ(added->Count(), 0);
    ASSERT_EQ(removed.Count(), 1);
    EXPECT_EQ(removed.GetAlbum(0), lost);
    // The matched album must land in exactly one of these lists; the test leaves open which one.
    EXPECT_EQ(changed.Count() + unchanged.Count(), 1);
    EXPECT_EQ(rescanned.Count(), 0);
    EXPECT_EQ(kept->Songs->Count(), 1);
    // Clear drops the entries without freeing them. The albums are freed through the result lists
    // below, and an entry left here would be freed again in TearDown.
    list.Clear();
    removed.ClearAndFreeAll(true);
    changed.ClearAndFreeAll(true);
    unchanged.ClearAndFreeAll(true);
}

TEST_F(AlbumLists, RescanWithANewAlbumReportsItNew)
{
    TAlbumList rescanned;
    // As the scanner hands it over: no match keys made yet.
    auto* fresh = new TAlbum(QStringLiteral("/m/y"));
    // Set before song() is called, which copies both names into the tags.
    fresh->Artist = QStringLiteral("Cher");
    fresh->Title = QStringLiteral("Believe");
    song(*fresh, QStringLiteral("1.mp3"), QStringLiteral("Believe"));
    rescanned.Append(fresh);
    std::unique_ptr<TAlbumList> added;
    TAlbumList removed;
    TAlbumList changed;
    TAlbumList unchanged;
    EXPECT_TRUE(list.MergeRescan(rescanned, added, removed, changed, unchanged, false));
    ASSERT_EQ(added->Count(), 1);
    // The very album that was handed in is passed on, not a copy. It is freed through this list at
    // the end, so the fixture's list must not hold it.
    EXPECT_EQ(added->GetAlbum(0), fresh);
    // A new album joins the library with its match keys made, as the title searches read them.
    EXPECT_EQ(fresh->TitleKey, AlbumTitleKey(QStringLiteral("Believe")));
    EXPECT_EQ(fresh->ArtistKey, ArtistNameKey(QStringLiteral("Cher"), true));
    added->ClearAndFreeAll(true);
}

// What a reader built from a list (the theater's preview bands) is built again only when the
// stamp moved: every change of the entries moves it, lookups and no-op calls leave it.
TEST_F(AlbumLists, EveryChangeOfTheEntriesMovesTheChangeStamp)
{
    TAlbum* gold = album(QStringLiteral("/m/a"), QStringLiteral("Abba"), QStringLiteral("Gold"));
    TAlbum* blur = album(QStringLiteral("/m/b"), QStringLiteral("Blur"), QStringLiteral("Parklife"));
    TAlbum* cher = album(QStringLiteral("/m/c"), QStringLiteral("Cher"), QStringLiteral("Believe"));
    list.Append(blur);
    list.Append(gold);
    // The steps build on one another and must run in this order. If sorting gives Abba, Blur,
    // Cher, putting gold at 2 gives Abba, Blur, Abba; the move gives Blur, Abba, Abba; removing
    // blur leaves gold twice, deleting entry 0 leaves it once, and clearing empties the list.
    const struct {
        const char* step;
        std::function<void()> apply;
        // Whether the step has to change the stamp.
        bool moves;
    } steps[] = {
        {"appended", [&] { list.AddAlbum(cher, false); }, true},
        {"appended once more as unique", [&] { list.AddAlbum(cher, true); }, false},
        {"looked up",
         [&] {
             list.GetAlbum(0);
             list.FindByFolder(QStringLiteral("/m/a"), false);
             list.FindByKey(gold->GetKey());
         },
         false},
        {"sorted", [&] { list.Sort(false); }, true},
        {"set to the order it has", [&] { list.SetCompare(list.Compare); }, false},
        {"an entry put", [&] { list.PutAt(2, gold); }, true},
        {"an entry moved", [&] { list.Move(0, 2); }, true},
        {"an album removed", [&] { list.RemoveAlbum(blur, false); }, true},
        {"an album not listed removed", [&] { list.RemoveAlbum(blur, false); }, false},
        {"an entry deleted", [&] { list.DeleteAt(0); }, true},
        {"cleared", [&] { list.Clear(); }, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        // Read anew for each step, so a change made by an earlier step cannot count for this one.
        const std::uint64_t before = list.ChangeStamp();
        s.apply();
        EXPECT_EQ(list.ChangeStamp() != before, s.moves);
    }
    // A list made later does not start at a stamp another list has had.
    TAlbumList other;
    EXPECT_GT(other.ChangeStamp(), list.ChangeStamp());
    // The albums are deleted through their own pointers because the put step drops one entry and
    // lists gold twice. The last step emptied the list, so TearDown does not free them again.
    delete gold;
    delete blur;
    delete cher;
}

// Under a search's orders the albums that scored come first, the best first; those that scored
// nothing (not shown while searching) stay behind them in the order they had.
TEST_F(AlbumLists, SearchOrdersPutTheScoredAlbumsFirstAndLeaveTheOthersInTheirOrder)
{
    // Expected from these scores: Ant with 0.9, then Bee and Cat with 0.6 each, then Zed, Yew and
    // Abe in the order added. All titles are equal, so the title cannot part Bee from Cat.
    const struct {
        const char* artist;
        double score;
    } albums[] = {{"Zed", 0}, {"Bee", 0.6}, {"Yew", 0}, {"Ant", 0.9}, {"Abe", 0}, {"Cat", 0.6}};
    for (const auto& a : albums) {
        list.Add(album(QStringLiteral("/m/") + QLatin1String(a.artist), QLatin1String(a.artist),
                       QStringLiteral("T")));
        // The album just added is the last entry.
        list.GetAlbum(list.Count() - 1)->SearchScore = a.score;
    }
    // The first pass leaves the list sorted, so the second needs this order restored or it would
    // prove nothing about the unscored albums. For each place i the loops look for the album from
    // i onwards and move it there, leaving the places before i settled. The artists are distinct,
    // so each name finds one album.
    const QStringList added {"Zed", "Bee", "Yew", "Ant", "Abe", "Cat"};
    for (int order : {kAlbumOrderSearchScore, kAlbumOrderSearchScoreTitle}) {
        SCOPED_TRACE(order);
        // Back to the order they were added in.
        for (int i = 0; i < added.size(); ++i)
            for (int j = i; j < list.Count(); ++j)
                if (list.GetAlbum(j)->Artist == added[i])
                    list.Move(j, i);
        // Sort goes by Compare, so the order has to be set first.
        list.Compare = order;
        list.Sort(false);
        QStringList sorted;
        for (int i = 0; i < list.Count(); ++i)
            sorted << list.GetAlbum(i)->Artist;
        EXPECT_EQ(sorted, (QStringList {"Ant", "Bee", "Cat", "Zed", "Yew", "Abe"}));
    }
}

TEST_F(AlbumLists, TitleIndexMatchesSimilarTitlesOfTheSameArtist)
{
    list.Append(album(QStringLiteral("/m/a"), QStringLiteral("Abba"), QStringLiteral("Greatest Hits")));
    list.Append(album(QStringLiteral("/m/b"), QStringLiteral("Blur"), QStringLiteral("Greatest Hits")));
    // Built after both albums are in the list, so that it covers them.
    list.BuildTitleIndex();
    std::unique_ptr<TAlbum> probe(
        album(QString(), QStringLiteral("Blur"), QStringLiteral("Greatest Hits (Remastered)")));
    // Both listed albums have the same title, so just the artist can decide; the added
    // "(Remastered)" must not prevent the match.
    EXPECT_EQ(list.TakeMatch(*probe, false, QString(), false), list.GetAlbum(1));
    TAlbumList matches;
    // With the flag on, the artist no longer counts and Abba's album is collected as well. The
    // result merely points at albums the fixture's list still owns, so it is not freed here.
    EXPECT_EQ(list.CollectMatches(*probe, true, matches), 2);
}

// --- merging one rescanned album -------------------------------------------------------------

TEST_F(AlbumLists, MergeOfARescanTakesTheNewTitleAndSongs)
{
    int cacheMarks = 0;
    // Counts the calls in a local variable; one merge must report the change exactly once, however
    // many fields and songs it touched.
    gLibraryLinks.AlbumDiskCacheSetModified = [&] { ++cacheMarks; };
    TAlbum known(QStringLiteral("/m/a"));
    known.Title = QStringLiteral("Gold");
    known.Artist = QStringLiteral("Abba");
    TSong* sos = song(known, QStringLiteral("1.mp3"), QStringLiteral("SOS"));
    TAlbum rescan(QStringLiteral("/m/a"));
    rescan.Title = QStringLiteral("Gold (Remastered)");
    rescan.Artist = QStringLiteral("Abba");
    rescan.Year = 1992;
    song(rescan, QStringLiteral("1.mp3"), QStringLiteral("SOS"));
    TSong* added = song(rescan, QStringLiteral("2.mp3"), QStringLiteral("Waterloo"));
    // Both sides have 1.mp3, and the known album keeps its own song object for it at index 0. Just
    // 2.mp3 is new and is taken over, which makes two songs and not three.
    EXPECT_TRUE(known.MergeFrom(rescan, false));
    EXPECT_EQ(known.Title, QStringLiteral("Gold (Remastered)"));
    EXPECT_EQ(known.Year, 1992);
    EXPECT_TRUE(known.Verified);
    ASSERT_EQ(known.Songs->Count(), 2);
    EXPECT_EQ(known.Songs->IndexOf(sos), 0);
    // The song object itself changes albums, so its back pointer must follow; otherwise it would
    // still point at the rescan, which ends with this test.
    EXPECT_EQ(added->Album, &known);
    EXPECT_EQ(rescan.Songs->Count(), 0);
    EXPECT_EQ(cacheMarks, 1);
}

// The title searches read the keys an album carries: after a merge renamed it, it is found under
// its new names, not under the old ones.
TEST_F(AlbumLists, MergedAlbumIsFoundUnderItsNewNames)
{
    // The helper makes keys for the old names, so the merge has outdated keys to replace.
    TAlbum* known = album(QStringLiteral("/m/a"), QStringLiteral("Abba"), QStringLiteral("Gold"));
    song(*known, QStringLiteral("1.mp3"), QStringLiteral("SOS"));
    list.Append(known);
    TAlbum rescan(QStringLiteral("/m/a"));
    rescan.Title = QStringLiteral("Parklife");
    rescan.Artist = QStringLiteral("Blur");
    song(rescan, QStringLiteral("1.mp3"), QStringLiteral("SOS"));
    EXPECT_TRUE(known->MergeFrom(rescan, false));
    EXPECT_EQ(list.FindByTitleAndArtist(QStringLiteral("Parklife"), QStringLiteral("Blur"), true, 0.9, false,
                                        false),
              known);
    // The old names must fail as well: finding the new ones alone would not show that the old keys
    // are gone.
    EXPECT_EQ(
        list.FindByTitleAndArtist(QStringLiteral("Gold"), QStringLiteral("Abba"), true, 0.9, false, false),
        nullptr);
}

// The keys are kept while the names are those they were made from, and made again from names
// set since.
TEST_F(AlbumLists, MatchKeysFollowNamesSetSinceTheyWereMade)
{
    // The helper has already made keys once, so each update below must notice that a name differs.
    // Title and artist are changed one at a time to show that either is enough.
    std::unique_ptr<TAlbum> a(album(QStringLiteral("/m/a"), QStringLiteral("Abba"), QStringLiteral("Gold")));
    a->Title = QStringLiteral("Parklife");
    a->UpdateMatchKeys();
    EXPECT_EQ(a->TitleKey, AlbumTitleKey(QStringLiteral("Parklife")));
    a->Artist = QStringLiteral("Blur");
    a->UpdateMatchKeys();
    EXPECT_EQ(a->ArtistKey, ArtistNameKey(QStringLiteral("Blur"), true));
}

TEST_F(AlbumLists, MergeOfAnAlbumIntoItselfChangesNothing)
{
    TAlbum known(QStringLiteral("/m/a"));
    song(known, QStringLiteral("1.mp3"), QStringLiteral("SOS"));
    // A merge empties its argument into the album. Here both are the same object, so it has to
    // stop before touching the songs, and the one song stays.
    EXPECT_FALSE(known.MergeFrom(known, false));
    EXPECT_EQ(known.Songs->Count(), 1);
}

TEST_F(AlbumLists, RenamedAlbumCarriesItsRatingToTheNewNames)
{
    FakeRatings store;
    gRatings = &store;
    TAlbum known(QStringLiteral("/m/a"));
    known.Title = QStringLiteral("Gold");
    known.Artist = QStringLiteral("Abba");
    // Set by hand, as the test puts nothing in the store for the old names.
    known.Rating = 2;
    known.RatingLoaded = true;
    EXPECT_TRUE(known.SetTitleAndArtist(QStringLiteral("Abba"), QStringLiteral("Gold!")));
    // The rename itself must have written the rating under the new title, since nothing else here
    // does.
    EXPECT_EQ(store.GetRating(QStringLiteral("Abba"), QStringLiteral("Gold!"), QString(), 0), 2);
    // The same names again are no change, hence false.
    EXPECT_FALSE(known.SetTitleAndArtist(QStringLiteral("Abba"), QStringLiteral("Gold!")));
}

// File times come from the file system: the birth time where it has one, else the
// modification time.
TEST_F(AlbumLists, AlbumFromAFileTakesTheFilesTimes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tiny.mp3"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // These bytes are no real audio; the test is about the file's times alone.
    file.write(QByteArray(64, 'x'));
    // Closed before the times are read, as writing out buffered data could still move the
    // modification time.
    file.close();
    TFileTime creation = 0;
    TFileTime access = 0;
    TFileTime write = 0;
    ASSERT_TRUE(GetFileTimesW(path, creation, access, write));
    std::unique_ptr<TAlbum> album(TAlbum::CreateFromFile(path, true));
    EXPECT_EQ(album->NewestCreationTime, creation);
    EXPECT_EQ(album->NewestWriteTime, write);
    // Rules out that the comparisons above passed just because both sides were zero.
    EXPECT_NE(album->NewestCreationTime, 0u);
}

// An album that counts how often its key is made: the key index answers without making the key
// of every album before the one asked for.
class CountingAlbum : public TAlbum {
public:
    CountingAlbum(const QString& folder, int& keys) : TAlbum(folder), keys_(keys) {}
    // A const method may count here because the number lives outside the object and is reached
    // through a reference. That also lets all the albums share one counter.
    QString GetKey() const override
    {
        ++keys_;
        return TAlbum::GetKey();
    }

private:
    int& keys_;
};

TEST_F(AlbumLists, TheKeyIndexFindsAnAlbumWithoutMakingEveryKey)
{
    int keys = 0;
    for (int i = 0; i < 200; ++i) {
        auto* a = new CountingAlbum(QStringLiteral("/m/%1").arg(i), keys);
        a->Artist = QStringLiteral("Artist %1").arg(i);
        a->Title = QStringLiteral("Title %1").arg(i);
        list.Append(a);
    }
    TAlbum* wanted = list.GetAlbum(150);
    // Made before the counter is reset, so this call does not weigh on the search.
    const QString key = wanted->GetKey();

    keys = 0;
    EXPECT_EQ(list.FindByKey(key), wanted);
    // A search from the front asks albums 0 to 150, which is 151 keys.
    EXPECT_GT(keys, 150) << "without the index every album before it is asked";

    list.BuildKeyIndex();
    // Reset after building, so the keys made for the index itself are not counted.
    keys = 0;
    EXPECT_EQ(list.FindByKey(key), wanted);
    // Leaves room for one key, enough to check the album the index points at.
    EXPECT_LE(keys, 1);
}

// The index is a hint: what changed after it was built is still found as the list says.
TEST_F(AlbumLists, TheKeyIndexFollowsTheListAndItsAlbums)
{
    for (int i = 0; i < 4; ++i)
        list.Append(album(QStringLiteral("/m/%1").arg(i), QStringLiteral("A"), QStringLiteral("T%1").arg(i)));
    TAlbum* removed = list.GetAlbum(1);
    TAlbum* renamed = list.GetAlbum(2);
    // Both keys are taken before the changes, because a key made after the new title is set would
    // no longer be the old one.
    const QString removedKey = removed->GetKey();
    const QString oldKey = renamed->GetKey();
    list.BuildKeyIndex();

    // The album leaves the list but stays alive. Those behind it move up, T2 from 2 to 1 and T3
    // from 3 to 2, so positions noted in the index no longer fit.
    list.DeleteAt(1);
    // Set directly on the album, so the list is not told and its index still has the old key.
    renamed->Title = QStringLiteral("Other");
    TAlbum* added = album(QStringLiteral("/m/new"), QStringLiteral("A"), QStringLiteral("New"));
    list.AddAlbum(added, true);
    TAlbum* appended = album(QStringLiteral("/m/late"), QStringLiteral("A"), QStringLiteral("Late"));
    // Append and AddAlbum are separate ways into the list, so each gets a case of its own.
    list.Append(appended);

    struct Case {
        const char* name;
        QString key;
        TAlbum* found;
    };
    const std::vector<Case> cases = {
        {"an album left the list", removedKey, nullptr},
        {"a renamed album under its old key", oldKey, nullptr},
        {"a renamed album under its new key", renamed->GetKey(), renamed},
        {"an album added through AddAlbum", added->GetKey(), added},
        {"an album appended past the index", appended->GetKey(), appended},
        {"an unknown key", QStringLiteral("12345"), nullptr},
        {"an album unchanged", list.GetAlbum(0)->GetKey(), list.GetAlbum(0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.FindByKey(c.key), c.found) << c.name;
    // No longer listed, so TearDown would not free it.
    delete removed;
}

}  // namespace
