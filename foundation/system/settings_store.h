#pragma once

#include "platform/registry/reg_ini_file.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class QFont;
class QWidget;
class TXStringList;

// The window placement record stored for a form under "Form Positions": 44 bytes, the fields
// in this order (the placement's length, flags, show command, minimised and maximised
// positions, and the normal rectangle Left, Top, Right, Bottom).
struct WindowPlacement {
    std::uint32_t length = 0;
    std::uint32_t flags = 0;
    std::uint32_t showCmd = 0;
    std::int32_t minPositionX = 0;
    std::int32_t minPositionY = 0;
    std::int32_t maxPositionX = 0;
    std::int32_t maxPositionY = 0;
    std::int32_t normalLeft = 0;
    std::int32_t normalTop = 0;
    std::int32_t normalRight = 0;
    std::int32_t normalBottom = 0;
};
static_assert(sizeof(WindowPlacement) == 44, "the stored record has 44 bytes");
// The placement's flag for a window restored to the maximised state.
constexpr std::uint32_t WPF_RESTORETOMAXIMIZED = 2;

// The settings store. Every setting of the system lives in the registry: TkxIniFile opens one
// product key and reads and writes typed values in named sections (sub-keys) below it, with a
// current section that most reads and writes use. Values follow the registry settings class's
// format: strings, integers (decimal text) and Booleans ("1"/"0") are all REG_SZ; a missing
// section or value reads as the caller's default.
//
// A TkxIniFile is not guarded: each instance is used from one thread (the main thread for the
// program's gSettings). The free functions open their own keys and may run on any thread.

// "Kestrune\Zorvane": the product's key path below "Software\".
extern QString gRegistryRoot;
// "Software\Kestrune\Zorvane": the product's key below a root.
extern QString gRegistryKey;

class TkxIniFile : public registry::TRegIniFile {
public:
    // For HKEY_CURRENT_USER opens "Software\" + KeyPath; for another root opens KeyPath itself
    // when its lower-case form contains "software\", else "Software\" + KeyPath. The key is
    // created when missing.
    explicit TkxIniFile(const QString& keyPath, registry::HKEY root = registry::HKEY_CURRENT_USER);

    // The tray's update manager keeps its section under the machine's key: when Root is not the
    // current root, closes the key and opens the same key path (created when missing) below
    // Root, with "Software\" in front unless the path begins with "software\" (any case).
    void SwitchRootKey(registry::HKEY root);

    QString KeyPath() const { return keyPath_; }
    QString Section() const { return section_; }
    void SetSection(const QString& name) { section_ = name; }

    // Reads and writes in the current section (a write creates the section key).
    bool ReadBoolValue(const QString& ident, bool defaultValue);
    int ReadIntegerValue(const QString& ident, int defaultValue);
    QString ReadStringValue(const QString& ident, const QString& defaultValue);
    bool WriteBoolValue(const QString& ident, bool value);
    bool WriteIntegerValue(const QString& ident, int value);
    bool WriteStringValue(const QString& ident, const QString& value);

    // SetSection, then the read or write.
    int ReadSectionInteger(const QString& section, const QString& ident, int defaultValue);
    bool WriteSectionBool(const QString& section, const QString& ident, bool value);
    bool WriteSectionInteger(const QString& section, const QString& ident, int value);
    bool WriteSectionString(const QString& section, const QString& ident, const QString& value);

    // Number lists: each number in decimal followed by one blank, the last one included.
    // Reads at most MaxIndex + 1 numbers (and no more than Values holds) and returns how many;
    // a number is taken only when a blank follows it, as the writer stores them.
    int ReadIntegerList(const QString& ident, std::span<int> values, int maxIndex);
    // As ReadIntegerList, each flag true when its number is 1.
    int ReadBoolList(const QString& ident, std::span<bool> flags, int maxIndex);
    // Writes entries 0 to MaxIndex (no more than the span holds).
    bool WriteIntegerList(const QString& ident, std::span<const int> values, int maxIndex);
    bool WriteBoolList(const QString& ident, std::span<const bool> flags, int maxIndex);

