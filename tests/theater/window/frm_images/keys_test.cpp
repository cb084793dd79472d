// The theater window's keys, offscreen: the schemes the settings select are loaded from the
// program folder at the first show, the global bindings reach the hotkey manager (which on a
// display without X11 registers none of them, silently), and a shortcut acts on the real engine.

#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "audio/bass_setup.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "foundation/threads/list_thread.h"
#include "platform/vcl/first_frame.h"
#include "platform/vcl/hot_key_manager.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/string_grid.h"
#include "platform/win/messages.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/hook_bus.h"
#include "tests/support/library_host.h"
#include "theater/window/keys/keys.h"
#include "theater/window/keys/media_keys.h"
#include "theater/window/options/hotkeys_page.h"
#include "theater/window/options/panel.h"
#include "theater/window/picture/painter.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

constexpr int kWindowCtrlAlt = vcl::HK_CTRL | vcl::HK_ALT;

class FrmImagesKeysTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        ResetAppEvent();
        globalScheme = JoinPath(GlobalKeySchemeFolder(gAppDir), QStringLiteral("WindowTest.txt"));
        shortcutScheme = JoinPath(ShortcutSchemeFolder(gAppDir), QStringLiteral("WindowTest.txt"));
        zv::test::writeAll(globalScheme, "play/pause=Ctrl+Alt+F12\ntrack info=Ctrl+Alt+I\n");
        zv::test::writeAll(shortcutScheme, "volume down=Ctrl+M\n");
        for (const QString& section : {QStringLiteral("Keys"), QStringLiteral("Shortcuts")})
            gSettings->WriteSectionString(section, QStringLiteral("Scheme"), QStringLiteral("WindowTest"));
    }

    void TearDown() override
    {
        window.reset();
        for (const QString& section : {QStringLiteral("Keys"), QStringLiteral("Shortcuts")})
            gSettings->WriteSectionString(section, QStringLiteral("Scheme"), QString());
        gSettings->WriteSectionBool(QStringLiteral("Keys"), QStringLiteral("MMVolumeUp"), false);
        gSettings->WriteSectionBool(QStringLiteral("Keys"), QStringLiteral("MMStop"), true);
        gSettings->WriteSectionBool(QStringLiteral("Keys"), QStringLiteral("MMHook"), true);
        gSettings->WriteSectionBool(QStringLiteral("Keys"), QStringLiteral("MMNextTrack"), true);
        QFile::remove(globalScheme);
        QFile::remove(shortcutScheme);
    }

    void open()
    {
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(zv::test::pumpUntil([this] { return window->FirstShowDone(); }));
    }

    vcl::ScriptedPrompt prompt;  // answers the first-run wizard when a slow run meets it
    QString globalScheme;
    QString shortcutScheme;
    std::unique_ptr<TFrmImages> window;
};

TEST_F(FrmImagesKeysTest, TheSelectedSchemesLoadAtTheFirstShowAndAShortcutActs)
{
    open();
    TWindowKeys* keys = window->Parts().Keys();
    ASSERT_NE(keys, nullptr);

    const THotkeyBindings& global = keys->GlobalBindings();
    EXPECT_EQ(global[HotkeyFunctionIndex(QStringLiteral("play/pause"))][0], kWindowCtrlAlt | vcl::VK_F12);
    EXPECT_EQ(global[HotkeyFunctionIndex(QStringLiteral("track info"))][0], kWindowCtrlAlt | 'I');
    // Offscreen there is no X11 display to grab keys on: every binding stays unregistered.
    EXPECT_TRUE(keys->HotKeys().HotKeys().empty());

    TAudioManager& engine = *gAudioManager.load();
    engine.SetVolume(60);
    EXPECT_TRUE(keys->ExecuteShortcut(vcl::HK_CTRL | 'M'));
    EXPECT_EQ(engine.GetVolume(), 50);
    EXPECT_FALSE(keys->ExecuteShortcut(kWindowCtrlAlt | vcl::VK_F12)) << "a global key is no shortcut";
    EXPECT_EQ(engine.GetVolume(), 50);
}

