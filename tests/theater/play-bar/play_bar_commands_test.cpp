// The play bar's elements and what a click on each does: in the theater a command of the window
// or its engine, in the mini player a "Zorvane-Message" code posted to the theater (or nothing
// registered while none runs). Also its settings, seeking by sixths, the volume's scale and the
// snapshot the mini player reads.

#include "drawing/elems.h"
#include "foundation/process/command_record.h"
#include "foundation/system/settings_store.h"
#include "tests/support/temp_env.h"
#include "tests/theater/play-bar/play_bar_fixture.h"
#include "theater/views/list_metrics.h"
#include "theater/views/visualisation_window.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <utility>

namespace {

using zv::test::HandlerOf;
using zv::test::PlayBarTest;

// The height of 57 is what GetBarHeight gives while the host's Mode is not 1, and the width is
// that of the fixture's 800 by 200 host.
constexpr vcl::TRect kBar {0, 100, 800, 157};

// Writes the song's address as lower-case hexadecimal after "0x", the form in which the host's
// recorded LocateSong line names it. The address differs from run to run, so it is worked out at
// the time of the comparison and not kept in the table.
QString songText(const TSong* song)
{
    return QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(song), 16);
}

// Any value: the seek bar's is its length.
constexpr std::intptr_t kAnyValue = -1000;

// One element of the bar: its handler, the value and help id it is registered with, and what a
// click on it gives (commands of the host, in order, or the mini player's posts). A seek click
// goes to half the bar's length ("HALF" the fraction that gives).
struct ElemCase {
    const char* name;
    TElemEvent (*handler)(TPlayerControls&);
    std::intptr_t value;
    // Compared with the painted element's Id, except for 517 in layout 2, where the hint is
    // checked instead.
    int helpId;
    // "SONG" and "HALF" in these lines are placeholders that expected() replaces once the painted
    // element is known.
    std::vector<QString> theater;
    // Empty means that the mini player must not register the element at all. For "time" these are
    // commands of the host and not posts, since that click is handled without the theater.
    std::vector<QString> mini;
    // Only while a theater runs in the mini player.
    bool needsTheater;
};

// Turns a method named at compile time into a plain function pointer, which works because the
// lambda captures nothing. The table can then be static and shared by several bars: the method is
// bound to a bar only when a test calls handler(bar), and the result equals the handler that this
// bar registered.
template <auto Method>
TElemEvent (*handlerOf())(TPlayerControls&)
{
    return [](TPlayerControls& bar) { return TElemEvent::Of<Method>(&bar); };
}

// The song plays at 1:00 of 4:00 at volume 40; the bar is 800 pixels wide. The seek and volume
// clicks go to the middle of their bars.
const std::vector<ElemCase>& elemCases()
{
    // The lines that end in 1 for the remaining time, the automatic gain and the equalizer hold
    // for a state that was off before the click. A test that uses them must switch these states
    // off first, or a toggle would go the other way.
    static const std::vector<ElemCase> cases {
        {"title",
         handlerOf<&TPlayerControls::TitleClick>(),
         0,
         502,
         {QStringLiteral("BeginSearch 1 Title"), QStringLiteral("LocateSong 1 SONG"),
          QStringLiteral("RedrawScreen 0 0")},
         {},
         true},
        {"artist",
         handlerOf<&TPlayerControls::ArtistClick>(),
         1,
         500,
         {QStringLiteral("BeginSearch 0 Artist")},
         {},
         true},
        {"time",
         handlerOf<&TPlayerControls::TimeClick>(),
         0,
         0,
         {QStringLiteral("SetShowRemainingTime 1"), QStringLiteral("RedrawScreen 0 0")},
         {QStringLiteral("SetShowRemainingTime 1"), QStringLiteral("RedrawScreen 0 0")},
         false},
        {"seek",
         handlerOf<&TPlayerControls::SeekClick>(),
         kAnyValue,
         507,
         {QStringLiteral("SeekToFraction 1 HALF"), QStringLiteral("RedrawScreen 0 0")},
         {QStringLiteral("63 50")},
         true},
        {"mute",
         handlerOf<&TPlayerControls::VolumeClick>(),
         -1,
         515,
         {QStringLiteral("ToggleMute"), QStringLiteral("RedrawScreen 0 0")},
         {QStringLiteral("15 0")},
         true},
        {"automatic gain",
         handlerOf<&TPlayerControls::OptionButtonClick>(),
         1,
         517,
         {QStringLiteral("ToggleAutoGain"), QStringLiteral("SetOptionCheckBox cbAmplifyAlbums 1"),
          QStringLiteral("RedrawScreen 0 0")},
         {QStringLiteral("61 0")},
         false},
        {"equalizer",
         handlerOf<&TPlayerControls::OptionButtonClick>(),
         2,
         518,
         {QStringLiteral("SetEqualizerEnabled 1"), QStringLiteral("SetOptionCheckBox cbEqualizer 1"),
          QStringLiteral("RedrawScreen 0 0")},
         {QStringLiteral("60 0")},
         false},
        {"previous",
         handlerOf<&TPlayerControls::PreviousClick>(),
         0,
         508,
         {QStringLiteral("PlayPrevious")},
         {QStringLiteral("9 0")},
         false},
        {"pause",
         handlerOf<&TPlayerControls::PauseClick>(),
         0,
         511,
         {QStringLiteral("PlayPause")},
         {QStringLiteral("6 0")},
         false},
        {"next",
         handlerOf<&TPlayerControls::NextClick>(),
         0,
         509,
         {QStringLiteral("PlayNext PlayerControls")},
         {QStringLiteral("8 0")},
         false},
    };
    return cases;
}

