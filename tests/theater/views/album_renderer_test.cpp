/*
 * Checks the layout and drawing of an album card in two ways: by reading pixels of a target bitmap
 * and by looking up the text calls that a canvas recorder caught. The recorder is installed
 * globally for each test, so it sees what the card draws without being passed to it. Expected
 * places are computed from gSpacing, gLineHeight and CoverSize, so they follow a change of those
 * values.
 */
#include "theater/views/album_renderer.h"

#include "platform/vcl/canvas_recorder.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/list_metrics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using zv::test::AddSong;
using zv::test::TextCall;

TEST(AlbumCardCover, SizeIsEvenAndBelowHalfTheShorterSide)
{
    struct Case {
        int width;
        int height;
        int size;
    };
    // The shorter side decides: 300 x 200 and 200 x 600 both give 86, which is below 100. For the
    // odd side 23 half is 11.5, and the result is the even 10.
    for (const Case& c : {Case {300, 200, 86}, Case {100, 100, 42}, Case {200, 600, 86}, Case {23, 23, 10}}) {
        EXPECT_EQ(TAlbumRenderer::CoverSize(c.width, c.height), c.size) << c.width << "x" << c.height;
    }
}

class AlbumRendererTest : public zv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        vcl::SetGlobalCanvasRecorder(&recorder);
    }
    void TearDown() override
    {
        // The global pointer refers to a member of this fixture, so it must be cleared before the
        // fixture is destroyed.
        vcl::SetGlobalCanvasRecorder(nullptr);
        ModelTest::TearDown();
    }
    // Finds the first call whose whole text matches, or null. It searches calls, so a test has to
    // fill that from the recorder after painting. The result points into the vector and is lost
    // when calls is assigned again.
    const TextCall* findText(const QString& text) const
    {
        const auto found
            = std::find_if(calls.begin(), calls.end(), [&](const TextCall& c) { return c.text == text; });
        return found == calls.end() ? nullptr : &*found;
    }

    zv::test::ViewEnvironment env;
    zv::test::RecordingViewHost window;
    vcl::TCanvasRecorder recorder;
    std::vector<TextCall> calls;
};

TEST_F(AlbumRendererTest, ModifiedOnlyOnARealChange)
{
    TAlbumRenderer card(window);
    card.SetSize(vcl::Rect(0, 0, 300, 200));
    card.SetColors(vcl::clBlack, vcl::clWhite, vcl::clRed);
    card.Modified = false;
    // Moved by 10 in both directions but still 300 x 200: the position does not count as a change,
    // and neither do equal colours set again.
    card.SetSize(vcl::Rect(10, 10, 310, 210));
    card.SetColors(vcl::clBlack, vcl::clWhite, vcl::clRed);
    EXPECT_FALSE(card.Modified);
    card.SetSize(vcl::Rect(0, 0, 300, 201));
    EXPECT_TRUE(card.Modified);
    // Cleared again so that the next check answers for the text colour alone.
    card.Modified = false;
    card.SetTextColor(vcl::clGray);
    EXPECT_TRUE(card.Modified);
}

TEST_F(AlbumRendererTest, WithoutAlbumTheBackgroundIsDrawnAtTheRectangle)
{
    TAlbumRenderer card(window);
    card.SetColors(vcl::RGB(10, 20, 30), vcl::clWhite, vcl::clRed);
    vcl::TBitmap target(200, 100);
    card.Paint(nullptr, target.Canvas(), vcl::Rect(50, 20, 150, 80));
    // Right and bottom are exclusive: 149, 79 is the last pixel filled, while 150, 80 keeps the
    // white of the new bitmap.
    EXPECT_EQ(target.Canvas().Pixel(50, 20), vcl::RGB(10, 20, 30));
    EXPECT_EQ(target.Canvas().Pixel(149, 79), vcl::RGB(10, 20, 30));
    EXPECT_EQ(target.Canvas().Pixel(49, 20), vcl::clWhite);
    EXPECT_EQ(target.Canvas().Pixel(150, 80), vcl::clWhite);
}

TEST_F(AlbumRendererTest, CardShowsTextsAndTheTrackListBelowItsHeading)
{
    TAlbum album(QStringLiteral("/music/artist/album"));
    album.Artist = QStringLiteral("The Artist");
    album.Title = QStringLiteral("The Title");
    album.Genre = QStringLiteral("Jazz");
    // Zero means that the year is unknown, and the title line then shows "(Year?)".
    album.Year = 0;
    AddSong(album,
            zv::test::SongSpec(album.Artist, album.Title, QStringLiteral("First Song"), 1,
                               QStringLiteral("/music/artist/album/01.mp3")));
    AddSong(album,
            zv::test::SongSpec(album.Artist, album.Title, QStringLiteral("Second Song"), 12,
                               QStringLiteral("/music/artist/album/12.mp3")));
    TAlbumRenderer card(window);
    card.Font = window.scheme.clrSongs.Font;
    card.SetColors(vcl::clBlack, vcl::clWhite, vcl::clRed);
    vcl::TBitmap target(400, 300);

    card.Paint(&album, target.Canvas(), vcl::Rect(0, 0, 312, 300));
    calls = zv::test::TextCalls(recorder);

    const int m = gSpacing;
    // The cover is sized from the painted rectangle less 12 each way: 312 x 300 leaves 300 x 288,
    // so 288 is the shorter side.
    const int cover = TAlbumRenderer::CoverSize(300, 288);
    const TextCall* artist = findText(QStringLiteral("The Artist"));
    ASSERT_NE(artist, nullptr);
    EXPECT_EQ(artist->x, m + cover + 2 * m);
    EXPECT_EQ(artist->y, m);
    EXPECT_TRUE(artist->bold);
    EXPECT_NE(findText(QStringLiteral("The Title (Year?)")), nullptr);
    const TextCall* folder = findText(QStringLiteral("Folder:"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->y, m + cover + 3 * m);
    const TextCall* heading = findText(QStringLiteral("Track List"));
    const TextCall* first = findText(QStringLiteral("First Song"));
    const TextCall* second = findText(QStringLiteral("Second Song"));
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(first->y, heading->y);
    // Track rows follow each other at one pixel less than the line height.
    EXPECT_EQ(second->y - first->y, gLineHeight - 1);
    EXPECT_NE(findText(QStringLiteral("12")), nullptr);
}

}  // namespace
