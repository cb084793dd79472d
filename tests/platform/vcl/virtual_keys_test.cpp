/*
 * Checks how Qt key codes translate to virtual-key codes, names, characters and shift bits, then
 * in which order a form and its edit box see key events. The table tests call the conversion
 * functions directly and need no window. The fixture tests send key events to the edit box's
 * widget; handlers on both controls write to one shared log, and the tests compare that log and
 * the text left in the box. A test swallows a key by pointing the fixture at the control whose
 * handler should zero it.
 */
#include "platform/vcl/forms.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/virtual_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>

#include <string>

namespace {

using namespace vcl;

// A row can be read in two ways: in kKeys the name is a real key name that must convert both ways,
// while in the alias table it only labels a failure. The modifiers belong to the row because a Qt
// key alone is ambiguous: Key_0 gives 0x30 plain and 0x60 with KeypadModifier.
struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int code;
    const char* name;
};

// The keys the windows handle by code: the list and browser keys, the theater's function
// keys, the modifiers, keypad 5 of the studio player, letters and digits of hotkeys, and the
// media keys with their own names.
const KeyCase kKeys[] = {
    {Qt::Key_Backspace, Qt::NoModifier, 8, "VK_BACK"},
    {Qt::Key_Tab, Qt::NoModifier, 9, "VK_TAB"},
    {Qt::Key_Return, Qt::NoModifier, 13, "VK_RETURN"},
    {Qt::Key_Shift, Qt::NoModifier, 16, "VK_SHIFT"},
    {Qt::Key_Control, Qt::NoModifier, 17, "VK_CONTROL"},
    {Qt::Key_Alt, Qt::NoModifier, 18, "VK_MENU"},
    {Qt::Key_Escape, Qt::NoModifier, 27, "VK_ESCAPE"},
    {Qt::Key_Space, Qt::NoModifier, 32, "VK_SPACE"},
    {Qt::Key_PageUp, Qt::NoModifier, 33, "VK_PRIOR"},
    {Qt::Key_PageDown, Qt::NoModifier, 34, "VK_NEXT"},
    {Qt::Key_End, Qt::NoModifier, 35, "VK_END"},
    {Qt::Key_Home, Qt::NoModifier, 36, "VK_HOME"},
    {Qt::Key_Left, Qt::NoModifier, 37, "VK_LEFT"},
    {Qt::Key_Up, Qt::NoModifier, 38, "VK_UP"},
    {Qt::Key_Right, Qt::NoModifier, 39, "VK_RIGHT"},
    {Qt::Key_Down, Qt::NoModifier, 40, "VK_DOWN"},
    {Qt::Key_Insert, Qt::NoModifier, 45, "VK_INSERT"},
    {Qt::Key_Delete, Qt::NoModifier, 46, "VK_DELETE"},
    {Qt::Key_0, Qt::NoModifier, 0x30, "VK_0"},
    {Qt::Key_9, Qt::NoModifier, 0x39, "VK_9"},
    {Qt::Key_A, Qt::NoModifier, 0x41, "VK_A"},
    {Qt::Key_S, Qt::NoModifier, 0x53, "VK_S"},
    {Qt::Key_Z, Qt::NoModifier, 0x5A, "VK_Z"},
    {Qt::Key_0, Qt::KeypadModifier, 0x60, "VK_NUMPAD0"},
    {Qt::Key_5, Qt::KeypadModifier, 0x65, "VK_NUMPAD5"},
    {Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A, "VK_MULTIPLY"},
    {Qt::Key_Plus, Qt::KeypadModifier, 0x6B, "VK_ADD"},
    {Qt::Key_Minus, Qt::KeypadModifier, 0x6D, "VK_SUBTRACT"},
    {Qt::Key_F1, Qt::NoModifier, 112, "VK_F1"},
    {Qt::Key_F4, Qt::NoModifier, 115, "VK_F4"},
    {Qt::Key_F5, Qt::NoModifier, 116, "VK_F5"},
    {Qt::Key_F8, Qt::NoModifier, 119, "VK_F8"},
    {Qt::Key_F10, Qt::NoModifier, 121, "VK_F10"},
    {Qt::Key_F24, Qt::NoModifier, 135, "VK_F24"},
    {Qt::Key_Back, Qt::NoModifier, 166, "VK_BROWSER_BACK"},
    {Qt::Key_Forward, Qt::NoModifier, 167, "VK_BROWSER_FORWARD"},
    {Qt::Key_Refresh, Qt::NoModifier, 168, "VK_BROWSER_REFRESH"},
    {Qt::Key_Stop, Qt::NoModifier, 169, "VK_BROWSER_STOP"},
    {Qt::Key_Search, Qt::NoModifier, 170, "VK_BROWSER_SEARCH"},
    {Qt::Key_Favorites, Qt::NoModifier, 171, "VK_BROWSER_FAVORITES"},
    {Qt::Key_HomePage, Qt::NoModifier, 172, "VK_BROWSER_HOME"},
    {Qt::Key_VolumeMute, Qt::NoModifier, 173, "VK_VOLUME_MUTE"},
    {Qt::Key_VolumeDown, Qt::NoModifier, 174, "VK_VOLUME_DOWN"},
    {Qt::Key_VolumeUp, Qt::NoModifier, 175, "VK_VOLUME_UP"},
    {Qt::Key_MediaNext, Qt::NoModifier, 176, "VK_MEDIA_NEXT_TRACK"},
    {Qt::Key_MediaPrevious, Qt::NoModifier, 177, "VK_MEDIA_PREV_TRACK"},
    {Qt::Key_MediaStop, Qt::NoModifier, 178, "VK_MEDIA_STOP"},
    {Qt::Key_MediaTogglePlayPause, Qt::NoModifier, 179, "VK_MEDIA_PLAY_PAUSE"},
    {Qt::Key_LaunchMail, Qt::NoModifier, 180, "VK_LAUNCH_MAIL"},
    {Qt::Key_LaunchMedia, Qt::NoModifier, 181, "VK_LAUNCH_MEDIA_SELECT"},
    {Qt::Key_Launch0, Qt::NoModifier, 182, "VK_LAUNCH_APP1"},
    {Qt::Key_Launch1, Qt::NoModifier, 183, "VK_LAUNCH_APP2"},
};

