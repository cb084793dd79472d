/*
 * Translates virtual-key codes to and from Qt keys, names and display texts, and gives X key
 * symbols and typed characters. The Qt and name lookups scan one table from the top, so the order
 * of its rows decides which one answers. Display texts are built on the reverse Qt lookup, and a
 * text is parsed by comparing it with the display text of one code after another, so the two
 * directions share one spelling. VirtualKeyXSym and KeyPressChar do not consult the table: a key
 * added to it gets no X symbol until VirtualKeyXSym knows it too.
 */
#include "platform/vcl/virtual_keys.h"

#include <QKeySequence>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <vector>

namespace vcl {
namespace {

// One pairing of a Qt key with a code. Lookups from Qt match qtKey and keypad; lookups from a code
// or a name need a name, so a row with nullptr works one way. Key_Enter gives VK_RETURN, for
// example, but VK_RETURN gives back Key_Return.
struct KeyEntry {
    int qtKey;
    bool keypad;  // only with Qt::KeypadModifier
    int code;
    const char* name;  // nullptr on the second and later Qt keys of a code
};

// The first entry of a code is the one the reverse lookups answer with.
std::vector<KeyEntry> buildTable()
{
    // The same Qt key may stand in two rows that differ in keypad: Key_Plus is VK_ADD on the
    // keypad and VK_OEM_PLUS elsewhere. A further Qt key for a code already listed takes nullptr
    // as its name, which keeps the reverse lookups on the named row.
    std::vector<KeyEntry> t = {
        {Qt::Key_Backspace, false, VK_BACK, "VK_BACK"},
        {Qt::Key_Tab, false, VK_TAB, "VK_TAB"},
        {Qt::Key_Backtab, false, VK_TAB, nullptr},
        {Qt::Key_Clear, false, VK_CLEAR, "VK_CLEAR"},
        {Qt::Key_Return, false, VK_RETURN, "VK_RETURN"},
        {Qt::Key_Enter, false, VK_RETURN, nullptr},
        {Qt::Key_Shift, false, VK_SHIFT, "VK_SHIFT"},
        {Qt::Key_Control, false, VK_CONTROL, "VK_CONTROL"},
        {Qt::Key_Alt, false, VK_MENU, "VK_MENU"},
        {Qt::Key_AltGr, false, VK_MENU, nullptr},
        {Qt::Key_Pause, false, VK_PAUSE, "VK_PAUSE"},
        {Qt::Key_CapsLock, false, VK_CAPITAL, "VK_CAPITAL"},
        {Qt::Key_Escape, false, VK_ESCAPE, "VK_ESCAPE"},
        {Qt::Key_Space, false, VK_SPACE, "VK_SPACE"},
        {Qt::Key_PageUp, false, VK_PRIOR, "VK_PRIOR"},
        {Qt::Key_PageDown, false, VK_NEXT, "VK_NEXT"},
        {Qt::Key_End, false, VK_END, "VK_END"},
        {Qt::Key_Home, false, VK_HOME, "VK_HOME"},
        {Qt::Key_Left, false, VK_LEFT, "VK_LEFT"},
        {Qt::Key_Up, false, VK_UP, "VK_UP"},
        {Qt::Key_Right, false, VK_RIGHT, "VK_RIGHT"},
        {Qt::Key_Down, false, VK_DOWN, "VK_DOWN"},
        {Qt::Key_Select, false, VK_SELECT, "VK_SELECT"},
        {Qt::Key_Printer, false, VK_PRINT, "VK_PRINT"},
        {Qt::Key_Print, false, VK_SNAPSHOT, "VK_SNAPSHOT"},
        {Qt::Key_Insert, false, VK_INSERT, "VK_INSERT"},
        {Qt::Key_Delete, false, VK_DELETE, "VK_DELETE"},
        {Qt::Key_Help, false, VK_HELP, "VK_HELP"},
        {Qt::Key_Super_L, false, VK_LWIN, "VK_LWIN"},
        {Qt::Key_Meta, false, VK_LWIN, nullptr},
        {Qt::Key_Super_R, false, VK_RWIN, "VK_RWIN"},
        {Qt::Key_Menu, false, VK_APPS, "VK_APPS"},
        {Qt::Key_Sleep, false, VK_SLEEP, "VK_SLEEP"},
        {Qt::Key_Asterisk, true, VK_MULTIPLY, "VK_MULTIPLY"},
        {Qt::Key_Plus, true, VK_ADD, "VK_ADD"},
        {Qt::Key_Minus, true, VK_SUBTRACT, "VK_SUBTRACT"},
        {Qt::Key_Period, true, VK_DECIMAL, "VK_DECIMAL"},
        {Qt::Key_Comma, true, VK_DECIMAL, nullptr},
        {Qt::Key_Slash, true, VK_DIVIDE, "VK_DIVIDE"},
        {Qt::Key_NumLock, false, VK_NUMLOCK, "VK_NUMLOCK"},
        {Qt::Key_ScrollLock, false, VK_SCROLL, "VK_SCROLL"},
        {Qt::Key_Back, false, VK_BROWSER_BACK, "VK_BROWSER_BACK"},
        {Qt::Key_Forward, false, VK_BROWSER_FORWARD, "VK_BROWSER_FORWARD"},
        {Qt::Key_Refresh, false, VK_BROWSER_REFRESH, "VK_BROWSER_REFRESH"},
        {Qt::Key_Stop, false, VK_BROWSER_STOP, "VK_BROWSER_STOP"},
        {Qt::Key_Search, false, VK_BROWSER_SEARCH, "VK_BROWSER_SEARCH"},
        {Qt::Key_Favorites, false, VK_BROWSER_FAVORITES, "VK_BROWSER_FAVORITES"},
        {Qt::Key_HomePage, false, VK_BROWSER_HOME, "VK_BROWSER_HOME"},
        {Qt::Key_VolumeMute, false, VK_VOLUME_MUTE, "VK_VOLUME_MUTE"},
        {Qt::Key_VolumeDown, false, VK_VOLUME_DOWN, "VK_VOLUME_DOWN"},
        {Qt::Key_VolumeUp, false, VK_VOLUME_UP, "VK_VOLUME_UP"},
        {Qt::Key_MediaNext, false, VK_MEDIA_NEXT_TRACK, "VK_MEDIA_NEXT_TRACK"},
        {Qt::Key_MediaPrevious, false, VK_MEDIA_PREV_TRACK, "VK_MEDIA_PREV_TRACK"},
        {Qt::Key_MediaStop, false, VK_MEDIA_STOP, "VK_MEDIA_STOP"},
        {Qt::Key_MediaTogglePlayPause, false, VK_MEDIA_PLAY_PAUSE, "VK_MEDIA_PLAY_PAUSE"},
        {Qt::Key_MediaPlay, false, VK_MEDIA_PLAY_PAUSE, nullptr},
        {Qt::Key_MediaPause, false, VK_MEDIA_PLAY_PAUSE, nullptr},
        {Qt::Key_LaunchMail, false, VK_LAUNCH_MAIL, "VK_LAUNCH_MAIL"},
        {Qt::Key_LaunchMedia, false, VK_LAUNCH_MEDIA_SELECT, "VK_LAUNCH_MEDIA_SELECT"},
        {Qt::Key_Launch0, false, VK_LAUNCH_APP1, "VK_LAUNCH_APP1"},
        {Qt::Key_Launch1, false, VK_LAUNCH_APP2, "VK_LAUNCH_APP2"},
        {Qt::Key_Semicolon, false, VK_OEM_1, "VK_OEM_1"},
        {Qt::Key_Colon, false, VK_OEM_1, nullptr},
        {Qt::Key_Equal, false, VK_OEM_PLUS, "VK_OEM_PLUS"},
        {Qt::Key_Plus, false, VK_OEM_PLUS, nullptr},
        {Qt::Key_Comma, false, VK_OEM_COMMA, "VK_OEM_COMMA"},
        {Qt::Key_Less, false, VK_OEM_COMMA, nullptr},
        {Qt::Key_Minus, false, VK_OEM_MINUS, "VK_OEM_MINUS"},
        {Qt::Key_Underscore, false, VK_OEM_MINUS, nullptr},
        {Qt::Key_Period, false, VK_OEM_PERIOD, "VK_OEM_PERIOD"},
        {Qt::Key_Greater, false, VK_OEM_PERIOD, nullptr},
        {Qt::Key_Slash, false, VK_OEM_2, "VK_OEM_2"},
        {Qt::Key_Question, false, VK_OEM_2, nullptr},
        {Qt::Key_QuoteLeft, false, VK_OEM_3, "VK_OEM_3"},
        {Qt::Key_AsciiTilde, false, VK_OEM_3, nullptr},
        {Qt::Key_BracketLeft, false, VK_OEM_4, "VK_OEM_4"},
        {Qt::Key_BraceLeft, false, VK_OEM_4, nullptr},
        {Qt::Key_Backslash, false, VK_OEM_5, "VK_OEM_5"},
        {Qt::Key_Bar, false, VK_OEM_5, nullptr},
        {Qt::Key_BracketRight, false, VK_OEM_6, "VK_OEM_6"},
        {Qt::Key_BraceRight, false, VK_OEM_6, nullptr},
        {Qt::Key_Apostrophe, false, VK_OEM_7, "VK_OEM_7"},
        {Qt::Key_QuoteDbl, false, VK_OEM_7, nullptr},
    };
    static const char* const kDigitNames[]
        = {"VK_0", "VK_1", "VK_2", "VK_3", "VK_4", "VK_5", "VK_6", "VK_7", "VK_8", "VK_9"};
    static const char* const kPadNames[]
        = {"VK_NUMPAD0", "VK_NUMPAD1", "VK_NUMPAD2", "VK_NUMPAD3", "VK_NUMPAD4",
           "VK_NUMPAD5", "VK_NUMPAD6", "VK_NUMPAD7", "VK_NUMPAD8", "VK_NUMPAD9"};
    // Both rows of a digit are named because their codes differ: Key_5 is 0x35 on the main keys
    // and VK_NUMPAD5 (0x65) on the keypad.
    for (int d = 0; d < 10; ++d) {
        t.push_back({Qt::Key_0 + d, false, 0x30 + d, kDigitNames[d]});
        t.push_back({Qt::Key_0 + d, true, VK_NUMPAD0 + d, kPadNames[d]});
    }
    // The symbols above the digits of a US keyboard, Shift+1 to Shift+0.
    static constexpr int kShiftedDigits[]
        = {Qt::Key_ParenRight, Qt::Key_Exclam,      Qt::Key_At,        Qt::Key_NumberSign, Qt::Key_Dollar,
           Qt::Key_Percent,    Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,   Qt::Key_ParenLeft};
    // The array index is the digit, so the symbol of 0 comes first: index 1 is Key_Exclam and
    // yields 0x31. Key_Asterisk at index 8 yields 0x38 without the keypad flag, while the keypad's
    // asterisk keeps its own row for VK_MULTIPLY.
    for (int d = 0; d < 10; ++d)
        t.push_back({kShiftedDigits[d], false, 0x30 + d, nullptr});
    static const char* const kLetterNames[]
        = {"VK_A", "VK_B", "VK_C", "VK_D", "VK_E", "VK_F", "VK_G", "VK_H", "VK_I",
           "VK_J", "VK_K", "VK_L", "VK_M", "VK_N", "VK_O", "VK_P", "VK_Q", "VK_R",
           "VK_S", "VK_T", "VK_U", "VK_V", "VK_W", "VK_X", "VK_Y", "VK_Z"};
    for (int l = 0; l < 26; ++l)
        t.push_back({Qt::Key_A + l, false, 0x41 + l, kLetterNames[l]});
    static const char* const kFunctionNames[]
        = {"VK_F1",  "VK_F2",  "VK_F3",  "VK_F4",  "VK_F5",  "VK_F6",  "VK_F7",  "VK_F8",
           "VK_F9",  "VK_F10", "VK_F11", "VK_F12", "VK_F13", "VK_F14", "VK_F15", "VK_F16",
           "VK_F17", "VK_F18", "VK_F19", "VK_F20", "VK_F21", "VK_F22", "VK_F23", "VK_F24"};
    // Relies on both numberings being consecutive: f = 23 pairs Key_F24 with 0x70 + 23 = 0x87, the
    // last code of the function keys.
    for (int f = 0; f < 24; ++f)
        t.push_back({Qt::Key_F1 + f, false, VK_F1 + f, kFunctionNames[f]});
    return t;
}

const std::vector<KeyEntry>& table()
{
    // A local static is initialised once even when several threads make the first call together,
    // and the table is const from then on. The lookups can therefore read it from any thread
    // without a lock.
    static const std::vector<KeyEntry> kTable = buildTable();
    return kTable;
}

}  // namespace

// Folds the modifiers into the event bits, so Ctrl+Shift gives 4 | 1 = 5. Other modifiers, such as
// Meta and the keypad flag, are dropped.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? ssShift : 0) | (modifiers & Qt::AltModifier ? ssAlt : 0)
        | (modifiers & Qt::ControlModifier ? ssCtrl : 0);
}

