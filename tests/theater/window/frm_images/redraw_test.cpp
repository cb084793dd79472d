// The theater window's narrower repaints, offscreen over nine one-song albums: what each
// one-shot kind and the quick repaint put on the screen (the surface's presented pieces and its
// front picture), the main picture box's slide when the lists follow the playing deck, frame by
// frame on the fake clock, and the album browser's resize handle dragged with the mouse.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "drawing/elems.h"
#include "foundation/process/help_texts.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/drag.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/list_metrics.h"
#include "theater/window/base/redraw_kinds.h"
#include "theater/window/base/redraw_regions.h"
#include "theater/window/menus/view_panels.h"
#include "theater/window/picture/box_slide.h"
#include "theater/window/picture/intro_picture.h"
#include "theater/window/playback/commands.h"

#include <QDir>
#include <QImage>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Named: the test files of this folder build as one unit.
namespace frm_images_redraw_test {

using zv::test::pumpUntil;

constexpr int kAlbums = 9;
// Painted over the whole front picture before a repaint: what still shows it was not presented.
constexpr QRgb kUntouched = 0xFFFF00FF;

struct Presented {
    vcl::TRect rect;
    std::int64_t at = 0;
};

class FrmImagesRedrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        drags.Detects = false;
        ClearRedrawKinds();
        root = zv::test::TempEnv::root() + QStringLiteral("/redraw-music");
        zv::test::WriteNumberedLibrary(root, kAlbums);
    }
    void TearDown() override
    {
        clock.reset();
        window.reset();
        ClearRedrawKinds();
        QDir(root).removeRecursively();
    }

    // A new window, shown, its library scanned and painted once completely; every present from
    // then on is recorded.
    void open()
    {
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(pumpUntil([this] { return window->FirstShowDone(); }));
        const int before = window->ScanMerge()->FinishedCount();
        ASSERT_NE(gFileManager->ScanFolder(root, true), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, 60000));
        ASSERT_TRUE(pumpUntil([this] { return !window->AlbumBrowser()->VisibleAlbums.empty(); }));
        window->RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
        window->Surface().OnPresent = [this](const QImage&, const vcl::TRect& rect) {
            presented.push_back({rect, clock ? clock->Peek() : 0});
        };
    }
    // The front picture marked all over, the record emptied.
    void markFront()
    {
        window->Surface().Front().fill(kUntouched);
        presented.clear();
    }
    QSize client() const { return QSize(window->ClientWidth(), window->ClientHeight()); }
    const TTheaterLayout& layout() const { return window->Layout(); }
    TAlbumBrowser& browser() const { return *window->AlbumBrowser(); }
    // Every presented piece lies inside `area`.
    testing::AssertionResult allInside(const vcl::TRect& area) const
    {
        for (const Presented& p : presented)
            if (!area.ToQRect().contains(p.rect.ToQRect()))
                return testing::AssertionFailure()
                    << "(" << p.rect.Left << "," << p.rect.Top << ")-(" << p.rect.Right << ","
                    << p.rect.Bottom << ") lies outside";
        return testing::AssertionSuccess();
    }
    bool anyPresentedHolds(const vcl::TPoint& point) const
    {
        for (const Presented& p : presented)
            if (p.rect.Contains(point))
                return true;
        return false;
    }
    QRgb frontAt(const vcl::TPoint& p) { return window->Surface().Front().pixel(p.x(), p.y()); }
    QRgb offscreenAt(const vcl::TPoint& p) { return window->OffscreenBitmap().Image().pixel(p.x(), p.y()); }

    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    vcl::FakeDragSource drags;
    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    QString root;
    std::unique_ptr<TFrmImages> window;
    std::optional<vcl::FakeClock> clock;
    std::vector<Presented> presented;
};

struct KindCase {
    const char* name;
    bool* kind;
    TRedrawKind expected;
};

