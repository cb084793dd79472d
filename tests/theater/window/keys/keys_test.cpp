#include "theater/window/keys/keys.h"

#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "tests/support/files.h"
#include "tests/theater/window/recording_hotkey_host.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

// The active schemes at work on a recording grabber: which scheme the settings select, every
// binding of the global scheme registered (refused ones silently left out), a press of a
// registered key reaching the host, a missing scheme releasing the registrations, and the
// in-window shortcuts dispatched from their own bindings.

namespace {

constexpr int kGlobalCtrlAlt = vcl::HK_CTRL | vcl::HK_ALT;

class WindowKeysTest : public ::testing::Test {
protected:
    WindowKeysTest()
    {
        auto grabber = std::make_unique<vcl::TRecordingHotKeyGrabber>();
        grabber_ = grabber.get();
        keys_ = std::make_unique<TWindowKeys>(host_, std::move(grabber));
        QDir().mkpath(ShortcutSchemeFolder(dir_.path()));
    }

    QString scheme(const QString& relative, const QByteArray& text)
    {
        const QString path = dir_.filePath(relative);
        zv::test::writeAll(path, text);
        return path;
    }

    QTemporaryDir dir_;
    vcl::FakeClock clock_ {10'000};
    RecordingHotkeyHost host_;
    vcl::TRecordingHotKeyGrabber* grabber_ = nullptr;
    std::unique_ptr<TWindowKeys> keys_;
};

TEST_F(WindowKeysTest, EveryBindingIsRegisteredAndARegisteredPressRunsItsFunction)
{
    grabber_->Refused = {kGlobalCtrlAlt | 'R'};
    keys_->LoadGlobalScheme(scheme(QStringLiteral("Keys/Mine.txt"),
                                   "play=Ctrl+Alt+P\n"
                                   "play=Ctrl+Alt+Q\n"
                                   "next track=Ctrl+Alt+R\n"
                                   "mute/unmute=Ctrl+Alt+M\n"));
    EXPECT_EQ(keys_->HotKeys().HotKeys(),
              (std::vector<int> {kGlobalCtrlAlt | 'P', kGlobalCtrlAlt | 'Q', kGlobalCtrlAlt | 'M'}));
    ASSERT_TRUE(grabber_->Press(kGlobalCtrlAlt | 'Q'));
    ASSERT_TRUE(grabber_->Press(kGlobalCtrlAlt | 'M'));
    EXPECT_FALSE(grabber_->Press(kGlobalCtrlAlt | 'R'));  // held by another program
    EXPECT_EQ(host_.Actions(), (QStringList {"command 5 0", "redraw 0", "command 15 0", "redraw 0"}));

    // A scheme without a file (or no scheme) lets every combination go: none stays taken from
    // the other programs while it runs nothing here.
    for (const QString& missing : {dir_.filePath(QStringLiteral("Keys/Missing.txt")), QString()}) {
        keys_->LoadGlobalScheme(scheme(QStringLiteral("Keys/Mine.txt"), "mute/unmute=Ctrl+Alt+M\n"));
        ASSERT_EQ(keys_->HotKeys().HotKeys().size(), 1u);
        host_.calls.clear();
        keys_->LoadGlobalScheme(missing);
        EXPECT_TRUE(keys_->HotKeys().HotKeys().empty());
        EXPECT_TRUE(grabber_->Held.empty());
        clock_.Advance(1000);
        EXPECT_FALSE(grabber_->Press(kGlobalCtrlAlt | 'M'));
        EXPECT_TRUE(host_.Actions().isEmpty());
    }

    // The next scheme that loads replaces them all.
    keys_->LoadGlobalScheme(scheme(QStringLiteral("Keys/Other.txt"), "pause=Ctrl+Alt+Space\n"));
    EXPECT_EQ(keys_->HotKeys().HotKeys(), (std::vector<int> {kGlobalCtrlAlt | vcl::VK_SPACE}));
    EXPECT_TRUE(grabber_->Held == (std::set<int> {kGlobalCtrlAlt | vcl::VK_SPACE}));
    keys_->UnregisterAll();
    EXPECT_TRUE(grabber_->Held.empty());
}

TEST_F(WindowKeysTest, TheSettingsSelectTheSchemesOfBothFolders)
{
    scheme(QStringLiteral("Keys/Zorvane.txt"), "play=Ctrl+Alt+P\n");
    scheme(QStringLiteral("Keys/Winamp.txt"), "pause=Ctrl+Alt+Home\n");
    scheme(QStringLiteral("Keys/Shortcuts/Zorvane.txt"), "next track=Right\n");
    TkxIniFile settings(gRegistryRoot + QStringLiteral("\\WindowKeysTest"));
    for (const QString& section : {QStringLiteral("Keys"), QStringLiteral("Shortcuts")}) {
        settings.WriteSectionString(section, QStringLiteral("Scheme"), QString());
        settings.WriteSectionBool(section, QStringLiteral("Enabled"), false);
    }

    // Nothing stored: no scheme. The older flag alone: "Zorvane".
    EXPECT_EQ(ActiveHotkeyScheme(settings, QStringLiteral("Keys")), QString());
    settings.WriteSectionBool(QStringLiteral("Keys"), QStringLiteral("Enabled"), true);
    settings.WriteSectionBool(QStringLiteral("Shortcuts"), QStringLiteral("Enabled"), true);
    keys_->LoadActiveSchemes(settings,
                             KeySchemeFolders(dir_.path(), dir_.filePath(QStringLiteral("data")), false),
                             KeySchemeFolders(dir_.path(), dir_.filePath(QStringLiteral("data")), true));
    EXPECT_EQ(keys_->HotKeys().HotKeys(), (std::vector<int> {kGlobalCtrlAlt | 'P'}));
    EXPECT_TRUE(keys_->ExecuteShortcut(vcl::VK_RIGHT));
    EXPECT_FALSE(keys_->ExecuteShortcut(kGlobalCtrlAlt | 'P'));  // a global key, not a shortcut
    EXPECT_EQ(host_.Actions(), (QStringList {"command 24 0", "redraw 0"}));

    // A stored scheme wins over the flag; "No global hotkeys" has no file.
    settings.WriteSectionString(QStringLiteral("Keys"), QStringLiteral("Scheme"), QStringLiteral("Winamp"));
    settings.WriteSectionString(QStringLiteral("Shortcuts"), QStringLiteral("Scheme"),
                                QStringLiteral("No global hotkeys"));
    keys_->LoadActiveSchemes(settings,
                             KeySchemeFolders(dir_.path(), dir_.filePath(QStringLiteral("data")), false),
                             KeySchemeFolders(dir_.path(), dir_.filePath(QStringLiteral("data")), true));
    EXPECT_EQ(keys_->HotKeys().HotKeys(), (std::vector<int> {kGlobalCtrlAlt | vcl::VK_HOME}));
    EXPECT_EQ(keys_->ShortcutBindings(), THotkeyBindings {});
}

}  // namespace
