/*
 * Checks the main picture from the timing rules up to the worker thread. A request goes into
 * TMainPictureBox, which composes one or more frames and gives them to its host; painting a frame
 * later draws it into the offscreen image and presents it. Between the two steps a frame counts as
 * in flight, and that count decides whether a late frame is still shown. Most box tests call the
 * box directly on a fake clock and paint frames by hand, while the worker tests use its thread and
 * a real window. The caption tests draw the bar and read back the elements it registered.
 */
#include "drawing/elem.h"
#include "foundation/process/help_texts.h"
#include "foundation/process/program_globals.h"
#include "platform/vcl/canvas_recorder.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/win/window.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/log_capture.h"
#include "theater/views/main_form_draw_infos.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/caption.h"
#include "theater/window/picture/timing.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <vector>

using namespace MainPicFlags;

namespace {

// Black and white have a blue channel of 0 and 255, so during a fade from black to white the blue
// value of a frame is the opacity reached.
constexpr TColor32 kBlack = 0xFF000000;
constexpr TColor32 kWhite = 0xFFFFFFFF;

TBitmap32* plainPicture(TColor32 color, int w = 100, int h = 100)
{
    auto* bitmap = new TBitmap32();
    bitmap->SetSize(w, h);
    bitmap->Clear(color);
    return bitmap;
}

// A request as the window's repaint makes it (the box at (10, 20), 100 x 100).
std::unique_ptr<TMainPicChangeInfo> request(int mode, TBitmap32* picture, std::uint16_t flags, int fadeMs,
                                            bool overlay = false, bool placeholder = false)
{
    // A null picture means that the request brings no new one; with kOverlayText the box then
    // composes over the picture it has kept.
    return std::make_unique<TMainPicChangeInfo>(
        false, mode, true, QRect(10, 20, 100, 100), nullptr, fadeMs, QString(), QString(), QString(),
        QString(), false, nullptr, nullptr, picture, flags, nullptr, overlay, false, placeholder);
}

struct PostedFrame {
    // Milliseconds of the fake clock, or 0 when none is current.
    std::int64_t at;
    int centre;  // blue channel of the frame's centre
    bool complete;
    bool modeChanged;
};

// The window as the box sees it: frames are kept in order (or posted to a real window),
// presents and slides recorded.
class BoxHost : public TMainPictureBoxHost {
public:
    bool Closing() const override { return closing.load(); }
    bool FullScreenActive() const override { return fullScreen.load(); }
    void PostFrame(std::unique_ptr<TMainFormDrawInfos> frame) override
    {
        // With a window set, the frame travels as a message to the window's thread, and the two
        // lists below stay empty. The worker tests rely on this, since the lists have no lock.
        if (window != 0) {
            PostMainPictureFrame(window, std::move(frame));
            return;
        }
        // The pixel is sampled before the frame is moved into the list, as the pointer is empty
        // afterwards.
        const TBitmap32& b = *frame->Bitmap;
        posted.push_back({vcl::FakeClock::Current() ? vcl::FakeClock::Current()->Peek() : 0,
                          int(b.Pixel(b.Width() / 2, b.Height() / 2) & 0xFF), frame->Complete,
                          frame->ModeChanged});
        frames.push_back(std::move(frame));
    }
    void RestartScreenSaverTimer() override { ++screenSaverRestarts; }
    TColor32 FramesColor() const override { return 0xFF202020; }
    std::unique_ptr<TBitmap32> PlaceholderPicture(int) const override { return nullptr; }
    // Stands in for the drawing of the lyrics: it notes the transition state it was given and
    // copies the picture unchanged, so a frame's centre pixel still tells what happened to the
    // picture below.
    QRect PaintOverlay(TBitmap32& dest, const TBitmap32& source, const QRect& area, QPoint,
                       const TOverlayFrame& frame, TElemList*) override
    {
        overlays.push_back(frame);
        dest.SetSize(source.Width(), source.Height());
        source.Image().isNull() ? void() : void(dest.Image() = source.Image().copy());
        return area;
    }
    void ConfigurePictureElem(TElem&) override {}

    // These fixed answers describe a window whose picture box is visible, with no help or web
    // panel in its place.
    bool IsMaxiMode() const override { return true; }
    bool QuickHelpShown() const override { return false; }
    bool BoxShowsPicture() const override { return true; }
    bool WebPanelVisible() const override { return false; }
    // Has to match the rectangle in request(). The box's centre is then at (60, 70) of the
    // offscreen image, the pixel that later tests read.
    QRect MainImageRect() const override { return QRect(10, 20, 100, 100); }
    QImage& OffscreenImage() override { return offscreen.Image(); }
    void PresentRect(const QRect&) override { ++presents; }
    void SlideBoxIn(const QRect&, int distance, int durationMs) override
    {
        slides.push_back({distance, durationMs});
    }
    void DrawCaptionBarToScreen() override { ++captionBars; }
    void RegisterElems(TElemList*) override { ++registered; }
    void UnregisterElems(TElemList*) override {}