class PlayBarCommandsTest : public PlayBarTest {
protected:
    PlayBarCommandsTest()
    {
        // A quarter of the way into the song, so a seek to the middle is a real move and the
        // elements that need a song in play are registered.
        PlaySong(60, 240);
        host.Engine.Volume = 40;
    }

    // The element of the case after a fresh paint (a click's redraw frees the elements).
    TElem* paintAndFind(TPlayerControls& bar, const ElemCase& c)
    {
        // A mute or gain state left by an earlier case would change what is painted, for example
        // the "(off)" in the gain button's hint, so both are reset before the paint.
        host.Engine.Muted = false;
        host.Engine.AutoGainEnabled = false;
        PaintBar(bar, kBar);
        // The handler alone does not name one element: the option buttons share OptionButtonClick,
        // and the mute button shares VolumeClick with the volume bar. The value decides between
        // them, -1 being the mute button and a positive value the bar's length.
        for (TElem* e : ElemsOf(bar, c.handler(bar))) {
            if (c.value == kAnyValue || e->Value == c.value)
                return e;
        }
        // Null is a result the mini player's tests ask for, so a missing element is not reported
        // here; the caller decides what it means.
        return nullptr;
    }

    // Clicks the element as the case says.
    void clickCase(const ElemCase& c, const TElem& elem)
    {
        // A seek element's value is its length in pixels, so half of it is an offset inside the
        // bar. The other elements are hit in the middle of their rectangle.
        if (c.value == kAnyValue)
            ClickAt(elem, int(elem.Value / 2));
        else
            Click(elem);
    }

    // Fills the placeholders of a case. It reads the element's value, so it has to be called
    // before the click whose redraw frees the element.
    std::vector<QString> expected(const std::vector<QString>& lines, const TElem& elem) const
    {
        // The value is halved as a whole number first, because clickCase clicks on a whole pixel.
        // A bar of 533 pixels is clicked at 266, and 266 / 533 gives 0.4991 and not 0.5000. For
        // elements with the value 0 the quotient is not a number, which does no harm as their
        // lines hold no "HALF".
        const QString half = QString::number(double(elem.Value / 2) / double(elem.Value), 'f', 4);
        std::vector<QString> result;
        // Taken by value, since replace() changes the string in place and the table's lines must
        // stay as they are for the next layout.
        for (QString line : lines)
            result.push_back(line.replace(QStringLiteral("SONG"), songText(song.get()))
                                 .replace(QStringLiteral("HALF"), half));
        return result;
    }
};

// Runs the whole table once for each layout. A case paints anew, finds its element and clicks it,
// and the host's calls after the paint must be the case's lines in the same order.
TEST_F(PlayBarCommandsTest, EveryElementOfTheTheaterGivesItsCommandInBothLayouts)
{
    for (int layout : {1, 2}) {
        TPlayerControls bar(host);
        bar.Layout = layout;
        for (const ElemCase& c : elemCases()) {
            SCOPED_TRACE(
                QStringLiteral("layout %1, %2").arg(layout).arg(QLatin1String(c.name)).toStdString());
            TElem* elem = paintAndFind(bar, c);
            ASSERT_NE(elem, nullptr);
            if (layout == 2 && c.helpId == 517) {
                // Layout 2 tells the automatic gain's state in its hint.
                EXPECT_EQ(elem->Hint, QStringLiteral("Evens out the loudness of songs (off)"));
            } else {
                EXPECT_EQ(elem->Id, c.helpId);
            }
            // Worked out before the click, as the element may be gone afterwards.
            const std::vector<QString> commands = expected(c.theater, *elem);
            // Taken after the paint, so that calls made while painting are not counted as results
            // of the click.
            const std::size_t from = host.Calls().size();
            host.Engine.EqualizerEnabled = false;
            host.Engine.AutoGainEnabled = false;
            host.Engine.Muted = false;
            host.ShowRemainingTime = false;
            clickCase(c, *elem);
            EXPECT_EQ(CommandsSince(from), commands);
        }
    }
}

