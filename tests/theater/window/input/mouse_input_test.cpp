/*
 * Sends mouse events through TTheaterMouse and observes the effects in the element registry, the
 * popup object, the hover highlight and an off-screen image. Events come in two parts that must
 * agree: the fake input state holds the cursor and the buttons, and the Form methods deliver the
 * event itself, so the fixture's helpers set the first before calling the second. The popup object
 * carries the open flag and the closing time from a menu to the next press. Menus don't really
 * open; ScriptedPrompt records their name and position. Highlight checks compare pixels of the
 * image, which starts in one flat colour.
 */
#include "theater/window/input/mouse_input.h"

#include "drawing/elems.h"
#include "library/model/album.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "theater/window/input/hover_highlight.h"
#include "theater/window/input/popup.h"

#include <gtest/gtest.h>

#include <QStringList>

// The theater window's mouse rules on the real element registry, a fake input state, a fake
// clock and a recording host: the press swallowed after a menu closed, the drag threshold,
// right clicks, double clicks, and the hover highlight drawn into an off-screen picture.

namespace {

// Answers the window's questions from fields or with constants and logs the actions that the tests
// look for. Calls with an empty body leave no trace, so an empty Log means that none of the logged
// actions ran.
class TRecordingMouseHost : public TTheaterMouseHost {
public:
    bool Blocked = false, Maxi = true, Active = true, Fullscreen = false;
    vcl::TPopupMenu* MainMenu = nullptr;
    QStringList Log;
    // Holds a copy of the context from the last menu prepared, so it can be checked after the menu
    // has closed.
    TPopupContext Prepared;

    bool InputBlocked() const override { return Blocked; }
    bool Closing() const override { return false; }
    bool StartupDone() const override { return true; }
    bool MaxiDisplayMode() const override { return Maxi; }
    bool WindowActive() const override { return Active; }
    bool CursorOverWindow() const override { return true; }
    void SetDefaultCursor() override {}
    bool VisualisationFillsMainPicture() const override { return false; }
    bool FullScreenPictureShown() const override { return false; }
    void ToggleFullScreenPicture() override { Log << QStringLiteral("FullScreenPicture"); }
    void ResetAutoFullImageTimer() override {}
    void HideHintPanel() override {}
    void BrowserTrackMouse(const vcl::TPoint&) override {}
    void RestartMouseIdle(std::int64_t) override {}
    bool RealFullscreen() const override { return Fullscreen; }
    void ToggleRealFullscreen() override { Log << QStringLiteral("ToggleRealFullscreen"); }
    void ToggleMaximized() override { Log << QStringLiteral("ToggleMaximized"); }
    // The three renderer lookups return null, so no context in these tests comes from a
    // compilation or a song list.
    TCompilationRenderer* AsCompilationRenderer(void*) const override { return nullptr; }
    TSongListRenderer* AsSongListRenderer(void*) const override { return nullptr; }
    TCompilationRenderer* ParentRenderer(TSongListRenderer*) const override { return nullptr; }
    void EnsureSongsLoaded(TCompilation*) override { Log << QStringLiteral("EnsureSongsLoaded"); }
    vcl::TPopupMenu* MainPopupMenu() override { return MainMenu; }
    void PreparePopupMenu(vcl::TPopupMenu*, const TPopupContext& context) override
    {
        Prepared = context;
        Log << QStringLiteral("Prepare");
    }
    void CheckCursorPosition() override {}
    void FocusWindowOnClick() override {}
};

// Gives the client area and the window different offsets, (100, 50) and (90, 20), so that a menu
// position reveals which conversion was used.
class TRecordingPopupHost : public TWindowPopupHost {
public:
    vcl::TPoint ClientToScreen(const vcl::TPoint& client) const override
    {
        return client + vcl::TPoint(100, 50);
    }
    vcl::TPoint WindowOrigin() const override { return {90, 20}; }
    void SuspendElementHints(bool suspend) override { Suspended = suspend; }
    void ReEvaluateHover() override { ++HoverChecks; }
    bool Suspended = false;
    int HoverChecks = 0;
};

// Lends the highlight an image to draw into and records each rectangle it asks to have copied to
// the screen.
class TPictureHost : public THoverHighlightHost {
public:
    QImage Offscreen = QImage(400, 300, QImage::Format_ARGB32);
    QImage* HighlightTarget() override { return &Offscreen; }
    bool FullScreenPictureShown() const override { return false; }
    void RestoreSavedMainPicture() override {}
    void CopyToScreen(const vcl::TRect& rect) override { Copied.push_back(rect); }
    std::vector<vcl::TRect> Copied;
};

class TheaterMouse : public ::testing::Test {
protected:
    // The flat colour makes results easy to predict: brightened by 30, it becomes (130, 150, 170).
    TheaterMouse() { picture.Offscreen.fill(qRgb(100, 120, 140)); }

