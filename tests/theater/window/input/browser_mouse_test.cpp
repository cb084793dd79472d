/*
 * Drives TBrowserMouse through presses, wheel turns, a band drag and its timers, and compares the
 * calls it makes on its host with an expected log. The host's answers are plain fields that a test
 * changes between steps, so one object can be taken through several situations. Key repeat depends
 * on three things together: the fake clock that fires the timer, the key state and the
 * application's active flag. Tests clear the log between phases, because each comparison covers
 * everything recorded since the last clear.
 */
#include "theater/window/input/browser_mouse.h"

#include "drawing/behaviours.h"
#include "drawing/elem.h"
#include "library/model/album.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/timer.h"

#include <gtest/gtest.h>

#include <QStringList>

// The album browser's element handlers and key repeat on a recording host, the fake clock and
// a fake input state.

namespace {

// Queries return the public fields, and most actions append a line to Log, so comparing Log checks
// the calls, their arguments and their order at once.
class TRecordingBrowserHost : public TBrowserMouseHost {
public:
    bool Closing_ = false, Drags = false, Selected = false, Owed = false;
    int Rows = 3, PerRow = 6;
    QStringList Log;

    bool Closing() const override { return Closing_; }
    // Returns the prepared answer without logging. A press that becomes a drag therefore shows as
    // the absence of any new entry.
    bool StartAlbumDrag(TElem*, TAlbum*, int, int) override { return Drags; }
    void ToggleBrowserSelection(TAlbum* album) override { Log << QStringLiteral("Toggle ") + album->Folder; }
    void ShowAlbumInArtistPlaylist(TAlbum* album, int songIndex) override
    {
        Log << QStringLiteral("Show %1 %2").arg(album->Folder).arg(songIndex);
    }
    void RedrawScreen() override { Log << QStringLiteral("Redraw"); }
    int BrowserRowsShown() const override { return Rows; }
    int CoversPerRow() const override { return PerRow; }
    bool RedrawNeeded() const override { return Owed; }
    void ResetLastAnimationEnd() override {}
    void ScrollBrowserBy(int albums) override { Log << QStringLiteral("Scroll %1").arg(albums); }
    void ScrollBrowserStepped(int albums, int stepMs) override
    {
        Log << QStringLiteral("Scroll %1 in %2").arg(albums).arg(stepMs);
    }
    double BandScale() const override { return Scale; }
    double Scale = 12.5;
    void ScrollBrowserByKeys(int amount, int speed) override
    {
        Log << QStringLiteral("Keys %1 %2").arg(amount).arg(speed);
    }
    bool HasSelectedAlbum() const override { return Selected; }
    void MoveSelectionBy(int step) override { Log << QStringLiteral("Select %1").arg(step); }
    TSpeed ArrowKeySpeed() const override { return {200, 60, 400}; }
    TSpeed PageKeySpeed() const override { return {500, 70, 700}; }
    void RedrawSongListsOnly() override { Log << QStringLiteral("SongListsOnly"); }
};

class BrowserMouse : public ::testing::Test {
protected:
    vcl::FakeClock clock {1000};
    vcl::FakeInputState input;
    // Declared before the browser, which receives it by reference, and so destroyed after it.
    TRecordingBrowserHost host;
    TBrowserMouse browser {nullptr, host};
    TAlbum album {QStringLiteral("/music/a")};
};

TEST_F(BrowserMouse, APressOnAnAlbumDragsTogglesItsSelectionMarkOrPreviewsIt)
{
    // The element's id carries the album's address. Both elements refer to the same album, and the
    // second argument alone tells the cover from its selection mark.
    TElem cover(reinterpret_cast<std::intptr_t>(&album), 1);
    TElem mark(reinterpret_cast<std::intptr_t>(&album), TBrowserMouse::kSelectionMarkParam);
    browser.AlbumElemMouseDown(&cover, 5, 5);
    browser.AlbumElemMouseDown(&mark, 5, 5);
    host.Drags = true;
    browser.AlbumElemMouseDown(&cover, 5, 5);
    host.Drags = false;
    // While the host is closing, the press is ignored, so the last two presses add nothing to the
    // log.
    host.Closing_ = true;
    browser.AlbumElemMouseDown(&cover, 5, 5);
    EXPECT_EQ(host.Log,
              (QStringList {QStringLiteral("Show /music/a -1"), QStringLiteral("Toggle /music/a"),
                            QStringLiteral("Redraw")}));
}

TEST_F(BrowserMouse, DraggingTheBandsBoxScrollsByTheAlbumsTheCursorPassed)
{
    TDragAndDrop drag;
    browser.PreviewBandMouseDown(drag, {100, 10});
    drag.BeginTracking({100, 10});
    // Distances from the press are 12, 13, 38, -40 and -13 pixels. Divided by 12.5 and cut towards
    // zero they give 0, 1, 3, -3 and -1 albums. Only the change since the previous move is
    // scrolled, hence 1, 2, -6 and 2, and no call for the first move.
    for (int x : {112, 113, 138, 60, 87})
        drag.TrackMove({x, 12});
    // 12.5 pixels an album: 0, 1, 3, -3, -1 albums from the press.
    EXPECT_EQ(host.Log,
              (QStringList {QStringLiteral("Scroll 1 in 120"), QStringLiteral("Scroll 2 in 120"),
                            QStringLiteral("Scroll -6 in 120"), QStringLiteral("Scroll 2 in 120")}));
    drag.Drop({87, 12});
    EXPECT_FALSE(drag.IsDragging()) << "the drop ends the band's drag";
    host.Log.clear();
    drag.TrackMove({300, 12});
    EXPECT_TRUE(host.Log.isEmpty());
}

TEST_F(BrowserMouse, TheWheelScrollsOneAlbumOrARowLessOne)
{
    browser.BrowserMouseWheel(nullptr, true, 0, {});
    browser.BrowserMouseWheel(nullptr, false, 0, {});
    // With Ctrl or Shift the step is the covers per row less one: 6 - 1 = 5.
    browser.BrowserMouseWheel(nullptr, false, vcl::ssCtrl, {});
    browser.BrowserMouseWheel(nullptr, true, vcl::ssShift, {});
    EXPECT_EQ(host.Log,
              (QStringList {QStringLiteral("Scroll -1"), QStringLiteral("Scroll 1"),
                            QStringLiteral("Scroll 5"), QStringLiteral("Scroll -5")}));
    host.Log.clear();
    host.Owed = true;
    browser.BrowserMouseWheel(nullptr, false, 0, {});
    EXPECT_EQ(host.Log, (QStringList {QStringLiteral("Redraw"), QStringLiteral("Scroll 1")}))
        << "owed repaint first";
    host.Log.clear();
    host.Rows = 0;
    browser.BrowserMouseWheel(nullptr, false, 0, {});
    EXPECT_TRUE(host.Log.isEmpty()) << "an empty browser does not scroll";
}

TEST_F(BrowserMouse, HoldingPageDownScrollsEvery250MsUntilReleasedOrTheWindowLosesFocus)
{
    // The key has to be down in the input state before time advances, because the repeat stops
    // once it finds the key released.
    input.SetKeyDown(vcl::VK_NEXT, true);
    browser.StartAutoScroll(1, 0, TBrowserMouse::kAutoScrollMs);
    clock.Advance(249);
    EXPECT_TRUE(host.Log.isEmpty());
    // Completes 1000 ms, that is four ticks of 250. The first would be 500 * 1.5 = 750 and is
    // capped at 700, the others use the plain 500.
    clock.Advance(751);
    EXPECT_EQ(host.Log,
              (QStringList {QStringLiteral("Keys 1 700"), QStringLiteral("Keys 1 500"),
                            QStringLiteral("Keys 1 500"), QStringLiteral("Keys 1 500")}))
        << "the first step 1.5 times the speed, at most the bar's maximum";
    EXPECT_EQ(browser.LastAutoScrollStep, clock.Peek());
    input.SetKeyDown(vcl::VK_NEXT, false);
    clock.Advance(1000);
    EXPECT_EQ(host.Log.size(), 4);
    EXPECT_FALSE(browser.tmImagesAutoScroll->Enabled());

    host.Log.clear();
    input.SetKeyDown(vcl::VK_LEFT, true);
    browser.StartAutoScroll(-1, 0, 60);
    // Two ticks of 60 ms: 200 * 1.6 = 320 stays below the maximum of 400, then the plain 200
    // follows.
    clock.Advance(120);
    EXPECT_EQ(host.Log, (QStringList {QStringLiteral("Keys -1 320"), QStringLiteral("Keys -1 200")}))
        << "1.6 for arrows";
    // The left key is still held, so the lost focus alone must end the repeat.
    input.SetApplicationActive(false);
    clock.Advance(1000);
    EXPECT_EQ(host.Log.size(), 2) << "stops when the window loses focus";

    host.Log.clear();
    input.SetApplicationActive(true);
    host.Selected = true;
    // With a selected album the second argument is used and the scroll amount of -1 is not.
    browser.StartAutoScroll(-1, -6, 60);
    clock.Advance(60);
    EXPECT_EQ(host.Log, QStringList {QStringLiteral("Select -6")}) << "a selection moves instead";
}

TEST_F(BrowserMouse, TheRatingHoverRedrawsTheSongListsOnce200MsAfterTheMouseLeft)
{
    browser.tmDrawRatingsNormal->SetEnabled(true);
    clock.Advance(199);
    EXPECT_TRUE(host.Log.isEmpty());
    // Brings the total to 1199 ms, room for several periods of 200. A single entry shows that the
    // timer turns itself off after firing.
    clock.Advance(1000);
    EXPECT_EQ(host.Log, QStringList {QStringLiteral("SongListsOnly")});
}

}  // namespace
