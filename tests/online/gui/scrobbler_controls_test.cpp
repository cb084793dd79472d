/*
 * Drives a scrobbler account through a set of real form controls and through the settings store,
 * and checks both directions. Writing copies the account into the controls, with a fixed mask in
 * place of the password; reading copies the controls back and replaces the stored digest when the
 * password edit holds something other than the mask. The fixture owns the form, the controls and
 * one scrobbler with a name and digest already set. Tests that save or load create the global
 * settings object first and drop it at the end.
 */
#include "online/services/scrobbler.h"

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/std_controls.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

namespace {

// Ten underscores, the text shown for a stored password. Finding exactly this text on reading
// means that the password was not edited.
const QString kMask = QStringLiteral("__________");
// The digest of the password "secret".
const QString kSecretDigest = QStringLiteral("5EF50BDFAEBA5BE9DABDC9804099A663");

class ScrobblerControlsTest : public testing::Test {
protected:
    // The body runs after the members are built, so the controls already exist when they are put
    // on the form. The digest is set directly, as if an earlier session had stored it.
    ScrobblerControlsTest()
    {
        for (vcl::TWinControl* control : std::initializer_list<vcl::TWinControl*> {
                 &enabledBox_, &usePlayerBox_, &passwordEdit_, &usernameEdit_, &panel_, &container_})
            control->SetParent(&form_);
        scrobbler_.Username = QStringLiteral("night owl");
        scrobbler_.Password = kSecretDigest;
    }

    // Passes the full set of controls, so a test varies just the quiet flag; the test for missing
    // controls calls the scrobbler itself.
    void write(bool quiet)
    {
        scrobbler_.WriteToControls(&enabledBox_, &usePlayerBox_, quiet, &panel_, &container_, &passwordEdit_,
                                   &usernameEdit_);
    }

    void read(bool quiet)
    {
        scrobbler_.ReadFromControls(&enabledBox_, &usePlayerBox_, quiet, &panel_, &container_, &passwordEdit_,
                                    &usernameEdit_);
    }

