/*
 * Paints a panel into the fake window's offscreen canvas and checks what the paint leaves behind:
 * the rectangles the panel keeps, the pixels and texts drawn, and above all the registered
 * elements with their handlers, values, params and help ids. Clicks do not go through the painted
 * elements as a rule: a test builds an element with the value and param it wants and calls the
 * panel's handler directly. The results are read from the panel, its selection, and the window's
 * counters of redraws and deck plays. The layout is as old as the last paint, so a test that
 * changes a setting has to paint again before it looks at rectangles or elements.
 */
#include "theater/views/compilation_renderer.h"

#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/skin_manager.h"
#include "foundation/process/environment.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/virtual_keys.h"
#include "tests/theater/views/panel_fixture.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/list_metrics.h"
#include "theater/views/list_navigator.h"
#include "theater/views/rating_filter_symbol.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/view_elems.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>

namespace {

using zv::test::RegisteredElems;

// Fixture for both halves of the tests: Paint fills the element registry, the lookups below search
// it, and Click drives a handler without any painting. A panel has to be made or shown before any
// of these helpers is called, since they go through the panel pointer.
class PanelPaintTest : public zv::test::ShownPanelTest {
protected:
    // The artist panel showing a group of that many albums, the first one focused. Each group
    // has an artist of its own: selections are remembered by the group's artist.
    std::vector<TAlbum*> ShowArtist(int albums)
    {
        // Static, so the number goes on counting over all tests of the process and not just within
        // one fixture object.
        static int groupsMade = 0;
        panel = MakePanel(1);
        // Two songs per album; the drag test below counts on it when it expects four songs from
        // two albums.
        std::vector<TAlbum*> made = MakeAlbums(QStringLiteral("Bo %1").arg(++groupsMade), albums, 2);
        EXPECT_TRUE(panel->ShowAlbum(made[0], false, true, false, nullptr));
        return made;
    }
    // Returns the rectangle the panel reports as painted, which may be smaller than the one it was
    // given. The default flags draw the tabs (1) and the body (4).
    vcl::TRect Paint(const vcl::TRect& rect, TRenderFlags flags = TRenderFlags {1, 4})
    {
        vcl::TRect painted;
        panel->Paint(window.offscreen, true, rect, rect, flags, true, painted);
        return painted;
    }
    // The registered elements whose click goes to that handler of the panel.
    std::vector<const TElem*> ElemsOf(const TElemEvent& handler) const
    {
        // The pointers hold only until the next paint, which frees the panel's elements. Look them
        // up again after each Paint.
        std::vector<const TElem*> found;
        for (const TElem* e : RegisteredElems())
            if (e->OnMouseDown == handler)
                found.push_back(e);
        return found;
    }
    std::vector<const TElem*> Commands() const
    {
        return ElemsOf(TElemEvent::Of<&TCompilationRenderer::SongListCommand>(panel.get()));
    }
    // The first match in registry order, or null. A value is not tied to one place, so the title
    // bar test also compares the top edge instead of using this.
    const TElem* Command(int value) const
    {
        for (const TElem* e : Commands())
            if (e->Value == value)
                return e;
        return nullptr;
    }
    // Searches the whole registry, not just the elements of this panel's handlers. Null means no
    // element with that id was registered.
    const TElem* ById(int id) const
    {
        for (const TElem* e : RegisteredElems())
            if (e->Id == id)
                return e;
        return nullptr;
    }
    void Click(TElemEvent handler, std::intptr_t value, std::intptr_t param)
    {
        // The element lives only for this call. The click position is 0, 0, so a handler tested
        // this way must take its target from the value and the param.
        TElem elem(value, param);
        handler(&elem, 0, 0);
    }
    // Looked up anew on each call, so it follows when a test replaces the panel.
    TFilterSelectedAlbums& Selection() const { return *panel->PrimaryInfo->SelectedAlbums; }

