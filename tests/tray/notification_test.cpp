// The song notification: the animation's steps per mode on a known screen, and what the tray
// form shows and changes when the theater starts a song.

#include "foundation/process/environment.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/tray_icon.h"
#include "platform/win/messages.h"
#include "tests/tray/tray_fixture.h"
#include "tray/notification_steps.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

namespace {

using namespace tray;

// A 1280 x 1024 screen whose work area ends 40 pixels above the bottom (a panel) and 8 pixels
// before the right edge.
TNotificationScreen screen()
{
    // The work area is smaller than the screen both ways, so a position tells which one was used:
    // a right-aligned form has its left at 1272 - 252 = 1020 in the work area, but at 1280 - 252 =
    // 1028 on the screen.
    TNotificationScreen s;
    s.Width = 1280;
    s.Height = 1024;
    s.WorkArea = vcl::Rect(0, 0, 1272, 984);
    return s;
}

// The form's size in pixels and the milliseconds between steps; 80 hold steps of 50 ms make 4
// seconds.
constexpr int kW = 252, kH = 73, kInterval = 50;

// The state just before the first step: Tag 1, nothing placed yet, and the timer running, which
// runToEnd needs to take a step at all.
TNotificationState started(int mode, bool forced = false)
{
    TNotificationState s;
    s.NotifyMode = mode;
    s.Forced = forced;
    s.Tag = 1;
    s.TimerRunning = true;
    return s;
}

// Steps until the notification has gone; the opacities applied and the positions, in order.
struct StepRun {
    // Holds only the steps that set an opacity; a step answering -1 leaves it as it was and adds
    // nothing, so indexes here are not step numbers.
    std::vector<int> opacities;
    std::vector<int> lefts;
    int holdSteps = 0;
    int steps = 0;
};

// Works on its own copy of the state, so the caller's stays where it was. The limit of 2000 steps
// ends the loop even if the timer is never stopped.
StepRun runToEnd(TNotificationState s, const TNotificationScreen& scr = screen())
{
    StepRun run;
    for (int i = 0; i < 2000 && s.TimerRunning; ++i) {
        // Read before the step, which changes the state in place.
        const int tag = s.Tag;
        const TNotificationEffects e = NotificationStep(s, scr, kW, kH, kInterval);
        ++run.steps;
        if (e.Opacity >= 0)
            run.opacities.push_back(e.Opacity);
        if (e.Moved)
            run.lefts.push_back(s.Left);
        // A hold step shows as Tag going up by exactly one; starting at 2 leaves out a step from 1
        // to 2 at the beginning.
        if (s.Tag == tag + 1 && tag >= 2)
            ++run.holdSteps;
    }
    return run;
}

TEST(NotificationSteps, MoveInEntersFromTheWorkAreasRightEdgeInTenPixelStepsAt240)
{
    TNotificationState s = started(kNotifyMoveIn);
    TNotificationEffects e = NotificationStep(s, screen(), kW, kH, kInterval);
    EXPECT_TRUE(e.Placed);
    EXPECT_EQ(s.Left, 1271) << "the work area's right - 1";
    EXPECT_EQ(s.Top, 984 - kH) << "on the work area's bottom";
    EXPECT_EQ(e.Opacity, 240);
    // Checks 24 steps, from 1261 down to 1031. One more full step would give 1021, past the edge
    // at 1028, so the step after the loop moves only 3 pixels.
    for (int expected = 1261; expected > 1280 - kW; expected -= 10) {
        e = NotificationStep(s, screen(), kW, kH, kInterval);
        ASSERT_EQ(s.Left, expected);
        EXPECT_EQ(e.Opacity, -1) << "the opacity stays 240";
    }
    NotificationStep(s, screen(), kW, kH, kInterval);
    EXPECT_EQ(s.Left, 1280 - kW) << "the last step stops at the screen's edge";

    // Continues from the form already moved in, so the run covers only the hold and the leaving.
    const StepRun run = runToEnd(s);
    EXPECT_EQ(run.holdSteps, 80);
    EXPECT_EQ(run.lefts.back(), 1280 - 299) << "hidden, parked";
    EXPECT_FALSE(s.Forced);
}

TEST(NotificationSteps, FadeAndMoveInGrowsOpaqueInStepsOfTenUpTo250)
{
    const StepRun run = runToEnd(started(kNotifyFadeMoveIn));
    ASSERT_GE(run.opacities.size(), 30u);
    EXPECT_EQ(run.opacities[0], 10);
    // Expects 20 at index 1 up to 240 at index 23; the cap of 250 is checked over the whole run
    // below.
    for (std::size_t i = 1; i < 24; ++i)
        EXPECT_EQ(run.opacities[i], std::min<int>(250, 10 + 10 * int(i))) << i;
    EXPECT_EQ(*std::max_element(run.opacities.begin(), run.opacities.end()), 250);
    EXPECT_EQ(run.holdSteps, 80);
}

TEST(NotificationSteps, FadesStartAtTenAndForcedOnesAreCentredAndTwiceAsFast)
{
    const struct {
        bool forced;
        // Unforced, the form sits in the work area's corner at 1020, 911. Forced, it is centred on
        // the whole screen: 640 - 126 = 514 and 512 - 36 = 476, the half of 73 being rounded down.
        int step, left, top;
    } cases[] = {{false, 10, 1272 - kW, 984 - kH}, {true, 20, 640 - kW / 2, 512 - kH / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forced);
        TNotificationState s = started(c.forced ? kNotifyOff : kNotifyFadeIn, c.forced);
        const TNotificationEffects first = NotificationStep(s, screen(), kW, kH, kInterval);
        EXPECT_EQ(s.Left, c.left);
        EXPECT_EQ(s.Top, c.top);
        EXPECT_EQ(first.Opacity, 10);
        EXPECT_TRUE(first.WithKey);
        const StepRun run = runToEnd(s);
        // The first step was taken above, so index 0 is the second opacity: 20 then 30 unforced,
        // 30 then 50 forced.
        EXPECT_EQ(run.opacities[0], 10 + c.step);
        EXPECT_EQ(run.opacities[1], 10 + 2 * c.step);
        EXPECT_EQ(run.holdSteps, 80);
        EXPECT_LT(run.opacities.back(), 11) << "faded out before it hides";
    }
}

TEST(NotificationSteps, OffAnimatesNothingAndKeepShownStopsAtFullOpacity)
{
    TNotificationState off = started(kNotifyOff);
    const TNotificationEffects e = NotificationStep(off, screen(), kW, kH, kInterval);
    EXPECT_FALSE(e.Placed);
    EXPECT_EQ(e.Opacity, -1);

    // The same mode without KeepShown ends below 11; here 250 is the last opacity set, so no
    // fade-out follows.
    TNotificationState kept = started(kNotifyFadeIn);
    kept.KeepShown = true;
    const StepRun run = runToEnd(kept);
    EXPECT_EQ(run.opacities.back(), 250);
    EXPECT_EQ(run.holdSteps, 0);
}

// The form: what a code-3 message does with the thumbnail, the texts and the animation.
class NotificationForm : public zv::test::TrayFixture {
protected:
    // The base sets up the environment before gThumbsDir is used. The file is named after the
    // album key that playing() puts in its record, which is how the form can find it.
    void SetUp() override
    {
        TrayFixture::SetUp();
        QDir().mkpath(gThumbsDir);
        QImage thumb(100, 100, QImage::Format_RGB32);
        thumb.fill(QColor(200, 40, 40));
        ASSERT_TRUE(thumb.save(gThumbsDir + QStringLiteral("/coltrane-blue-train.jpg")));
    }
    void chooseMode(vcl::TMenuItem* item) { item->Click(); }
    // The code-3 message carries no song itself, so the snapshot has to arrive first. SendMessage
    // returns only after the form has handled it, so tests can check the result at once.
    void songStarts(const TCommandRecord& r)
    {
        sendSnapshot(r);
        win::SendMessage(tray().Handle(), gWmMessage, 3, 0);
    }
};

TEST_F(NotificationForm, OffChangesOnlyTheIconAndTheHotkeyShowsItCentredAnyway)
{
    theater();
    chooseMode(tray().mnNotifyOff);
    const int changes = tray().trayIcon->IconChanges();
    songStarts(playing(1));
    EXPECT_EQ(tray().trayIcon->IconChanges(), changes + 1);
    // The thumbnail is filled with 200, 40, 40; the loose limits leave room for JPEG loss and
    // scaling.
    const QColor centre = tray().trayIcon->Icon().pixelColor(8, 8);
    EXPECT_GT(centre.red(), 150) << "the album's thumbnail";
    EXPECT_LT(centre.green(), 90);
    EXPECT_FALSE(tray().tmNewSongTimer->Enabled());

    win::SendMessage(tray().Handle(), gWmMessage, 50, 8);
    EXPECT_TRUE(tray().tmNewSongTimer->Enabled());
    EXPECT_TRUE(tray().Notification().Forced);
    // One timer step has to pass, since the form is placed by the first step and not by the
    // message.
    clock_->Advance(50);
    EXPECT_EQ(tray().Left(), vcl::ScreenWidth() / 2 - tray().Width() / 2);
}

TEST_F(NotificationForm, NothingShowsWhileTheTheaterIsInFrontButTheIconChanges)
{
    theater();
    chooseMode(tray().mnNotifyFadeIn);
    TCommandRecord r = playing(1);
    r.SetByte(TCommandRecord::kTheaterActive, 1);
    const int changes = tray().trayIcon->IconChanges();
    songStarts(r);
    EXPECT_EQ(tray().trayIcon->IconChanges(), changes + 1);
    EXPECT_FALSE(tray().tmNewSongTimer->Enabled());
    // Empty because the form is new in this test and no earlier song has filled the label.
    EXPECT_TRUE(tray().lblSongTitle->Caption().isEmpty());
}

TEST_F(NotificationForm, ASecondSongChangesTheTextsAndKeepsTheAnimation)
{
    theater();
    chooseMode(tray().mnNotifyMoveIn);
    songStarts(playing(1));
    clock_->Advance(50 * 30);
    // The clock stands still between these readings and the checks after the second song, so a
    // difference could come only from the song's message.
    const int tag = tray().Notification().Tag;
    const int left = tray().Left();
    EXPECT_GT(tag, 2);
    TCommandRecord next = playing(1);
    next.SetText(TCommandRecord::kSongTitle, QStringLiteral("Moment's Notice"));
    next.SetInt32(TCommandRecord::kTrackNumber, 2);
    songStarts(next);
    EXPECT_EQ(tray().Notification().Tag, tag);
    EXPECT_EQ(tray().Left(), left);
    EXPECT_EQ(tray().lblSongTitle->Caption(), QStringLiteral("Moment's Notice"));
    EXPECT_EQ(tray().lblTrackNum->Caption(), QStringLiteral("2"));
    // It ends as one animation: 80 hold steps of 50 ms counted from the first song.
    clock_->Advance(50 * 200);
    EXPECT_FALSE(tray().tmNewSongTimer->Enabled());
    EXPECT_EQ(tray().Notification().Tag, 0);
}

TEST_F(NotificationForm, TheRatingShowsRatingPlusTwoStars)
{
    theater();
    chooseMode(tray().mnNotifyFadeIn);
    // -2 gives no star, -1 one, 8 ten and 3 five. All cases share one form, and 3 after 8 shows
    // that the text also gets shorter.
    const struct {
        int rating;
        const char* stars;
    } cases[] = {{-2, ""}, {-1, "*"}, {8, "**********"}, {3, "*****"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rating);
        TCommandRecord r = playing(1);
        r.SetInt32(TCommandRecord::kRating, c.rating);
        songStarts(r);
        EXPECT_EQ(tray().lblSongRating->Caption(), QString::fromLatin1(c.stars));
    }
}

TEST_F(NotificationForm, APressHidesTheNotificationAtOnce)
{
    theater();
    chooseMode(tray().mnNotifyFadeIn);
    songStarts(playing(1));
    clock_->Advance(50 * 5);
    ASSERT_TRUE(tray().Widget()->isVisible());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The press goes to a label and not to the form itself, so this also covers clicks that land
    // on a child control.
    QCoreApplication::sendEvent(tray().lblArtist->Widget(), &press);
    EXPECT_FALSE(tray().Widget()->isVisible());
    EXPECT_FALSE(tray().tmNewSongTimer->Enabled());
    EXPECT_EQ(tray().Notification().Tag, 0);
}

TEST_F(NotificationForm, TheIconGoesBackTenSecondsAfterTheTheaterShutsDownUnlessASongStarts)
{
    theater();
    chooseMode(tray().mnNotifyOff);
    const QImage own = tray().trayIcon->Icon();
    songStarts(playing(1));
    const QImage thumbnail = tray().trayIcon->Icon();
    // If both pictures were equal, the comparisons below would prove nothing.
    ASSERT_NE(thumbnail, own);

    // A song started before the ten seconds are up keeps its picture.
    win::SendMessage(tray().Handle(), gWmShutdown, 0, 0);
    clock_->Advance(5000);
    songStarts(playing(1));
    // Now 25 seconds after the shutdown, well past the moment the icon would have gone back.
    clock_->Advance(20000);
    EXPECT_EQ(tray().trayIcon->Icon(), thumbnail);

    win::SendMessage(tray().Handle(), gWmShutdown, 0, 0);
    // The two advances end at 9990 and 10010 ms, one on each side of the ten seconds.
    clock_->Advance(9990);
    EXPECT_EQ(tray().trayIcon->Icon(), thumbnail) << "not before ten seconds";
    clock_->Advance(20);
    EXPECT_EQ(tray().trayIcon->Icon(), own);
    EXPECT_FALSE(tray().tmResetIcon->Enabled()) << "once";
}

}  // namespace