// Each one-shot kind presents its rectangle and nothing else: the pixels outside it keep what the
// screen showed, inside it they are the new picture; the kind is cleared by the repaint, so the
// next one is complete again.
TEST_F(FrmImagesRedrawTest, EachOneShotKindPresentsOnlyItsRectangleAndIsClearedAfter)
{
    open();
    const KindCase cases[] = {
        {"browser only", &gRedrawBrowserOnly, TRedrawKind::BrowserOnly},
        {"song lists only", &gRedrawSongListsOnly, TRedrawKind::SongListsOnly},
        {"lists area only", &gRedrawListsAreaOnly, TRedrawKind::ListsAreaOnly},
        {"up to the play bar", &gRedrawUpToPlayBar, TRedrawKind::UpToPlayBar},
    };
    const TShownLists lists {window->Parts().ViewPanels()->Switches.ShowArtistPlaylist,
                             window->Parts().ViewPanels()->Switches.ShowCustomPlaylist};
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const vcl::TRect area = RedrawRect(c.expected, layout(), client(), lists);
        markFront();
        *c.kind = true;
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        EXPECT_FALSE(*c.kind);
        ASSERT_FALSE(presented.empty());
        EXPECT_TRUE(allInside(area));
        // Every piece of the final copy inside the rectangle went to the screen.
        for (const vcl::TRect& piece : FinalCopyPieces(layout(), client(), area))
            if (!piece.IsEmpty())
                EXPECT_TRUE(anyPresentedHolds(vcl::TPoint(piece.Left, piece.Top)));
        const vcl::TPoint inside(area.Left + 1, area.Bottom - 2);
        EXPECT_EQ(frontAt(inside), offscreenAt(inside));
        for (const vcl::TPoint outside :
             {vcl::TPoint(area.Left - 1, area.Top), vcl::TPoint(area.Left, area.Top - 1),
              vcl::TPoint(area.Right, area.Bottom - 1)}) {
            if (QRect(QPoint(0, 0), client()).contains(outside.x(), outside.y()))
                EXPECT_EQ(frontAt(outside), kUntouched) << outside.x() << "," << outside.y();
        }

        // Cleared: the next repaint presents the whole window again.
        markFront();
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        EXPECT_TRUE(anyPresentedHolds(vcl::TPoint(0, 0)));
        EXPECT_TRUE(anyPresentedHolds(vcl::TPoint(client().width() - 1, client().height() - 1)));
    }
}

// A one-shot repaint owed a complete one (asked while the window was hidden) is complete.
TEST_F(FrmImagesRedrawTest, AKindAskedWhileACompleteRepaintIsOwedPresentsTheWholeWindow)
{
    open();
    window->RedrawNeeded = true;
    gRedrawBrowserOnly = true;
    markFront();
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    EXPECT_FALSE(gRedrawBrowserOnly);
    EXPECT_FALSE(window->RedrawNeeded);
    EXPECT_TRUE(anyPresentedHolds(vcl::TPoint(0, 0)));
    EXPECT_EQ(frontAt(vcl::TPoint(1, 1)), offscreenAt(vcl::TPoint(1, 1)));
}

