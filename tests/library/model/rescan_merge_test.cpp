// The rescan merge finds its matches through an index; on random libraries it must give the
// lists the plain search gives: every rescanned album matched by a walk of the whole title
// index (TakeMatch), as the merge did before.
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/multi_album_settings.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

using namespace zv::test;

namespace {

// The lists of a merge as the generator's album numbers (library albums by their own number,
// new rescanned ones by theirs plus 100000).
struct RescanMergeLists {
    bool changed = false;
    std::vector<int> added, removed, changedAlbums, unchanged;
    // Vectors compare element by element, so two merges are equal only if their lists hold the
    // same albums in the same order.
    bool operator==(const RescanMergeLists&) const = default;
};

// GoogleTest finds this overload by the argument's type and uses it when an assertion on two
// merges fails, so the message shows the album numbers.
void PrintTo(const RescanMergeLists& lists, std::ostream* out)
{
    const auto print = [&](const char* name, const std::vector<int>& ids) {
        *out << ' ' << name << ':';
        for (int id : ids)
            *out << ' ' << id;
    };
    *out << "changed " << lists.changed;
    print("new", lists.added);
    print("removed", lists.removed);
    print("changed", lists.changedAlbums);
    print("unchanged", lists.unchanged);
}

// An empty file name stands for a song without a track record (as read from a cache line
// that held none): it has no file name to be asked or found by.
struct RescanAlbumSpec {
    // For a library album this is also its index in RescanScenario::library; its rescanned copy
    // keeps the number, which lets the test look up the title it had before.
    int id = 0;
    QString folder, artist, title;
    QStringList files;
};

// A library and its rescan, made twice from the same specs so that each merge gets its own.
struct RescanScenario {
    std::vector<RescanAlbumSpec> library;
    std::vector<RescanAlbumSpec> rescan;
};

// Near twins such as "Greatest Hits" and "Greatest Hit", and an empty title, give the matching
// several candidates to choose from.
const QStringList kTitles = {
    QStringLiteral("Greatest Hits"),  QStringLiteral("Greatest Hit"),
    QStringLiteral("Gold"),           QStringLiteral("Live"),
    QStringLiteral("Live at Leeds"),  QStringLiteral("Best Of"),
    QStringLiteral("Harbour Lights"), QStringLiteral("Harbor Lights"),
    QStringLiteral("Blue"),           QStringLiteral(""),
};
const QStringList kArtists = {QStringLiteral("Abba"), QStringLiteral("Abba & Friends"),
                              QStringLiteral("Blur"), QStringLiteral("Cher"), QStringLiteral("Various")};
// Few file names, so that many albums hold each of them.
const QStringList kGenericFiles
    = {QStringLiteral("01.mp3"), QStringLiteral("02.mp3"), QStringLiteral("01 - Intro.mp3")};

// About one title in three gets a number from 0 to 39, as in "Gold 7"; the others stay as listed,
// so repeated titles are common.
QString randomTitle(std::mt19937& random)
{
    QString title = kTitles[int(random() % kTitles.size())];
    if (random() % 3 == 0)
        title += QStringLiteral(" %1").arg(random() % 40);
    return title;
}

// An empty title can come back unchanged, from the upper-casing or the replacement, so a call does
// not guarantee a new title.
QString retitled(const QString& title, std::mt19937& random)
{
    switch (random() % 4) {
    case 0:
        return title + QStringLiteral(" (Remastered)");
    case 1:
        return title.toUpper();
    case 2:
        // The empty case must be caught first, since the position is taken modulo the length.
        return title.isEmpty() ? title
                               : QString(title).replace(int(random() % title.size()), 1, QLatin1Char('x'));
    default:
        return title + QStringLiteral("s");
    }
}

// Builds the library first, then derives the rescan from it, adds unknown albums and shuffles. One
// generator, seeded once, feeds all the steps, so a failing seed can be run again; adding or
// moving a draw changes everything after it.
RescanScenario makeScenario(unsigned seed, int albums)
{
    std::mt19937 random(seed);
    RescanScenario scenario;
    for (int a = 0; a < albums; ++a) {
        RescanAlbumSpec spec;
        spec.id = a;
        spec.folder = QStringLiteral("/m/%1").arg(a);
        spec.artist = kArtists[int(random() % kArtists.size())];
        spec.title = randomTitle(random);
        const int songs = int(random() % 4);
        for (int s = 0; s < songs; ++s) {
            // Of six equally likely kinds, 0 gives a song without a record, 1 and 2 a shared name,
            // and 3 to 5 a numbered one: the first song with a draw of 7 becomes "1 - song 7.mp3".
            const unsigned kind = random() % 6;
            spec.files << (kind == 0      ? QString()
                               : kind < 3 ? kGenericFiles[int(random() % kGenericFiles.size())]
                                          : QStringLiteral("%1 - song %2.mp3").arg(s + 1).arg(random() % 30));
        }
        scenario.library.push_back(spec);
    }
    for (const RescanAlbumSpec& known : scenario.library) {
        RescanAlbumSpec fresh = known;
        // Values 5 to 7 fall to the default, so about three albums in eight come back untouched.
        // The continue under 0 belongs to the loop and skips the push_back, while a break only
        // leaves the switch.
        switch (random() % 8) {
        case 0:  // gone
            continue;
        case 1:
            fresh.title = retitled(fresh.title, random);
            break;
        case 2:
            fresh.folder += QStringLiteral("-moved");
            break;
        case 3:
            // The first file is the one changed because the search is asked with the first song's
            // file name. An album without songs stays as it was.
            if (!fresh.files.isEmpty())
                fresh.files[0] = QStringLiteral("renamed %1.mp3").arg(random() % 5);
            break;
        case 4:
            fresh.artist = kArtists[int(random() % kArtists.size())];
            fresh.title = retitled(fresh.title, random);
            fresh.folder += QStringLiteral("-moved");
            break;
        default:
            break;
        }
        scenario.rescan.push_back(fresh);
    }
    // With 150 library albums this adds 30, numbered 100000 to 100029, in folders that no library
    // album has.
    for (int n = 0; n < albums / 5; ++n) {
        RescanAlbumSpec spec;
        spec.id = 100000 + n;
        spec.folder = QStringLiteral("/m/new/%1").arg(n);
        spec.artist = kArtists[int(random() % kArtists.size())];
        spec.title = randomTitle(random);
        for (int s = 0, songs = int(random() % 3); s < songs; ++s)
            spec.files << (random() % 5 == 0 ? QString()
                                             : kGenericFiles[int(random() % kGenericFiles.size())]);
        scenario.rescan.push_back(spec);
    }
    // Without this the rescan would follow the library's order, and competition for the same match
    // would be tested in one order only.
    std::shuffle(scenario.rescan.begin(), scenario.rescan.end(), random);
    return scenario;
}

// The albums of a scenario, with the number each album was made from.
struct BuiltScenario {
    TAlbumList library;
    TAlbumList rescan;
    std::map<const TAlbum*, int> ids;