    // Supplies the keys, the cursor position and the active state of the application, so a test
    // sets them instead of depending on the real desktop.
    vcl::FakeInputState input;
};

// --- layout ------------------------------------------------------------------------------------

TEST_F(PanelPaintTest, ANarrowPanelPaintsNothingButItsTabs)
{
    ShowPlaylist(1, 2);
    // One pixel less than the narrowest panel that gets a body.
    const vcl::TRect painted = Paint(vcl::Rect(10, 20, 10 + TCompilationRenderer::kMinPanelWidth - 1, 280));
    // Nothing painted is reported as an empty rectangle at the top left corner, not as the full
    // rectangle.
    EXPECT_EQ(painted, vcl::Rect(10, 20, 10, 20));
    EXPECT_TRUE(Commands().empty());
    // A single tab: the playlist panel's second one needs the queue directory, which this test
    // does not create.
    EXPECT_EQ(ElemsOf(TElemEvent::Of<&TCompilationRenderer::TabClick>(panel.get())).size(), 1u);
    EXPECT_NE(ById(282), nullptr);  // the playlist panel's first tab covers the column

    // Without the body flags only the tabs are drawn, even on a wide panel.
    const vcl::TRect tabsOnly = Paint(vcl::Rect(10, 20, 300, 280), TRenderFlags {1});
    // The result has no width here either, but it starts at the tab column and not at the panel's
    // left edge.
    EXPECT_EQ(tabsOnly.Width(), 0);
    EXPECT_EQ(tabsOnly.Left, panel->TabRect.Left);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(PanelPaintTest, TabsStandBesideThePanelWithTheLastTabOnTop)
{
    // The playlist panel has its second tab only when this directory exists, so it is created
    // before the panel.
    QDir().mkpath(gQueueDir);
    ShowPlaylist(1, 2);
    const vcl::TRect rect = vcl::Rect(10, 20, 250, 280);
    Paint(rect);
    std::vector<const TElem*> tabs = ElemsOf(TElemEvent::Of<&TCompilationRenderer::TabClick>(panel.get()));
    ASSERT_EQ(tabs.size(), 2u);
    // Registration order says nothing about the place on screen. Sorted by top edge, index 0 is
    // the upper tab.
    std::sort(tabs.begin(), tabs.end(),
              [](const TElem* a, const TElem* b) { return a->Rect.Top < b->Rect.Top; });
    EXPECT_EQ(tabs[0]->Value, 1);  // "Queues" at the top
    EXPECT_EQ(tabs[0]->Rect.Top, rect.Top);
    EXPECT_EQ(tabs[1]->Value, 0);
    EXPECT_EQ(tabs[1]->Rect.Top, rect.Top + gLineHeight + 4);
    EXPECT_EQ(tabs[0]->Rect.Left, rect.Right + 2 * gSpacing);  // right of the playlist panel
    // The tab rectangle begins below both tabs. With a line height of 16, say, a tab takes 20
    // pixels, and the rectangle starts at 20 + 2 * 20 = 60.
    EXPECT_EQ(panel->TabRect.Top, rect.Top + 2 * (gLineHeight + 4));

    panel.reset();
    ShowArtist(1);
    Paint(rect);
    for (const TElem* tab : ElemsOf(TElemEvent::Of<&TCompilationRenderer::TabClick>(panel.get())))
        EXPECT_EQ(tab->Rect.Right, rect.Left - 2 * gSpacing);  // left of the other panels
}

// A panel width, the window's current deck, and whether the song list with its button bar is
// expected at that combination.
struct SongRowsCase {
    int width;
    int currentDeck;
    bool songs;
};

// Combines the fixture with the parameter interface so that each width and deck runs as a test of
// its own.
class InactiveNarrowPanel : public PanelPaintTest, public ::testing::WithParamInterface<SongRowsCase> {};

TEST_P(InactiveNarrowPanel, ShowsItsAlbumsButSongsOnlyWhenWideOrCurrent)
{
    ShowPlaylist(2, 2);
    panel->SetRenderMode(1);
    // The playlist panel belongs to deck 0, so 0 makes it the current panel and 1 an inactive one.
    window.currentDeck = GetParam().currentDeck;
    Paint(vcl::Rect(10, 20, 10 + GetParam().width, 290));
    // Checked in all cases: the album rows do not depend on the width or the deck, only the songs
    // do.
    EXPECT_GT(panel->AlbumRowsPainted, 0);
    EXPECT_EQ(!panel->ListRect.IsEmpty(), GetParam().songs);
    EXPECT_EQ(Command(5) != nullptr, GetParam().songs);  // the button bar's repeat button
    EXPECT_EQ(ById(120) != nullptr, GetParam().songs);
}

// The limit is 200 pixels: an inactive panel has no songs at 199 and has them at 200. At 150 the
// width is not enough, so the songs appear only because deck 0 is current.
INSTANTIATE_TEST_SUITE_P(Widths, InactiveNarrowPanel,
                         ::testing::Values(SongRowsCase {150, 1, false}, SongRowsCase {150, 0, true},
                                           SongRowsCase {250, 1, true}, SongRowsCase {199, 1, false},
                                           SongRowsCase {200, 1, true}));

TEST_F(PanelPaintTest, TheButtonBarReservesTheMarginWithoutThePlaylistButton)
{
    ShowPlaylist(1, 3);
    panel->Options.Include(TCompilationRenderer::kOptionRating);
    // Each pass paints anew, because the stars and the order button are placed during the paint.
    for (const bool button : {true, false}) {
        SCOPED_TRACE(button);
        panel->SongList->ShowPlaylistButton = button;
        Paint(vcl::Rect(10, 20, 300, 290));
        // The stars stand left of a reserved strip at the bar's right end: the full button column
        // when the playlist button is shown, otherwise just the normal spacing.
        const int reserve = button ? TCompilationRenderer::kPlaylistButtonColumn : gSpacing;
        ASSERT_NE(panel->RatingFilterSymbol, nullptr);
        // The stars' rectangle starts two pixels left of the first star.
        EXPECT_EQ(panel->RatingFilterSymbol->StarsRect.Left,
                  panel->ButtonBarRect.Right - reserve - gRatingWidth - 1 - 2);
        // Value 31 is the album order switch. It fills the button column, so without the column it
        // is not registered at all.
        const TElem* order = Command(31);
        EXPECT_EQ(order != nullptr, button);
        if (order) {
            EXPECT_EQ(order->Rect.Width(), TCompilationRenderer::kPlaylistButtonColumn);
        }
    }
}

TEST_F(PanelPaintTest, TheNameAreaIsAtLeastAHundredWide)
{
    ShowPlaylist(1, 1);
    // The shown name comes from the file name without its extension, here "a". One letter is much
    // narrower than the minimum, so the width checked below is the lower limit and not the text's
    // own width.
    ASSERT_TRUE(panel->GetShownCompilation()->SetPlaylistFile(Path(gPlaylistsDir, "a.m3u")));
    vcl::TCanvasRecorder recorder;
    window.offscreen.Canvas().SetRecorder(&recorder);
    Paint(vcl::Rect(10, 20, 390, 290));
    // The canvas holds a pointer to the local recorder, so it is taken off again as soon as the
    // paint is done.
    window.offscreen.Canvas().SetRecorder(nullptr);
    EXPECT_EQ(panel->RenameRect.Width(), TCompilationRenderer::kMinPanelWidth);
    EXPECT_EQ(panel->RenameRect.Top, panel->TitleRect.Top);
    bool drawn = false;
    // Both text and position are compared, so an "a" drawn elsewhere on the panel does not count.
    for (const zv::test::TextCall& call : zv::test::TextCalls(recorder))
        drawn = drawn
            || (call.text == QStringLiteral("a") && panel->RenameRect.Contains(vcl::TPoint(call.x, call.y)));
    EXPECT_TRUE(drawn);
    // The name's element opens the playlist's menu on the panel's background click.
    const std::vector<const TElem*> name
        = ElemsOf(TElemEvent::Of<&TCompilationRenderer::AlbumRowClick>(panel.get()));
    ASSERT_FALSE(name.empty());
    // The name is the first element registered with this handler, so index 0 depends on the title
    // being painted before any album row.
    EXPECT_EQ(name[0]->Rect, panel->RenameRect);
    // Param -1 marks the panel's background; the background test further down clicks with the same
    // param.
    EXPECT_EQ(name[0]->Param, -1);
}

TEST_F(PanelPaintTest, TitleBarButtonsRunFromTheRightWithTheirStateInTheHelpIds)
{
    ShowPlaylist(1, 1);
    panel->Options.Include(TCompilationRenderer::kOptionRating);
    // These settings are made before the paint, because the help ids registered with the buttons
    // depend on them.
    panel->SongList->ShowPlaylistButton = false;
    const vcl::TRect rect = vcl::Rect(10, 20, 390, 290);
    Paint(rect);
    const int width = gLineHeight + 4;
    // Listed from the right edge inwards, in step with the help ids below. An id of 0 is expected
    // for the last two.
    const int values[] = {12, 8, 3, 13, 15};
    const int helpIds[] = {376, 378, 381, 0, 0};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(values[i]);
        const TElem* button = nullptr;
        // The top edge is compared as well, so a button with the same command in the button bar is
        // not taken for the one in the title bar.
        for (const TElem* e : Commands())
            if (e->Value == values[i] && e->Rect.Top == panel->TitleRect.Top)
                button = e;
        ASSERT_NE(button, nullptr);
        // Button i ends i widths left of the panel's right edge. With a width of 20, the third one
        // (i = 2) ends at 390 - 40 = 350.
        EXPECT_EQ(button->Rect.Right, rect.Right - i * width);
        EXPECT_EQ(button->Rect.Width(), width);
        EXPECT_EQ(button->Id, helpIds[i]);
    }
}

TEST_F(PanelPaintTest, AnEmptyPanelShowsItsHelpLineAsADropTarget)
{
    panel = MakePanel(0);
    // A new playlist without a name, a file or songs, which is what brings up the help line.
    panel->NewPlaylist(QString(), 0, true);
    const vcl::TRect rect = vcl::Rect(10, 20, 300, 290);
    const vcl::TRect painted = Paint(rect);
    // The painted area ends one text line below the title instead of running down to the bottom of
    // the rectangle.
    EXPECT_EQ(painted.Bottom, panel->TitleRect.Bottom + gLineHeight);
    const TElem* line = ById(710);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->HighlightKind, 8);
    // The drop target carries the empty playlist itself, so a drop can tell which compilation it
    // is meant for.
    EXPECT_EQ(line->HighlightData, panel->GetShownCompilation());