// The mouse leaving a song's stars in the artist playlist: 200 ms later the song lists' area,
// and nothing else, is repainted and presented.
TEST_F(FrmImagesRedrawTest, LeavingASongsStarsRepaintsTheSongListsAMomentLater)
{
    open();
    TCompilationRenderer& artist = *window->Renderer(TRendererId::Preview);
    ASSERT_TRUE(artist.ShowAlbum(browser().VisibleAlbums.front(), false, false, false, nullptr));
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    vcl::TPoint stars(-1, -1);
    for (int y = 0; y < client().height() && stars.x() < 0; y += 2)
        for (int x = 0; x < client().width() && stars.x() < 0; x += 2)
            if (const TElem* e = gElemManager->FindPopupElemAt(vcl::TPoint(x, y));
                e && e->PopupMenu == window->mnRating() && e->Rect.Contains(vcl::TPoint(x + 4, y + 4)))
                stars = vcl::TPoint(x + 4, y + 4);
    ASSERT_GE(stars.x(), 0) << "the stars of the artist playlist's song";
    clock.emplace(5000);
    pump.MouseMove(&window->Surface(), stars);
    // Off to a spot without elements, where no highlight follows the mouse.
    vcl::TPoint away(-1, -1);
    for (int x = stars.x(); x < client().width() && away.x() < 0; x += 3)
        if (!gElemManager->HasElemAt(vcl::TPoint(x, stars.y())))
            away = vcl::TPoint(x, stars.y());
    ASSERT_GE(away.x(), 0);
    pump.MouseMove(&window->Surface(), away);
    markFront();
    const TShownLists lists {window->Parts().ViewPanels()->Switches.ShowArtistPlaylist,
                             window->Parts().ViewPanels()->Switches.ShowCustomPlaylist};
    const vcl::TRect songs = RedrawRect(TRedrawKind::SongListsOnly, layout(), client(), lists);
    // A spot of the browser inside that area, marked: the lists' repaint leaves the browser alone.
    const vcl::TPoint inBrowser((songs.Left + songs.Right) / 2, browser().BrowserRect.Bottom - 3);
    ASSERT_TRUE(songs.Contains(inBrowser));
    window->OffscreenBitmap().Image().setPixel(inBrowser.x(), inBrowser.y(), kUntouched);
    clock->Advance(200);
    EXPECT_TRUE(pumpUntil([&] { return !presented.empty(); })) << "the lists are repainted";
    EXPECT_TRUE(allInside(songs));
    EXPECT_EQ(offscreenAt(inBrowser), kUntouched) << "the browser was painted again";
}

// A first start with nothing played: the main picture box shows the intro picture with help text
// 707 across its middle, in the largest size from 8 to 24 points that stays within a quarter of
// the box's width.
TEST_F(FrmImagesRedrawTest, WithNothingPlayedTheBoxShowsTheIntroPictureAndItsWord)
{
    // The program's own help texts, for this run only.
    struct ShippedHelp {
        std::unique_ptr<THelpInfos> saved = std::exchange(gHelpInfos, std::make_unique<THelpInfos>());
        ~ShippedHelp() { gHelpInfos = std::move(saved); }
    } help;
    gHelpInfos->LoadFromFile(zv::test::sourcePath("resources/help/help.txt"));
    ASSERT_FALSE(gHelpInfos->GetHelpText(707).isEmpty());
    open();
    ASSERT_EQ(window->GetLatestAlbum(), nullptr) << "something was played";
    markFront();
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    const QRect box = layout().MainImageRect.ToQRect();
    const QImage& front = window->Surface().Front();
    std::set<QRgb> colors;
    for (int y = box.top(); y <= box.bottom(); y += 3)
        for (int x = box.left(); x <= box.right(); x += 3)
            colors.insert(front.pixel(x, y));
    EXPECT_GT(colors.size(), 20u) << "no picture in the box";
    EXPECT_FALSE(colors.count(kUntouched)) << "the box was not presented";

    // The word: where the box differs from the bare picture, across its middle.
    QImage bare = front.copy();
    vcl::TCanvas canvas(&bare);
    const TTheaterColorScheme& scheme = window->ColorScheme();
    PaintIntroPicture(canvas, box, QString(), scheme.clrMain.Color, scheme.clrMain.Font.Color);
    QRect word;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (front.pixel(x, y) != bare.pixel(x, y))
                word |= QRect(x, y, 1, 1);
    ASSERT_FALSE(word.isEmpty()) << "no word over the picture";
    EXPECT_LE(word.width(), box.width() / 4);
    EXPECT_NEAR(word.center().x(), box.center().x(), 2);
    EXPECT_NEAR(word.center().y(), box.center().y(), word.height());
}

struct QuickCase {
    const char* name;
    int flags;
    bool redrawNeeded;
    bool quickOnly;
    bool quick;
};

