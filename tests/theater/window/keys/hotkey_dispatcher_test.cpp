/*
 * Feeds key codes and command numbers to THotkeyDispatcher and compares the host calls that come
 * out. A key press is looked up in a bindings table with two key slots for each function, and the
 * matching function turns into host calls followed by a redraw. Window commands skip that table
 * and are routed by number. The host records requests without applying them, so its volume, deck
 * and switches stay as a test set them, and the dispatcher's memory of the last key depends on the
 * fake clock.
 */
#include "theater/window/keys/hotkey_dispatcher.h"

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/hot_key_manager.h"
#include "tests/theater/window/recording_hotkey_host.h"

#include <gtest/gtest.h>

// The dispatcher on a recording host: every function of the table reaches the host call it
// names, the repeat guard, the first row winning, the key editor taking a press, and the
// window command router.

namespace {

constexpr int kKey = vcl::HK_CTRL | vcl::HK_ALT | 'K';

class HotkeyDispatcherTest : public ::testing::Test {
protected:
    // Binds kKey to the function and presses it once, far from any earlier press.
    QStringList press(const char* function)
    {
        THotkeyBindings bindings {};
        const int index = HotkeyFunctionIndex(QString::fromLatin1(function));
        EXPECT_GE(index, 0) << function;
        bindings[index][0] = kKey;
        host_.calls.clear();
        // Every call presses the same kKey, so without this gap the 100 ms repeat guard would
        // swallow the second press in a row and no action would be recorded.
        clock_.Advance(1000);
        EXPECT_TRUE(dispatcher_.ExecuteHotkey(kKey, bindings)) << function;
        // Actions() leaves out the question to the key editor, which calls does contain, so the
        // expected lists hold only what the function itself did.
        return host_.Actions();
    }