    // Atomic because in the worker tests the box's thread asks for these while the test's thread
    // changes them.
    std::atomic<bool> closing {false};
    std::atomic<bool> fullScreen {false};
    // Zero keeps frames in the lists below; the worker fixture sets a real window.
    win::HWND window = 0;
    std::vector<PostedFrame> posted;
    std::vector<std::unique_ptr<TMainFormDrawInfos>> frames;
    std::vector<TOverlayFrame> overlays;
    std::atomic<int> screenSaverRestarts {0};
    TBitmap32 offscreen;
    int presents = 0;
    int captionBars = 0;
    int registered = 0;
    std::vector<std::pair<int, int>> slides;
};

class MainPictureBox : public testing::Test {
protected:
    void SetUp() override { host_.offscreen.SetSize(200, 200); }

    // Processes one request to its end on the test's thread. The time supersedeAt is absolute on
    // the fake clock: once it is reached, the callback reports a newer request and the fade breaks
    // off; -1 means that none comes.
    void run(std::unique_ptr<TMainPicChangeInfo> item, std::int64_t supersedeAt = -1)
    {
        // Only this run's frames are left to check. Dropping an unpainted frame here does not take
        // it off the box's count of frames in flight.
        host_.posted.clear();
        host_.frames.clear();
        box_.ProcessItem(std::move(item), [&] { return supersedeAt >= 0 && clock_.Peek() >= supersedeAt; });
    }

    // Declared first so that the fake clock is in place before the box is built and outlives it.
    vcl::FakeClock clock_;
    BoxHost host_;
    TMainPictureBox box_ {host_};
};

}  // namespace

TEST(MainPictureTiming, WhetherARepaintTakesANewPictureAndHowLongItFades)
{
    struct Case {
        std::uint16_t flags;
        bool artist;
        bool overlay;
        bool preparingFullScreen;
        bool hasPicture;
        bool takes;
        int duration;
    };
    // Whether a picture is taken and how long it fades are decided separately: the rows without a
    // current picture, or with full screen being prepared, take nothing and still give 1200.
    // Artist mode makes 800 of it, and kQuickFade has its own values, 300 or, in artist mode, 600.
    const Case cases[] = {
        {0, false, false, false, true, false, 0},  // nothing asked
        {kNewPicture, false, false, false, true, true, 1200},  // the option's duration
        {kNewPicture, true, false, false, true, true, 800},  // artist mode: two thirds
        {kNewPicture, false, false, false, false, false, 1200},  // no current picture
        {kNewPicture, false, false, true, true, false, 1200},  // full screen being prepared
        {kNewPicture | kQuickFade, false, false, false, true, true, 300},
        {kNewPicture | kQuickFade, true, false, false, true, true, 600},
        {kModeSwitch | kNewPicture, false, false, false, true, true, 0},  // the window slides it in
        {kResized, false, false, false, false, true, 0},
        {kReload, false, false, false, true, true, 0},
        {kOverlayText, false, true, false, true, false, 0},  // lyrics text: composed over the kept picture
        {kOverlayText, true, true, false, true, true, 0},  // artist text: laid out again with the picture
        {kIndexChanged | kNewPicture, true, true, false, true, true, 800},
    };
    for (const Case& c : cases) {
        // A new request for each row, so that nothing set for one case carries over into the next.
        TMainPicRequest r;
        r.Flags = c.flags;
        r.ArtistMode = c.artist;
        r.OverlayOn = c.overlay;
        r.PreparingFullScreen = c.preparingFullScreen;
        r.HasCurrentPicture = c.hasPicture;
        EXPECT_EQ(TakesNewMainPicture(r), c.takes) << "flags " << c.flags;
        EXPECT_EQ(MainPicFadeDuration(r), c.duration) << "flags " << c.flags;
    }
    TMainPicRequest linked;
    linked.Flags = kNewPicture;
    // Both are set: the option that links the fade to the crossfade, and the sign that this
    // picture came by one. The crossfade's length then replaces the usual duration but is raised
    // to at least 300, so 100 gives 300 and 4000 stays.
    linked.LinkToCrossfade = linked.CameByCrossfade = true;
    linked.CrossfadeMs = 100;
    EXPECT_EQ(MainPicFadeDuration(linked), 300);
    linked.CrossfadeMs = 4000;
    EXPECT_EQ(MainPicFadeDuration(linked), 4000);
}

TEST(MainPictureTiming, OnlyAPictureOverTwiceTheBoxBothWaysIsSharpened)
{
    // The box comes first, then the picture. Twice 499 is 998, just below 1000, so the second line
    // sharpens; twice 500 is exactly 1000 and does not.
    EXPECT_TRUE(NeedsMainPicSharpen(500, 500, 1500, 1500));
    EXPECT_TRUE(NeedsMainPicSharpen(499, 499, 1000, 1000));
    EXPECT_FALSE(NeedsMainPicSharpen(500, 500, 1000, 1000));  // exactly half
    EXPECT_FALSE(NeedsMainPicSharpen(500, 500, 1500, 900));  // only one way
    EXPECT_FALSE(NeedsMainPicSharpen(500, 500, 400, 400));
    EXPECT_FALSE(NeedsMainPicSharpen(500, 500, 0, 0));
}