// The mini player has no song of its own to read, so its fields are filled by hand here, where
// LoadNowPlaying would otherwise set them from a record. The same table is used, now with the
// codes the link records. The seek in the middle is posted as a percentage, "63 50".
TEST_F(PlayBarCommandsTest, TheMiniPlayerPostsEveryCommandWhileATheaterRuns)
{
    host.Mode = 1;
    TPlayerControls bar(host, &link);
    bar.Playing = true;
    bar.Length = 240;
    bar.Position = 60;
    bar.Title = QStringLiteral("Title");
    bar.Artist = QStringLiteral("Artist");
    bar.TheaterAvailable = true;
    for (const ElemCase& c : elemCases()) {
        SCOPED_TRACE(c.name);
        TElem* elem = paintAndFind(bar, c);
        if (c.mini.empty() && c.name != std::string("time")) {
            EXPECT_EQ(elem, nullptr) << "the mini player registers no title or artist element";
            continue;
        }
        ASSERT_NE(elem, nullptr);
        const std::size_t from = host.Calls().size();
        // The link keeps its posts over the whole test, so they are emptied before each click to
        // leave just this case's.
        link.posts.clear();
        host.ShowRemainingTime = false;
        clickCase(c, *elem);
        // The time's click changes how this window shows the time, so it is looked for among the
        // host's commands. The name is compared as a std::string because comparing two char
        // pointers would compare addresses.
        if (c.name == std::string("time"))
            EXPECT_EQ(CommandsSince(from), c.mini);
        else
            EXPECT_EQ(link.posts, c.mini);
    }
}

// TheaterAvailable decides which elements are registered, while the link's theaterRunning decides
// whether a post arrives. The first half of the test switches off the former alone and checks each
// case against needsTheater; the second half switches off the latter and clicks.
TEST_F(PlayBarCommandsTest, WithoutATheaterTheMiniPlayerKeepsOnlyTimeOptionAndTransportElements)
{
    host.Mode = 1;
    TPlayerControls bar(host, &link);
    bar.Title = QStringLiteral("Title");
    bar.Length = 240;
    bar.Playing = true;
    bar.TheaterAvailable = false;
    for (const ElemCase& c : elemCases()) {
        // Title and artist are skipped because the mini player does not register them with a
        // theater either, so they would say nothing about a missing one.
        if (c.mini.empty() && c.name != std::string("time"))
            continue;
        TElem* elem = paintAndFind(bar, c);
        EXPECT_EQ(elem != nullptr, !c.needsTheater) << c.name;
    }
    // While playing, the bar offers pause in the place of play. It has to be stopped and painted
    // again before a PlayClick element can be found.
    bar.Playing = false;
    PaintBar(bar, kBar);
    EXPECT_EQ(ElemOf(bar, HandlerOf<&TPlayerControls::RatingClick>(bar)), nullptr);
    EXPECT_EQ(ElemOf(bar, HandlerOf<&TPlayerControls::VolumeClick>(bar)), nullptr);
    // Play with no theater running starts it, as a list of arguments.
    link.theaterRunning = false;
    Click(*ElemOf(bar, HandlerOf<&TPlayerControls::PlayClick>(bar)));
    ASSERT_EQ(link.starts.size(), 1u);
    EXPECT_EQ(link.starts[0], QStringList {QStringLiteral("/Play")});
    // The other commands are lost then.
    Click(*ElemOf(bar, HandlerOf<&TPlayerControls::NextClick>(bar)));
    // The link records nothing while theaterRunning is false, so the lost command shows as no post
    // and as no second start beyond the one from Play.
    EXPECT_EQ(link.starts.size(), 1u);
    EXPECT_TRUE(link.posts.empty());
}

// The theater's bar changes the song itself, whereas the mini player has no song and posts the
// rating instead. Both take the rating from the horizontal offset of the click inside the stars.
TEST_F(PlayBarCommandsTest, TheRatingStarsSetTheRatingOfTheSongInPlay)
{
    TPlayerControls theater(host);
    PaintBar(theater, kBar);
    TElem* stars = ElemOf(theater, HandlerOf<&TPlayerControls::RatingClick>(theater));
    ASSERT_NE(stars, nullptr);
    // The element carries the song as a pointer to its base class. The cast to TModelItem comes
    // before the cast to a number because the address of a base part need not be that of the whole
    // object.
    EXPECT_EQ(stars->Value, reinterpret_cast<std::intptr_t>(static_cast<TModelItem*>(song.get())));
    EXPECT_TRUE(stars->NoHighlight);
    ClickAt(*stars, 35);
    // An offset of 35 falls on the fourth star: the posts below are the rating + 2, so the rating
    // 2 corresponds to 4 of 5.
    EXPECT_EQ(song->Rating, 2);

    host.Mode = 1;
    TPlayerControls mini(host, &link);
    mini.Title = QStringLiteral("Title");
    mini.TheaterAvailable = true;
    PaintBar(mini, kBar);
    stars = ElemOf(mini, HandlerOf<&TPlayerControls::RatingClick>(mini));
    ASSERT_NE(stars, nullptr);
    // The clicked rating + 2: five stars are 5.
    mini.RatingClick(stars, 45, 0);
    // Near the left edge the first star is hit. Its rating is -1, which is posted as 1.
    mini.RatingClick(stars, 3, 0);
    EXPECT_EQ(link.posts, (std::vector<QString> {QStringLiteral("62 5"), QStringLiteral("62 1")}));
}