// Prefers a row whose keypad flag equals the key's and otherwise falls back to the ordinary row.
// The fallback runs one way: a key pressed off the keypad does not get a keypad code.
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    int plain = 0;
    for (const KeyEntry& e : table()) {
        if (e.qtKey != qtKey)
            continue;
        if (e.keypad == keypad)
            return e.code;
        // The ordinary row is remembered, not returned, because the keypad row may come later. For
        // Key_5 with the keypad flag the scan meets 0x35 first and then returns VK_NUMPAD5 from
        // the next row.
        if (!e.keypad && !plain)
            plain = e.code;
    }
    // Keypad keys without a code of their own (Enter, the arrows with Num Lock off) are the
    // ordinary keys.
    return plain;
}

// Answers with the first named row of the code. When modifiers is given it is written on failure
// as well, so the caller's earlier value does not survive; VK_NUMPAD5 gives Key_5 with the keypad
// flag.
int QtKeyFromVirtualKey(int code, Qt::KeyboardModifiers* modifiers)
{
    for (const KeyEntry& e : table()) {
        if (e.code == code && e.name) {
            if (modifiers)
                *modifiers = e.keypad ? Qt::KeypadModifier : Qt::NoModifier;
            return e.qtKey;
        }
    }
    if (modifiers)
        *modifiers = Qt::NoModifier;
    return 0;
}