TEST(MainPictureTiming, MagnificationItemsFactorsAndLabel)
{
    const QStringList items = MaxMagnificationItems();
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items.first(), QStringLiteral("None"));
    EXPECT_EQ(items.last(), QStringLiteral("300%"));
    // The labels name what is added, so the last item, "300%" at index 9, is a factor of 4. Index
    // -1 falls back to 2.0, the same as index 5, and indexes past the list go on to 5.0 and then
    // stay at 6.0.
    const std::pair<int, double> factors[]
        = {{-1, 2.0}, {0, 1.0}, {1, 1.25}, {5, 2.0}, {9, 4.0}, {10, 5.0}, {11, 6.0}, {40, 6.0}};
    for (const auto& [index, factor] : factors)
        EXPECT_DOUBLE_EQ(MaxMagnificationFactor(index), factor) << index;
    EXPECT_EQ(MaxMagnificationExample(2.0), QStringLiteral("e.g.: 300x300 --> 600x600"));
    // 300 times 1.3333 is 399.99 and is shown as 400, so the example rounds and does not cut off.
    EXPECT_EQ(MaxMagnificationExample(1.3333), QStringLiteral("e.g.: 300x300 --> 400x400"));
    EXPECT_EQ(MaxMagnificationExample(1.6666), QStringLiteral("e.g.: 300x300 --> 500x500"));
}

TEST(MainPictureTiming, FramesArePacedBetween15And50Milliseconds)
{
    // The results fit a step of 40 ms less the time already spent, held between 15 and 50: 40 - 30
    // = 10 becomes 15, and a clock 100 ms behind gives 140, cut to 50. Near the end only 10 ms
    // remain, which again become 15.
    EXPECT_EQ(FadeStepWaitMs(0, 0, 1200, 0), 40);
    EXPECT_EQ(FadeStepWaitMs(30, 0, 1200, 0), 15);  // a slow step still waits 15
    EXPECT_EQ(FadeStepWaitMs(0, 0, 1200, 1190), 15);
    EXPECT_EQ(FadeStepWaitMs(-100, 0, 1200, 0), 50);
    // Half of 255 is 127.5, rounded to 128. The third argument is the opacity the fade starts
    // from, and it is also the lowest result when the time is negative. A duration of 0 gives full
    // opacity at once.
    EXPECT_EQ(FadeOpacity(600, 1200, 0), 128);
    EXPECT_EQ(FadeOpacity(0, 1200, 100), 100);
    EXPECT_EQ(FadeOpacity(5000, 1200, 0), 255);
    EXPECT_EQ(FadeOpacity(0, 0, 0), 255);
    EXPECT_EQ(FadeOpacity(-35000, 1, 0), 0);  // a clock put back
    EXPECT_EQ(FadeOpacity(-35000, 1200, 100), 100);
    // 85 is a third of 255, so two thirds of 1200 remain.
    EXPECT_EQ(ResumedFadeDuration(1200, 85), 800);
}

TEST_F(MainPictureBox, TheFirstPictureNeverFadesTheNextFadesPacedOnTheClock)
{
    run(request(1, plainPicture(kBlack), kNewPicture, 1200));
    // There is no earlier picture to fade from, so the 1200 ms asked for are ignored and one
    // finished frame is posted.
    ASSERT_EQ(host_.posted.size(), 1u);
    EXPECT_TRUE(host_.posted[0].complete);
    EXPECT_EQ(host_.posted[0].centre, 0);

    run(request(1, plainPicture(kWhite), kNewPicture, 1200));
    const auto& p = host_.posted;
    // Steps of at most 50 ms need at least 24 waits to cover 1200 ms, hence more than 20 frames.
    ASSERT_GT(p.size(), 20u);
    for (size_t i = 1; i < p.size(); ++i) {
        EXPECT_GE(p[i].at - p[i - 1].at, 15);
        EXPECT_LE(p[i].at - p[i - 1].at, 50);
        EXPECT_GE(p[i].centre, p[i - 1].centre);
        EXPECT_EQ(p[i].complete, i + 1 == p.size());
    }
    EXPECT_LT(p.front().centre, 20);
    EXPECT_EQ(p.back().centre, 255);
    // The times compare directly with 1200 because the first picture used no clock time and the
    // fade began at 0. The end may lie one wait of up to 50 ms later.
    EXPECT_GE(p.back().at, 1200);
    EXPECT_LE(p.back().at, 1250);
    // Midway the frame is the blend the clock says.
    for (const PostedFrame& f : p)
        EXPECT_NEAR(f.centre, FadeOpacity(f.at, 1200, 0), 2) << f.at;
}