    // With flag 7 the body is drawn even for an empty list.
    Paint(rect, TRenderFlags {7});
    // With the body drawn the help line is gone. The pointer taken above must not be used any
    // more, since this paint freed its element.
    EXPECT_EQ(ById(710), nullptr);
}

// The current deck, the paint flags, and the frame colour that should come out of them.
struct FrameCase {
    int currentDeck;
    TRenderFlags flags;
    double blend;  // towards the main colour; negative: no frame
};

// Runs the frame test once for each combination of deck and flags.
class PanelFrame : public PanelPaintTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(PanelFrame, ItsColourFollowsTheDeckAndTheFlags)
{
    ShowPlaylist(1, 2);
    panel->SetRenderMode(1);
    // Frame, main and songs colours all differ from each other and from the black background, so
    // the pixel read at the end can have only one source.
    window.scheme.clrPlaylistFocusFrame.Color = vcl::clRed;
    window.scheme.clrMain.Color = vcl::clBlue;
    window.scheme.clrSongs.Color = vcl::clWhite;
    window.currentDeck = GetParam().currentDeck;
    // Painted black first, so a pixel that is still black proves that no frame was drawn.
    window.offscreen.Canvas().Brush.Color = vcl::clBlack;
    window.offscreen.Canvas().FillRect(vcl::Rect(0, 0, 400, 300));
    const vcl::TRect rect = vcl::Rect(40, 20, 300, 290);
    const vcl::TRect painted = Paint(rect, GetParam().flags);
    // Negative means the background shows through, 0 the plain focus colour, and anything else the
    // focus colour blended that far towards the main colour.
    const vcl::TColor expected = GetParam().blend < 0 ? vcl::clBlack
        : GetParam().blend == 0                       ? vcl::clRed
                                : BlendColors(vcl::clRed, vcl::clBlue, GetParam().blend);
    // The frame lies outside the panel's rectangle: the pixel is one left of its edge, at x = 39,
    // and halfway down the painted area to stay clear of the corners.
    EXPECT_EQ(window.offscreen.Canvas().Pixel(rect.Left - 1, (painted.Top + painted.Bottom) / 2), expected);
}