// Every row must survive the round trip, so a Qt key that shares its code with another one cannot
// be added to kKeys; it belongs in the alias table of the next test, which checks one direction.
TEST(VirtualKeys, EachKeyMapsToItsCodeAndNameAndBack)
{
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VirtualKeyFromQt(c.qtKey, c.modifiers), c.code);
        EXPECT_EQ(VirtualKeyName(c.code), QString::fromLatin1(c.name));
        // Names are looked up in lower case here, while the line before pins the upper-case
        // spelling that comes out: lookup has to ignore case.
        EXPECT_EQ(VirtualKeyFromName(QString::fromLatin1(c.name).toLower()), c.code);
        // Receives whether the code lies on the keypad, which the returned Qt key cannot tell:
        // 0x35 and 0x65 would both be Key_5 without it.
        Qt::KeyboardModifiers keypad;
        EXPECT_EQ(QtKeyFromVirtualKey(c.code, &keypad), c.qtKey);
        // The whole flag set is compared, so a stray modifier besides the keypad one fails too.
        EXPECT_EQ(keypad, c.modifiers & Qt::KeypadModifier);
    }
}

// Qt reports the shifted character as the key, so Shift+1 arrives as Key_Exclam and still has to
// give 0x31, the code of the digit key. Asterisk and Plus depend on the modifier: Key_Asterisk is
// 0x38 with Shift here but 0x6A with KeypadModifier in kKeys. Code 0 means that the key has no
// virtual-key code.
TEST(VirtualKeys, OtherQtKeysShareTheCodeOfTheirKey)
{
    const KeyCase aliases[] = {
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN, "keypad Enter"},
        {Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB, "Shift+Tab"},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0x31, "Shift+1"},
        {Qt::Key_Asterisk, Qt::ShiftModifier, 0x38, "Shift+8, not the keypad's"},
        {Qt::Key_Plus, Qt::ShiftModifier, VK_OEM_PLUS, "Shift+=, not the keypad's"},
        {Qt::Key_Home, Qt::KeypadModifier, VK_HOME, "keypad 7 with Num Lock off"},
        {Qt::Key_MediaPlay, Qt::NoModifier, VK_MEDIA_PLAY_PAUSE, "play"},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, 0x41, "modifiers do not change the code"},
        {Qt::Key_unknown, Qt::NoModifier, 0, "no code"},
        {Qt::Key_Hyper_L, Qt::NoModifier, 0, "no code"},
    };
    for (const KeyCase& c : aliases)
        EXPECT_EQ(VirtualKeyFromQt(c.qtKey, c.modifiers), c.code) << c.name;
    // Lookups that find nothing give an empty name or 0 instead of failing. The last call also
    // leaves out the keypad argument, which is optional.
    EXPECT_EQ(VirtualKeyName(0xFF), QString());
    EXPECT_EQ(VirtualKeyFromName(u"VK_NOSUCHKEY"), 0);
    EXPECT_EQ(QtKeyFromVirtualKey(0xFF), 0);
}