    // A clickable element that counts its presses and double clicks.
    TElem* addClickable(const vcl::TRect& rect, bool withDoubleClick = false)
    {
        TElemEvent down = TElemEvent::From([this](TElem*, int, int) { ++presses; });
        // Stays empty unless a double-click handler is asked for, which gives the tests an element
        // that has a press handler alone.
        TElemEvent dbl;
        if (withDoubleClick)
            dbl = TElemEvent::From([this](TElem*, int, int) { ++doubleClicks; });
        return elems.AddElemEx(rect, nullptr, QString(), 0, {}, {}, dbl, down, 0, 0);
    }

    // Leaves the left button held in the input state. A test that needs it released has to clear
    // the buttons itself, as FormMouseUp is a separate call.
    void pressLeft(const vcl::TPoint& p)
    {
        input.SetCursorPos(p);
        input.SetMouseButtons(vcl::mbLeft);
        mouse.FormMouseDown(vcl::mbLeft, 0, false, p.x(), p.y());
    }
    void moveTo(const vcl::TPoint& p)
    {
        input.SetCursorPos(p);
        // The shift argument is 0 even during a drag, so whether the left button is held has to
        // come from the input state.
        mouse.FormMouseMove(0, p.x(), p.y());
    }

    vcl::FakeClock clock {50000};
    vcl::FakeInputState input;
    vcl::ScriptedPrompt prompt;
    // The members from here on are in order of dependence: the highlight takes the registry, popup
    // and picture by reference, and the mouse object takes the highlight as well. Each is
    // therefore built after, and destroyed before, what it refers to.
    TElems elems {nullptr, nullptr, nullptr};
    TRecordingMouseHost host;
    TRecordingPopupHost popupHost;
    TWindowPopup popup {popupHost};
    TPictureHost picture;
    THoverHighlight hover {elems, popup, picture};
    TTheaterMouse mouse {elems, popup, hover, host};
    int presses = 0, doubleClicks = 0;
};

TEST_F(TheaterMouse, APressWithin100MsAfterAMenuClosedIsSwallowedWithItsRelease)
{
    addClickable(vcl::Rect(10, 10, 60, 60));
    const struct {
        int afterCloseMs;
        // Pins the boundary: 99 ms after the menu closed the press is still swallowed, at 100 ms
        // it goes through.
        bool taken;
    } cases[] = {{0, false}, {60, false}, {99, false}, {100, true}, {400, true}};
    for (const auto& c : cases) {
        presses = 0;
        popup.LastPopupClose = clock.Peek();
        clock.Advance(c.afterCloseMs);
        pressLeft({20, 20});
        EXPECT_EQ(presses, c.taken ? 1 : 0) << c.afterCloseMs << " ms after the menu closed";
        EXPECT_EQ(mouse.SwallowMouseUp, !c.taken);
        // Each round needs this release. A swallowed press leaves the flag set, and the matching
        // release is what clears it.
        mouse.FormMouseUp(vcl::mbLeft, 0, 20, 20);
        EXPECT_FALSE(mouse.SwallowMouseUp) << "the release clears the swallow";
        clock.Advance(1000);
    }
}

TEST_F(TheaterMouse, APressWhileTheApplicationIsInactiveOrAMenuIsOpenOnlyEndsADrag)
{
    addClickable(vcl::Rect(10, 10, 60, 60));
    int cancelled = 0;
    // No gesture starts this drag. The handlers are set by hand, and the press below finds a drag
    // to cancel.
    elems.DragAndDrop.OnDragMove = [](TDragAndDrop*) {};
    elems.DragAndDrop.OnDragCancel = [&cancelled](TDragAndDrop*) { ++cancelled; };
    input.SetApplicationActive(false);
    pressLeft({20, 20});
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(cancelled, 1) << "the running drag is cancelled at the point";
    EXPECT_FALSE(elems.DragAndDrop.IsDragging());

    input.SetApplicationActive(true);
    popup.PopupOpen = true;
    // Ends the swallow left by the press above, so the next press is judged by the open menu
    // alone.
    mouse.FormMouseUp(vcl::mbLeft, 0, 20, 20);
    pressLeft({20, 20});
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(popup.PopupOpen) << "the press clears the open flag";

    host.Blocked = true;
    // The press while the menu was open left the swallow flag set. A release during blocked input
    // returns before touching it, and it takes the second release below to clear it.
    mouse.FormMouseUp(vcl::mbLeft, 0, 20, 20);
    EXPECT_TRUE(mouse.SwallowMouseUp) << "blocked input ignores even the swallow";
    host.Blocked = false;
    mouse.FormMouseUp(vcl::mbLeft, 0, 20, 20);
    pressLeft({20, 20});
    EXPECT_EQ(presses, 1);
}

// The limit applies to each axis separately. The move to (96, 96) is about 5.7 pixels away in a
// straight line but 4 on each axis, so it starts nothing, while (104, 105) starts a drag by its 5
// vertical pixels.
TEST_F(TheaterMouse, ADragStartsOnlyPastFourPixelsFromThePress)
{
    int begun = 0;
    vcl::TPoint beganAt;
    elems.DragAndDrop.OnBeginDrag = [&](TDragAndDrop* d) {
        ++begun;
        beganAt = d->StartPoint;
    };
    const struct {
        vcl::TPoint to;
        bool starts;
    } cases[] = {{{104, 100}, false}, {{100, 104}, false}, {{96, 96}, false},
                 {{105, 100}, true},  {{100, 95}, true},   {{104, 105}, true}};
    for (const auto& c : cases) {
        begun = 0;
        pressLeft({100, 100});
        // A small step first shows that the distance is taken from the press and not from the last
        // position. From (101, 101) the point (96, 96) would be 5 pixels off and start a drag, and
        // (105, 100) would be 4 off and start none.
        moveTo({101, 101});
        moveTo(c.to);
        EXPECT_EQ(begun, c.starts ? 1 : 0) << c.to.x() << "," << c.to.y();
        if (c.starts) {
            EXPECT_EQ(beganAt, vcl::TPoint(100, 100)) << "the drag starts at the press point";
        }
        input.SetMouseButtons(0);
        mouse.FormMouseUp(vcl::mbLeft, 0, c.to.x(), c.to.y());
        // Moves the cursor away with the button up, so the next case begins without a drag under
        // way.
        moveTo({0, 0});
    }
    begun = 0;
    pressLeft({100, 100});
    // The target is 20 pixels from the press, far beyond the limit, so the released button is the
    // one thing that prevents the drag.
    input.SetMouseButtons(0);
    moveTo({120, 100});
    EXPECT_EQ(begun, 0) << "no drag without the left button held";
}

TEST_F(TheaterMouse, RightClicksOpenTheElementsMenuTheMainMenuOverEmptySpaceAndNothingOverOtherElements)
{
    vcl::TPopupMenu mainMenu(nullptr);
    // The prompt reports an opened menu by its name, so both menus need distinct ones for the
    // checks below.
    mainMenu.Name = QStringLiteral("mnMainPopup");
    vcl::TPopupMenu albumMenu(nullptr);
    albumMenu.Name = QStringLiteral("mnAlbumPopup");
    host.MainMenu = &mainMenu;
    TAlbum album(QStringLiteral("/music/a"));
    // This element handles presses but gets no popup menu, unlike the cover added next.
    addClickable(vcl::Rect(200, 10, 260, 60));
    TElem* cover = addClickable(vcl::Rect(10, 10, 60, 60));
    cover->SetPopupMenuContext(&albumMenu, &album, popup_kind::kAlbum | popup_kind::kBrowserAlbum);

    input.SetCursorPos({300, 200});
    mouse.FormMouseDown(vcl::mbRight, 0, false, 300, 200);
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked()[0].text, QStringLiteral("mnMainPopup"));
    EXPECT_EQ(prompt.Asked()[0].point, vcl::TPoint(300, 200)) << "at the cursor";
    EXPECT_EQ(host.Prepared.PopupAlbum, nullptr);