// One call of OptionButtonClick with a hand-made element, which needs no paint. The value names
// the button and the parameter 1 stands for the equalizer's double click, as in the first row.
struct OptionCase {
    std::intptr_t value;
    std::intptr_t param;
    bool running;  // the sleep timer runs, the external player is active
    std::vector<QString> commands;
};

TEST_F(PlayBarCommandsTest, TheOptionButtonsSwitchOrOpenTheirOptionsPages)
{
    // The sleep timer (3) and the external player (5) come in both states: a running one is
    // switched off by the click, and one that is not running has its options page opened. Value 4
    // gives no command of its own.
    const OptionCase cases[] = {
        {2, 1, false, {QStringLiteral("ShowOptions tabSoundFX tabEqualizer")}},
        {3, 0, true, {QStringLiteral("StopSleepTimer")}},
        {3, 0, false, {QStringLiteral("ShowOptions tabSoundFX tabSleepTimer")}},
        {5, 0, true, {QStringLiteral("SetOptionCheckBox cbExtPlayerEnabled 0")}},
        {5, 0, false, {QStringLiteral("ShowOptions tabSoundFX tabExtPlayer")}},
        {4, 0, false, {}},
    };
    TPlayerControls bar(host);
    for (const OptionCase& c : cases) {
        host.SleepTimerRunning = c.running;
        host.ExtPlayerActive = c.running;
        TElem elem(c.value, c.param);
        const std::size_t from = host.Calls().size();
        bar.OptionButtonClick(&elem, 3, 3);
        std::vector<QString> commands = c.commands;
        // The handler ends with a redraw in each of these rows, even where the button did nothing,
        // so the redraw is added here and not repeated in the table.
        commands.push_back(QStringLiteral("RedrawScreen 0 0"));
        EXPECT_EQ(CommandsSince(from), commands) << c.value << " " << c.running;
    }
    // The equalizer's double click is its own element, and the mini player has none.
    PaintBar(bar, kBar);
    // Counts the elements with a double-click handler over the whole bar, so a second one
    // registered by another button would also be noticed.
    int doubles = 0;
    for (int i = 0; i < bar.Elems->Count(); ++i)
        doubles += bar.Elems->GetElem(i)->OnDblClick ? 1 : 0;
    EXPECT_EQ(doubles, 1);
    // The mini player posts nothing for the double click's value and parameter.
    TPlayerControls mini(host, &link);
    TElem dbl(2, 1);
    mini.OptionButtonClick(&dbl, 0, 0);
    EXPECT_TRUE(link.posts.empty());
}

// Stop has a button of its own that ShowStop switches on in both layouts. Play and pause share one
// place, so which of the two handlers is registered tells which icon was painted.
TEST_F(PlayBarCommandsTest, StopAndPlayFollowTheSettingsAndThePlayState)
{
    TPlayerControls bar(host);
    bar.ShowStop = true;
    for (int layout : {1, 2}) {
        bar.Layout = layout;
        PaintBar(bar, kBar);
        TElem* stop = ElemOf(bar, HandlerOf<&TPlayerControls::StopClick>(bar));
        ASSERT_NE(stop, nullptr) << layout;
        EXPECT_EQ(stop->Id, 513);
        const std::size_t from = host.Calls().size();
        Click(*stop);
        EXPECT_EQ(CommandsSince(from), std::vector<QString> {QStringLiteral("StopPlayback -1")});
    }
    // The play icon shows while paused, during the pause fade-out and (layout 1) while the
    // preview deck is current.
    struct PlayCase {
        int layout;
        bool playing;
        bool fadeOut;
        bool preview;
        bool play;
    };
    // The rows for the preview deck differ between the layouts: with the same state, layout 1
    // shows play and layout 2 shows pause. A pause fade-out shows play in both, although the
    // engine still reports that it is playing.
    const PlayCase cases[] = {
        {1, true, false, false, false}, {1, false, false, false, true}, {1, true, true, false, true},
        {1, true, false, true, true},   {2, true, false, false, false}, {2, true, true, false, true},
        {2, true, false, true, false},
    };
    for (const PlayCase& c : cases) {
        bar.Layout = c.layout;
        // The song in play keeps its own Playing flag, true since PlaySong, in all the rows. What
        // changes the icon here is therefore the engine's state and the fade-out.
        host.Engine.Playing = c.playing;
        host.PauseFadeOut = c.fadeOut;
        host.Engine.PreviewDeckCurrent = c.preview;
        PaintBar(bar, kBar);
        const bool play = ElemOf(bar, HandlerOf<&TPlayerControls::PlayClick>(bar)) != nullptr;
        const bool pause = ElemOf(bar, HandlerOf<&TPlayerControls::PauseClick>(bar)) != nullptr;
        EXPECT_EQ(play, c.play) << c.layout << c.playing << c.fadeOut << c.preview;
        // Exactly one of the two must be there: both or neither would make the two flags equal.
        EXPECT_NE(play, pause);
    }
}