QString VirtualKeyName(int code)
{
    for (const KeyEntry& e : table()) {
        if (e.code == code && e.name)
            return QString::fromLatin1(e.name);
    }
    return QString();
}

int VirtualKeyFromName(QStringView name)
{
    for (const KeyEntry& e : table()) {
        // Rows without a name must be skipped before the comparison, since their name is a null
        // pointer. An empty name matches no row and ends in 0.
        if (e.name && name.compare(QLatin1StringView(e.name), Qt::CaseInsensitive) == 0)
            return e.code;
    }
    return 0;
}

namespace {

// The media and browser keys, VK_BROWSER_BACK (166) to VK_LAUNCH_APP2 (183), by the names the
// hotkey pages show.
const char* const kMediaKeyTexts[] = {
    "Browser Back",      "Browser Forward",     "Browser Refresh",     "Browser Stop",     "Browser Search",
    "Browser Favorites", "Browser Start/Home",  "Volume Mute",         "Volume Down",      "Volume Up",
    "Next Track",        "Previous Track",      "Stop Media",          "Play/Pause Media", "Start Mail",
    "Select Media",      "Start Application 1", "Start Application 2",
};

}  // namespace

QString VirtualKeyText(int code)
{
    // These codes index the text array directly, so it needs one entry per code, in code order:
    // VK_MEDIA_PLAY_PAUSE is 0xB3 - 0xA6 = 13, "Play/Pause Media". They return before Qt's own
    // spelling is asked for.
    if (code >= VK_BROWSER_BACK && code <= VK_LAUNCH_APP2)
        return QString::fromLatin1(kMediaKeyTexts[code - VK_BROWSER_BACK]);
    Qt::KeyboardModifiers modifiers;
    const int qtKey = QtKeyFromVirtualKey(code, &modifiers);
    if (!qtKey)
        return QString();
    // "+" separates the parts of a hotkey's text, so the keypad's plus has a word.
    if (code == VK_ADD)
        return QStringLiteral("Num Plus");
    // The portable form does not depend on the user's language, so a stored text can be read back
    // under another one. The prefix separates keys that share a Qt key: 0x35 reads "5" and 0x65
    // reads "Num 5".
    const QString text = QKeySequence(qtKey).toString(QKeySequence::PortableText);
    return modifiers & Qt::KeypadModifier ? QStringLiteral("Num ") + text : text;
}