    // Puts the closing of the previous menu well beyond the 100 ms in which a press is swallowed.
    clock.Advance(1000);
    input.SetCursorPos({210, 20});
    mouse.FormMouseDown(vcl::mbRight, 0, false, 210, 20);
    EXPECT_EQ(prompt.Asked().size(), 1u) << "an element without a menu suppresses every menu";

    clock.Advance(1000);
    input.SetCursorPos({20, 20});
    mouse.FormMouseDown(vcl::mbRight, 0, false, 20, 20);
    ASSERT_EQ(prompt.Asked().size(), 2u);
    EXPECT_EQ(prompt.Asked()[1].text, QStringLiteral("mnAlbumPopup"));
    EXPECT_EQ(host.Prepared.PopupAlbum, &album);
    EXPECT_EQ(host.Prepared.PopupKind, popup_kind::kAlbum | popup_kind::kBrowserAlbum);
    EXPECT_EQ(presses, 0) << "a right click presses nothing";
    EXPECT_FALSE(popup.PopupOpen);
    // The fake clock stands still while the menu is handled, so the closing time equals the
    // present time exactly.
    EXPECT_EQ(popup.LastPopupClose, clock.Peek());
    EXPECT_FALSE(popupHost.Suspended) << "hints resume after the menu";
    // One check for each of the two menus that opened. The right click on the element without a
    // menu adds none.
    EXPECT_EQ(popupHost.HoverChecks, 2);

