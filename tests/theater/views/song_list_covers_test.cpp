#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "tests/theater/views/song_list_fixture.h"
#include "theater/views/list_metrics.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

class SongListCoversTest : public zv::test::SongListTest {
protected:
    void SetUp() override
    {
        SongListTest::SetUp();
        input.SetMainFormBounds(vcl::Rect(0, 0, 1024, 768));
    }
    void TearDown() override
    {
        list.Clear();
        covers.clear();
        SongListTest::TearDown();
    }
    void MakeAlbums(int count)
    {
        for (int i = 0; i < count; ++i) {
            covers.push_back(std::make_unique<TAlbum>(QStringLiteral("/music/c/%1").arg(i)));
            covers.back()->Artist = QStringLiteral("Artist %1").arg(i);
            covers.back()->Title = QStringLiteral("Title %1").arg(i);
            list.Append(covers.back().get());
        }
    }
    // Paints the albums as covers into Rect; answers the used rectangle.
    vcl::TRect DrawCovers(TSongListRenderer& renderer, const vcl::TRect& rect, TRenderFlags options)
    {
        TAlbumListIterator iterator(&list, nullptr);
        vcl::TRect used;
        renderer.DrawCovers(window.offscreen.Canvas(), rect, &iterator, nullptr, options, true, onRow, used);
        return used;
    }
    std::set<TModelItem*> Recorded(const TSongListRenderer& renderer) const
    {
        std::set<TModelItem*> items;
        for (int i = 0; i < renderer.RowTableCount; ++i)
            items.insert(renderer.RowTable[i].Item);
        items.erase(nullptr);
        return items;
    }

    TAlbumList list;
    std::vector<std::unique_ptr<TAlbum>> covers;
};

struct GridCase {
    int count;
    vcl::TRect area;
    int size;
    int columns;
    int cellHeight;
};

TEST_F(SongListCoversTest, GridFitsTheAlbumsIntoTheArea)
{
    // Margin 6 and rows of 16: cover = size - 30 (even), cell = cover + 6 + 16 + 12. The form
    // (1024 x 768) limits a cell to min(78, 76).
    const GridCase cases[] = {
        {1, vcl::Rect(0, 0, 400, 300), std::min(331, 76), 5, 80},
        {0, vcl::Rect(0, 0, 400, 300), 64, 1, 64},  // no album
        {5, vcl::Rect(0, 0, 0, 300), 64, 1, 64},  // no width
        {5, vcl::Rect(0, 0, 400, 10), 64, 1, 64},  // no height below the title row
        // Below 64 the grid stops growing columns, whether all fit or not.
        {1000, vcl::Rect(0, 0, 400, 300), 55, 7, 58},
    };
    for (const GridCase& c : cases) {
        const TCoverGrid grid = CalcCoverGrid(c.count, gSpacing, c.area, false);
        EXPECT_EQ(grid.Size, c.size) << c.count << " in " << c.area.Width() << "x" << c.area.Height();
        EXPECT_EQ(grid.Columns, c.columns) << c.count;
        EXPECT_EQ(grid.CellHeight, c.cellHeight) << c.count;
    }
    // Many albums: all of them fit, with less than 0.7 of a cell left over in a row.
    const TCoverGrid many = CalcCoverGrid(30, gSpacing, vcl::Rect(0, 0, 800, 600), false);
    EXPECT_GE(many.Columns * many.Rows, 30);
    EXPECT_LE(788 - many.Size * many.Columns, 0.7 * many.Size);
    // A fan has no title row: the same cell holds a bigger cover.
    const TCoverGrid fan = CalcCoverGrid(1, gSpacing, vcl::Rect(0, 0, 400, 300), true);
    EXPECT_EQ(fan.CoverSize, 76 - 12);
    EXPECT_EQ(fan.CellHeight, 76 - 12 + 6);
}

TEST_F(SongListCoversTest, GridRecordsEveryCoverBeyondTheFirstRowTable)
{
    input.SetMainFormBounds(vcl::Rect(0, 0, 3840, 2160));
    MakeAlbums(600);
    auto renderer = MakeRenderer();
    const vcl::TRect used = DrawCovers(*renderer, vcl::Rect(0, 0, 3000, 2000), {1});
    ASSERT_EQ(renderer->RowTableCount, 600);
    EXPECT_EQ(Recorded(*renderer).size(), 600u);
    EXPECT_EQ(renderer->RowTable[599].Item, covers[599].get());
    EXPECT_GT(used.Bottom, 0);
    EXPECT_LE(used.Bottom, 2000);
    // Each title cell answers the list's click handler.
    EXPECT_EQ(CountElems(onRow), 600);
}