TEST_F(MainPictureBox, ANewerRequestContinuesFromTheOpacityReachedWithAShorterFade)
{
    run(request(1, plainPicture(kBlack), kNewPicture, 1200));
    run(request(1, plainPicture(kWhite), kNewPicture, 1200), 400);
    // Broken off at 400 of 1200 ms, the fade has reached 255 / 3 = 85. The tolerance covers the
    // step in which the newer request was noticed.
    const int reached = box_.Shared().ResumeAlpha.load();
    EXPECT_NEAR(reached, 85, 10);
    EXPECT_FALSE(host_.posted.back().complete);  // a superseded fade posts nothing more

    const std::int64_t start = clock_.Peek();
    run(request(1, plainPicture(kWhite), kNewPicture, 1200));
    // The next white picture starts over the last fully shown (black) at the opacity reached,
    // its duration cut to (1 - reached / 255) of the fade, at whose pace it covers the rest.
    const int shortened = ResumedFadeDuration(1200, reached);
    EXPECT_LT(shortened, 850);
    EXPECT_NEAR(host_.posted.front().centre, reached, 3);
    // With 85 reached, the fade is shortened to 800 ms. It starts at 85 and has 170 of 255 steps
    // left at that pace, so it ends after 800 * 170 / 255 = 533 ms.
    const int expectedMs = shortened * (255 - reached) / 255;
    EXPECT_GE(host_.posted.back().at - start, expectedMs - 1);
    EXPECT_LE(host_.posted.back().at - start, expectedMs + 50);
    EXPECT_EQ(host_.posted.back().centre, 255);
    // A fade that runs to its end clears the opacity reached, so the next one starts from nothing
    // again.
    EXPECT_EQ(box_.Shared().ResumeAlpha.load(), 0);

    // A quick fade drops what an interrupted fade reached.
    run(request(1, plainPicture(kWhite), kNewPicture, 1200), clock_.Peek() + 200);
    EXPECT_GT(box_.Shared().ResumeAlpha.load(), 0);
    // Continuing from the interrupted fade would end well before 300 ms, so the full 300 measured
    // from here shows that the opacity reached was dropped.
    const std::int64_t quickStart = clock_.Peek();
    run(request(1, plainPicture(kBlack), kNewPicture | kQuickFade, 300));
    EXPECT_GE(host_.posted.back().at - quickStart, 300);
    EXPECT_LE(host_.posted.back().at - quickStart, 350);
}

TEST_F(MainPictureBox, SwitchingModesNeverFadesAndSlidesFromTheRightThenBackFromTheLeft)
{
    run(request(1, plainPicture(kBlack), kNewPicture, 1200));
    // Each frame is painted before the next request, so the box has shown the old mode when the
    // new one arrives, and the count of frames in flight is back at 0 at the end.
    box_.PaintMainImage(std::move(host_.frames.front()));

    run(request(2, plainPicture(kWhite), kNewPicture, 800));
    // A single frame although the request asks for 800 ms: the change of mode replaces the fade,
    // and the window does the sliding.
    ASSERT_EQ(host_.posted.size(), 1u);
    EXPECT_TRUE(host_.posted[0].modeChanged);
    box_.PaintMainImage(std::move(host_.frames.front()));

    run(request(1, plainPicture(kBlack), kNewPicture, 1200));
    ASSERT_EQ(host_.posted.size(), 1u);
    box_.PaintMainImage(std::move(host_.frames.front()));

    // The distance is the box's width of 100, negative on the way from mode 1 to mode 2 and
    // positive on the way back, 500 ms each. The first picture of all does not slide.
    const std::vector<std::pair<int, int>> slides {{-100, 500}, {100, 500}};
    EXPECT_EQ(host_.slides, slides);
    EXPECT_EQ(box_.Shared().FramesInFlight.load(), 0);
}

TEST_F(MainPictureBox, TheLyricsOverlayFadesOverThreeHundredMillisecondsWithoutFadingThePicture)
{
    // Puts a picture in place first, since the overlay requests below bring none of their own.
    run(request(1, plainPicture(kBlack), kNewPicture, 1200));
    run(request(1, nullptr, kOverlayText, 0, true));
    // At no more than 50 ms a step, 300 ms give at least five frames.
    ASSERT_GE(host_.overlays.size(), 5u);
    for (const TOverlayFrame& o : host_.overlays)
        EXPECT_FALSE(o.FadingOut);
    EXPECT_EQ(host_.overlays.front().TransitionMs, 300);
    EXPECT_EQ(host_.overlays.back().TransitionMs, 0);  // the last frame is drawn opaque
    EXPECT_GE(host_.posted.back().at - host_.posted.front().at, 260);
    EXPECT_LE(host_.posted.back().at - host_.posted.front().at, 320);
    for (const PostedFrame& f : host_.posted)
        EXPECT_EQ(f.centre, 0);  // the picture stays as it was
    EXPECT_TRUE(host_.posted.back().complete);

    host_.overlays.clear();
    run(request(1, nullptr, kOverlayText, 0, false));
    ASSERT_FALSE(host_.overlays.empty());
    // Switching the overlay off still calls PaintOverlay, now marked as fading out, so the text
    // leaves as gradually as it came.
    EXPECT_TRUE(host_.overlays.front().FadingOut);
}

TEST_F(MainPictureBox, AFadeLongerThanTwentySecondsIsCutOffAndShownFully)
{
    zv::test::LogCapture log;
    run(request(1, plainPicture(kBlack), kNewPicture, 1200));
    const std::int64_t start = clock_.Peek();
    // At 20 of the 60 seconds the opacity would be only about 85. The expected 255 shows that the
    // box posts a last, finished frame when it gives up and does not leave the picture half faded.
    run(request(1, plainPicture(kWhite), kNewPicture, 60000));
    EXPECT_TRUE(log.takeLines().contains(QStringLiteral("Main image drawing timeout")));
    EXPECT_TRUE(host_.posted.back().complete);
    EXPECT_EQ(host_.posted.back().centre, 255);
    EXPECT_LE(host_.posted.back().at - start, 20100);
}

