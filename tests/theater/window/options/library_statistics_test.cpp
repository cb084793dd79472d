/*
 * Builds small sets of tag objects in memory and checks the texts computed from them, first
 * through ComputeLibraryStatistics alone and then through the labels of the page. Songs owns the
 * tags and hands out plain pointers, so it has to live as long as the pointers are used. The
 * artist and album counts are passed in as numbers, while tracks, genres, sizes, bitrates and
 * types come from the tags. The page asks for its source through a callback, which is how songs
 * added later reach it.
 */
#include "theater/window/options/library_statistics.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/std_controls.h"
#include "tags/facade/mp3_tag.h"
#include "theater/window/options/stats_page.h"

#include <gtest/gtest.h>

#include <memory>

// The library summary of the "Statistics" page: the 3% rule for songs without a size, the
// average bitrate, the genres and the file types by count.

namespace {

struct TSongSpec {
    const char* file;
    std::uint32_t size;
    std::uint32_t bitrate;
    const char* genre;
};

// The tags live on the heap behind unique_ptr, so pointers handed out by Tags() stay good when a
// later Add makes the vector grow. They end with this object.
class Songs {
public:
    void Add(const TSongSpec& spec, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            auto tag = std::make_unique<TMP3Tag>();
            tag->SetFilePath(QStringLiteral("/music/") + QString::fromUtf8(spec.file));
            tag->FileSize = spec.size;
            tag->Bitrate = spec.bitrate;
            tag->SetGenreText(QString::fromUtf8(spec.genre));
            tags_.push_back(std::move(tag));
        }
    }
    std::vector<const TMP3Tag*> Tags() const
    {
        std::vector<const TMP3Tag*> tags;
        for (const auto& tag : tags_)
            tags.push_back(tag.get());
        return tags;
    }

private:
    std::vector<std::unique_ptr<TMP3Tag>> tags_;
};

// Of 100 songs of 1 MiB at 192 kbit/s, some have no size (their records come from an older
// library folder): three of a hundred still give the total, four do not.
TEST(LibraryStatistics, SizesAndBitratesAreNotAvailableWhenMoreThanThreePercentLackASize)
{
    struct Case {
        int withoutSize;
        const char* total;
        const char* bitrate;
    };
    // With 3 of 100 songs lacking a size the share is exactly 3%, which still passes, and the
    // total is the 97 known sizes of 1 MiB. The fourth takes it over the limit, and then the
    // bitrate is withheld too, although all 100 songs have one.
    const Case cases[] = {
        {0, "100.00 MB", "192.00kbs"},
        {3, "97.00 MB", "192.00kbs"},
        {4, "not available, rescan of older library folders needed",
         "not available, rescan of older library folders needed"},
    };
    for (const Case& c : cases) {
        Songs songs;
        songs.Add({"a.mp3", 1024 * 1024, 192, "Rock"}, 100 - c.withoutSize);
        songs.Add({"b.mp3", 0, 192, "Rock"}, c.withoutSize);
        const TLibraryStatistics s = ComputeLibraryStatistics(songs.Tags(), 7, 12);
        EXPECT_EQ(s.TotalDiskSize, QString::fromUtf8(c.total)) << c.withoutSize;
        EXPECT_EQ(s.AvBitrate, QString::fromUtf8(c.bitrate)) << c.withoutSize;
        EXPECT_EQ(s.NumTracks, QStringLiteral("100"));
    }
}

TEST(LibraryStatistics, FileTypesGoByCountWithTiesAlphabeticalAndGenresIgnoreCase)
{
    Songs songs;
    songs.Add({"a.MP3", 1024, 128, "Rock"}, 3);
    songs.Add({"b.ogg", 1024, 0, "rock"}, 2);
    songs.Add({"c.flac", 1024, 0, "Jazz"}, 2);
    songs.Add({"d.wma", 1024, 0, ""});
    const TLibraryStatistics s = ComputeLibraryStatistics(songs.Tags(), 2, 3);
    // The type is taken from the file name in lower case, so "a.MP3" counts as mp3. Flac and ogg
    // both have two songs, and flac comes first by name although ogg was added first.
    EXPECT_EQ(s.FileTypes, QStringLiteral("mp3 (3); flac (2); ogg (2); wma (1)"));
    EXPECT_EQ(s.NumGenres, QStringLiteral("3")) << "rock, jazz and the empty genre";
    EXPECT_EQ(s.NumArtists, QStringLiteral("2"));
    EXPECT_EQ(s.NumAlbums, QStringLiteral("3"));
    // Three songs have 128 and five have 0. Averaged over all eight the result would be 48.
    EXPECT_EQ(s.AvBitrate, QStringLiteral("128.00kbs")) << "songs without a bitrate do not count";
    EXPECT_EQ(s.TotalDiskSize, QStringLiteral("8 KB")) << "eight songs of 1 KiB";
}

TEST(LibraryStatistics, AnEmptyLibraryShowsNoSizeNoBitrateAndNoTypes)
{
    const TLibraryStatistics s = ComputeLibraryStatistics({}, 0, 0);
    EXPECT_EQ(s.NumTracks, QStringLiteral("0"));
    EXPECT_TRUE(s.TotalDiskSize.isEmpty());
    EXPECT_TRUE(s.AvBitrate.isEmpty());
    EXPECT_TRUE(s.FileTypes.isEmpty());
}

// The page counts again each time it shows and when "Update" is pressed.
TEST(StatsPage, UpdateShowsWhatTheLibraryHoldsNow)
{
    Songs songs;
    songs.Add({"a.mp3", 1000, 128, "Rock"});
    vcl::TForm sheet(nullptr);
    // The callback holds the songs by reference and makes a new pointer list at each call, so the
    // click after the second Add counts two songs.
    TStatsPage page(&sheet, [&] { return TStatsSource {songs.Tags(), 1, 1}; });
    page.tabSystemStatsShow();
    EXPECT_EQ(page.lblStatsNumTracks->Caption(), QStringLiteral("1"));
    songs.Add({"b.ogg", 1000, 0, "Pop"});
    page.btnStatsUpdate->Click();
    EXPECT_EQ(page.lblStatsNumTracks->Caption(), QStringLiteral("2"));
    EXPECT_EQ(page.lblStatsNumGenres->Caption(), QStringLiteral("2"));
    EXPECT_EQ(page.lblStatsFileTypes->Caption(), QStringLiteral("mp3 (1); ogg (1)"));
}

}  // namespace