// The current panel has the full frame colour. An inactive one fades by 0.7, and by 0.85 when flag
// 7 draws it; flag 8 removes the frame.
INSTANTIATE_TEST_SUITE_P(Decks, PanelFrame,
                         ::testing::Values(FrameCase {0, TRenderFlags {4}, 0},
                                           FrameCase {1, TRenderFlags {4}, 0.7},
                                           FrameCase {1, TRenderFlags {7}, 0.85},
                                           FrameCase {1, TRenderFlags {7, 8}, -1}));

// --- rows ----------------------------------------------------------------------------------------

TEST_F(PanelPaintTest, TheSpeakerCellIsTheSpeakerIconWithItsMargins)
{
    std::vector<TAlbum*> albums = ShowPlaylist(1, 2);
    panel->Options.Include(TCompilationRenderer::kOptionSpeaker);
    Paint(vcl::Rect(10, 20, 400, 400));
    // Half the spacing on either side, in whole pixels: a spacing of 5 gives 2 + 2 = 4 and not 5.
    // Writing it as plain gSpacing would be wrong for odd values.
    const int column = gSkinManager->IconSpeaker.Width() + 2 * (gSpacing / 2);
    EXPECT_EQ(panel->GetSpeakerColumnWidth(), column);
    int cells = 0;
    for (const TElem* e : RegisteredElems()) {
        // The speaker handler alone would match the cells of both songs; the value narrows it to
        // the first one.
        if (e->OnMouseDown != panel->SongList->OnSpeakerClick
            || e->Value != ElemValueOf(albums[0]->Songs->GetSong(0)))
            continue;
        ++cells;
        // From one pixel into the column to its end.
        EXPECT_EQ(e->Rect.Width(), column - 1);
    }
    // Exactly one cell, which also makes sure that the width check in the loop has run.
    EXPECT_EQ(cells, 1);
}

TEST_F(PanelPaintTest, RowsAreFoundByObjectAndByPoint)
{
    panel = MakePanel(1);
    std::vector<TAlbum*> albums = MakeAlbums(QStringLiteral("Cy"), 3, 1);
    TSongListRenderer& list = *panel->SongList;
    // The table is filled by hand instead of by a paint, so the rectangles are known: two cells
    // side by side, and a third below them after a gap of ten pixels.
    list.RowTable[0] = TRowTableEntry {vcl::Rect(0, 0, 100, 50), albums[0]};
    list.RowTable[1] = TRowTableEntry {vcl::Rect(100, 0, 200, 50), albums[1]};
    list.RowTable[2] = TRowTableEntry {vcl::Rect(0, 60, 100, 110), albums[2]};
    list.RowTableCount = 3;

    EXPECT_EQ(panel->GetRowRect(albums[1]), vcl::Rect(100, 0, 200, 50));
    // An object without a row gives this one pixel rectangle, not an empty one. Callers cannot use
    // IsEmpty to find out that the row is missing.
    EXPECT_EQ(panel->GetRowRect(nullptr), vcl::Rect(1, 1, 2, 2));
    // The entry itself stays in the table; only the count decides what is searched.
    list.RowTableCount = 2;  // rows past the count are not recorded any more
    EXPECT_EQ(panel->GetRowRect(albums[2]), vcl::Rect(1, 1, 2, 2));
    list.RowTableCount = 3;

    struct Case {
        vcl::TPoint point;
        bool nearest;
        TModelItem* row;
    };
    // The gap between y = 50 and y = 60 and the area right of the cells belong to no row. That
    // holds with the nearest flag too: (50, 55) lies five pixels from two rows and still gives
    // null.
    const Case cases[] = {
        {vcl::TPoint(150, 10), false, albums[1]}, {vcl::TPoint(50, 80), false, albums[2]},
        {vcl::TPoint(150, 55), false, nullptr},   {vcl::TPoint(150, 10), true, albums[1]},
        {vcl::TPoint(50, 55), true, nullptr},     {vcl::TPoint(250, 10), true, nullptr},
        {vcl::TPoint(50, 100), true, albums[2]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y() << " nearest " << c.nearest);
        EXPECT_EQ(panel->RowAtPoint(c.point, c.nearest), c.row);
    }

    // The covers view records past the first 513 entries, and they are found too.
    list.RowTable.resize(600);
    // Index 599 is the last one the count of 600 admits. The entries from 3 to 598 are default
    // ones and must not match the point.
    list.RowTable[599] = TRowTableEntry {vcl::Rect(0, 200, 50, 250), albums[0]};
    list.RowTableCount = 600;
    EXPECT_EQ(panel->RowAtPoint(vcl::TPoint(10, 210), false), albums[0]);
}

