/*
 * Checks which entries PruneHistory takes out of an album history and when it returns true. Each
 * test fills a history with MakeHistory, prunes it from a start index, and compares the entries
 * read back by Left() with the albums picked by Albums(). Both sides are raw pointers to albums
 * the fixture owns, so the comparison covers identity and order.
 */
#include "theater/views/history_pruning.h"

#include "library/files/chart_manager.h"
#include "library/model/compilation.h"
#include "library/model/song_list.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/album_history.h"
#include "theater/views/play_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using zv::test::AddSong;
using zv::test::SongSpec;

constexpr double kNow = 46000.5;  // a day-based date-time

class HistoryPruningTest : public zv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // A fixed clock gives the plays, which are dated relative to kNow, the same age in every
        // run.
        charts.Now = [] { return kNow; };
        gChartManager = &charts;
    }
    void TearDown() override
    {
        gChartManager = nullptr;
        // The history was handed raw album pointers, so it goes before the albums that they point
        // to.
        history.reset();
        albums.clear();
        TPlayInfo::FreeRegistry();
        ModelTest::TearDown();
    }
    // Albums of one song each, by artists "Artist <i>" unless one artist is asked for; each
    // played for the given seconds an hour ago (0: not played).
    void MakeHistory(const std::vector<int>& playedSeconds, bool oneArtist = false)
    {
        history = std::make_unique<TAlbumHistory>(window, 1, QStringLiteral("History"),
                                                  QStringLiteral("History"), 1, 9, false, QString());
        for (size_t i = 0; i < playedSeconds.size(); ++i) {
            const QString folder = QStringLiteral("/music/p/%1").arg(i);
            albums.push_back(std::make_unique<TAlbum>(folder));
            albums.back()->Artist = oneArtist ? QStringLiteral("Same") : QStringLiteral("Artist %1").arg(i);
            TSong* song = AddSong(*albums.back(),
                                  SongSpec(albums.back()->Artist, QStringLiteral("t"), QStringLiteral("s"), 1,
                                           folder + QStringLiteral("/1.mp3")));
            history->Insert(albums.back().get(), nullptr, 0, true);
            // A zero leaves the album with no play record at all, which differs from a play of
            // zero seconds.
            if (playedSeconds[i] > 0) {
                auto play = std::make_unique<TChartInfo>();
                play->Song = song;
                // Dates count in days, so 1.0 / 24 is one hour.
                play->Date = kNow - 1.0 / 24;
                play->Seconds = playedSeconds[i];
                charts.Plays.Add(std::move(play));
            }
        }
    }
    std::vector<TAlbum*> Left() const
    {
        std::vector<TAlbum*> left;
        for (int i = 0; i < history->GetCount(); ++i)
            left.push_back(history->GetEntry(i));
        return left;
    }
    // Indexes follow the order of creation, not positions in the pruned history.
    std::vector<TAlbum*> Albums(std::initializer_list<int> indexes) const
    {
        std::vector<TAlbum*> picked;
        for (int i : indexes)
            picked.push_back(albums[size_t(i)].get());
        return picked;
    }

    // Members are destroyed in reverse order, so env outlives everything declared after it.
    zv::test::ViewEnvironment env;
    zv::test::RecordingViewHost window;
    TChartManager charts;
    std::vector<std::unique_ptr<TAlbum>> albums;
    std::unique_ptr<TAlbumHistory> history;
};

TEST_F(HistoryPruningTest, HistoryOfEightIsPrunedFromIndexSevenDown)
{
    MakeHistory({60, 60, 60, 60, 60, 60, 60, 60});
    // Only index 7 goes, though 5 and 6 have the same 60 seconds and are not below the start.
    EXPECT_TRUE(PruneHistory(*history, 5));
    EXPECT_EQ(Left(), Albums({0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(HistoryPruningTest, LongerHistoryLosesItsSkimmedAlbumsDownToStart)
{
    // 10 entries: indexes 9 to 5 are looked at; only brief plays (1..179 s) go.
    MakeHistory({60, 60, 60, 60, 60, 60, 180, 60, 0, 1});
    // Indexes 5, 7 and 9 (60, 60 and 1 s) go; 6 has reached 180 s and 8 was never played. Indexes
    // 0 to 4 are brief too but lie below the start.
    EXPECT_TRUE(PruneHistory(*history, 5));
    EXPECT_EQ(Left(), Albums({0, 1, 2, 3, 4, 6, 8}));
}

TEST_F(HistoryPruningTest, StartOfOneTakesTheSecondEntryFirst)
{
    // Index 0 is as brief as index 1 but lies before the start, so only index 1 goes.
    MakeHistory({60, 60, 300, 300});
    EXPECT_TRUE(PruneHistory(*history, 1));
    EXPECT_EQ(Left(), Albums({0, 2, 3}));
    // Fewer than four entries are left alone.
    EXPECT_FALSE(PruneHistory(*history, 1));
}

TEST_F(HistoryPruningTest, SixAlbumsOfOneArtistLoseTheSixthOnly)
{
    MakeHistory({60, 60, 60, 60, 60, 60, 60}, true);
    // Every play is equally brief, yet only index 5 is taken and index 6 stays.
    EXPECT_TRUE(PruneHistory(*history, 1));
    EXPECT_EQ(Left(), Albums({0, 1, 2, 3, 4, 6}));
}

}  // namespace