// With Ctrl held, a letter becomes its place in the alphabet: S is the 19th letter, so 19. Where
// the event carries no text, the character comes from the key and Shift, so Key_B gives 'b' or
// 'B'. A result of 0 means the key types nothing, as for F5, the arrows and Ctrl+1.
TEST(VirtualKeys, KeyPressCharactersFollowTheClassLibrary)
{
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int expected;
    };
    const Case cases[] = {
        {Qt::Key_S, Qt::ControlModifier, QString(), 19},  // Ctrl+S saves
        {Qt::Key_R, Qt::ControlModifier, QString(), 18},  // Ctrl+R unlocks
        {Qt::Key_Return, Qt::NoModifier, QString(), 13},
        {Qt::Key_Enter, Qt::KeypadModifier, QString(), 13},
        {Qt::Key_Escape, Qt::NoModifier, QString(), 27},
        {Qt::Key_Backspace, Qt::NoModifier, QString(), 8},
        {Qt::Key_B, Qt::NoModifier, QString(), 'b'},
        {Qt::Key_B, Qt::ShiftModifier, QString(), 'B'},
        {Qt::Key_7, Qt::NoModifier, QString(), '7'},
        {Qt::Key_E, Qt::NoModifier, QStringLiteral("\u00e9"), 0xE9},  // the event's text wins
        {Qt::Key_F5, Qt::NoModifier, QString(), 0},
        {Qt::Key_Left, Qt::NoModifier, QString(), 0},
        {Qt::Key_1, Qt::ControlModifier, QString(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyPressChar(c.qtKey, c.modifiers, c.text).unicode(), c.expected) << c.qtKey;
}

TEST(VirtualKeys, ShiftStateHasTheClassLibrarysBits)
{
    EXPECT_EQ(ShiftStateOf(Qt::NoModifier), 0u);
    EXPECT_EQ(ShiftStateOf(Qt::ShiftModifier), ssShift);
    EXPECT_EQ(ShiftStateOf(Qt::AltModifier | Qt::ControlModifier), ssAlt | ssCtrl);
    // Keypad and Meta have no bit of their own in the shift state and must not leak into it; the
    // key handlers would otherwise see a modifier that is not there.
    EXPECT_EQ(ShiftStateOf(Qt::KeypadModifier | Qt::MetaModifier), 0u);
}

// A form with an edit box, shown and focused, that logs what its handlers see.
class KeyEvents : public ::testing::Test {
protected:
    // Wires the same handlers to both controls, then shows and activates the form before focusing
    // the edit box. The text is set last, so each test starts from "abc" with the cursor in front
    // of it.
    void SetUp() override
    {
        edit_ = new TEdit(&form_);
        edit_->SetParent(&form_);
        edit_->Name = QStringLiteral("eTitle");
        form_.Name = QStringLiteral("form");
        for (TWinControl* c : {static_cast<TWinControl*>(&form_), static_cast<TWinControl*>(edit_)}) {
            // The key is logged before it may be zeroed, so a swallowed key still shows in the log
            // of the control that ended it. The number after the slash is the shift state, in
            // which Ctrl counts as 4.
            c->OnKeyDown = [this](TComponent* sender, int& key, TShiftState shift) {
                log_.push_back(sender->Name + QStringLiteral(" down %1/%2").arg(key).arg(shift));
                if (zeroDownOf_ == sender)
                    key = 0;
            };
            c->OnKeyUp = [this](TComponent* sender, int& key, TShiftState) {
                log_.push_back(sender->Name + QStringLiteral(" up %1").arg(key));
            };
            // Setting the character to a null QChar ends the key at this stage, after its down
            // event has already been let through.
            c->OnKeyPress = [this](TComponent* sender, QChar& key) {
                log_.push_back(sender->Name + QStringLiteral(" press %1").arg(key.unicode()));
                if (zeroPressOf_ == sender)
                    key = QChar();
            };
        }
        form_.Show();
        QApplication::setActiveWindow(form_.Widget());
        edit_->Widget()->setFocus();
        QApplication::processEvents();
        // A fatal failure in SetUp keeps the test body from running, so a platform that refuses
        // the focus is reported here and not as a confusing log mismatch.
        ASSERT_EQ(QApplication::focusWidget(), edit_->Widget());
        lineEdit()->setText(QStringLiteral("abc"));
        // With the cursor at the start, Delete takes the "a" and leaves "bc", and a typed "x"
        // gives "xabc".
        lineEdit()->setCursorPosition(0);
    }

    std::string logText() const { return log_.join(QStringLiteral("; ")).toStdString(); }

    QLineEdit* lineEdit() const { return static_cast<QLineEdit*>(edit_->Widget()); }

    // Sends a down and an up synchronously, so the log is complete on return. The events carry no
    // text: a character in the log was worked out from key and modifiers, and the line edit has
    // nothing to insert. autoRepeat marks both events.
    void press(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
    {
        QKeyEvent down(QEvent::KeyPress, qtKey, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(edit_->Widget(), &down);
        QKeyEvent up(QEvent::KeyRelease, qtKey, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(edit_->Widget(), &up);
    }

    TForm form_ {nullptr};
    TEdit* edit_ = nullptr;
    // Null matches no sender, so by default both controls let every key through.
    TComponent* zeroDownOf_ = nullptr;
    TComponent* zeroPressOf_ = nullptr;
    QStringList log_;
};

// Ctrl+S has code 83, shift state 4 and character 19. Delete has no press entry because it types
// no character, and no form entries because the edit box uses it up. The release of S is logged by
// the edit box alone.
TEST_F(KeyEvents, TheControlSeesDownPressAndUpBeforeItsWidget)
{
    press(Qt::Key_S, Qt::ControlModifier);
    press(Qt::Key_Delete);
    EXPECT_EQ(logText(),
              "eTitle down 83/4; eTitle press 19; form down 83/4; form press 19; eTitle up 83; eTitle down "
              "46/0; eTitle up 46")
        << "Ctrl+S, which the edit box leaves unused, passes on to the form";
    EXPECT_EQ(lineEdit()->text(), QStringLiteral("bc")) << "Delete reached the edit box";
}

TEST_F(KeyEvents, AKeyEndedInOnKeyDownNeverReachesTheWidget)
{
    zeroDownOf_ = edit_;
    press(Qt::Key_Delete);
    EXPECT_EQ(lineEdit()->text(), QStringLiteral("abc"));
    zeroDownOf_ = nullptr;
    zeroPressOf_ = edit_;
    // Built by hand because press() sends no text, and the line edit inserts the event's text. The
    // same event is sent again below with only the swallowing switched off, which shows that the
    // handler alone kept the "x" out.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(edit_->Widget(), &typed);
    EXPECT_EQ(lineEdit()->text(), QStringLiteral("abc")) << "a swallowed character is not typed";
    zeroPressOf_ = nullptr;
    QApplication::sendEvent(edit_->Widget(), &typed);
    EXPECT_EQ(lineEdit()->text(), QStringLiteral("xabc"));
}

TEST_F(KeyEvents, EnterAndEscapeFromAnEditReachTheForm)
{
    press(Qt::Key_Return);
    press(Qt::Key_Escape);
    // Only the form's lines are compared, picked by the name at their start. They hold no "form
    // up" entry, so the test also pins that these releases do not travel on to the form.
    EXPECT_EQ(
        log_.filter(QRegularExpression(QStringLiteral("^form"))).join(QStringLiteral("; ")).toStdString(),
        "form down 13/0; form press 13; form down 27/0; form press 27");
}

// Return is a key the edit box passes on, as the test before shows, so without care the form would
// log it twice: once as preview and once on the way up from the edit box. The expected log has a
// single round for the form.
TEST_F(KeyEvents, WithKeyPreviewTheFormGoesFirstAndOnlyOnce)
{
    form_.SetKeyPreview(true);
    press(Qt::Key_Return);
    EXPECT_EQ(logText(),
              "form down 13/0; form press 13; eTitle down 13/0; eTitle press 13; form up 13; eTitle up 13");
    log_.clear();
    zeroDownOf_ = &form_;
    press(Qt::Key_Delete);
    // Zeroing the key in the form's down handler stops the down for the edit box, but the release
    // is not tied to it and still reaches both controls.
    EXPECT_EQ(logText(), "form down 46/0; form up 46; eTitle up 46");
    EXPECT_EQ(lineEdit()->text(), QStringLiteral("abc")) << "the form ended Delete before the edit box";
    log_.clear();
    form_.SetKeyPreview(false);
    zeroDownOf_ = nullptr;
    press(Qt::Key_Delete);
    EXPECT_EQ(log_.front(), QStringLiteral("eTitle down 46/0")) << "preview off again";
}

// The release is sent with the repeat flag as well and must leave no "up" entry. F5 types no
// character, so there is no press entry either, and the edit box lets it pass on to the form.
TEST_F(KeyEvents, AHeldKeyRepeatsItsDownButNotItsUp)
{
    press(Qt::Key_F5, Qt::NoModifier, true);
    EXPECT_EQ(logText(), "eTitle down 116/0; form down 116/0");
}

}  // namespace