    // No time has passed since the menu closed, so this press falls within the swallow period
    // although it lands on the cover.
    pressLeft({20, 20});
    EXPECT_EQ(presses, 0) << "the click that closed the menu";
}

// The two flags choose the origin of the coordinates: the second adds the client offset, (10, 20)
// + (100, 50) = (110, 70), and the first adds the window's origin, (10, 20) + (90, 20) = (100,
// 40). With neither, the values are used as screen coordinates. An x of -1 means the cursor
// position, and the given y of 20 is then ignored.
TEST_F(TheaterMouse, MenusOpenAtTheirCoordinates)
{
    vcl::TPopupMenu menu(nullptr);
    input.SetCursorPos({7, 8});
    popup.MyPopup(&menu, 10, false, true, 20);
    popup.MyPopup(&menu, 10, true, false, 20);
    popup.MyPopup(&menu, 10, false, false, 20);
    popup.MyPopup(&menu, -1, false, false, 20);
    ASSERT_EQ(prompt.Asked().size(), 4u);
    EXPECT_EQ(prompt.Asked()[0].point, vcl::TPoint(110, 70)) << "client";
    EXPECT_EQ(prompt.Asked()[1].point, vcl::TPoint(100, 40)) << "window";
    EXPECT_EQ(prompt.Asked()[2].point, vcl::TPoint(10, 20)) << "screen";
    EXPECT_EQ(prompt.Asked()[3].point, vcl::TPoint(7, 8)) << "cursor";
}

TEST_F(TheaterMouse, ADoubleClickOnEmptySpaceTogglesTheWindowAndOnAnElementOnlyRunsItsHandler)
{
    addClickable(vcl::Rect(10, 10, 60, 60), true);
    addClickable(vcl::Rect(100, 10, 160, 60));
    // Plays the full sequence: press, release, the double-click event, then a second press flagged
    // as double, and its release. The handler must run once over all of it, although both the
    // event and the flagged press announce the double click.
    const auto doubleClick = [this](const vcl::TPoint& p) {
        input.SetCursorPos(p);
        mouse.FormMouseDown(vcl::mbLeft, 0, false, p.x(), p.y());
        mouse.FormMouseUp(vcl::mbLeft, 0, p.x(), p.y());
        mouse.FormDblClick();
        mouse.FormMouseDown(vcl::mbLeft, 0, true, p.x(), p.y());
        mouse.FormMouseUp(vcl::mbLeft, 0, p.x(), p.y());
        clock.Advance(1000);
    };
    doubleClick({20, 20});
    EXPECT_EQ(doubleClicks, 1) << "the handler runs once";
    EXPECT_TRUE(host.Log.isEmpty()) << host.Log.join(QLatin1Char(' ')).toStdString();

    doubleClick({110, 20});
    EXPECT_TRUE(host.Log.isEmpty()) << "an element without a double-click handler takes it too";

    doubleClick({300, 200});
    EXPECT_EQ(host.Log, QStringList {QStringLiteral("ToggleMaximized")});
    // The log is not cleared here, so the next check looks at its last entry instead of the whole
    // list.
    host.Fullscreen = true;
    doubleClick({300, 200});
    EXPECT_EQ(host.Log.last(), QStringLiteral("ToggleRealFullscreen")) << "real full screen is left first";
}