TEST_F(SongListCoversTest, GridTitlesNameTheArtistOnPlaylistsAndTheTitleElsewhere)
{
    MakeAlbums(2);
    auto renderer = MakeRenderer();
    renderer->Deck = 0;
    DrawCovers(*renderer, vcl::Rect(0, 0, 400, 300), {1});
    std::vector<QString> texts;
    for (const zv::test::TextCall& call : zv::test::TextCalls(recorder))
        texts.push_back(call.text);
    EXPECT_EQ(texts, (std::vector<QString> {QStringLiteral("Artist 0"), QStringLiteral("Artist 1")}));
    // Cells of 76 (form 1024 x 768) hold covers of 46: the title row starts 6 + 46 + 4 down and
    // the text sits centred in its 18 pixels.
    EXPECT_EQ(zv::test::TextCalls(recorder).front().y, 57);

    recorder.Clear();
    renderer->Deck = 1;
    DrawCovers(*renderer, vcl::Rect(0, 0, 400, 300), {1});
    texts.clear();
    for (const zv::test::TextCall& call : zv::test::TextCalls(recorder))
        texts.push_back(call.text);
    EXPECT_EQ(texts, (std::vector<QString> {QStringLiteral("Title 0"), QStringLiteral("Title 1")}));
}

struct FanCase {
    int width;
    int albums;
    int drawn;
};

TEST_F(SongListCoversTest, PlainFanDrawsWhatFitsEvenWithOneCoverOrNone)
{
    // Covers = min(width / 30, albums) of at most 34 pixels (40 - 6): under 30 pixels none;
    // under 60 exactly one, which leaves nothing to spread the others over.
    const FanCase cases[] = {
        {20, 5, 0},
        {45, 5, 1},
        {400, 5, 5},
    };
    for (const FanCase& c : cases) {
        list.Clear();
        covers.clear();
        MakeAlbums(c.albums);
        auto renderer = MakeRenderer();
        DrawCovers(*renderer, vcl::Rect(0, 0, c.width, 40), {1, 7});
        EXPECT_EQ(static_cast<int>(Recorded(*renderer).size()), c.drawn) << c.width << " " << c.albums;
        for (int i = 0; i < renderer->RowTableCount; ++i) {
            EXPECT_GE(renderer->RowTable[i].Rect.Left, 0);
            EXPECT_LE(renderer->RowTable[i].Rect.Right, c.width);
        }
    }
}

TEST_F(SongListCoversTest, CentredFanWithoutAnAlbumOnItsDeckPaintsNothing)
{
    MakeAlbums(5);
    auto renderer = MakeRenderer();
    DrawCovers(*renderer, vcl::Rect(0, 0, 400, 80), {1, 7, 8});
    EXPECT_EQ(renderer->RowTableCount, 0);
    EXPECT_TRUE(recorder.LinesOf(QStringLiteral("FillRect")).isEmpty());

    // With the third album playing on deck 1 the covers gather around it.
    window.playingDeck = 1;
    window.inPlay.Song
        = zv::test::MakeSong(covers[2].get(),
                             zv::test::SongSpec(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                                1, QStringLiteral("/music/c/2/1.mp3")));
    covers[2]->AddSong(window.inPlay.Song);
    DrawCovers(*renderer, vcl::Rect(0, 0, 400, 80), {1, 7, 8});
    EXPECT_EQ(Recorded(*renderer).count(covers[2].get()), 1u);
}

struct RunCase {
    int width;
    int height;
    int from;
    int to;
    bool rightward;
};

TEST_F(SongListCoversTest, FanRunWithoutRoomPaintsNothingAndNarrowRunsEnd)
{
    MakeAlbums(30);
    std::vector<TAlbum*> albums;
    for (auto& c : covers)
        albums.push_back(c.get());
    const RunCase cases[] = {
        {0, 80, 0, 5, true},  // no width
        {-40, 80, 0, 5, false},  // a negative width
        {20, 80, 0, 5, true},  // N = 20 / 25 = 0
        {30, 80, 0, 29, false},  // one cover's room for thirty: the steps stop growing
        {60, 80, 0, 29, true},  {100, 80, 3, 2, true},  // To before From
    };
    for (const RunCase& c : cases) {
        auto renderer = MakeRenderer();
        vcl::TRect area;
        const TCoverPaint paint {TRenderFlags {1, 7}, true, onRow, nullptr};
        renderer->DrawCoverFan(window.offscreen.Canvas(), albums, c.from, c.to, area, c.rightward,
                               vcl::Rect(100, 0, 100 + c.width, c.height), paint);
        const int n = c.width / 25;
        EXPECT_LE(renderer->RowTableCount, std::max(0, n)) << c.width;
        if (n <= 0 || c.to < c.from) {
            EXPECT_EQ(renderer->RowTableCount, 0) << c.width;
        }
    }
}

}  // namespace