    vcl::FakeClock clock_ {50'000};
    RecordingHotkeyHost host_;
    THotkeyDispatcher dispatcher_ {host_};
};

TEST_F(HotkeyDispatcherTest, EveryFunctionReachesItsActionAndRedraws)
{
    struct Case {
        const char* function;
        QStringList actions;  // before the redraw
        int redraw;
    };
    const auto c = [](const char* s) { return QString::fromLatin1(s); };
    // Rows do not depend on their order because the host keeps its state: "volume down" gives 95 -
    // 10 = 85 even after "volume up" asked for 100, and "toggle shuffle" still finds shuffle off
    // after "shuffle on". The volume rows list a redraw of their own, and the common one is added
    // after it.
    const Case cases[] = {
        {"play", {c("command 5 0")}, 0},
        {"pause", {c("pause")}, 0},
        {"play/pause", {c("play/pause")}, 0},
        {"next track", {c("command 24 0")}, 0},
        {"previous track", {c("command 25 0")}, 0},
        {"fast forward", {c("command 17 0")}, 0},
        {"fast backward", {c("command 18 0")}, 0},
        {"skip forward", {c("command 22 0")}, 0},
        {"skip backward", {c("command 23 0")}, 0},
        {"track 1", {c("song 1")}, 0},
        {"track 10", {c("song 10")}, 0},
        {"volume up", {c("volume 100"), c("redraw 0")}, 0},  // 95 + 10 capped
        {"volume down", {c("volume 85"), c("redraw 0")}, 0},
        {"mute/unmute", {c("command 15 0")}, 0},
        {"show theater", {c("command 70 0")}, 0},
        {"hide theater", {c("command 73 0")}, 0},
        {"show/hide theater", {c("command 74 0")}, 0},
        {"launch mini-player", {c("mini player")}, 0},
        {"track info", {c("notification")}, 0},
        {"delete song rating", {c("command 62 0")}, 0},
        {"song rating 1", {c("command 62 1")}, 0},
        {"song rating 5", {c("command 62 5")}, 0},
        {"show album", {c("command 29 0")}, 0},
        {"show artist", {c("command 28 0")}, 0},
        {"toggle album/artist", {c("album picture")}, 1},  // the artist picture was shown
        {"toggle lyrics", {c("album picture"), c("lyrics")}, 129},
        {"toggle artist-info", {c("artist picture"), c("artist info")}, 129},
        {"next image", {c("command 26 0")}, 0},
        {"previous image", {c("command 27 0")}, 0},
        {"toggle image size", {c("command 21 0")}, 0},
        {"toggle fullscreen", {c("fullscreen")}, 0},
        {"toggle to tray", {c("command 74 0")}, 0},
        {"artist playlist", {c("deck 1")}, 0},
        {"custom playlist", {c("deck 0")}, 0},
        {"toggle playlists", {c("deck 0")}, 0},  // deck 1 current
        {"shuffle on", {c("shuffle 1")}, 0},
        {"shuffle off", {c("shuffle 0")}, 0},
        {"toggle shuffle", {c("shuffle 1")}, 0},  // was off
        {"repeat on", {c("repeat 1")}, 0},
        {"repeat off", {c("repeat 0")}, 0},
        {"toggle repeat", {c("repeat 0")}, 0},  // was on
        {"equalizer on", {c("command 90 0")}, 0},
        {"equalizer off", {c("command 91 0")}, 0},
        {"toggle equalizer", {c("command 60 0")}, 0},
        {"autoamp on", {c("command 92 0")}, 0},
        {"autoamp off", {c("command 93 0")}, 0},
        {"toggle autoamp", {c("command 61 0")}, 0},
    };
    for (const Case& k : cases) {
        const int before = host_.redrawNeeded;
        QStringList expected = k.actions;
        expected << QStringLiteral("redraw %1").arg(k.redraw);
        EXPECT_EQ(press(k.function), expected) << k.function;
        EXPECT_GT(host_.redrawNeeded, before) << k.function;
    }
}

TEST_F(HotkeyDispatcherTest, PictureTogglesFollowWhatIsShown)
{
    // These are the opposite branches of the toggles in the table above. Lyrics switch to the
    // album picture here as well, but with the overlay off the closing redraw carries 1 and not
    // 129.
    host_.artistShown = false;
    host_.overlayOn = false;
    host_.deck = 0;
    EXPECT_EQ(press("toggle album/artist"), (QStringList {"artist picture", "redraw 1"}));
    EXPECT_EQ(press("toggle lyrics"), (QStringList {"album picture", "lyrics", "redraw 1"}));
    EXPECT_EQ(press("toggle playlists"), (QStringList {"deck 1", "redraw 0"}));
}

TEST_F(HotkeyDispatcherTest, TheSameKeyWithin100MsActsOnceAndOtherKeysAreNotHeldBack)
{
    THotkeyBindings bindings {};
    bindings[HotkeyFunctionIndex(QStringLiteral("play"))] = {kKey, 0};
    bindings[HotkeyFunctionIndex(QStringLiteral("pause"))] = {kKey + 1, 0};
    // Times from this press: 0 acts, 99 is swallowed, and the other key acts at 99. That key
    // replaces the remembered one, so kKey acts again at 99 too. The last press comes at 199,
    // exactly 100 ms later, which is already enough. That makes four actions from five presses.
    EXPECT_TRUE(dispatcher_.ExecuteHotkey(kKey, bindings));
    clock_.Advance(99);
    EXPECT_TRUE(dispatcher_.ExecuteHotkey(kKey, bindings));  // swallowed, still consumed
    EXPECT_TRUE(dispatcher_.ExecuteHotkey(kKey + 1, bindings));
    EXPECT_TRUE(dispatcher_.ExecuteHotkey(kKey, bindings));  // another key came between
    clock_.Advance(100);
    EXPECT_TRUE(dispatcher_.ExecuteHotkey(kKey, bindings));
    EXPECT_EQ(host_.Actions(),
              (QStringList {"command 5 0", "redraw 0", "pause", "redraw 0", "command 5 0", "redraw 0",
                            "command 5 0", "redraw 0"}));
}

TEST_F(HotkeyDispatcherTest, UnboundZeroAndEditedKeysAreNotConsumed)
{
    THotkeyBindings bindings {};
    // A zero marks an empty slot. "play" has one in its first slot here, so the lookup of key 0
    // below would match this row if zero were treated as a key.
    bindings[HotkeyFunctionIndex(QStringLiteral("play"))] = {0, kKey};
    bindings[HotkeyFunctionIndex(QStringLiteral("pause"))] = {kKey, 0};
    EXPECT_FALSE(dispatcher_.ExecuteHotkey(0, bindings));
    EXPECT_FALSE(dispatcher_.ExecuteHotkey(kKey + 7, bindings));
    // While the editor takes the press the result is false, although kKey is bound twice. The key
    // still reaches the host as an "editor" entry, which shows in calls and not in Actions().
    host_.editing = true;
    EXPECT_FALSE(dispatcher_.ExecuteHotkey(kKey, bindings));
    EXPECT_TRUE(host_.Actions().isEmpty());
    EXPECT_EQ(host_.calls.last(), QStringLiteral("editor %1").arg(kKey));
    host_.editing = false;
    // Bound twice: the first row in table order ("play", its second slot) wins.
    EXPECT_TRUE(dispatcher_.ExecuteHotkey(kKey, bindings));
    // The clock has not moved since the editor took the same key, so this action also shows that a
    // press taken by the editor does not start the repeat guard.
    EXPECT_EQ(host_.Actions(), (QStringList {"command 5 0", "redraw 0"}));
}

TEST_F(HotkeyDispatcherTest, WindowCommandsRouteAndDoNothingBeforeTheStart)
{
    struct Case {
        int command;
        QStringList actions;
    };
    // The rating comes from the command number: 11 gives -1 and 15 gives 3, which fits the number
    // minus 12, and 16, just past them, does nothing. Commands 30 and 31 both mute. An empty list
    // means that the number is ignored without an error.
    const Case cases[] = {
        {1, {"next"}},
        {2, {"previous"}},
        {3, {"play/pause"}},
        {11, {"rate -1"}},
        {15, {"rate 3"}},
        {23, {"rate 1"}},
        {30, {"mute", "redraw 0"}},
        {31, {"mute", "redraw 0"}},
        {32, {"volume 100", "redraw 0"}},
        {33, {"volume 85", "redraw 0"}},
        {51, {"notification"}},
        {52, {"mini player"}},
        {60, {"front"}},
        {61, {"tray"}},
        {16, {}},
        {99, {}},
    };
    for (const Case& k : cases) {
        host_.calls.clear();
        const int before = host_.redrawNeeded;
        dispatcher_.ExecuteWindowCommand(k.command);
        // The full calls list is compared here, so a window command must not ask the key editor
        // first. One that acts raises redrawNeeded exactly once, an ignored one not at all.
        EXPECT_EQ(host_.calls, k.actions) << k.command;
        EXPECT_EQ(host_.redrawNeeded - before, k.actions.isEmpty() ? 0 : 1) << k.command;
    }
    // Volume stops at the lower end as well: 5 - 10 would be -5 and becomes 0. The entry is read
    // with first() because a redraw follows it.
    host_.volume = 5;
    host_.calls.clear();
    dispatcher_.ExecuteWindowCommand(33);
    EXPECT_EQ(host_.calls.first(), QStringLiteral("volume 0"));
    // Command 1 gave "next" in the table above, so the empty list here comes from the started flag
    // alone.
    host_.started = false;
    host_.calls.clear();
    dispatcher_.ExecuteWindowCommand(1);
    EXPECT_TRUE(host_.calls.isEmpty());
}

}  // namespace