// One turn of the wheel from a position, with the result for the theater as a fraction and for the
// mini player as a rounded percentage of the same place.
struct SixthCase {
    int position;
    int length;
    bool up;
    double fraction;  // -1: no seek
    int percent;  // the mini player's post; -1: none
};

TEST_F(PlayBarCommandsTest, TheWheelSeeksBySixthsFromTheNearestOne)
{
    // At 180 of 360 the song is at the third sixth, so a step up goes back to the second, which is
    // posted as 33. From 358 a step down would pass the end and stops at 360 - 5 = 355, or 98.6
    // percent, posted as 99. With a length of 4 the same subtraction would be negative and 0 is
    // used. From 10 the nearest sixth is the start, and a step up stays there.
    const SixthCase cases[] = {
        {180, 360, false, 4 / 6.0, 67},  // 3:00 of 6:00, a step down: 4:00
        {180, 360, true, 2 / 6.0, 33},
        {358, 360, false, 355 / 360.0, 99},  // to the end: 5 seconds before it
        {3, 4, false, 0.0, 0},  // a song shorter than 5 seconds starts again
        {10, 360, true, 0.0, 0},
        {0, 0, false, -1, -1},  // no length: nothing
    };
    for (const SixthCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 of %2").arg(c.position).arg(c.length).toStdString());
        PlaySong(c.position, c.length);
        TPlayerControls theater(host);
        const std::size_t from = host.Calls().size();
        theater.WheelSeek(nullptr, c.up, 0, vcl::TPoint());
        std::vector<QString> commands;
        if (c.fraction >= 0)
            commands.push_back(QStringLiteral("SeekToFraction 1 %1").arg(c.fraction, 0, 'f', 4));
        // Asked for in each row, also in the one without a length where no seek comes before it.
        commands.push_back(QStringLiteral("RequestRedrawOnPlayState"));
        EXPECT_EQ(CommandsSince(from), commands);

        // The host's Mode is left as it is: the link given to the constructor is enough to make
        // the wheel post and not call the host.
        TPlayerControls mini(host, &link);
        mini.Position = c.position;
        mini.Length = c.length;
        link.posts.clear();
        mini.WheelSeek(nullptr, c.up, 0, vcl::TPoint());
        EXPECT_EQ(link.posts,
                  c.percent < 0 ? std::vector<QString>()
                                : std::vector<QString> {QStringLiteral("63 %1").arg(c.percent)});
    }
}

// The same offsets are given to both bars, so the theater's SetVolume and the mini player's post
// must agree on the scale.
TEST_F(PlayBarCommandsTest, AVolumeClickScalesTheOffsetToTheBarsLength)
{
    struct Case {
        int x;
        int volume;
    };
    TPlayerControls theater(host);
    TPlayerControls mini(host, &link);
    // The fraction of a percent is not cut off: on 200 pixels the offset 1 is half a percent and
    // gives 1, and 199 is 99.5 and gives 100. The last pixel of the bar can thus reach full
    // volume.
    for (const Case& c : {Case {0, 0}, Case {199, 100}, Case {100, 50}, Case {1, 1}}) {
        // The element's value stands for the bar's length, which is all the scale needs, so no
        // paint is made.
        TElem bar(200, 0);
        const std::size_t from = host.Calls().size();
        theater.VolumeClick(&bar, c.x, 4);
        EXPECT_EQ(CommandsSince(from),
                  (std::vector<QString> {QStringLiteral("SetVolume %1").arg(c.volume),
                                         QStringLiteral("RedrawScreen 0 0")}));
        link.posts.clear();
        mini.VolumeClick(&bar, c.x, 4);
        EXPECT_EQ(link.posts, std::vector<QString> {QStringLiteral("64 %1").arg(c.volume)});
    }
}

