/*
 * Packs key combinations into single integers, turns them into text and back, and keeps the list
 * of those registered with the system. The manager asks its grabber for a value and lists it only
 * when it was granted. A press comes back through the grabber's OnPressed, is looked up in that
 * list and goes out with its place. The recording grabber plays the system's part with two sets
 * and a call log.
 */
#include "platform/vcl/hot_key_manager.h"

#include "platform/vcl/virtual_keys.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace vcl {
namespace {

struct ModifierName {
    int bit;
    const char* name;
};

// The order here is the order of the names in the text; parsing accepts them in any order.
const ModifierName kModifiers[] = {{HK_CTRL, "Ctrl"}, {HK_SHIFT, "Shift"}, {HK_ALT, "Alt"}, {HK_WIN, "Win"}};

}  // namespace

int HotKeyOfKey(int key, TShiftState shift)
{
    // A code above 0xFF would spill into the bits above the key code.
    if (key <= 0 || key > 0xFF)
        return 0;
    return key | (shift & ssShift ? HK_SHIFT : 0) | (shift & ssCtrl ? HK_CTRL : 0)
        | (shift & ssAlt ? HK_ALT : 0);
}

QString HotKeyToText(int hotKey)
{
    const QString key = VirtualKeyText(hotKey & 0xFF);
    if (key.isEmpty())
        return QString();
    QString text;
    for (const ModifierName& m : kModifiers) {
        if (hotKey & m.bit)
            text += QLatin1StringView(m.name) + QLatin1Char('+');
    }
    return text + key;
}

int TextToHotKey(QStringView text)
{
    int modifiers = 0;
    int key = 0;
    for (QStringView part : text.split(QLatin1Char('+'))) {
        part = part.trimmed();
        const auto modifier
            = std::find_if(std::begin(kModifiers), std::end(kModifiers), [&](const ModifierName& m) {
                  return part.compare(QLatin1StringView(m.name), Qt::CaseInsensitive) == 0;
              });
        if (modifier != std::end(kModifiers)) {
            modifiers |= modifier->bit;
            continue;
        }
        const int code = VirtualKeyFromText(part);
        // An unknown part or a second key rejects the whole text, while a repeated modifier just
        // sets its bit again. "ctrl + alt + p" gives 0x4000 | 0x8000 | 0x50 = 49232.
        if (!code || key)
            return 0;
        key = code;
    }
    return key ? key | modifiers : 0;
}

THotKeyManager::THotKeyManager(std::unique_ptr<THotKeyGrabber> grabber) : grabber_(std::move(grabber))
{
    // The callback holds this, which the deleted copy operations keep valid. Values are only
    // appended or cleared together, so a place stays the same until ClearHotKeys.
    grabber_->OnPressed = [this](int hotKey) {
        const auto it = std::find(hotKeys_.begin(), hotKeys_.end(), hotKey);
        if (it != hotKeys_.end() && OnHotKeyPressed)
            OnHotKeyPressed(hotKey, int(it - hotKeys_.begin()) + 1);
    };
}

THotKeyManager::~THotKeyManager()
{
    // The members are destroyed after this body, so grabber_ can still take the releases.
    ClearHotKeys();
}

bool THotKeyManager::AddHotKey(int hotKey)
{
    if (!hotKey || std::find(hotKeys_.begin(), hotKeys_.end(), hotKey) != hotKeys_.end())
        return false;
    // Listed only after a successful grab, so ClearHotKeys never releases a value the system
    // refused.
    if (!grabber_->Grab(hotKey))
        return false;
    hotKeys_.push_back(hotKey);
    return true;
}

void THotKeyManager::ClearHotKeys()
{
    for (int hotKey : hotKeys_)
        grabber_->Release(hotKey);
    hotKeys_.clear();
}

bool TRecordingHotKeyGrabber::Grab(int hotKey)
{
    // Logged before the refusal check, so refused grabs show up in Calls too.
    Calls.push_back(QStringLiteral("grab %1").arg(hotKey));
    if (Refused.count(hotKey))
        return false;
    Held.insert(hotKey);
    return true;
}

void TRecordingHotKeyGrabber::Release(int hotKey)
{
    Calls.push_back(QStringLiteral("release %1").arg(hotKey));
    Held.erase(hotKey);
}

bool TRecordingHotKeyGrabber::Press(int hotKey)
{
    if (!Held.count(hotKey) || !OnPressed)
        return false;
    OnPressed(hotKey);
    return true;
}

}  // namespace vcl