    explicit BuiltScenario(const RescanScenario& scenario)
    {
        for (const RescanAlbumSpec& spec : scenario.library)
            library.Append(make(spec));
        for (const RescanAlbumSpec& spec : scenario.rescan)
            rescan.Append(make(spec));
    }
    // Both merges empty the library themselves after passing its albums on, so this frees albums
    // only when no merge has run.
    ~BuiltScenario() { library.ClearAndFreeAll(true); }

    TAlbum* make(const RescanAlbumSpec& spec)
    {
        auto* album = new TAlbum(spec.folder);
        album->Artist = spec.artist;
        album->Title = spec.title;
        for (const QString& file : spec.files) {
            TrackSpec track;
            track.artist = spec.artist;
            track.album = spec.title;
            track.title = file;
            track.path = spec.folder + QLatin1Char('/') + file;
            TSong* song = AddSong(*album, track);
            // The song joins the album with a record and loses it afterwards, which leaves a song
            // in the list that has no file name.
            if (file.isEmpty())
                song->DropTag();
        }
        // The address is the key, so a result can be traced to its spec even after a merge has
        // changed the album's title or songs.
        ids[album] = spec.id;
        return album;
    }

    // Throws for an album that this scenario did not build. Call it before the lists are freed, as
    // it reads the albums out of them.
    std::vector<int> idsOf(const TAlbumList& list) const
    {
        std::vector<int> result;
        for (int i = 0; i < list.Count(); ++i)
            result.push_back(ids.at(list.GetAlbum(i)));
        return result;
    }