    // A rectangle as the number list Left, Top, Right, Bottom (QRect's coordinates, so that
    // the stored numbers are exactly the rectangle's); any count but four reads as Default.
    void ReadRect(const QString& ident, const QRect& defaultValue, QRect& rect);
    bool WriteRect(const QString& ident, const QRect& rect);

    // Checked lists: each item's text, "=1" when its object is set or "=0", then Separator.
    // Reading clears List first and gives the object (void*)1 to checked items; false when the
    // value is empty. Parts without "=" or ending in "=" are skipped.
    bool ReadCheckedList(const QString& ident, TXStringList& list, QChar separator);
    bool WriteCheckedList(const QString& ident, const TXStringList& list, QChar separator);

    // The placement stored as the binary value Name under "Form Positions". False, with the
    // whole record zeroed, when the key or the value is missing or holds fewer than 44 bytes;
    // a value that is not binary or holds more raises registry::ERegistryException. The
    // current key is the same afterwards in every case.
    bool ReadPlacement(const QString& name, WindowPlacement& placement);
    bool WritePlacement(const QString& name, const WindowPlacement& placement);

    // Fonts and form placements: defined in zv_foundation_gui (foundation/gui/), the only
    // part of the foundation that links Qt Widgets.
    // Fonts are kept as 60-byte font records (height, width, escapement, orientation, weight,
    // italic, underline, strike-out, character set, precisions, quality, pitch and family,
    // a 32-byte face name) in the binary value Name under "Object Store". ReadFont leaves Font
    // unchanged and answers false when the value is missing, not exactly 60 bytes or not a
    // record; both keep the current key.
    bool ReadFont(const QString& name, QFont& font);
    bool WriteFont(const QString& name, const QFont& font);

    // The form's normal frame rectangle and window state, kept under "Form Positions".
    // Restoring sets the frame rectangle unless the stored rectangle's Bottom is 0 (a rectangle
    // that no monitor shows whole comes back whole on the nearest monitor), and maximises the
    // form when the stored flags are WPF_RESTORETOMAXIMIZED; it never shows a hidden form.
    // Saving records a maximised form with that flag. The frame, not the client area, goes
    // both ways, so a form never moves or grows from one start to the next. Defined in the GUI
    // layer (foundation/gui). Main thread only.
    void RestoreFormPlacement(const QString& name, QWidget& form);
    void SaveFormPlacement(const QString& name, const QWidget& form);

private:
    QString keyPath_;
    QString section_;
};

// The text of ValueName under HKEY_LOCAL_MACHINE's product key (+ "\" + SubKey when SubKey
// is not empty), read whatever its type, up to its first zero byte; Default when the key or
// the value cannot be read, or the value does not fit the 1024-byte buffer of the reader.
QString ReadMachineValue(const QString& subKey, const QString& valueName, const QString& defaultValue);
QString ReadMachineSetting(const QString& valueName, const QString& defaultValue);
// The same under HKEY_CURRENT_USER.
QString ReadUserValue(const QString& subKey, const QString& valueName, const QString& defaultValue);
QString ReadUserSetting(const QString& valueName, const QString& defaultValue);

// Writes Value as a string at the product key (+ "\" + SubKey) and answers whether it reads
// back equal; false without the right to write there. Nothing is reported.
bool WriteMachineValue(const QString& subKey, const QString& valueName, const QString& value);
bool WriteMachineSetting(const QString& valueName, const QString& value);
bool WriteUserValue(const QString& subKey, const QString& valueName, const QString& value);
bool WriteUserSetting(const QString& valueName, const QString& value);

// The programs of the current user's "Open with" list of a file extension (with its dot, such
// as ".m3u"): creates List when it is null, else clears it, and adds each program's display
// name with a new zero-terminated UTF-8 copy of its open command as the object (a char array
// the owner of List frees with delete[]). Answers List's count.
int ReadOpenWithList(std::unique_ptr<TXStringList>& list, const QString& extension);