int VirtualKeyFromText(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Builds the text of one code after another until one matches, so the lowest code wins if two
    // read alike. Each try may scan the table, which makes this far slower than the other lookups.
    for (int code = 1; code < 256; ++code) {
        const QString known = VirtualKeyText(code);
        if (!known.isEmpty() && text.compare(known, Qt::CaseInsensitive) == 0)
            return code;
    }
    return 0;
}

unsigned VirtualKeyXSym(int code)
{
    // Here code is a virtual-key code, which for letters and digits equals the ASCII value of the
    // capital letter or the digit: 0x43 becomes XK_c. This range and the next three work by offset
    // because the X symbols run consecutively too.
    if (code >= 'A' && code <= 'Z')
        return unsigned(XK_a + (code - 'A'));
    if (code >= '0' && code <= '9')
        return unsigned(XK_0 + (code - '0'));
    if (code >= VK_NUMPAD0 && code <= VK_NUMPAD9)
        return unsigned(XK_KP_0 + (code - VK_NUMPAD0));
    if (code >= VK_F1 && code <= VK_F1 + 23)
        return unsigned(XK_F1 + (code - VK_F1));
    switch (code) {
    case VK_BACK:
        return XK_BackSpace;
    case VK_TAB:
        return XK_Tab;
    case VK_CLEAR:
        return XK_Clear;
    case VK_RETURN:
        return XK_Return;
    case VK_PAUSE:
        return XK_Pause;
    case VK_ESCAPE:
        return XK_Escape;
    case VK_SPACE:
        return XK_space;
    case VK_PRIOR:
        return XK_Prior;
    case VK_NEXT:
        return XK_Next;
    case VK_END:
        return XK_End;
    case VK_HOME:
        return XK_Home;
    case VK_LEFT:
        return XK_Left;
    case VK_UP:
        return XK_Up;
    case VK_RIGHT:
        return XK_Right;
    case VK_DOWN:
        return XK_Down;
    case VK_SELECT:
        return XK_Select;
    case VK_PRINT:
        return XK_Print;
    // Shares its symbol with VK_PRINT, so the two codes cannot be told apart by the X symbol.
    case VK_SNAPSHOT:
        return XK_Print;
    case VK_INSERT:
        return XK_Insert;
    case VK_DELETE:
        return XK_Delete;
    case VK_HELP:
        return XK_Help;
    case VK_APPS:
        return XK_Menu;
    case VK_SLEEP:
        return XF86XK_Sleep;
    case VK_MULTIPLY:
        return XK_KP_Multiply;
    case VK_ADD:
        return XK_KP_Add;
    case VK_SUBTRACT:
        return XK_KP_Subtract;
    case VK_DECIMAL:
        return XK_KP_Decimal;
    case VK_DIVIDE:
        return XK_KP_Divide;
    case VK_SCROLL:
        return XK_Scroll_Lock;
    case VK_BROWSER_BACK:
        return XF86XK_Back;
    case VK_BROWSER_FORWARD:
        return XF86XK_Forward;
    case VK_BROWSER_REFRESH:
        return XF86XK_Refresh;
    case VK_BROWSER_STOP:
        return XF86XK_Stop;
    case VK_BROWSER_SEARCH:
        return XF86XK_Search;
    case VK_BROWSER_FAVORITES:
        return XF86XK_Favorites;
    case VK_BROWSER_HOME:
        return XF86XK_HomePage;
    case VK_VOLUME_MUTE:
        return XF86XK_AudioMute;
    case VK_VOLUME_DOWN:
        return XF86XK_AudioLowerVolume;
    case VK_VOLUME_UP:
        return XF86XK_AudioRaiseVolume;
    case VK_MEDIA_NEXT_TRACK:
        return XF86XK_AudioNext;
    case VK_MEDIA_PREV_TRACK:
        return XF86XK_AudioPrev;
    case VK_MEDIA_STOP:
        return XF86XK_AudioStop;
    case VK_MEDIA_PLAY_PAUSE:
        return XF86XK_AudioPlay;
    case VK_LAUNCH_MAIL:
        return XF86XK_Mail;
    case VK_LAUNCH_MEDIA_SELECT:
        return XF86XK_AudioMedia;
    // The two launch keys are the computer and calculator keys, as Qt reads them.
    case VK_LAUNCH_APP1:
        return XF86XK_MyComputer;
    case VK_LAUNCH_APP2:
        return XF86XK_Calculator;
    // The punctuation codes give the unshifted symbol of their key, matching the named rows of the
    // table: VK_OEM_2 is the slash, though Key_Question maps to it as well.
    case VK_OEM_1:
        return XK_semicolon;
    case VK_OEM_PLUS:
        return XK_equal;
    case VK_OEM_COMMA:
        return XK_comma;
    case VK_OEM_MINUS:
        return XK_minus;
    case VK_OEM_PERIOD:
        return XK_period;
    case VK_OEM_2:
        return XK_slash;
    case VK_OEM_3:
        return XK_grave;
    case VK_OEM_4:
        return XK_bracketleft;
    case VK_OEM_5:
        return XK_backslash;
    case VK_OEM_6:
        return XK_bracketright;
    case VK_OEM_7:
        return XK_apostrophe;
    // Some codes the table knows end here too, among them VK_SHIFT, VK_CONTROL, VK_MENU,
    // VK_CAPITAL, VK_LWIN and VK_NUMLOCK. A result of 0 therefore means there is no symbol to
    // grab, not that the code is unknown.
    default:
        return 0;
    }
}