TEST_F(MainPictureBox, FramePartsAreDrawnWhereTheyBelong)
{
    vcl::TCanvasRecorder recorder;
    // The recorder is global and the object is a local, so it is taken out again before the texts
    // are measured and before the test ends.
    vcl::SetGlobalCanvasRecorder(&recorder);
    // A fade of 0 gives one frame per request, so each text is drawn once and the whole list can
    // be compared.
    auto item = request(1, plainPicture(kBlack), kNewPicture, 0);
    item->Text1 = QStringLiteral("loading...");
    // The \r parts two lines, and each of them is drawn and aligned by itself.
    item->Text2 = QStringLiteral("folder.jpg\r600x600");
    run(std::move(item));
    // An album without pictures: its artist and title stand in the placeholder.
    auto empty = request(1, nullptr, kNewPicture, 0, false, true);
    empty->SongArtist = QStringLiteral("Some Artist");
    empty->AlbumTitle = QStringLiteral("Some Title");
    run(std::move(empty));
    // The overlay covers this area, so neither the artist's name in the placeholder nor the
    // caption may be drawn, even though the request carries both.
    auto withOverlay = request(1, nullptr, kOverlayText, 0, true, true);
    withOverlay->SongArtist = QStringLiteral("Hidden Artist");
    withOverlay->Text2 = QStringLiteral("hidden caption");
    run(std::move(withOverlay));
    vcl::SetGlobalCanvasRecorder(nullptr);

    const QRegularExpression re(QStringLiteral("^TextOut\\((-?\\d+),(-?\\d+),\"([^\"]*)\"\\)"));
    vcl::TCanvas measure;
    QStringList texts;
    for (const QString& line : recorder.LinesOf(QStringLiteral("TextOut"))) {
        const auto m = re.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        const int x = m.captured(1).toInt();
        const QString text = m.captured(3);
        texts << text;
        const int width = measure.TextWidth(text);
        // Positions count from the frame's own left edge and not from the window, so the middle of
        // the 100 wide frame is 50 although the box stands at 10. One pixel is allowed for halving
        // an odd width.
        if (text == QStringLiteral("loading...") || text.startsWith(QStringLiteral("Some"))) {
            EXPECT_NEAR(x + width / 2, 50, 1) << "centred: " << text.toStdString();
        }
        if (text == QStringLiteral("folder.jpg") || text == QStringLiteral("600x600")) {
            EXPECT_EQ(x + width, 100 - 6) << "right-aligned: " << text.toStdString();
        }
    }
    // Comparing the whole list checks the drawing order and also that the two hidden texts are
    // missing.
    EXPECT_EQ(
        texts,
        (QStringList {QStringLiteral("loading..."), QStringLiteral("folder.jpg"), QStringLiteral("600x600"),
                      QStringLiteral("Some Artist"), QStringLiteral("Some Title")}));
}

TEST_F(MainPictureBox, FramesBeyondTwoInFlightWaitForTheNextRepaint)
{
    for (int i = 0; i < 4; ++i)
        run(request(1, plainPicture(i % 2 ? kWhite : kBlack), kNewPicture, 0));
    // Fake four frames in flight, as when the window thread was busy.
    std::vector<std::unique_ptr<TMainFormDrawInfos>> frames;
    // Frames 0 and 2 are black, 1 and 3 white. Each is moved out before the next run clears the
    // host's list.
    for (int i = 0; i < 4; ++i) {
        run(request(1, plainPicture(i % 2 ? kWhite : kBlack), kNewPicture, 0));
        frames.push_back(std::move(host_.frames.front()));
    }
    // The first four frames were dropped unpainted by run() and still count, and with the four
    // held here that makes 8: only painting a frame lowers the number.
    ASSERT_EQ(box_.Shared().FramesInFlight.load(), 8);
    // Counting down from 5, the first paint leaves 4 and the second 3, both too many to show. The
    // third leaves 2, which is the limit.
    box_.Shared().FramesInFlight = 5;
    box_.PaintMainImage(std::move(frames[0]));
    box_.PaintMainImage(std::move(frames[1]));
    EXPECT_EQ(host_.presents, 0);
    EXPECT_TRUE(box_.DirectPaintPending());
    box_.PaintMainImage(std::move(frames[2]));  // two left in flight: shown
    EXPECT_EQ(host_.presents, 1);
    EXPECT_FALSE(box_.DirectPaintPending());
    EXPECT_EQ(host_.offscreen.Pixel(60, 70) & 0xFF, 0u);  // the third frame, black, in the box
    // This point is left of and above the box at (10, 20), so it keeps the untouched value 0 and
    // not the opaque black of the picture.
    EXPECT_EQ(host_.offscreen.Pixel(5, 5), 0u);  // nothing outside it

    host_.closing = true;  // a frame arriving while the window closes is only freed
    box_.PaintMainImage(std::move(frames[3]));
    EXPECT_EQ(host_.presents, 1);
    // The count goes down even for a frame that is only freed; otherwise the box would go on
    // believing that the window is behind.
    EXPECT_EQ(box_.Shared().FramesInFlight.load(), 1);
}