// Hover highlight: the element under the cursor brightened by 30 (darkened on light areas),
// the pixels put back when the cursor leaves, nothing for large areas.
TEST_F(TheaterMouse, TheHoverHighlightBrightensTheElementAndPutsThePixelsBack)
{
    addClickable(vcl::Rect(10, 10, 60, 60));
    // Taken before any highlight is drawn, so the comparison after leaving covers every pixel of
    // the picture and not just the element's area.
    const QImage before = picture.Offscreen.copy();
    moveTo({20, 20});
    EXPECT_EQ(hover.HoverRect, vcl::Rect(10, 10, 60, 60));
    EXPECT_EQ(picture.Offscreen.pixel(10, 10), qRgb(130, 150, 170));
    // Right and bottom edges are exclusive: the rectangle ends at 60, so 59 is the last brightened
    // pixel and 60 keeps its colour.
    EXPECT_EQ(picture.Offscreen.pixel(59, 59), qRgb(130, 150, 170));
    EXPECT_EQ(picture.Offscreen.pixel(60, 60), qRgb(100, 120, 140)) << "only the element's rectangle";
    ASSERT_FALSE(picture.Copied.empty());
    EXPECT_EQ(picture.Copied.back(), vcl::Rect(10, 10, 60, 60)) << "copied to the screen at once";

    moveTo({21, 21});
    // Moving within the element must not add another 30, which would give (160, 180, 200).
    EXPECT_EQ(picture.Offscreen.pixel(10, 10), qRgb(130, 150, 170)) << "not brightened twice";

    moveTo({300, 200});
    EXPECT_EQ(picture.Offscreen, before) << "leaving puts every pixel back";
    // A rectangle of -1 on all sides stands for no highlighted element.
    EXPECT_EQ(hover.HoverRect, vcl::Rect(-1, -1, -1, -1));
    EXPECT_EQ(hover.HoverElem(), nullptr);
}

// The direction depends on the blue value of the element's bottom-left pixel: above 220 every
// channel loses 30, otherwise it gains 30. Results are held within 0 to 255, so 240 + 30 becomes
// 255 and 10 - 30 becomes 0.
TEST_F(TheaterMouse, TheHighlightDarkensLightAreasAndClampsEachByte)
{
    const struct {
        QRgb background;
        QRgb bottomLeft;
        QRgb highlighted;  // of the background
    } cases[] = {
        {qRgb(240, 240, 220), qRgb(240, 240, 220), qRgb(255, 255, 250)},  // blue 220 is not above
        {qRgb(240, 240, 221), qRgb(240, 240, 221), qRgb(210, 210, 191)},  // blue 221 darkens
        {qRgb(10, 20, 230), qRgb(10, 20, 230), qRgb(0, 0, 200)},
        {qRgb(10, 20, 100), qRgb(0, 0, 250), qRgb(0, 0, 70)},  // the bottom-left pixel decides
    };
    addClickable(vcl::Rect(10, 10, 60, 60));
    for (const auto& c : cases) {
        picture.Offscreen.fill(c.background);
        // The element's rectangle ends at y 60 exclusive, so (10, 59) is its bottom-left pixel. In
        // the last case its blue of 250 darkens the whole element, although the background's blue
        // is just 100.
        picture.Offscreen.setPixel(10, 59, c.bottomLeft);
        moveTo({20, 20});
        EXPECT_EQ(picture.Offscreen.pixel(30, 30), c.highlighted) << std::hex << c.background;
        // The cursor has to leave before the next case, because a move over an element that is
        // already highlighted draws nothing.
        moveTo({300, 200});
    }
}

// The area counts, not the side lengths: 150 x 149 is 22350 and lights up, 150 x 150 is exactly
// 22500 and does not, and 300 x 20 lights up with 6000 despite its width.
TEST_F(TheaterMouse, AreasOf22500SquarePixelsOrMoreAreNeverHighlighted)
{
    const struct {
        vcl::TRect rect;
        bool highlighted;
    } cases[] = {{vcl::Bounds(10, 10, 150, 149), true},
                 {vcl::Bounds(10, 10, 150, 150), false},
                 {vcl::Bounds(10, 10, 151, 150), false},
                 {vcl::Bounds(10, 10, 300, 20), true}};
    for (const auto& c : cases) {
        // Drops the element of the previous case. All the rectangles start at (10, 10), so an old
        // one would still lie under the cursor.
        elems.ResetElems(false);
        addClickable(c.rect);
        moveTo({12, 12});
        EXPECT_EQ(picture.Offscreen.pixel(12, 12) != qRgb(100, 120, 140), c.highlighted)
            << c.rect.Width() << " x " << c.rect.Height();
        // The far corner of the 400 x 300 picture lies outside all of the rectangles, so this move
        // counts as leaving.
        moveTo({399, 299});
        EXPECT_EQ(picture.Offscreen.pixel(12, 12), qRgb(100, 120, 140));
    }
}