// Drives the registry's drag object directly, from the start of tracking to the drop.
// VolumeDragStart must run as its OnBeginDrag, since it notes the volume at the start and turns
// the tracking into a drag.
TEST_F(PlayBarCommandsTest, AKnobDragMovesTheVolumeByTheBarsScale)
{
    TPlayerControls bar(host);
    bar.VolumeBarLength = 200;
    host.Engine.Volume = 50;
    // This object belongs to the global registry and not to the bar, so what a drag sets on it
    // would outlive the drag if it were not cleared.
    TDragAndDrop& drag = gElemManager->DragAndDrop;
    drag.OnBeginDrag = [&bar](TDragAndDrop*) { bar.VolumeDragStart(nullptr, 0, 0); };
    drag.BeginTracking(vcl::TPoint(300, 140));
    EXPECT_EQ(bar.DragStartVolume, 50);
    ASSERT_TRUE(drag.IsDragging());
    drag.TrackMove(vcl::TPoint(310, 150));
    // 10 pixels to the right on a bar of 200 are 5 percent, so 50 becomes 55. The 10 pixels
    // downwards do not count.
    EXPECT_EQ(host.Engine.Volume, 55);
    drag.TrackMove(vcl::TPoint(700, 150));
    // 400 pixels to the right of the start would add 200 percent; the volume is held at 100. The
    // move to 0 below is held at the other end in the same way.
    EXPECT_EQ(host.Engine.Volume, 100);
    drag.TrackMove(vcl::TPoint(0, 150));
    EXPECT_EQ(host.Engine.Volume, 0);
    drag.Drop(vcl::TPoint(0, 150));
    EXPECT_FALSE(drag.IsDragging());
    // The drop handler has to be gone after the drop, so that the next drag of anything else does
    // not call into this bar.
    EXPECT_FALSE(bool(drag.OnDrop));
}

TEST_F(PlayBarCommandsTest, ABarTooNarrowForItsBarsRegistersNoElementForThem)
{
    TPlayerControls bar(host);
    // Layout 1 lays out its buttons from the bar's width, layout 2 around its middle.
    for (const auto& [layout, width] : {std::pair {1, 120}, std::pair {2, 60}}) {
        bar.Layout = layout;
        PaintBar(bar, vcl::Rect(0, 100, width, 157));
        // The computed length may be zero or negative here. It must not reach an element, because
        // a click divides the offset by that length.
        EXPECT_LE(bar.VolumeBarLength, 0) << layout;
        // The loops also pass when there is no element at all: what is ruled out is a bar element
        // whose value is not positive.
        for (TElem* e : ElemsOf(bar, HandlerOf<&TPlayerControls::VolumeClick>(bar)))
            EXPECT_EQ(e->Value, -1) << "only the mute button, layout " << layout;
        for (TElem* e : ElemsOf(bar, HandlerOf<&TPlayerControls::SeekClick>(bar)))
            EXPECT_GT(e->Value, 0) << layout;
    }
}

// Uses neither the fixture nor a paint: the bar needs just a host to hold, load and save its
// settings.
TEST(PlayBarSettings, DefaultsAndARoundTripOfTheTenKeys)
{
    zv::test::ViewHost host(QSize(100, 100));
    TPlayerControls bar(host);
    EXPECT_EQ(bar.Layout, 2);
    EXPECT_EQ(bar.ButtonSize, 3);
    EXPECT_FALSE(bar.ShowStop);
    EXPECT_TRUE(bar.ShowMute);
    EXPECT_TRUE(bar.ShowAutoGain);
    EXPECT_TRUE(bar.ShowEqualizer);
    EXPECT_TRUE(bar.ShowTimer);
    EXPECT_FALSE(bar.ShowExtPlayer);
    EXPECT_FALSE(bar.ShowBitrate);
    EXPECT_TRUE(bar.ShowSongRating);
    EXPECT_EQ(bar.Rating, -2);
    EXPECT_EQ(bar.BarWidth, 1);
    // The height follows the host's Mode at the time of the call, so the same bar answers 57 first
    // and 54 once the mode is 1.
    EXPECT_EQ(bar.GetBarHeight(), 57);
    host.Mode = 1;
    EXPECT_EQ(bar.GetBarHeight(), 54);

    TkxIniFile settings(gRegistryRoot + QStringLiteral("\\PlayBarTest"));
    // Nothing stored: every value stays.
    bar.ShowStop = true;
    // ShowStop is true against its default of false at this point. It can stay true only if a
    // missing key falls back to the field's present value and not to the default.
    bar.LoadSettings(settings);
    EXPECT_TRUE(bar.ShowStop);
    EXPECT_EQ(bar.Layout, 2);

    // Together with ShowStop, set above, all ten values now differ from their defaults. A key left
    // out of either SaveSettings or LoadSettings would show as a default in the bar loaded below.
    bar.Layout = 1;
    bar.ButtonSize = 2;
    bar.ShowMute = false;
    bar.ShowAutoGain = false;
    bar.ShowEqualizer = false;
    bar.ShowTimer = false;
    bar.ShowExtPlayer = true;
    bar.ShowBitrate = true;
    bar.ShowSongRating = false;
    bar.SaveSettings(settings);
    // Read past the bar with fallbacks that differ from the saved values, so the answers can come
    // only from the store.
    EXPECT_EQ(settings.ReadInteger(TPlayerControls::kSection, QStringLiteral("Layout"), 0), 1);
    EXPECT_FALSE(settings.ReadBool(TPlayerControls::kSection, QStringLiteral("ShowMute"), true));
    // A new bar starts from the defaults, so it cannot pass by keeping what the first one was
    // given.
    TPlayerControls loaded(host);
    loaded.LoadSettings(settings);
    EXPECT_EQ(loaded.Layout, 1);
    EXPECT_EQ(loaded.ButtonSize, 2);
    EXPECT_TRUE(loaded.ShowStop);
    EXPECT_FALSE(loaded.ShowMute);
    EXPECT_FALSE(loaded.ShowAutoGain);
    EXPECT_FALSE(loaded.ShowEqualizer);
    EXPECT_FALSE(loaded.ShowTimer);
    EXPECT_TRUE(loaded.ShowExtPlayer);
    EXPECT_TRUE(loaded.ShowBitrate);
    EXPECT_FALSE(loaded.ShowSongRating);
}