TEST_F(MainPictureBox, AFinalFrameBringsThePicturesClickRegions)
{
    auto item = request(1, plainPicture(kBlack), kNewPicture, 0);
    // The address only has to differ from null, so that the picture belongs to an album; no album
    // stands behind it.
    item->Album = reinterpret_cast<TAlbum*>(std::intptr_t(0x1000));
    run(std::move(item));
    box_.PaintMainImage(std::move(host_.frames.front()));
    ASSERT_NE(box_.LinkElems(), nullptr);
    ASSERT_EQ(box_.LinkElems()->Count(), 1);
    const TElem* elem = box_.LinkElems()->GetElem(0);
    EXPECT_EQ(elem->PopupValue, 1537);
    EXPECT_EQ(elem->HighlightKind, 23);
    // The region is in window coordinates: the left edge is the box's 10, the bottom 20 + 100 =
    // 120.
    EXPECT_EQ(elem->Rect.Left, 10);
    EXPECT_EQ(elem->Rect.Bottom, 120);
    EXPECT_EQ(host_.registered, 1);
    EXPECT_EQ(host_.captionBars, 1);
}

// ---- caption bar --------------------------------------------------------------------------

namespace {

// Makes a text from the number alone, such as "t743", so the bar's layout does not depend on any
// language file.
QString captionText(int id)
{
    return QStringLiteral("t%1").arg(id);
}

// Collects the elements of one drawn bar and frees them at the end of its life, so pointers and
// rectangles read from the list must not be used longer than that.
struct CaptionElems {
    TElemList list;
    ~CaptionElems() { list.FreeElems(); }
    // The value of a picture's number is its index from 0; the bar's other items have values below
    // zero and are left out.
    std::vector<int> numbers() const
    {
        std::vector<int> n;
        for (int i = 0; i < list.Count(); ++i)
            if (list.GetElem(i)->Value >= 0)
                n.push_back(int(list.GetElem(i)->Value));
        return n;
    }
    int arrows() const
    {
        int n = 0;
        for (int i = 0; i < list.Count(); ++i)
            n += list.GetElem(i)->Value == CaptionValues::kArrow;
        return n;
    }
};

}  // namespace