    // Must stay the first member: the controls below take its address when they are built, and
    // members are destroyed in reverse order, so the form outlives them.
    vcl::TForm form_ {nullptr};
    vcl::TCheckBox enabledBox_ {&form_};
    vcl::TCheckBox usePlayerBox_ {&form_};
    vcl::TEdit passwordEdit_ {&form_};
    vcl::TEdit usernameEdit_ {&form_};
    vcl::TPanel panel_ {&form_};
    vcl::TPanel container_ {&form_};
    TScrobbler scrobbler_;
};

TEST_F(ScrobblerControlsTest, WriteShowsTheAccountButNeverThePassword)
{
    scrobbler_.Enabled = true;
    scrobbler_.UsePlayer = true;
    write(false);
    EXPECT_EQ(passwordEdit_.Text(), kMask);
    EXPECT_EQ(usernameEdit_.Text(), QStringLiteral("night owl"));
    EXPECT_TRUE(enabledBox_.Checked());
    EXPECT_TRUE(usePlayerBox_.Checked());
}

TEST_F(ScrobblerControlsTest, EnabledStateReachesEditsPanelAndContainer)
{
    // The off pass comes second, so the controls have been switched on before and the write has to
    // switch them off again.
    for (bool enabled : {true, false}) {
        scrobbler_.Enabled = enabled;
        write(false);
        EXPECT_EQ(passwordEdit_.Enabled(), enabled) << enabled;
        EXPECT_EQ(usernameEdit_.Enabled(), enabled) << enabled;
        EXPECT_EQ(container_.Enabled(), enabled) << enabled;
        EXPECT_EQ(panel_.Visible(), enabled) << enabled;
    }
}

TEST_F(ScrobblerControlsTest, QuietLeavesPanelAndContainerAlone)
{
    // Both start in the state that a write with a disabled account would change when not quiet, so
    // finding them unchanged is due to the flag. The edits still follow the account.
    panel_.SetVisible(true);
    container_.SetEnabled(true);
    scrobbler_.Enabled = false;
    write(true);
    EXPECT_FALSE(passwordEdit_.Enabled());
    EXPECT_TRUE(container_.Enabled());
    EXPECT_TRUE(panel_.Visible());
}

TEST_F(ScrobblerControlsTest, MaskKeepsTheStoredDigest)
{
    // Writing puts the mask into the edit and reading finds it there. Hashing the mask as if it
    // were a new password would destroy the user's stored digest.
    write(false);
    read(false);
    EXPECT_EQ(scrobbler_.Password, kSecretDigest);
}

TEST_F(ScrobblerControlsTest, NewPasswordIsStoredAsItsDigestOnly)
{
    // Text other than the mask counts as a new password. What is kept is its digest as 32
    // upper-case hex digits, so the plain text does not stay in the account.
    passwordEdit_.SetText(QStringLiteral("hunter2"));
    read(false);
    // The digest of "hunter2".
    EXPECT_EQ(scrobbler_.Password, QStringLiteral("2A3F378CD5AECB871434DDCA954C3CFA"));
}

TEST_F(ScrobblerControlsTest, ReadTakesNameBoxesAndEnabling)
{
    usernameEdit_.SetText(QStringLiteral("early bird"));
    // No write has run in this test, so the mask is set by hand to mark the password as unchanged.
    passwordEdit_.SetText(kMask);
    enabledBox_.SetChecked(true);
    usePlayerBox_.SetChecked(true);
    read(false);
    EXPECT_EQ(scrobbler_.Username, QStringLiteral("early bird"));
    EXPECT_TRUE(scrobbler_.Enabled);
    EXPECT_TRUE(scrobbler_.UsePlayer);
    // Reading also refreshes the enabled state: the ticked box makes the edit usable and the panel
    // visible without a separate write.
    EXPECT_TRUE(usernameEdit_.Enabled());
    EXPECT_TRUE(panel_.Visible());
}

TEST_F(ScrobblerControlsTest, MissingControlsAreSkipped)
{
    scrobbler_.Enabled = true;
    // Each control pointer may be null on its own. Only the name edit is given here, so the name
    // makes a round trip while digest and enabled state must survive untouched.
    scrobbler_.WriteToControls(nullptr, nullptr, false, nullptr, nullptr, nullptr, &usernameEdit_);
    scrobbler_.ReadFromControls(nullptr, nullptr, false, nullptr, nullptr, nullptr, &usernameEdit_);
    EXPECT_EQ(scrobbler_.Username, QStringLiteral("night owl"));
    EXPECT_EQ(scrobbler_.Password, kSecretDigest);
    EXPECT_TRUE(scrobbler_.Enabled);
}

TEST_F(ScrobblerControlsTest, LoadSettingsShowsTheStoredAccount)
{
    // Saving and loading both go through this global, so it has to exist before either call.
    gSettings = std::make_unique<TkxIniFile>(gRegistryRoot);
    scrobbler_.Enabled = true;
    scrobbler_.SaveSettings();
    // A fresh object is loaded, so the values checked below come from the settings and not from
    // the memory of the one that saved them.
    TScrobbler loaded;
    loaded.LoadSettings(&enabledBox_, &usePlayerBox_, &passwordEdit_, &usernameEdit_);
    EXPECT_EQ(usernameEdit_.Text(), QStringLiteral("night owl"));
    EXPECT_EQ(passwordEdit_.Text(), kMask);
    EXPECT_TRUE(enabledBox_.Checked());
    EXPECT_EQ(loaded.Password, kSecretDigest);
    gSettings.reset();
}

TEST_F(ScrobblerControlsTest, TheSecondAccountKeepsItsOwnSectionAndCancelFlag)
{
    // Both accounts are saved with opposite switches and different names, so a mix-up of their
    // sections would show in either load.
    gSettings = std::make_unique<TkxIniFile>(gRegistryRoot);
    scrobbler_.Enabled = true;
    scrobbler_.SaveSettings();
    TScrobblerAccount second;
    second.Enabled = false;
    second.Username = QStringLiteral("mob member");
    second.Password = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    scrobbler_.SaveMusicMobSettings(second);

    TScrobbler loaded;
    TScrobblerAccount account;
    // The edits start enabled, so finding them disabled after the load is an effect of the second
    // account's switch.
    usernameEdit_.SetEnabled(true);
    passwordEdit_.SetEnabled(true);
    loaded.LoadMusicMobSettings(account, &enabledBox_, &usernameEdit_, &passwordEdit_);
    EXPECT_FALSE(account.Enabled);
    EXPECT_EQ(account.Username, QStringLiteral("mob member"));
    EXPECT_EQ(account.Password, QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_EQ(usernameEdit_.Text(), QStringLiteral("mob member"));
    EXPECT_EQ(passwordEdit_.Text(), kMask);
    EXPECT_FALSE(enabledBox_.Checked());
    EXPECT_FALSE(usernameEdit_.Enabled()) << "the edits follow the account's own switch";
    EXPECT_FALSE(passwordEdit_.Enabled());
    // The main account's section is untouched by the second one.
    loaded.LoadSettings();
    EXPECT_TRUE(loaded.Enabled);
    EXPECT_EQ(loaded.Username, QStringLiteral("night owl"));
    EXPECT_EQ(loaded.Password, kSecretDigest);

    // The stop marks the account passed in. Asking with a null account is the question about the
    // main one, which must stay uncancelled.
    loaded.StopSecondAccount(account);
    EXPECT_TRUE(account.Cancelled);
    EXPECT_FALSE(loaded.IsCancelled(nullptr)) << "stopping the second account leaves the main one running";
    gSettings.reset();
}

TEST(ScrobblerPlayerTest, ServicePlayerIsShownNormally)
{
    // A stand-alone window plays the part of the service's player. The call under test gets no
    // handle and has to find the window itself.
    const win::HWND player
        = win::CreateWindow(QStringLiteral("QWidget"), QStringLiteral("player"),
                            [](win::HWND, win::UINT, win::WPARAM, win::LPARAM) -> win::LRESULT { return 0; });
    ASSERT_NE(player, 0u);
    win::ShowWindow(player, win::SW_MINIMIZE);
    // False is the result even though the window is brought back from its minimized state, so
    // callers cannot read it as "no window was shown".
    EXPECT_FALSE(TScrobbler::ShowServicePlayer());
    EXPECT_TRUE(win::IsWindowVisible(player));
    EXPECT_FALSE(win::IsIconic(player));
    win::DestroyWindow(player);
}

}  // namespace