// The quick-repaint rule through the window: a quick repaint presents the play bar and, for
// reasons of the picture, the main picture box; nothing of the lists, bars or browser.
TEST_F(FrmImagesRedrawTest, QuickRepaintsPresentOnlyThePlayBarAndThePicture)
{
    open();
    const QuickCase cases[] = {
        {"a new picture", 0x0001, false, false, true},
        {"a quick fade", 0x0004, false, false, true},
        {"only the caption", 0x0100, false, false, true},
        {"asked quick without reasons", 0, false, true, true},
        {"no reasons", 0, false, false, false},
        {"the layout changed", 0x0040, false, false, false},
        {"the overlay text changed", 0x0080, false, false, false},
        {"resized", 0x2000, false, false, false},
        {"a new picture and a new layout", 0x0041, false, false, false},
        {"a new picture while a complete repaint is owed", 0x0001, true, false, false},
        {"asked quick while a complete repaint is owed", 0, true, true, false},
    };
    for (const QuickCase& c : cases) {
        SCOPED_TRACE(c.name);
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        window->RedrawNeeded = c.redrawNeeded;
        markFront();
        window->RedrawScreen(c.flags, nullptr, c.quickOnly);
        ASSERT_FALSE(presented.empty());
        if (c.quick) {
            EXPECT_TRUE(presented.front().rect == layout().PlayBarRect);
            const vcl::TRect& box = layout().MainImageRect;
            // The picture's own painter presents its box (and the caption under it).
            EXPECT_TRUE(allInside(vcl::Rect(box.Left, box.Top, box.Right, layout().PlayBarRect.Bottom)));
            EXPECT_EQ(frontAt(vcl::TPoint(0, 0)), kUntouched);
            if (c.flags == 0)
                EXPECT_EQ(presented.size(), 1u) << "nothing but the play bar";
        } else {
            EXPECT_TRUE(anyPresentedHolds(vcl::TPoint(0, 0)));
            EXPECT_EQ(frontAt(vcl::TPoint(0, 0)), offscreenAt(vcl::TPoint(0, 0)));
        }
    }
}

// With the inactive list hidden, the repaint that finds the other deck's list shown slides the
// main picture box to its new side over 300 ms on the fake clock, one step a frame, and ends on
// the new picture.
TEST_F(FrmImagesRedrawTest, TheBoxSlidesFrameByFrameWhenTheShownListFollowsThePlayingDeck)
{
    open();
    TViewPanels& panels = *window->Parts().ViewPanels();
    const int deck = gAudioManager.load()->GetCurrentDeckIndex();
    ASSERT_TRUE(deck == 0 || deck == 1);
    panels.Switches.AutoHidePanels = true;
    panels.Switches.AutoHideWhenMaximized = true;
    panels.LastShowBoth = false;
    // The list of the other deck is the one shown.
    panels.Switches.ShowCustomPlaylist = deck == 1;
    panels.Switches.ShowArtistPlaylist = deck == 0;
    window->CalcLayout(false);
    const vcl::TRect oldBox = layout().MainImageRect;

    clock.emplace(5000);
    // The slide polls the clock between its steps.
    clock->SetReadStep(1);
    presented.clear();
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    const std::int64_t end = clock->Peek();

    EXPECT_EQ(panels.Switches.ShowCustomPlaylist, deck == 0);
    EXPECT_EQ(panels.Switches.ShowArtistPlaylist, deck == 1);
    const vcl::TRect& box = layout().MainImageRect;
    ASSERT_NE(box.Left, oldBox.Left);
    EXPECT_EQ(window->PendingAnim, nullptr);
    const vcl::TRect slide = BoxSlideRect(layout(), oldBox, client());
    // Each step of the slide presents its rectangle: 300 ms at a frame every 20 ms (the work of
    // a step counts into its frame).
    std::vector<std::int64_t> frames;
    for (const Presented& p : presented)
        if (p.rect == slide)
            frames.push_back(p.at);
    ASSERT_GE(frames.size(), 13u);
    EXPECT_LE(frames.size(), 17u);
    EXPECT_GE(frames.back() - frames.front(), TViewPanels::kAutoHideSlideMs - 25);
    EXPECT_LE(frames.back() - frames.front(), TViewPanels::kAutoHideSlideMs + 25);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(frames[i] - frames[i - 1], 15) << i;
        EXPECT_LE(frames[i] - frames[i - 1], 30) << i;
    }
    EXPECT_GE(window->LastAnimEnd, frames.back());
    EXPECT_LE(window->LastAnimEnd, end);
    // Then the rest of the new picture.
    EXPECT_TRUE(anyPresentedHolds(vcl::TPoint(0, client().height() - 1)));
    // The screen ends on the new picture: the box's new place and the lists beside it.
    const QRect shown = slide.ToQRect().adjusted(0, 0, -1, -1);
    for (const QPoint p : {shown.topLeft(), shown.center(), shown.bottomRight()})
        EXPECT_EQ(frontAt(vcl::TPoint(p.x(), p.y())), offscreenAt(vcl::TPoint(p.x(), p.y())));

    // The lists fit the deck now: the next repaint slides nothing.
    const std::int64_t again = clock->Peek();
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    EXPECT_LT(clock->Peek() - again, 100);
}

