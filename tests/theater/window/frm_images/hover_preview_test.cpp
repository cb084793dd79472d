// The album hover preview of the real theater window, offscreen on the fake clock: the mouse
// resting on a browser cover shows that album in the song-list panels after the hover tracker's
// delay, the preview stays while the mouse is over the panel it opened, and it ends once the
// mouse has been away for the leave delay. The two instant-preview options choose the panels.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "drawing/elems.h"
#include "drawing/mouse_focus.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"
#include "theater/views/album_history.h"
#include "theater/views/compilation_renderer.h"
#include "theater/window/playback/commands.h"

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace hover_preview_test {

using zv::test::pumpUntil;

constexpr int kAlbums = 3;

vcl::TPoint centreOf(const vcl::TRect& r)
{
    return vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

class FrmImagesHoverPreviewTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/hover-preview-music");
        zv::test::WriteNumberedLibrary(root, kAlbums);
        ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, kAlbums));
        window->RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
        clock.emplace(1000);
    }
    void TearDown() override
    {
        clock.reset();
        window.reset();
        QDir(root).removeRecursively();
    }

    TAlbumBrowser& browser() { return *window->AlbumBrowser(); }
    TCompilationRenderer& artists() { return *window->Renderer(TRendererId::Preview); }
    TCompilationRenderer& playlists() { return *window->Renderer(TRendererId::Playlist); }
    TAlbum* album(int i) { return browser().VisibleAlbums.at(std::size_t(i)); }
    TAlbum* playlistFocus() { return playlists().GetHistory(playlists().GetActiveHistory())->FocusItem; }
    TModelItem* artistSecondList() { return artists().SecondListObject; }

    void moveTo(const vcl::TPoint& client) { pump.MouseMove(&window->Surface(), client); }
    // A point of the browser's background between the first two covers: no cover, no panel.
    vcl::TPoint besideTheCovers()
    {
        const vcl::TRect first = browser().CoverRectOf(album(0));
        return vcl::TPoint(first.Left - 2, first.Top + 2);
    }

    QString root;
    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    std::unique_ptr<TFrmImages> window;
    std::optional<vcl::FakeClock> clock;
};

TEST_F(FrmImagesHoverPreviewTest, ACoverRestedOnShowsItsAlbumAfterTheDelayStaysOverThePanelAndEndsAway)
{
    TAlbum* hovered = album(1);
    ASSERT_EQ(artistSecondList(), nullptr);
    moveTo(centreOf(browser().CoverRectOf(hovered)));
    clock->Advance(kTheaterFocusEnterDelay - 1);
    EXPECT_EQ(artistSecondList(), nullptr) << "not before the mouse rested";
    EXPECT_EQ(playlistFocus(), nullptr);
    clock->Advance(1);
    ASSERT_EQ(artistSecondList(), hovered);
    EXPECT_GE(artists().GetDisplayedCompilation()->IndexOfAlbum(hovered), 0) << "the album's songs show";
    EXPECT_EQ(playlistFocus(), hovered) << "the playlists holding it come first";

    // Onto the artist panel's tabs: a move within the cover, the preview stays.
    const vcl::TRect tabs = artists().TabRect;
    ASSERT_FALSE(tabs.IsEmpty());
    moveTo(centreOf(tabs));
    clock->Advance(kTheaterFocusLeaveDelay + kTheaterFocusMoveDelay);
    EXPECT_EQ(artistSecondList(), hovered) << "the preview stays while the mouse is over it";

    // Away from both: the preview ends after the leave delay.
    moveTo(besideTheCovers());
    clock->Advance(kTheaterFocusLeaveDelay - 1);
    EXPECT_EQ(artistSecondList(), hovered);
    clock->Advance(1);
    EXPECT_EQ(artistSecondList(), nullptr);
    EXPECT_EQ(playlistFocus(), nullptr);
}

TEST_F(FrmImagesHoverPreviewTest, MovingOnToAnotherCoverPreviewsThatAlbum)
{
    moveTo(centreOf(browser().CoverRectOf(album(0))));
    clock->Advance(kTheaterFocusEnterDelay);
    ASSERT_EQ(artistSecondList(), album(0));
    moveTo(centreOf(browser().CoverRectOf(album(2))));
    clock->Advance(kTheaterFocusMoveDelay);
    EXPECT_EQ(artistSecondList(), album(2));
    EXPECT_EQ(playlistFocus(), album(2));
}

// The options page's two boxes: "Preview playlists containing the current album" and "Preview
// album in artist playlist".
TEST_F(FrmImagesHoverPreviewTest, TheTwoInstantPreviewOptionsChooseThePanels)
{
    struct Case {
        bool playlistsOption;
        bool artistOption;
    };
    for (const Case c : {Case {false, false}, Case {true, false}, Case {false, true}, Case {true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "playlists " << c.playlistsOption << ", artist " << c.artistOption);
        browser().InstantAlbumPreview2 = c.playlistsOption;
        browser().InstantAlbumPreview = c.artistOption;
        moveTo(centreOf(browser().CoverRectOf(album(1))));
        clock->Advance(kTheaterFocusEnterDelay);
        EXPECT_EQ(artistSecondList(), c.artistOption ? album(1) : nullptr);
        EXPECT_EQ(playlistFocus(), c.playlistsOption ? album(1) : nullptr);
        moveTo(besideTheCovers());
        clock->Advance(kTheaterFocusLeaveDelay);
        EXPECT_EQ(artistSecondList(), nullptr);
        EXPECT_EQ(playlistFocus(), nullptr);
    }
}

}  // namespace hover_preview_test
