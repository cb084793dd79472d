#include "library/model/song_disposal.h"

#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <vector>

using namespace zv::test;

namespace song_disposal_test {

// A text of its own block: a record given it holds that block, so the text stops being the
// block's only holder until the record is freed.
QString ownText(const char* text)
{
    return QString::fromUtf8(text);
}

TrackSpec trackIn(const QString& folder, const QString& name, const QString& title)
{
    TrackSpec spec;
    spec.artist = QStringLiteral("Abba");
    spec.album = QStringLiteral("Gold");
    spec.title = title;
    spec.path = folder + QLatin1Char('/') + name;
    return spec;
}

class SongDisposal : public ModelTest {};

TEST_F(SongDisposal, FreesEveryBatchHandedOver)
{
    const QString first = ownText("Dancing Queen");
    const QString second = ownText("Waterloo");
    std::vector<TSong*> batch;
    for (int i = 0; i < 3; ++i)
        batch.push_back(MakeSong(nullptr, trackIn(QStringLiteral("/m/a"), QStringLiteral("1.mp3"), first)));
    ASSERT_FALSE(first.isDetached());
    DisposeSongs(std::move(batch));
    // A second batch while the first may still be freed: both are freed, neither twice.
    DisposeSongs({MakeSong(nullptr, trackIn(QStringLiteral("/m/a"), QStringLiteral("2.mp3"), second))});
    WaitForSongDisposal();
    EXPECT_TRUE(first.isDetached());
    EXPECT_TRUE(second.isDetached());
    DisposeSongs({});
    WaitForSongDisposal();
}

// The rescanned songs of files the library knew are freed once the merge's disposal is done;
// the songs the library took from the rescan live on in it.
TEST_F(SongDisposal, RescanMergeFreesTheDroppedSongsAndKeepsTheTakenOnes)
{
    const QString folder = QStringLiteral("/m/a");
    TAlbumList library;
    auto* known = new TAlbum(folder);
    known->Artist = QStringLiteral("Abba");
    known->Title = QStringLiteral("Gold");
    AddSong(*known, trackIn(folder, QStringLiteral("1.mp3"), ownText("SOS")));
    library.Append(known);

    const QString reread = ownText("SOS");
    const QString added = ownText("Waterloo");
    TAlbumList rescan;
    auto* fresh = new TAlbum(folder);
    fresh->Artist = QStringLiteral("Abba");
    fresh->Title = QStringLiteral("Gold");
    AddSong(*fresh, trackIn(folder, QStringLiteral("1.mp3"), reread));
    TSong* newSong = AddSong(*fresh, trackIn(folder, QStringLiteral("2.mp3"), added));
    rescan.Append(fresh);

    std::unique_ptr<TAlbumList> newAlbums;
    TAlbumList removed, changed, unchanged;
    EXPECT_TRUE(library.MergeRescan(rescan, newAlbums, removed, changed, unchanged, false));
    WaitForSongDisposal();
    ASSERT_EQ(changed.Count(), 1);
    EXPECT_EQ(changed.GetAlbum(0), known);
    EXPECT_EQ(rescan.Count(), 0);
    EXPECT_TRUE(reread.isDetached());
    ASSERT_EQ(known->Songs->Count(), 2);
    EXPECT_GE(known->Songs->IndexOf(newSong), 0);
    EXPECT_EQ(newSong->Album, known);
    EXPECT_FALSE(added.isDetached());
    changed.ClearAndFreeAll(true);
}

}  // namespace song_disposal_test