// A slide prepared by a layout change waits for a complete repaint: a one-shot repaint in between
// leaves it pending and owes the complete one.
TEST_F(FrmImagesRedrawTest, ASlideWaitsThroughAOneShotRepaint)
{
    open();
    TViewPanels& panels = *window->Parts().ViewPanels();
    // The other list alone: the box changes sides.
    panels.Switches.ShowArtistPlaylist = !panels.Switches.ShowArtistPlaylist;
    panels.Switches.ShowCustomPlaylist = !panels.Switches.ShowArtistPlaylist;
    window->CalcLayoutSliding(TViewPanels::kAutoHideSlideMs);
    ASSERT_NE(window->PendingAnim, nullptr);
    gRedrawBrowserOnly = true;
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    EXPECT_NE(window->PendingAnim, nullptr);
    EXPECT_TRUE(window->RedrawNeeded);
    clock.emplace(5000);
    clock->SetReadStep(1);
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    EXPECT_EQ(window->PendingAnim, nullptr);
    EXPECT_GE(clock->Peek() - 5000, TViewPanels::kAutoHideSlideMs);
}

// The first show repaints before the window system shows the window: a slide prepared by then
// would run its 300 ms on a window nobody sees and hold back the first frame. It is dropped,
// the window gets the new picture at once, and once the window is on the screen slides run.
TEST_F(FrmImagesRedrawTest, NoSlideRunsBeforeTheWindowIsOnTheScreen)
{
    window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
    TViewPanels& panels = *window->Parts().ViewPanels();
    window->CalcLayout(false);
    panels.Switches.ShowArtistPlaylist = !panels.Switches.ShowArtistPlaylist;
    panels.Switches.ShowCustomPlaylist = !panels.Switches.ShowArtistPlaylist;
    window->CalcLayoutSliding(TViewPanels::kAutoHideSlideMs);
    ASSERT_NE(window->PendingAnim, nullptr);

    window->Show();
    ASSERT_TRUE(window->FirstShowDone());
    EXPECT_EQ(window->PendingAnim, nullptr);
    EXPECT_EQ(window->LastAnimEnd, 0);
    const vcl::TPoint corner(0, client().height() - 1);
    EXPECT_EQ(frontAt(corner), offscreenAt(corner));

    ASSERT_TRUE(pumpUntil([this] { return window->Widget()->windowHandle()->isExposed(); }));
    panels.Switches.ShowArtistPlaylist = !panels.Switches.ShowArtistPlaylist;
    panels.Switches.ShowCustomPlaylist = !panels.Switches.ShowArtistPlaylist;
    window->CalcLayoutSliding(TViewPanels::kAutoHideSlideMs);
    ASSERT_NE(window->PendingAnim, nullptr);
    clock.emplace(5000);
    clock->SetReadStep(1);
    window->RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
    EXPECT_EQ(window->PendingAnim, nullptr);
    EXPECT_GE(clock->Peek() - 5000, TViewPanels::kAutoHideSlideMs);
    EXPECT_GT(window->LastAnimEnd, 0);
}