namespace {

// The statements the settings store runs, values bound, on connections opened while recording.
QStringList* gStatements = nullptr;

// Called by SQLite for a traced event, where the third argument is the prepared statement for the
// kind asked for below. The result is 0 in all cases, and text seen while no list is set is
// dropped.
int recordStatement(unsigned, void*, void* statement, void*)
{
    // Gives the statement's text with the bound values written in, which is what makes the keys
    // visible. It returns null when memory runs out, and otherwise a string that must be released
    // with sqlite3_free, whether it was recorded or not.
    if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement))) {
        if (gStatements)
            gStatements->append(QString::fromUtf8(sql));
        sqlite3_free(sql);
    }
    return 0;
}

// Registered as an automatic extension, so SQLite calls it for each connection that is opened from
// then on. Any result other than SQLITE_OK would make the opening fail.
int traceConnection(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, recordStatement, nullptr);
    return SQLITE_OK;
}

// The play bar's keys in the order the statements on their values name them.
QStringList keysNamed(const QStringList& statements, const QStringList& keys)
{
    QStringList named;
    for (const QString& statement : statements) {
        // Statements that do not mention this table are passed over, so a key's name appearing
        // elsewhere is not counted.
        if (!statement.contains(QStringLiteral(" vals")))
            continue;
        for (const QString& key : keys) {
            // The key is sought in folded case and between its quotes, so ShowMute is looked for
            // as 'showmute' and does not match inside a longer name. A key that two statements
            // name is listed twice, which makes the comparison with the expected order fail.
            if (statement.contains(QLatin1Char('\'') + key.toCaseFolded() + QLatin1Char('\'')))
                named.append(key);
        }
    }
    return named;
}

}  // namespace

// The keys are read and written one by one in a fixed order, seen at the store's database: a
// fresh settings folder gives the store a new connection, which a trace follows.
TEST(PlayBarSettings, TheTenKeysAreReadAndWrittenInTheirOrder)
{
    // One order for both directions. A new setting has to be added here at the place where the bar
    // reads and writes it.
    const QStringList order = {
        QStringLiteral("Layout"),         QStringLiteral("ButtonSize"),    QStringLiteral("ShowMute"),
        QStringLiteral("ShowAutoGain"),   QStringLiteral("ShowEqualizer"), QStringLiteral("ShowExtPlayer"),
        QStringLiteral("ShowStop"),       QStringLiteral("ShowBitrate"),   QStringLiteral("ShowTimer"),
        QStringLiteral("ShowSongRating"),
    };
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const QString fresh = zv::test::TempEnv::root() + QStringLiteral("/play-bar-order");
    ASSERT_TRUE(QDir().mkpath(fresh));
    // Has to be set before the host and the settings are made, as the folder decides which
    // database the store opens.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(fresh));
    QStringList written;
    QStringList read;
    // Must come before the store opens its connection, because connections that are already open
    // are not passed to the hook. SQLite takes the hook as a function without arguments, hence the
    // cast.
    ASSERT_EQ(sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection)), SQLITE_OK);
    {
        zv::test::ViewHost host(QSize(100, 100));
        TPlayerControls bar(host);
        TkxIniFile settings(gRegistryRoot + QStringLiteral("\\PlayBarOrder"));
        // Switching the list between the two calls keeps the writes apart from the reads. It is
        // set to null afterwards because both lists are local and the trace stays on the
        // connection for as long as that is open.
        gStatements = &written;
        bar.SaveSettings(settings);
        gStatements = &read;
        bar.LoadSettings(settings);
        gStatements = nullptr;
    }
    // The hook applies to the whole process, so it is taken away again to keep later tests'
    // connections untraced.
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
    qputenv("XDG_CONFIG_HOME", configHome);
    // On failure the whole list of statements is printed, since the order of the keys alone would
    // not show where a wrong one came from.
    EXPECT_EQ(keysNamed(written, order), order) << written.join(u'\n').toStdString();
    EXPECT_EQ(keysNamed(read, order), order) << read.join(u'\n').toStdString();
}

