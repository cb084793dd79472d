/*
 * Checks that hotkey values and their texts convert into each other, that keys map to X keysyms,
 * and that the manager registers and releases combinations. A hotkey is one integer: modifier bits
 * above a virtual key code in the low byte. The manager tests need no X server, because a
 * recording grabber passed to the constructor stands in for the system, refuses chosen values and
 * plays presses back through the manager's handler.
 */
#include "platform/vcl/hot_key_manager.h"
#include "platform/vcl/virtual_keys.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using namespace vcl;

struct HotKeyCase {
    int value;
    const char* text;
};

// The plain numbers pin the bit layout: 49232 is 0xC050, Ctrl (0x4000) plus Alt (0x8000) plus 'P'
// (0x50), and 0x12070 is Win (0x10000) plus Shift (0x2000) plus F1 (0x70).
const HotKeyCase kHotKeys[] = {
    {0x4000 | 'P', "Ctrl+P"},
    {49232, "Ctrl+Alt+P"},
    {0x12070, "Shift+Win+F1"},
    {HK_CTRL | HK_SHIFT | HK_ALT | HK_WIN | '7', "Ctrl+Shift+Alt+Win+7"},
    {HK_ALT | VK_MEDIA_PLAY_PAUSE, "Alt+Play/Pause Media"},
    {VK_BROWSER_HOME, "Browser Start/Home"},
    {HK_CTRL | VK_NUMPAD5, "Ctrl+Num 5"},
    {HK_CTRL | VK_ADD, "Ctrl+Num Plus"},
    {VK_SPACE, "Space"},
};

TEST(HotKeyText, ValuesAndTextsConvertBothWays)
{
    for (const HotKeyCase& c : kHotKeys) {
        EXPECT_EQ(HotKeyToText(c.value), QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(TextToHotKey(QString::fromUtf8(c.text)), c.value) << c.text;
    }
    EXPECT_EQ(TextToHotKey(u"##16464"), 0);  // the scheme reader takes "##" values apart
    // Reading ignores case and blanks around the parts, and the next line shows that modifiers may
    // come in another order than the one written out.
    EXPECT_EQ(TextToHotKey(u" ctrl + ALT + p "), 49232);
    EXPECT_EQ(TextToHotKey(u"WIN+SHIFT+F1"), 0x12070);
    EXPECT_EQ(TextToHotKey(u"PLAY/PAUSE MEDIA"), VK_MEDIA_PLAY_PAUSE);
}

TEST(HotKeyText, EveryKeyNameReadsBackToItsKey)
{
    const QStringList media
        = {"Browser Back",        "Browser Forward",    "Browser Refresh",    "Browser Stop",
           "Browser Search",      "Browser Favorites",  "Browser Start/Home", "Volume Mute",
           "Volume Down",         "Volume Up",          "Next Track",         "Previous Track",
           "Stop Media",          "Play/Pause Media",   "Start Mail",         "Select Media",
           "Start Application 1", "Start Application 2"};
    // The list index is the code minus 166, so the order of the names matters: 176 gives entry 10,
    // "Next Track".
    for (int code = 166; code <= 183; ++code)
        EXPECT_EQ(VirtualKeyText(code), media[code - 166]);
    int named = 0;
    for (int code = 1; code < 256; ++code) {
        const QString text = VirtualKeyText(code);
        // Shift, Ctrl and Alt alone are the modifiers' own names, never a hotkey's key.
        if (text.isEmpty() || (code >= VK_SHIFT && code <= VK_MENU))
            continue;
        ++named;
        EXPECT_EQ(TextToHotKey(HotKeyToText(HK_CTRL | code)), HK_CTRL | code) << text.toStdString();
    }
    // Keys without a name are skipped above, so this floor keeps the loop from passing with hardly
    // any key checked.
    EXPECT_GT(named, 100);
}

TEST(HotKeyText, TextThatDoesNotParseGivesZero)
{
    for (const char* text : {"", "Ctrl+Alt", "Ctrl+", "P+Q", "Ctrl+Banana", "+", "Hyper+P", "PP"})
        EXPECT_EQ(TextToHotKey(QString::fromUtf8(text)), 0) << text;
}

TEST(HotKeyXSym, KeysOfTheGridHaveSymbols)
{
    // The code of the letter is 0x50, but the symbol is that of the lowercase letter.
    EXPECT_EQ(VirtualKeyXSym('P'), 0x70u);  // XK_p
    EXPECT_EQ(VirtualKeyXSym('0'), 0x30u);
    EXPECT_EQ(VirtualKeyXSym(VK_F1), 0xFFBEu);
    EXPECT_EQ(VirtualKeyXSym(VK_MEDIA_PLAY_PAUSE), 0x1008FF14u);  // XF86AudioPlay
    EXPECT_EQ(VirtualKeyXSym(VK_VOLUME_MUTE), 0x1008FF12u);
    EXPECT_EQ(VirtualKeyXSym(VK_SHIFT), 0u);  // a modifier alone is no hotkey
    for (int code = 166; code <= 183; ++code)
        EXPECT_NE(VirtualKeyXSym(code), 0u) << code;
}

TEST(HotKeyManager, RegistersInOrderAndReportsPressesWithTheirPlace)
{
    auto grabber = std::make_unique<TRecordingHotKeyGrabber>();
    // The manager takes ownership of the grabber on the next lines; this reference stays usable
    // because the manager lives to the end of the test.
    TRecordingHotKeyGrabber& system = *grabber;
    system.Refused = {HK_CTRL | 'Q'};
    THotKeyManager manager(std::move(grabber));
    QStringList pressed;
    manager.OnHotKeyPressed
        = [&](int value, int index) { pressed << QStringLiteral("%1@%2").arg(value).arg(index); };

    EXPECT_TRUE(manager.AddHotKey(49232));
    EXPECT_FALSE(manager.AddHotKey(HK_CTRL | 'Q'));  // another program holds it
    EXPECT_FALSE(manager.AddHotKey(0));
    EXPECT_FALSE(manager.AddHotKey(49232));  // already registered here
    EXPECT_TRUE(manager.AddHotKey(VK_MEDIA_NEXT_TRACK));
    EXPECT_EQ(manager.HotKeys(), (std::vector<int> {49232, VK_MEDIA_NEXT_TRACK}));

    EXPECT_TRUE(system.Press(VK_MEDIA_NEXT_TRACK));
    EXPECT_TRUE(system.Press(49232));
    EXPECT_FALSE(system.Press(HK_CTRL | 'Q'));
    // Places count from 1 over the registered keys only: 176 is second although the refused Ctrl+Q
    // was tried before it.
    EXPECT_EQ(pressed, (QStringList {"176@2", "49232@1"}));

    manager.ClearHotKeys();
    EXPECT_TRUE(system.Held.empty());
    EXPECT_FALSE(system.Press(49232));
    // Zero and the repeated 49232 leave no grab here, so the manager turned them down itself. The
    // refused 16465 was tried but is not released.
    EXPECT_EQ(
        system.Calls,
        (std::vector<QString> {"grab 49232", "grab 16465", "grab 176", "release 49232", "release 176"}));
}

TEST(HotKeyManager, OffscreenDisplayRegistersNothing)
{
    THotKeyManager manager;
    EXPECT_FALSE(manager.AddHotKey(49232));
    EXPECT_TRUE(manager.HotKeys().empty());
}

}  // namespace