// The strip above the covers is the browser's resize handle: dragged up it adds the artist row,
// then the album row; dragged down it takes the album row away again. The browser lays itself
// out anew, its covers moving up with each row.
TEST_F(FrmImagesRedrawTest, DraggingTheBrowsersHandleStepsItsCaptionRows)
{
    open();
    TAlbumBrowser& b = browser();
    b.Mirror = false;
    b.ShowSongs = false;
    b.SetShowAlbumInfo(false);
    b.SetShowArtistInfo(false);
    window->CalcLayout(false);
    window->RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
    const int topBefore = b.BrowserRect.Top;
    const vcl::TPoint handle((b.BrowserRect.Left + b.BrowserRect.Right) / 2,
                             b.BrowserRect.Top + gSpacing / 2);
    const TElem* elem = gElemManager->FindPressElemAt(handle);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->Cursor, vcl::crSizeNS);

    QWidget* surface = &window->Surface();
    pump.MouseDown(surface, handle);
    pump.MouseMove(surface, handle + vcl::TPoint(0, -(gLineHeight + 4)));
    EXPECT_TRUE(b.ShowArtistInfo);
    EXPECT_FALSE(b.ShowAlbumInfo);
    const int oneRow = b.BrowserRect.Top;
    EXPECT_LT(oneRow, topBefore);
    pump.MouseMove(surface, handle + vcl::TPoint(0, -(gLineHeight + 8)));
    EXPECT_TRUE(b.ShowAlbumInfo);
    EXPECT_LT(b.BrowserRect.Top, oneRow);
    EXPECT_EQ(window->Layout().BandsTop, b.BrowserRect.Top - window->Layout().BarHeight - 1);
    pump.MouseUp(surface, handle + vcl::TPoint(0, -(gLineHeight + 8)));
    EXPECT_FALSE(gElemManager->DragAndDrop.IsDragging());

    // Down from the new handle by more than a line: back to the artist row alone.
    const vcl::TPoint moved((b.BrowserRect.Left + b.BrowserRect.Right) / 2, b.BrowserRect.Top + gSpacing / 2);
    pump.MouseDown(surface, moved);
    pump.MouseMove(surface, moved + vcl::TPoint(0, gLineHeight + 4));
    pump.MouseUp(surface, moved + vcl::TPoint(0, gLineHeight + 4));
    EXPECT_TRUE(b.ShowArtistInfo);
    EXPECT_FALSE(b.ShowAlbumInfo);
    EXPECT_EQ(b.BrowserRect.Top, oneRow);
}

// With the mirror under the covers the drag sets the mirror's height.
TEST_F(FrmImagesRedrawTest, DraggingTheHandleSizesTheMirror)
{
    open();
    TAlbumBrowser& b = browser();
    QWidget* surface = &window->Surface();
    const auto drag = [&](int dy) {
        window->CalcLayout(false);
        window->RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
        const vcl::TPoint handle((b.BrowserRect.Left + b.BrowserRect.Right) / 2,
                                 b.BrowserRect.Top + gSpacing / 2);
        pump.MouseDown(surface, handle);
        pump.MouseMove(surface, handle + vcl::TPoint(0, dy / 2));
        pump.MouseMove(surface, handle + vcl::TPoint(0, dy));
        pump.MouseUp(surface, handle + vcl::TPoint(0, dy));
    };
    b.ShowSongs = false;
    b.Mirror = true;
    b.CYMirror = 20;
    drag(-30);
    EXPECT_EQ(b.CYMirror, 50);
    drag(40);
    EXPECT_EQ(b.CYMirror, 10);
}

}  // namespace frm_images_redraw_test