TEST_F(PanelPaintTest, ARowCoverGetsItsPanelsButtonInTheTopRightCorner)
{
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        panel = MakePanel(kind);
        TAlbum* album = MakeAlbums(QStringLiteral("Di"), 1, 1)[0];
        int clicks = 0;
        // The handler refers to the local counter, so the panel is dropped at the end of the pass
        // while the counter still exists.
        panel->SongList->OnPlaylistButtonClick = TElemEvent::From([&clicks](TElem*, int, int) { ++clicks; });
        const vcl::TRect cover = vcl::Rect(20, 30, 90, 100);  // 70 wide: a 24 pixel button
        panel->DrawRowCover(album, cover, false, false, TElemEvent(), TElemEvent(), 4);
        ASSERT_NE(panel->CoverButtonElem, nullptr);
        // The element is two pixels larger than the 24 pixel button: 90 - 26 = 64 on the left, 30
        // + 26 = 56 at the bottom, flush with the cover's top and right edges.
        EXPECT_EQ(panel->CoverButtonElem->Rect, vcl::Rect(64, 30, 90, 56));
        // On the playlist panel the param equals the last argument of the drawing call; on the
        // artist panel it is 2 whatever was passed.
        EXPECT_EQ(panel->CoverButtonElem->Param, kind == 0 ? 4 : 2);
        EXPECT_EQ(panel->CoverButtonElem->Value, ElemValueOf(static_cast<TModelItem*>(album)));
        // Called through the element, which shows that the list's handler was attached to it.
        panel->CoverButtonElem->OnMouseDown(panel->CoverButtonElem, 0, 0);
        EXPECT_EQ(clicks, 1);

        // Drawn again, the old button goes; off the cover the hover-only drawing adds none.
        panel->DrawRowCover(album, cover, false, false, TElemEvent(), TElemEvent(), 4);
        int buttons = 0;
        // Counts the elements that match in both param and rectangle. An old button left behind by
        // the second drawing would make it two.
        for (const TElem* e : RegisteredElems())
            buttons += e->Param == (kind == 0 ? 4 : 2) && e->Rect == vcl::Rect(64, 30, 90, 56);
        EXPECT_EQ(buttons, 1);
        // Well outside the cover, so the hover-only drawing that follows has nothing to add.
        input.SetCursorPos(vcl::TPoint(300, 300));
        panel->DrawRowCover(album, cover, true, false, TElemEvent(), TElemEvent(), 4);
        EXPECT_NE(panel->CoverButtonElem, nullptr);  // kept: only hovering replaces it
        // A repaint frees the panel's elements; the button is forgotten with them.
        Paint(vcl::Rect(10, 20, 300, 290));
        // The panel keeps a bare pointer to the button. If it were not reset when the elements are
        // freed, the next drawing would work on a dead element.
        EXPECT_EQ(panel->CoverButtonElem, nullptr);
        panel.reset();
    }
}

TEST_F(PanelPaintTest, PreviewAndAudioCdPanelsGetNoCoverButton)
{
    panel = MakePanel(2);
    TAlbum* album = MakeAlbums(QStringLiteral("Ed"), 1, 1)[0];
    // A handler is set, so a missing button can only be due to the kind of panel and not to a
    // click that leads nowhere.
    panel->SongList->OnPlaylistButtonClick = TElemEvent::From([](TElem*, int, int) {});
    panel->DrawRowCover(album, vcl::Rect(20, 30, 90, 100), false, false, TElemEvent(), TElemEvent(), 0);
    EXPECT_EQ(panel->CoverButtonElem, nullptr);
}

// --- commands ------------------------------------------------------------------------------------

TEST_F(PanelPaintTest, TheRenderModeButtonCyclesThreeTwoNone)
{
    ShowPlaylist(1, 1);
    const TElemEvent command = TElemEvent::Of<&TCompilationRenderer::SongListCommand>(panel.get());
    ASSERT_EQ(panel->GetRenderMode(), 3);
    std::vector<int> modes;
    for (int i = 0; i < 4; ++i) {
        Click(command, 12, 0);
        modes.push_back(panel->GetRenderMode());
    }
    // From 3 the clicks give 2, 0, 3 and 2 again; the fourth one shows that the cycle closes.
    EXPECT_EQ(modes, (std::vector<int> {2, 0, 3, 2}));
    // Mode 1 is not part of the cycle, so it is set directly. The button leads from it to 0.
    panel->SongList->RenderMode = 1;
    Click(command, 12, 0);
    EXPECT_EQ(panel->GetRenderMode(), 0);
}