TEST(MainPictureCaption, TheWindowOfNumbersIsCentredOnTheCurrentPicture)
{
    struct Case {
        int count, current, width, cell;
        bool withDelete;
        int first, shown;
        bool arrows;
    };
    // Half the width divided by the cell, less 3 with the delete item: 300 / 2 / 20 is 7, less 3
    // is 4. For picture 29 of 30 the four start at 26, so that they end with the last one; without
    // the delete item three fit around 15, from 14 to 16. One picture needs no arrows, and none
    // gives an empty window.
    const Case cases[] = {
        {1, 0, 500, 20, true, 0, 1, false},    {3, 1, 500, 20, true, 0, 3, true},
        {30, 15, 200, 20, true, 15, 2, true},  // 200 / 2 / 20 - 3 = 2
        {30, 15, 200, 20, false, 14, 3, true}, {30, 0, 300, 20, true, 0, 4, true},
        {30, 29, 300, 20, true, 26, 4, true},  // kept inside the list
        {0, 0, 300, 20, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        const TCaptionNumbers n = CaptionBarNumbers(c.count, c.current, c.width, c.cell, c.withDelete);
        EXPECT_EQ(n.First, c.first) << c.count << "/" << c.current;
        EXPECT_EQ(n.Count, c.shown) << c.count << "/" << c.current;
        EXPECT_EQ(n.Arrows, c.arrows) << c.count;
    }
}

TEST(MainPictureCaption, TheBarShowsItsItemsAsElements)
{
    QImage image(600, 600, QImage::Format_ARGB32);
    vcl::TCanvas canvas(&image);
    TCaptionBarState state;
    state.HasLatestAlbum = true;
    state.HasEntry = true;
    state.PictureCount = 1;
    CaptionElems one;
    const QRect bar = DrawMainPicCaptionBar(canvas, {}, true, false, &one.list, 0, 0, QRect(0, 0, 500, 500),
                                            state, captionText);
    // The bar begins 6 pixels below the box, which ends at 500.
    EXPECT_EQ(bar.top(), 506);
    EXPECT_EQ(one.numbers(), std::vector<int> {0});
    EXPECT_EQ(one.arrows(), 0);

    state.PictureCount = 30;
    state.Current = 20;
    CaptionElems many;
    DrawMainPicCaptionBar(canvas, {}, true, false, &many.list, 0, 0, QRect(0, 0, 160, 500), state,
                          captionText);
    // The same cell width as the bar uses, two digits and 3 pixels, so that CaptionBarNumbers can
    // be asked what this narrow bar of 160 should show.
    const int cell = canvas.TextWidth(QStringLiteral("99")) + 3;
    const TCaptionNumbers expected = CaptionBarNumbers(30, 20, 160, cell, true);
    ASSERT_GT(expected.Count, 0);
    std::vector<int> numbers;
    for (int i = 0; i < expected.Count; ++i)
        numbers.push_back(expected.First + i);
    EXPECT_EQ(many.numbers(), numbers);
    EXPECT_LE(numbers.front(), 20);
    EXPECT_GE(numbers.back(), 20);
    EXPECT_EQ(many.arrows(), 2);

    CaptionElems none;
    // A playlist gets no elements at all, although the state still holds 30 pictures from above.
    state.IsPlaylist = true;
    DrawMainPicCaptionBar(canvas, {}, true, false, &none.list, 0, 0, QRect(0, 0, 500, 500), state,
                          captionText);
    EXPECT_EQ(none.list.Count(), 0);
}

// More links than the bar has room for: the icons follow the overlay switch in the links' order,
// each carrying its place, its name and the links' menu, and stop before the picture numbers.
TEST(MainPictureCaption, TheLinkIconsTakeTheRoomBetweenTheSwitchAndTheNumbers)
{
    QImage image(600, 600, QImage::Format_ARGB32);
    vcl::TCanvas canvas(&image);
    TCaptionBarState state;
    state.HasLatestAlbum = true;
    state.HasEntry = true;
    state.PictureCount = 30;
    for (int i = 0; i < 40; ++i)
        state.Links << QStringLiteral("link %1").arg(i);
    // Any address will do, as the menu is only passed through to the elements and compared.
    int menu = 0;
    state.LinkMenu = &menu;
    CaptionElems bar;
    DrawMainPicCaptionBar(canvas, {}, true, false, &bar.list, 0, 0, QRect(0, 0, 400, 400), state,
                          captionText);

    std::vector<const TElem*> icons;
    int switchRight = 0;
    // Starts at the bar's right edge and moves left with each number, arrow or delete item, ending
    // at the first pixel the icons have to leave free.
    int numbersLeft = 400;
    for (int i = 0; i < bar.list.Count(); ++i) {
        const TElem* e = bar.list.GetElem(i);
        if (e->Value == CaptionValues::kLink)
            icons.push_back(e);
        else if (e->Value == CaptionValues::kLyricsSwitch)
            switchRight = e->Rect.Right;
        else if (e->Value >= 0 || e->Value == CaptionValues::kArrow || e->Value == CaptionValues::kDelete)
            numbersLeft = std::min(numbersLeft, e->Rect.Left);
    }
    ASSERT_GT(switchRight, 0);
    ASSERT_FALSE(icons.empty());
    EXPECT_LT(icons.size(), 40u) << "only as many as fit";
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // Param is the link's index in state.Links, by which a click can tell the icons apart,
        // since they all carry the same value and menu.
        EXPECT_EQ(icons[i]->Param, std::intptr_t(i));
        EXPECT_EQ(icons[i]->Hint, QStringLiteral("link %1").arg(i));
        EXPECT_EQ(icons[i]->PopupMenu, &menu);
        EXPECT_EQ(icons[i]->PopupValue, CaptionValues::kAlbumLinks);
        EXPECT_GT(icons[i]->Rect.Left, switchRight);
        EXPECT_LE(icons[i]->Rect.Right, numbersLeft);
    }
}

// The overlay switch's texts, each of its own width, as a language may word them.
QString switchTexts(int id)
{
    // The numbers go in pairs, 743 and 753 for the lyrics, 748 and 758 for the information, the
    // second of each for the overlay turned on. The widths differ so much that a switch sized by
    // its present text would be caught moving.
    switch (id) {
    case 743:
        return QStringLiteral("L");
    case 753:
        return QStringLiteral("Lyrics are shown");
    case 748:
        return QStringLiteral("Inf");
    case 758:
        return QStringLiteral("Information is shown");
    default:
        return captionText(id);
    }
}

TEST(MainPictureCaption, TheOverlaySwitchKeepsItsPlaceInBothModesAndStates)
{
    QImage image(600, 600, QImage::Format_ARGB32);
    vcl::TCanvas canvas(&image);
    TCaptionBarState state;
    state.HasLatestAlbum = true;
    std::vector<vcl::TRect> places;
    for (const int mode : {1, 2}) {
        for (const bool on : {false, true}) {
            state.Mode = mode;
            state.OverlayOn = on;
            CaptionElems bar;
            DrawMainPicCaptionBar(canvas, {}, true, false, &bar.list, 0, 0, QRect(0, 0, 500, 500), state,
                                  switchTexts);
            for (int i = 0; i < bar.list.Count(); ++i) {
                const TElem* e = bar.list.GetElem(i);
                // The mode decides which of the two switches is drawn, so both count as the same
                // place. The rectangles are copied, because each bar frees its elements at the end
                // of the round.
                if (e->Value == CaptionValues::kLyricsSwitch || e->Value == CaptionValues::kInfoSwitch)
                    places.push_back(e->Rect);
            }
        }
    }
    // Two modes with two states each: every bar must have exactly one switch, or the comparison
    // below would mean little.
    ASSERT_EQ(places.size(), 4u);
    for (const vcl::TRect& place : places)
        EXPECT_EQ(place, places.front());
}