    RescanMergeLists lists(bool changed, const TAlbumList& added, const TAlbumList& removed,
                           const TAlbumList& changedAlbums, const TAlbumList& unchanged) const
    {
        return {changed, idsOf(added), idsOf(removed), idsOf(changedAlbums), idsOf(unchanged)};
    }
};

// The merge by the plain search: each rescanned album, from the last, takes the first match
// that a walk of the whole title index gives.
RescanMergeLists mergeBySearch(BuiltScenario& built)
{
    TAlbumList& list = built.library;
    TAlbumList& rescanned = built.rescan;
    TAlbumList added, removed, changedAlbums, unchanged;
    list.BuildTitleIndex();
    rescanned.BuildTitleIndex();
    bool changed = false;
    // A match leaves the library when it is taken, so the order of this walk decides which of two
    // rivals gets it, and also the order of the result lists.
    for (int i = rescanned.Count() - 1; i >= 0; --i) {
        TAlbum* fresh = rescanned.GetAlbum(i);
        // An album may have no songs; it is then searched for with an empty file name.
        TSong* first = fresh->Songs->GetSong(0);
        TAlbum* match = list.TakeMatch(*fresh, false, first ? first->FileName() : QString(), true);
        if (!match) {
            added.AddAlbum(fresh, true);
            changed = true;
            continue;
        }
        if (match->MergeFrom(*fresh, false)) {
            changedAlbums.AddAlbum(match, false);
            changed = true;
        } else {
            unchanged.AddAlbum(match, false);
        }
        // Songs the match took over now point to it as their album. They must leave this list
        // before the rescanned album is deleted, or they would go with it. Walking backwards keeps
        // the remaining indexes right while entries are removed.
        for (int s = fresh->Songs->Count() - 1; s >= 0; --s) {
            if (fresh->Songs->GetSong(s)->Album != fresh)
                fresh->Songs->Delete(s);
        }
        delete fresh;
    }
    list.ClearTitleIndex();
    rescanned.ClearTitleIndex();
    // The list still points to albums deleted above and to others now held by the added list, so
    // it is emptied without freeing anything.
    rescanned.Clear();
    // Whatever no rescanned album has taken is gone from the disk side and counts as removed.
    for (int i = 0; i < list.Count(); ++i)
        removed.AddAlbum(list.GetAlbum(i), false);
    list.Clear();
    // The numbers must be read here, while the lists still hold their albums.
    const RescanMergeLists result = built.lists(changed, added, removed, changedAlbums, unchanged);
    for (TAlbumList* out : {&added, &removed, &changedAlbums, &unchanged})
        out->ClearAndFreeAll(true);
    return result;
}

// Runs the real merge and reduces its result to the same form as mergeBySearch, so that the two
// can be compared directly.
RescanMergeLists mergeByIndex(BuiltScenario& built)
{
    std::unique_ptr<TAlbumList> added;
    TAlbumList removed, changedAlbums, unchanged;
    const bool changed
        = built.library.MergeRescan(built.rescan, added, removed, changedAlbums, unchanged, false);
    // The albums left in the list are the removed ones.
    EXPECT_EQ(built.idsOf(built.library), built.idsOf(removed));
    // The removed albums are in both lists; dropping them here leaves the removed list as the one
    // that frees them.
    built.library.Clear();
    const RescanMergeLists result = built.lists(changed, *added, removed, changedAlbums, unchanged);
    for (TAlbumList* out : {added.get(), &removed, &changedAlbums, &unchanged})
        out->ClearAndFreeAll(true);
    return result;
}

// The parameter switches AlbumClosenessEnabled, so the comparison runs with and without it.
class RescanMerge : public ModelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RescanMerge, GivesTheListsOfThePlainSearchOnRandomLibraries)
{
    // The fixture's TearDown sets the defaults again, so the value does not leak into later tests.
    gMultiAlbumSettings->AlbumClosenessEnabled = GetParam();
    int retitled = 0;
    int withoutRecordFirst = 0;
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        const RescanScenario scenario = makeScenario(seed, 150);
        // A merge uses up its library and rescan, so each way of merging needs its own set of
        // albums from the same specs.
        BuiltScenario bySearch(scenario);
        BuiltScenario byIndex(scenario);
        const RescanMergeLists expected = mergeBySearch(bySearch);
        const RescanMergeLists actual = mergeByIndex(byIndex);
        ASSERT_EQ(actual, expected);
        // The scenarios must reach every list, or the comparison proves little.
        ASSERT_FALSE(expected.added.empty());
        ASSERT_FALSE(expected.removed.empty());
        ASSERT_FALSE(expected.changedAlbums.empty());
        ASSERT_FALSE(expected.unchanged.empty());
        for (const RescanAlbumSpec& fresh : scenario.rescan) {
            // The number is checked first because new albums, from 100000 on, have no entry in the
            // library to compare with.
            if (fresh.id < 100000 && fresh.title != scenario.library[fresh.id].title)
                ++retitled;
            if (!fresh.files.isEmpty() && fresh.files[0].isEmpty())
                ++withoutRecordFirst;
        }
    }
    // These totals over all seeds guard the generator: if it stopped producing changed titles or
    // leading songs without a record, the comparison would still pass but no longer cover them.
    EXPECT_GT(retitled, 0);
    EXPECT_GT(withoutRecordFirst, 0);
}

INSTANTIATE_TEST_SUITE_P(AlbumCloseness, RescanMerge, ::testing::Bool());

}  // namespace