QChar KeyPressChar(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // The event's text takes precedence over everything below, Ctrl combinations included, and
    // just its first UTF-16 unit is used. The rest rebuilds a character from the key when the text
    // is empty.
    if (!text.isEmpty())
        return text.front();
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        // Ctrl+C gives 3, its place in the alphabet; Shift makes no difference while Ctrl is held.
        if (ctrl)
            return QChar(char16_t(qtKey - Qt::Key_A + 1));
        // The case follows Shift alone, as the modifiers carry no Caps Lock state.
        const char16_t letter = char16_t(qtKey - Qt::Key_A + (modifiers & Qt::ShiftModifier ? u'A' : u'a'));
        return QChar(letter);
    }
    // Must stay after the letters, which have control characters of their own. From here on Ctrl
    // with another key, Enter and Tab included, yields a null character.
    if (ctrl)
        return QChar();
    // Qt numbers these keys by their character codes, so the cast is the whole conversion: Key_7
    // is 0x37, the character 7.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || qtKey == Qt::Key_Space)
        return QChar(char16_t(qtKey));
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(char16_t(13));
    case Qt::Key_Escape:
        return QChar(char16_t(27));
    case Qt::Key_Backspace:
        return QChar(char16_t(8));
    case Qt::Key_Tab:
        return QChar(char16_t(9));
    // Keys such as the arrows, Delete and Backtab arrive here, and so does punctuation when the
    // event brought no text.
    default:
        return QChar();
    }
}

}  // namespace vcl