TEST_F(TheaterMouse, AnElementThatDrawsItsOwnHoverIsOnlyRemembered)
{
    TElem* e = addClickable(vcl::Rect(10, 10, 60, 60));
    int entered = 0;
    int highlighted = 0;
    e->SetHoverEvents(TElemEvent::From([&entered](TElem*, int, int) { ++entered; }), {});
    // Returning true tells the highlight that the element has dealt with its own look, so the
    // pixels stay unchanged while the element is still remembered as hovered.
    e->OnHighlightEnter = TElemHighlightEvent::From([&highlighted](TElem*, int, int) {
        ++highlighted;
        return true;
    });
    moveTo({20, 20});
    EXPECT_EQ(picture.Offscreen.pixel(20, 20), qRgb(100, 120, 140));
    ASSERT_NE(hover.HoverElem(), nullptr);
    EXPECT_EQ(hover.HoverElem()->Rect, vcl::Rect(10, 10, 60, 60));
    EXPECT_EQ(entered, 1) << "the element manager calls its enter handler once";
    EXPECT_EQ(highlighted, 1) << "the highlight asks the element once";
    moveTo({25, 25});
    EXPECT_EQ(picture.Offscreen.pixel(20, 20), qRgb(100, 120, 140));
    EXPECT_EQ(highlighted, 1) << "moving over the same element asks nothing again";
}

// A drag from another program: only an element whose highlight kind shares a bit with what the
// drag holds lights up (a large one is remembered without light); moving over the same element
// draws nothing again, leaving every taker puts the pixels back.
TEST_F(TheaterMouse, TheDropHighlightLightsOnlyAnElementThatTakesTheDrag)
{
    // Single bits that are matched against an element's kind. The first element's 9 is 8 + 1 and
    // takes both, the second's 2 shares a bit with neither.
    constexpr unsigned kAudioFiles = 8, kText = 1;
    addClickable(vcl::Rect(10, 10, 60, 60))->SetHighlight(9, nullptr, 0);  // text and audio files
    addClickable(vcl::Rect(100, 10, 150, 60))->SetHighlight(2, nullptr, 0);  // pictures only
    addClickable(vcl::Rect(0, 100, 400, 300))->SetHighlight(8, nullptr, 0);  // a whole list
    const QImage before = picture.Offscreen.copy();

    TElem* taker = hover.UpdateDropHighlight({20, 20}, kAudioFiles);
    ASSERT_NE(taker, nullptr);
    EXPECT_EQ(taker->HighlightKind, 9);
    EXPECT_EQ(picture.Offscreen.pixel(20, 20), qRgb(130, 150, 170));
    ASSERT_FALSE(picture.Copied.empty());
    EXPECT_EQ(picture.Copied.back(), vcl::Rect(10, 10, 60, 60)) << "on the window at once";
    // Remembers how many copies were made, so the next call can be shown to draw nothing at all
    // and not merely to produce the same pixels.
    const std::size_t copies = picture.Copied.size();
    EXPECT_EQ(hover.UpdateDropHighlight({30, 30}, kAudioFiles), taker);
    EXPECT_EQ(picture.Offscreen.pixel(20, 20), qRgb(130, 150, 170)) << "not brightened twice";
    EXPECT_EQ(picture.Copied.size(), copies) << "unchanged: nothing drawn";

    // Pictures only take bitmaps: audio files over them find no taker and the light goes.
    EXPECT_EQ(hover.UpdateDropHighlight({120, 20}, kAudioFiles), nullptr);
    EXPECT_EQ(picture.Offscreen, before);
    // 9 and 2 have no bit in common, so the element that took the audio files a moment ago refuses
    // this drag.
    EXPECT_EQ(hover.UpdateDropHighlight({20, 20}, 2), nullptr) << "a picture over the text-and-songs row";

    // The whole list takes the files but is too large to light.
    TElem* list = hover.UpdateDropHighlight({200, 200}, kAudioFiles);
    // The list covers 400 x 200 = 80000 square pixels, far above the limit for highlighting. It is
    // still returned as the taker, so a null result means refusal and not a missing light.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->HighlightKind, 8);
    EXPECT_EQ(picture.Offscreen, before);
    // The same point gives no taker for text, as 8 and 1 share no bit: the answer depends on the
    // drag's content as well as on the position.
    EXPECT_EQ(hover.UpdateDropHighlight({200, 200}, kText), nullptr);
}

}  // namespace