// The volume-up key pressed in the window, switched on in the settings, turns the engine up by
// ten; the stop key, switched off, is left to the system and does nothing here.
TEST_F(FrmImagesKeysTest, AMediaKeyPressedInTheWindowActsWhenItsSwitchIsOn)
{
    gSettings->WriteSectionBool(QStringLiteral("Keys"), QStringLiteral("MMVolumeUp"), true);
    gSettings->WriteSectionBool(QStringLiteral("Keys"), QStringLiteral("MMStop"), false);
    open();
    ASSERT_NE(window->Parts().MediaKeys(), nullptr);
    EXPECT_TRUE(window->Parts().MediaKeys()->Options.VolumeUp);
    EXPECT_FALSE(window->Parts().MediaKeys()->Options.Stop);
    TAudioManager& engine = *gAudioManager.load();
    engine.SetVolume(60);

    vcl::FakeInputState input;
    vcl::InputPump pump(input);
    pump.KeyDown(window->Widget(), Qt::Key_VolumeUp);
    EXPECT_TRUE(zv::test::pumpUntil([&] { return engine.GetVolume() == 70; }));
    EXPECT_EQ(window->Parts().MediaKeys()->AppCommand(13), 0) << "stop is switched off";
}

// A key pressed in the window goes to the in-window shortcuts first: Ctrl+M is bound (volume
// down) and taken; Ctrl+K is bound to nothing and changes nothing. A WM_HOTKEY from an outside
// sender runs the window command of its wParam (32: volume up).
TEST_F(FrmImagesKeysTest, AKeyPressedInTheWindowRunsItsShortcutAndWmHotKeyAWindowCommand)
{
    open();
    TAudioManager& engine = *gAudioManager.load();
    engine.SetVolume(60);
    vcl::FakeInputState input;
    vcl::InputPump pump(input);
    input.SetKeyDown(vcl::VK_CONTROL, true);
    pump.KeyDown(window->Widget(), Qt::Key_M);
    EXPECT_EQ(engine.GetVolume(), 50);
    pump.KeyDown(window->Widget(), Qt::Key_K);
    EXPECT_EQ(engine.GetVolume(), 50);
    input.SetKeyDown(vcl::VK_CONTROL, false);
    pump.KeyDown(window->Widget(), Qt::Key_M);
    EXPECT_EQ(engine.GetVolume(), 50) << "M without Ctrl is no shortcut";

    ASSERT_TRUE(win::PostMessage(window->Handle(), win::WM_HOTKEY, 32, 0));
    EXPECT_TRUE(zv::test::pumpUntil([&] { return engine.GetVolume() == 60; }));
}

// The background media keys follow "MMHook": on, the theater's player appears on the session
// bus with each command's switch (next track off: CanGoNext false, and the call does nothing);
// off, the name is not there.
TEST_F(FrmImagesKeysTest, TheBackgroundHookServesThePlayerOnlyWhileItsSwitchIsOn)
{
    zv::test::HookOnBus hook;
    ZV_REQUIRE_TOOL(hook.Start(), hook.Why().toStdString());
    // Settings of this version (an older section only knows "UseMMKeys").
    gSettings->WriteSectionInteger(QStringLiteral("Keys"), QStringLiteral("Version"), 1);
    gSettings->WriteSectionBool(QStringLiteral("Keys"), QStringLiteral("MMNextTrack"), false);
    open();
    // The module is bound once the window has drawn its first frame.
    EXPECT_TRUE(zv::test::pumpUntil([&] { return hook.NameOwned(); }, 30000));
    EXPECT_TRUE(hook.Property(QStringLiteral("CanGoPrevious")).contains(QStringLiteral("boolean true")));
    EXPECT_TRUE(hook.Property(QStringLiteral("CanGoNext")).contains(QStringLiteral("boolean false")));
    window->FormClose();
    EXPECT_FALSE(hook.NameOwned()) << "the closing window gives the name up";
    window.reset();

    gSettings->WriteSectionBool(QStringLiteral("Keys"), QStringLiteral("MMHook"), false);
    open();
    // The window's own after-first-frame work is queued when its first paint is seen, before
    // this one's second step, so the look comes after the window had its chance to bind.
    bool windowDidItsFirstFrameWork = false;
    vcl::AfterFirstFrame(*window->ClientWidget(), [&] {
        QMetaObject::invokeMethod(
            qApp, [&] { windowDidItsFirstFrameWork = true; }, Qt::QueuedConnection);
    });
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return windowDidItsFirstFrameWork; }, 30000));
    EXPECT_FALSE(hook.NameOwned());
}