// Fills a record with values a well-behaved sender would not give and checks what LoadNowPlaying
// makes of them. The function's result, whether anything changed, is checked at the end by loading
// the same record again.
TEST(PlayBarSnapshot, AHandMadeRecordIsReadOnlyInsideItsFields)
{
    zv::test::ViewHost host(QSize(100, 100));
    zv::test::RecordingLink link;
    TPlayerControls bar(host, &link);
    TCommandRecord record;
    // The title fills its field with no terminating zero; the artist follows it.
    std::memset(record.data() + TCommandRecord::kSongTitle.offset, 'T',
                std::size_t(TCommandRecord::kSongTitle.width));
    record.SetText(TCommandRecord::kSongArtist, QStringLiteral("Artist"));
    record.SetText(TCommandRecord::kAlbumName, QStringLiteral("Album"));
    // Outside the ratings' range, so it is read as -2, the value a new bar starts with. The
    // negative length on the next line becomes 0 in the same manner.
    record.SetInt32(TCommandRecord::kRating, 99);
    record.SetInt32(TCommandRecord::kSongLength, -5);
    record.SetInt32(TCommandRecord::kPlayPosition, 70);
    record.SetInt32(TCommandRecord::kVolume, 35);
    record.SetByte(TCommandRecord::kPlaying, 1);
    record.SetByte(TCommandRecord::kMuted, 1);
    record.SetByte(TCommandRecord::kEqualizerOn, 1);
    record.SetByte(TCommandRecord::kMiniPlayerFlag, 1);
    EXPECT_TRUE(bar.LoadNowPlaying(record, true));
    // As many letters as the field is wide and nothing more: reading on to the next zero would
    // have run into the artist.
    EXPECT_EQ(bar.Title, QString(TCommandRecord::kSongTitle.width, QLatin1Char('T')));
    EXPECT_EQ(bar.Artist, QStringLiteral("Artist"));
    EXPECT_EQ(bar.Album, QStringLiteral("Album"));
    EXPECT_EQ(bar.Rating, -2);
    EXPECT_EQ(bar.Length, 0);
    EXPECT_EQ(bar.Position, 70);
    EXPECT_EQ(bar.Volume, 35);
    EXPECT_TRUE(bar.Playing);
    EXPECT_TRUE(bar.Paused);
    EXPECT_TRUE(bar.Muted);
    EXPECT_TRUE(bar.EqualizerOn);
    EXPECT_FALSE(bar.AutoGainOn);
    EXPECT_TRUE(bar.TheaterAvailable);
    // The same record with the same second argument changes nothing and gives false. A change of
    // that argument alone counts as a change, as the next line shows.
    EXPECT_FALSE(bar.LoadNowPlaying(record, true));
    EXPECT_TRUE(bar.LoadNowPlaying(record, false));
    record.SetInt32(TCommandRecord::kRating, 3);
    EXPECT_TRUE(bar.LoadNowPlaying(record, false));
    // A rating within the range is taken as it is.
    EXPECT_EQ(bar.Rating, 3);
}

// Toggles twice and compares the complete list of the host's calls, questions included, so their
// order matters as well. The full-window state is not kept in the host, so each pass has to end
// with it switched off for the next one to start right.
TEST(VisualisationWindow, TheFullWindowAndBackRestoreTheSearchBoxAndTheBox)
{
    zv::test::ViewHost host(QSize(300, 200));
    // The box is 100 wide and 60 high. On the way back the picture gets 100 by 100 from the same
    // corner, which is why its bottom is 30 + 100 = 130 and not 90.
    host.MainImageBox = vcl::Rect(20, 30, 120, 90);
    // The search box is switched off for the full window in either case. Running both states shows
    // that the way back restores the former state and does not simply switch the box on.
    for (bool enabled : {true, false}) {
        host.AlbumSearchBoxEnabled = enabled;
        const std::size_t from = host.Calls().size();
        ToggleVisualisationFullWindow(host);
        EXPECT_TRUE(IsVisualisationFullWindow());
        ToggleVisualisationFullWindow(host);
        EXPECT_FALSE(IsVisualisationFullWindow());
        const QString state = enabled ? QStringLiteral("1") : QStringLiteral("0");
        const std::vector<QString> expected {
            QStringLiteral("SetAlbumSearchBox 0 0"),
            QStringLiteral("OffscreenBitmap"),
            QStringLiteral("SetVisualisationBounds 0,0,301,201"),
            // Back in the main picture's box, as wide as high.
            QStringLiteral("SetVisualisationBounds 20,30,120,130"),
            QStringLiteral("RedrawScreen 0 0"),
            QStringLiteral("MarkWindowActive"),
            QStringLiteral("SetAlbumSearchBox %1 1").arg(state),
        };
        EXPECT_EQ(std::vector<QString>(host.Calls().begin() + std::ptrdiff_t(from), host.Calls().end()),
                  expected);
        EXPECT_EQ(host.AlbumSearchBoxEnabled, enabled);
    }
}

}  // namespace