TEST_F(PanelPaintTest, ToggleCommandsFlipTheirSettingAndRedraw)
{
    // A panel kind, a command value, and a function that reads the setting this command is
    // expected to flip.
    struct Case {
        int kind;
        int value;
        std::function<bool(TCompilationRenderer&)> state;
    };
    // The same value can mean different things by kind: 31 flips the album order on the playlist
    // panel, but the playlist button on the artist panel.
    const Case cases[] = {
        {0, 3, [](TCompilationRenderer& p) { return p.Options.Has(17); }},
        {0, 4, [](TCompilationRenderer& p) { return p.RandomPlay; }},
        {0, 5, [](TCompilationRenderer& p) { return p.RepeatAll; }},
        {0, 13, [](TCompilationRenderer& p) { return p.Options.Has(18); }},
        {0, 15, [](TCompilationRenderer& p) { return p.Options.Has(14); }},
        {0, 32, [](TCompilationRenderer& p) { return p.Options.Has(15); }},
        {0, 1, [](TCompilationRenderer& p) { return p.SongList->ShowArtist; }},
        {0, 14, [](TCompilationRenderer& p) { return p.SongList->UseOrgTrackNums; }},
        {1, 10, [](TCompilationRenderer& p) { return p.SongList->AutoDisplayAlbum; }},
        {0, 8, [](TCompilationRenderer& p) { return p.SongList->ShowPlaylistButton; }},
        {0, 31, [](TCompilationRenderer& p) { return p.SongList->AltButtonMode; }},
        {1, 8, [](TCompilationRenderer& p) { return p.SongList->ShowPlaylistButton; }},
        {1, 31, [](TCompilationRenderer& p) { return p.SongList->ShowPlaylistButton; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " value " << c.value);
        // A new panel for each case, so no setting flipped by an earlier case is carried over.
        panel = MakePanel(c.kind);
        const TElemEvent command = TElemEvent::Of<&TCompilationRenderer::SongListCommand>(panel.get());
        const bool before = c.state(*panel);
        const int redraws = window.redraws;
        Click(command, c.value, 0);
        EXPECT_NE(c.state(*panel), before);
        // One click, one redraw. The second click then has to bring the old state back, which
        // tells a toggle from a command that merely sets something.
        EXPECT_EQ(window.redraws, redraws + 1);
        Click(command, c.value, 0);
        EXPECT_EQ(c.state(*panel), before);
    }
    // Away from the playlist panel the album-order switch is forced off.
    panel = MakePanel(1);
    // Set by hand, because on this panel the command does not switch it on.
    panel->SongList->AltButtonMode = true;
    Click(TElemEvent::Of<&TCompilationRenderer::SongListCommand>(panel.get()), 31, 0);
    EXPECT_FALSE(panel->SongList->AltButtonMode);
}

TEST_F(PanelPaintTest, TheAlbumOrderSwitchPlaysThePlaylistAlbumByAlbum)
{
    panel = MakePanel(0);
    panel->NewPlaylist(QStringLiteral("Mix"), 0, true);
    std::vector<TAlbum*> albums = MakeAlbums(QStringLiteral("Fa"), 2, 2);
    TCompilation* playlist = panel->GetShownCompilation();
    TSong* b1 = albums[1]->Songs->GetSong(0);
    TSong* b2 = albums[1]->Songs->GetSong(1);
    TSong* a1 = albums[0]->Songs->GetSong(0);
    const QString file = Path(gPlaylistsDir, "mixed.m3u");
    // The first album's song is put between the two of the second, so playing in file order
    // changes album at every step.
    WritePlaylist(file, {b1, a1, b2});
    // All three songs have to load, otherwise the runs counted below would mean nothing.
    ASSERT_EQ(playlist->LoadPlaylist(file, false), 3);
    ASSERT_EQ(playlist->Songs->GetSong(1)->FullPath(), a1->FullPath());
    // The albums of the songs the panel plays, in order.
    auto albumRuns = [this] {
        std::vector<TAlbum*> runs;
        auto songs = panel->CreateSongIterator();
        // Stops after the playlist's three songs, so an iterator that starts over at the end adds
        // no further runs.
        for (int i = 0; i < 3 && songs->IsValid(); ++i, songs->NextSong(1)) {
            if (runs.empty() || runs.back() != songs->CurrentSong()->Album)
                runs.push_back(songs->CurrentSong()->Album);
        }
        return runs;
    };
    // Second, first, second album: three runs. Checked before the click, so the two runs
    // afterwards are the work of the switch.
    EXPECT_EQ(albumRuns().size(), 3u);  // the playlist's own order mixes the albums
    Click(TElemEvent::Of<&TCompilationRenderer::SongListCommand>(panel.get()), 31, 0);
    std::vector<TAlbum*> grouped = albumRuns();  // album by album
    std::sort(grouped.begin(), grouped.end());
    // Sorting brings equal albums together, so a neighbouring pair would mean an album was played
    // in two separate runs. Which album comes first is left open.
    EXPECT_EQ(std::adjacent_find(grouped.begin(), grouped.end()), grouped.end());
    EXPECT_EQ(grouped.size(), 2u);
}

// --- album selection -----------------------------------------------------------------------------

TEST_F(PanelPaintTest, AlbumRowClicksFollowCtrlAndShift)
{
    std::vector<TAlbum*> albums = ShowArtist(4);
    const TElemEvent click = TElemEvent::Of<&TCompilationRenderer::AlbumRowClick>(panel.get());
    // Album elements store the pointer as a TModelItem, so the cast comes before the conversion to
    // a value.
    auto value = [](TAlbum* a) { return ElemValueOf(static_cast<TModelItem*>(a)); };

    // Plain: an album that is not the one played last is shown and focused.
    Click(click, value(albums[2]), 1);
    EXPECT_EQ(panel->PrimaryInfo->FocusedAlbum, albums[2]);
    // Plain on the album played last: it alone is selected.
    window.latestAlbum = albums[2];
    // A second album is selected first, so that the click has something to reduce to one.
    Selection().Add(albums[0]);
    Click(click, value(albums[2]), 1);
    EXPECT_EQ(Selection().GetItems(), (std::vector<TModelItem*> {albums[2]}));

    // Ctrl on a row toggles the album; the only selected album stays.
    input.SetKeyDown(vcl::VK_CONTROL, true);
    // It is the only selected album at this point, so the toggle must not leave the selection
    // empty.
    Click(click, value(albums[2]), 1);
    EXPECT_TRUE(Selection().ContainsObject(albums[2]));
    Click(click, value(albums[3]), 1);
    EXPECT_TRUE(Selection().ContainsObject(albums[3]));
    Click(click, value(albums[3]), 1);
    EXPECT_FALSE(Selection().ContainsObject(albums[3]));
    // Ctrl with Param 0 selects the album's songs instead.
    Click(click, value(albums[1]), 0);
    EXPECT_EQ(panel->SongList->SelectedSongs->GetCount(), albums[1]->Songs->Count());
    input.SetKeyDown(vcl::VK_CONTROL, false);

    // Shift: the first click toggles one album, the second selects the range (in list order).
    const TAlbumList& listed = *panel->GetShownCompilation()->Members;
    Selection().Clear();
    input.SetKeyDown(vcl::VK_SHIFT, true);
    Click(click, value(listed.GetAlbum(3)), 1);
    EXPECT_EQ(Selection().GetItems(), (std::vector<TModelItem*> {listed.GetAlbum(3)}));
    Click(click, value(listed.GetAlbum(1)), 1);
    // The click on index 3 set the anchor and this one goes to index 1, so 1, 2 and 3 are selected
    // and 0 is not.
    EXPECT_EQ(Selection().GetCount(), 3);
    EXPECT_FALSE(Selection().ContainsObject(listed.GetAlbum(0)));
    EXPECT_TRUE(Selection().Enabled);
}

// A click on the panel's background: on the current deck every album is selected and the panel
// flashes (a redraw with the window's flash flag, then one without); on another deck that deck
// becomes the current one and plays.
TEST_F(PanelPaintTest, ThePanelBackgroundFlashesOnTheCurrentDeckAndStartsAnotherDeck)
{
    // Redraws, flashed redraws and selected albums are what a single background click should cause
    // with that deck current.
    struct Case {
        const char* name;
        int currentDeck;
        int redraws;
        int flashed;
        int selected;
    };
    const std::vector<Case> cases = {
        {"current deck", 1, 2, 1, 3},
        {"another deck", 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowArtist(3);
        Selection().Clear();
        // The artist panel belongs to deck 1, so 1 is the flashing case and 0 the one that changes
        // decks.
        window.currentDeck = c.currentDeck;
        window.deckPlays.clear();
        // Taken after the setup, so the redraws caused by showing the group are not counted.
        const int redraws = window.redraws;
        const int flashed = window.flashedRedraws;

        Click(TElemEvent::Of<&TCompilationRenderer::AlbumRowClick>(panel.get()), 0, -1);
        EXPECT_EQ(window.redraws - redraws, c.redraws);
        EXPECT_EQ(window.flashedRedraws - flashed, c.flashed);
        EXPECT_FALSE(window.panelFlash) << "the flag is down after the flash";
        EXPECT_EQ(Selection().GetCount(), c.selected);
        // Both cases end on deck 1: it either was the current one already or has just become it.
        EXPECT_EQ(window.currentDeck, 1);
        EXPECT_EQ(window.deckPlays.empty(), c.currentDeck == 1) << "only another deck starts playing";
    }
}

TEST_F(PanelPaintTest, AlbumListClicksSelectRangesAndTheBackgroundSelectsAllOrTheCurrentAlbum)
{
    ShowArtist(4);
    const TElemEvent click = TElemEvent::Of<&TCompilationRenderer::AlbumListClick>(panel.get());
    auto value = [](TAlbum* a) { return ElemValueOf(static_cast<TModelItem*>(a)); };
    // The albums in list order.
    const TAlbumList& listed = *panel->GetShownCompilation()->Members;
    // Copied in list order, so that the indices below are also positions in the list.
    const std::vector<TAlbum*> albums {listed.GetAlbum(0), listed.GetAlbum(1), listed.GetAlbum(2),
                                       listed.GetAlbum(3)};

    Selection().Clear();
    Click(click, value(albums[1]), 0);
    EXPECT_EQ(Selection().GetItems(), (std::vector<TModelItem*> {albums[1]}));
    Click(click, value(albums[1]), 0);  // the only selected album stays
    EXPECT_EQ(Selection().GetCount(), 1);
    input.SetKeyDown(vcl::VK_SHIFT, true);
    // With Shift this click only marks where the range starts; the next one selects from there
    // back to index 0.
    Click(click, value(albums[2]), 0);  // anchor
    Click(click, value(albums[0]), 0);  // range 0..2, selecting
    input.SetKeyDown(vcl::VK_SHIFT, false);
    EXPECT_EQ(Selection().GetCount(), 3);
    EXPECT_FALSE(Selection().ContainsObject(albums[3]));

    // The background: all albums, and once all are selected only the deck's album.
    panel->SongList->SelectedSongs->Add(albums[0]->Songs->GetSong(0));
    Click(click, 0, 0);
    EXPECT_EQ(Selection().GetCount(), 4);
    EXPECT_TRUE(panel->SongList->SelectedSongs->IsEmpty());
    EXPECT_EQ(panel->PrimaryInfo->FocusedAlbum, nullptr);
    // With all albums selected, the next background click needs a playing song to find the album
    // to narrow down to.
    window.inPlay.Song = albums[3]->Songs->GetSong(0);
    window.inPlay.Playing = true;
    window.playingDeck = 1;
    window.currentDeck = 1;
    Click(click, 0, 0);
    EXPECT_EQ(Selection().GetItems(), (std::vector<TModelItem*> {albums[3]}));
}

TEST_F(PanelPaintTest, AlbumListDragTakesTheSelectedAlbumsSongs)
{
    std::vector<TAlbum*> albums = ShowArtist(3);
    Selection().Add(albums[2]);
    Selection().Add(albums[0]);
    int dragged = 0;
    // Returning true tells the panel that the drag took place, so the click must not change the
    // selection. The count of -1 would tell a missing iterator from an empty one.
    window.onDrag = [&dragged](TSongListIterator* songs) {
        dragged = songs ? songs->CountSongs(false, false, false) : -1;
        return true;
    };
    // The clicked album is not one of the two selected. The drag takes the selection all the same.
    Click(TElemEvent::Of<&TCompilationRenderer::AlbumListClick>(panel.get()),
          ElemValueOf(static_cast<TModelItem*>(albums[1])), 0);
    EXPECT_EQ(dragged, 4);  // two albums of two songs
    EXPECT_EQ(Selection().GetCount(), 2);  // a drag changes no selection
}

TEST_F(PanelPaintTest, AlbumScrollRepeatsCloserThanTheirIntervalAreIgnored)
{
    // The repeat interval is measured on this clock, so time moves only where the test advances
    // it.
    vcl::FakeClock clock(1000);
    std::vector<TAlbum*> albums = ShowArtist(12);
    panel->SetRenderMode(1);
    // The scroll limit depends on how many rows the last paint had room for, so the panel is
    // painted before any scrolling.
    Paint(vcl::Rect(10, 20, 300, 290));
    ASSERT_GT(panel->GetMaxAlbumScroll(), 2);
    const TElemEvent repeat = TElemEvent::Of<&TCompilationRenderer::AlbumScrollRepeat>(panel.get());
    Click(repeat, list_navigator::kRowDown, 0);
    EXPECT_EQ(panel->FirstVisibleAlbumRow, 1);
    // One millisecond short of the interval: ignored. One more is enough below, so an ignored
    // repeat does not start the interval again.
    clock.Advance(TCompilationRenderer::kAlbumRepeatMs - 1);
    Click(repeat, list_navigator::kRowDown, 0);
    EXPECT_EQ(panel->FirstVisibleAlbumRow, 1);
    clock.Advance(1);
    Click(repeat, list_navigator::kRowDown, 0);
    EXPECT_EQ(panel->FirstVisibleAlbumRow, 2);
    clock.Advance(TCompilationRenderer::kAlbumRepeatMs);
    Click(repeat, list_navigator::kRowUp, 0);
    EXPECT_EQ(panel->FirstVisibleAlbumRow, 1);

    // Hover repeats need a mouse button down; an inactive application scrolls nothing.
    clock.Advance(TCompilationRenderer::kAlbumRepeatMs);
    // The same step as a hover repeat does nothing, since no mouse button is down in the fake
    // input.
    Click(repeat, list_navigator::kRowDownRepeat, 0);
    EXPECT_EQ(panel->FirstVisibleAlbumRow, 1);
    input.SetApplicationActive(false);
    Click(repeat, list_navigator::kRowDown, 0);
    EXPECT_EQ(panel->FirstVisibleAlbumRow, 1);
    input.SetApplicationActive(true);

    // Pages stop at the last row that still fills the list.
    for (int i = 0; i < 20; ++i) {
        // Without the advance the pages after the first would be dropped as too early. Twenty
        // pages are more than twelve albums can need, so the limit is certain to be reached.
        clock.Advance(TCompilationRenderer::kAlbumRepeatMs);
        Click(repeat, list_navigator::kPageDown, 0);
    }
    EXPECT_EQ(panel->FirstVisibleAlbumRow, panel->GetMaxAlbumScroll());
}

TEST_F(PanelPaintTest, TheAlbumListShowsWhatFitsWithANavigationBarForTheRest)
{
    std::vector<TAlbum*> albums = ShowArtist(12);
    panel->SetRenderMode(1);
    const vcl::TRect painted = Paint(vcl::Rect(10, 20, 300, 290));
    EXPECT_GT(panel->AlbumRowsPainted, 0);
    EXPECT_LT(panel->AlbumRowsPainted, 12);
    // The last scroll position is the one that still fills the list: with 5 rows painted out of 12
    // it would be 7.
    EXPECT_EQ(panel->GetMaxAlbumScroll(), 12 - panel->AlbumRowsPainted);
    // The rows are drawn from the first visible one; each row's click goes to the album list.
    const std::vector<const TElem*> rows
        = ElemsOf(TElemEvent::Of<&TCompilationRenderer::AlbumListClick>(panel.get()));
    ASSERT_FALSE(rows.empty());
    // The element with the smallest top edge is the first row on screen, whatever order the rows
    // were registered in. The list must not be empty here, hence the assertion before it.
    const TElem* top = *std::min_element(
        rows.begin(), rows.end(), [](const TElem* a, const TElem* b) { return a->Rect.Top < b->Rect.Top; });
    const TCompilation* group = panel->GetShownCompilation();
    EXPECT_EQ(top->Value,
              ElemValueOf(static_cast<TModelItem*>(group->Members->GetAlbum(panel->FirstVisibleAlbumRow))));
    // The wheel element carries the scroll limit as its param, so handler and param are matched
    // together.
    bool wheel = false;
    for (const TElem* e : RegisteredElems())
        wheel = wheel
            || (e->OnMouseWheel
                    == TElemWheelEvent::Of<&TCompilationRenderer::ScrollAlbumsByWheel>(panel.get())
                && e->Param == panel->GetMaxAlbumScroll());
    EXPECT_TRUE(wheel);
    EXPECT_LE(panel->AlbumListBottom, painted.Bottom);

    // With every album in view there is no bar and no wheel.
    panel.reset();
    // Two albums fit the same rectangle, so both are painted and the scroll limit is 0.
    panel = MakePanel(1);
    ASSERT_TRUE(panel->ShowAlbum(MakeAlbums(QStringLiteral("Gus"), 2, 1)[0], false, true, false, nullptr));
    panel->SetRenderMode(1);
    Paint(vcl::Rect(10, 20, 300, 290));
    EXPECT_EQ(panel->AlbumRowsPainted, 2);
    EXPECT_EQ(panel->GetMaxAlbumScroll(), 0);
}

}  // namespace