// The main picture's shortcuts switch its mode and overlays: "toggle lyrics" shows the album
// pictures with the lyrics over them and, pressed again, takes the lyrics away; "toggle
// artist-info" goes to the artist pictures and switches their text (on by default) off;
// "toggle album/artist" goes back and forth.
TEST_F(FrmImagesKeysTest, TheMainPictureShortcutsSwitchItsModeAndOverlays)
{
    zv::test::writeAll(shortcutScheme,
                       "toggle lyrics=Ctrl+L\ntoggle artist-info=Ctrl+I\ntoggle album/artist=Ctrl+T\n");
    open();
    TMainPicturePainter* picture = window->Parts().MainPicturePainter();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Mode(), 1);
    ASSERT_FALSE(picture->ShowLyrics);
    TWindowKeys& keys = *window->Parts().Keys();

    struct Step {
        char key;
        int mode;
        bool lyrics;
        bool artistInfo;
    };
    // No key twice in a row: the repeat guard would swallow the second press.
    const Step steps[] = {
        {'L', 1, true, true},  // the lyrics come over the album pictures
        {'I', 2, true, false},  // the artist pictures, their text switched off
        {'T', 1, true, false},  // back to the album, the lyrics still on
        {'L', 1, false, false},  // the lyrics go
        {'T', 2, false, false},
        {'I', 2, false, true},  // already on the artist pictures: only their text comes back
    };
    for (const Step& step : steps) {
        const QString what = QStringLiteral("Ctrl+%1 to mode %2").arg(QChar(step.key)).arg(step.mode);
        ASSERT_TRUE(keys.ExecuteShortcut(vcl::HK_CTRL | step.key)) << what.toStdString();
        EXPECT_EQ(picture->Mode(), step.mode) << what.toStdString();
        EXPECT_EQ(picture->ShowLyrics, step.lyrics) << what.toStdString();
        EXPECT_EQ(picture->ShowArtistInfo, step.artistInfo) << what.toStdString();
        EXPECT_EQ(picture->OverlayOn(), step.mode == 1 ? step.lyrics : step.artistInfo);
    }
}

// The key pages stand on the options' "Keys" sheets, show the schemes the settings select, and
// their grids are the bindings the window acts on.
TEST_F(FrmImagesKeysTest, TheKeyPagesShowTheSelectedSchemesAndHoldTheLiveBindings)
{
    open();
    THotkeysPage* global = window->Parts().HotkeysPage();
    THotkeysPage* shortcuts = window->Parts().ShortcutsPage();
    ASSERT_NE(global, nullptr);
    ASSERT_NE(shortcuts, nullptr);
    EXPECT_EQ(global->grid->Parent(), window->Parts().OptionsPanel()->tabHotkeys);
    EXPECT_EQ(shortcuts->grid->Parent(), window->Parts().OptionsPanel()->tabShortcuts);
    EXPECT_FALSE(window->Parts().OptionsPanel()->tabATIRemote->TabVisible())
        << "no remote-control software here";
    EXPECT_EQ(global->ddSchemes->Text(), QStringLiteral("WindowTest"));
    EXPECT_EQ(shortcuts->ddSchemes->Text(), QStringLiteral("WindowTest"));
    EXPECT_EQ(global->GridBindings(), window->Parts().Keys()->GlobalBindings());
    EXPECT_EQ(shortcuts->GridBindings(), window->Parts().Keys()->ShortcutBindings());
    const int volumeDown = HotkeyFunctionIndex(QStringLiteral("volume down"));
    EXPECT_EQ(shortcuts->grid->Cell(1, volumeDown + 1), QString::number(vcl::HK_CTRL | 'M'));

    // "No global hotkeys" on the in-window page: Ctrl+M runs nothing any more.
    shortcuts->ddSchemes->SetItemIndex(0);
    shortcuts->ddHotkeysSchemesChange();
    TAudioManager& engine = *gAudioManager.load();
    engine.SetVolume(60);
    EXPECT_FALSE(window->Parts().Keys()->ExecuteShortcut(vcl::HK_CTRL | 'M'));
    EXPECT_EQ(engine.GetVolume(), 60);
}

}  // namespace