// The delivered texts name the switch, not its state (the highlight shows that): a click does
// not rename what was clicked.
TEST(MainPictureCaption, TheDeliveredSwitchTextsStayWhenTheOverlayTurnsOn)
{
    THelpInfos texts;
    // Reads the help file from the source tree, so an edit that gives the two texts of a pair
    // different wording fails here.
    texts.LoadFromFile(zv::test::sourcePath("resources/help/help.txt"));
    ASSERT_EQ(texts.GetHelpText(743), QStringLiteral("Lyrics"));
    EXPECT_EQ(texts.GetHelpText(753), QStringLiteral("Lyrics"));
    ASSERT_EQ(texts.GetHelpText(748), QStringLiteral("Info"));
    EXPECT_EQ(texts.GetHelpText(758), QStringLiteral("Info"));
}

// ---- the worker on its thread -------------------------------------------------------------

class MainPictureWorker : public testing::Test {
protected:
    void SetUp() override
    {
        gAppState = 1;
        host_.offscreen.SetSize(200, 200);
        // The window belongs to the test's thread, so frames posted by the worker are painted only
        // while the test pumps events. That lets a test build up a backlog on purpose.
        host_.window = win::CreateWindow(QStringLiteral("TMainPictureWorkerWindow"), QString(),
                                         [this](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM l) {
                                             // The message carries the frame as a bare number;
                                             // TakeMainPictureFrame makes it an owned frame again,
                                             // so it may be called just once for each message.
                                             if (msg == WM_MAIN_PICTURE_FRAME && w == kMainPictureFrameKind)
                                                 box_.PaintMainImage(TakeMainPictureFrame(l));
                                             return win::LRESULT(0);
                                         });
    }
    void TearDown() override
    {
        // The worker stops before the window is destroyed, since it posts frames to that window. A
        // test that destroyed the window itself has set it to 0.
        box_.StopWorker();
        if (host_.window != 0)
            win::DestroyWindow(host_.window);
        QCoreApplication::processEvents();
        gAppState = 0;
    }

    // Sleeps in real time for up to 2000 * 5 ms, ten seconds, without handling events, so that the
    // worker's frames pile up as they do behind a busy window.
    bool waitWithoutPumping(const std::function<bool()>& done)
    {
        for (int i = 0; i < 2000 && !done(); ++i)
            QThread::msleep(5);
        return done();
    }

    vcl::FakeClock clock_;
    BoxHost host_;
    TMainPictureBox box_ {host_};
};

TEST_F(MainPictureWorker, FramesShowAgainAfterAHundredPostedWhileTheWindowWasBusy)
{
    for (int i = 0; i < 100; ++i)
        box_.QueueMainPicChange(request(1, nullptr, kCaption, 0));
    // Caption requests give one frame each, and nothing is painted meanwhile, so the count comes
    // to exactly 100.
    ASSERT_TRUE(waitWithoutPumping([&] { return box_.Shared().FramesInFlight.load() == 100; }));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return box_.Shared().FramesInFlight.load() == 0; }));
    const int shownWhileCatchingUp = host_.presents;
    // A frame is shown when at most two remain after it, which holds for the last three: they
    // leave 2, 1 and 0.
    EXPECT_LE(shownWhileCatchingUp, 3);  // only the last frames of the backlog were shown

    box_.QueueMainPicChange(request(1, plainPicture(kWhite), kNewPicture, 0));
    // A new picture has to come through after the backlog. If the count had not returned to 0,
    // this frame could be held back as well.
    ASSERT_TRUE(zv::test::pumpUntil([&] { return host_.presents > shownWhileCatchingUp; }));
    EXPECT_EQ(box_.Shared().FramesInFlight.load(), 0);
    ASSERT_NE(box_.ShownPicture(), nullptr);
    EXPECT_EQ(host_.offscreen.Pixel(60, 70), kWhite);
}

TEST_F(MainPictureWorker, FramesPostedWhileTheWindowClosesAreFreed)
{
    for (int i = 0; i < 20; ++i)
        box_.QueueMainPicChange(request(1, plainPicture(kWhite), kNewPicture, 200));
    // Waits for a few frames that nobody has painted, so that there is something left to free once
    // the window closes.
    ASSERT_TRUE(waitWithoutPumping([&] { return box_.Shared().FramesInFlight.load() >= 5; }));
    host_.closing = true;
    box_.StopWorker();  // queued items are freed
    // After the stop the queue takes nothing more and answers with null.
    EXPECT_EQ(box_.QueueMainPicChange(request(1, plainPicture(kWhite), kNewPicture, 0)), nullptr);
    // Some frames are handled (and only freed) while closing, the rest go with the window.
    QCoreApplication::processEvents();
    // Nothing was pumped before closing was set, so not one frame could have been presented
    // earlier.
    EXPECT_EQ(host_.presents, 0);
    win::DestroyWindow(host_.window);
    // Tells TearDown that the window is gone, so that it is not destroyed twice.
    host_.window = 0;
}
