/*
 * Moves the settings record to and from the store by walking one shared table of slots with a
 * reader or a writer. Each slot names the moments and modes it belongs to, and the visitor skips
 * the slots that don't match the current call. Reading at creation first fills in the computed
 * defaults, then visits the table, then applies the special cases that must override or depend on
 * what was read. Both directions use the store's current section, so code that changes it in
 * between must put it back.
 */
#include "theater/window/base/settings.h"

#include "foundation/system/settings_store.h"
#include "theater/window/base/settings_table.h"

#include <algorithm>
#include <span>

using namespace theater_settings;

namespace {

// The two overloads let the visitor templates take literal keys and composed ones through the same
// call.
QString keyName(const char* key)
{
    return QString::fromLatin1(key);
}
QString keyName(const QString& key)
{
    return key;
}

// Modes is a bit mask, so one slot can belong to the theater, the mini player or both.
bool inMode(const TSlot& slot, const TTheaterSettingsContext& context)
{
    return (slot.Modes & (context.MiniPlayer ? kMini : kTheater)) != 0;
}

// Visitor that fills the record. Its methods match those of TWriter by name and argument order,
// because the same table function is run with either; a kind of value added to one is needed in
// the other too.
class TReader {
public:
    TReader(TkxIniFile& ini, TSettingsMoment moment, const TTheaterSettingsContext& context)
        : ini_(ini), moment_(moment), context_(context)
    {}

    void Section(const QString& name) { ini_.SetSection(name); }
    bool StartupAnimAvailable() const { return context_.StartupAnimAvailable; }
    bool ExitAnimAvailable() const { return context_.ExitAnimAvailable; }

    template <class K>
    void Bool(const K& key, bool& value, const TSlot& slot)
    {
        // The field's present value is passed as the default, which is how a missing key leaves it
        // unchanged.
        if (reads(slot))
            value = ini_.ReadBoolValue(keyName(key), value);
    }
    // Read only where the option exists; the value is still saved.
    template <class K>
    void OptionalBool(const K& key, bool& value, const TSlot& slot, bool available)
    {
        if (available)
            Bool(key, value, slot);
    }
    template <class K>
    void Int(const K& key, int& value, const TSlot& slot, TRange range = {})
    {
        // The clamp also covers the fallback: when the key is missing, a field already outside the
        // range is pulled into it.
        if (reads(slot))
            value = std::clamp(ini_.ReadIntegerValue(keyName(key), value), range.Min, range.Max);
    }
    // The index of a choice; -1 (nothing chosen) is kept out of the store.
    template <class K>
    void Choice(const K& key, int& value, const TSlot& slot)
    {
        Int(key, value, slot);
    }
    // A colour value (0x00BBGGRR, or a system-colour code) kept as its integer.
    template <class K>
    void Color(const K& key, vcl::TColor& value, const TSlot& slot)
    {
        if (reads(slot))
            value = vcl::TColor(ini_.ReadIntegerValue(keyName(key), int(value)));
    }
    template <class K>
    void Text(const K& key, QString& value, const TSlot& slot)
    {
        if (reads(slot))
            value = ini_.ReadStringValue(keyName(key), value);
    }
    template <class K, std::size_t N>
    void BoolList(const K& key, std::array<bool, N>& flags, const TSlot& slot)
    {
        // Passes the last index rather than the count: 56 for an array of 57 flags.
        if (reads(slot))
            ini_.ReadBoolList(keyName(key), flags, static_cast<int>(N) - 1);
    }
    // Bytes stored as hexadecimal pairs; a stored text of another length or with another
    // character leaves all of them as they were.
    template <class K, std::size_t N>
    void ByteList(const K& key, std::array<std::uint8_t, N>& bytes, const TSlot& slot)
    {
        if (!reads(slot))
            return;
        const QString text = ini_.ReadStringValue(keyName(key), QString());
        // Five bytes need exactly 10 characters. A missing key yields an empty text and ends here
        // as well.
        if (text.size() != qsizetype(2 * N))
            return;
        // Decodes into a local array, so that a bad pair halfway through cannot leave the field
        // half old and half new.
        std::array<std::uint8_t, N> read {};
        for (std::size_t i = 0; i < N; ++i) {
            bool ok = false;
            read[i] = std::uint8_t(text.mid(qsizetype(2 * i), 2).toUInt(&ok, 16));
            if (!ok)
                return;
        }
        bytes = read;
    }
    template <class K>
    void Rect(const K& key, QRect& rect, const TSlot& slot)
    {
        if (reads(slot))
            ini_.ReadRect(keyName(key), rect, rect);
    }
    void MiniPoint(QPoint& point, const TSlot& slot)
    {
        if (reads(slot))
            point = {ini_.ReadIntegerValue(QStringLiteral("MiniX"), point.x()),
                     ini_.ReadIntegerValue(QStringLiteral("MiniY"), point.y())};
    }
    void MaxiRect(QRect& rect, const TSlot& slot)
    {
        if (!reads(slot))
            return;
        // All four reads are evaluated before setCoords changes the rectangle, so each default
        // comes from the old one.
        rect.setCoords(ini_.ReadIntegerValue(QStringLiteral("MaxiLeft"), rect.left()),
                       ini_.ReadIntegerValue(QStringLiteral("MaxiTop"), rect.top()),
                       ini_.ReadIntegerValue(QStringLiteral("MaxiRight"), rect.right()),
                       ini_.ReadIntegerValue(QStringLiteral("MaxiBottom"), rect.bottom()));
    }
    template <class K>
    void Font(const K& key, QFont& font, const TSlot& slot)
    {
        if (reads(slot)) {
            // The fonts live in a store of their own; the current section must survive it.
            const QString section = ini_.Section();
            ini_.ReadFont(keyName(key), font);
            ini_.SetSection(section);
        }
    }

private:
    // The gate for the reading methods: the slot must match both the moment and the mode,
    // otherwise the store is not consulted and the field stays as it is.
    bool reads(const TSlot& slot) const { return slot.Read == moment_ && inMode(slot, context_); }

    TkxIniFile& ini_;
    TSettingsMoment moment_;
    const TTheaterSettingsContext& context_;
};

// Visitor that saves the record, taking its fields by const reference. It filters by the slot's
// write moment, which can differ from its read moment, so a value may be read at creation and
// written only at close.
class TWriter {
public:
    TWriter(TkxIniFile& ini, TSettingsMoment moment, const TTheaterSettingsContext& context)
        : ini_(ini), moment_(moment), context_(context)
    {}

    void Section(const QString& name) { ini_.SetSection(name); }
    // Answers without asking the context, since saving does not depend on whether the animation
    // can run here.
    bool StartupAnimAvailable() const { return true; }
    bool ExitAnimAvailable() const { return true; }

    template <class K>
    void Bool(const K& key, const bool& value, const TSlot& slot)
    {
        if (writes(slot))
            ini_.WriteBoolValue(keyName(key), value);
    }
    template <class K>
    void OptionalBool(const K& key, const bool& value, const TSlot& slot, bool)
    {
        Bool(key, value, slot);
    }
    template <class K>
    void Int(const K& key, const int& value, const TSlot& slot, TRange = {})
    {
        // The range is ignored on writing; an out-of-range value is stored as it is and clamped by
        // the next read that uses a range.
        if (writes(slot))
            ini_.WriteIntegerValue(keyName(key), value);
    }
    template <class K>
    void Choice(const K& key, const int& value, const TSlot& slot)
    {
        // Skipping a negative index leaves an earlier stored choice in place instead of erasing
        // it.
        if (value >= 0)
            Int(key, value, slot);
    }
    template <class K>
    void Color(const K& key, const vcl::TColor& value, const TSlot& slot)
    {
        if (writes(slot))
            ini_.WriteIntegerValue(keyName(key), int(value));
    }
    template <class K>
    void Text(const K& key, const QString& value, const TSlot& slot)
    {
        if (writes(slot))
            ini_.WriteStringValue(keyName(key), value);
    }
    template <class K, std::size_t N>
    void BoolList(const K& key, const std::array<bool, N>& flags, const TSlot& slot)
    {
        if (writes(slot))
            ini_.WriteBoolList(keyName(key), flags, static_cast<int>(N) - 1);
    }
    template <class K, std::size_t N>
    void ByteList(const K& key, const std::array<std::uint8_t, N>& bytes, const TSlot& slot)
    {
        if (!writes(slot))
            return;
        QString text;
        for (std::uint8_t byte : bytes)
            text += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
        ini_.WriteStringValue(keyName(key), text);
    }
    template <class K>
    void Rect(const K& key, const QRect& rect, const TSlot& slot)
    {
        if (writes(slot))
            ini_.WriteRect(keyName(key), rect);
    }
    void MiniPoint(const QPoint& point, const TSlot& slot)
    {
        if (!writes(slot))
            return;
        ini_.WriteIntegerValue(QStringLiteral("MiniX"), point.x());
        ini_.WriteIntegerValue(QStringLiteral("MiniY"), point.y());
    }
    void MaxiRect(const QRect& rect, const TSlot& slot)
    {
        if (!writes(slot))
            return;
        // QRect's right and bottom are inclusive: a rectangle 680 wide at left 0 stores 679. The
        // reader's setCoords expects the same convention.
        ini_.WriteIntegerValue(QStringLiteral("MaxiLeft"), rect.left());
        ini_.WriteIntegerValue(QStringLiteral("MaxiTop"), rect.top());
        ini_.WriteIntegerValue(QStringLiteral("MaxiRight"), rect.right());
        ini_.WriteIntegerValue(QStringLiteral("MaxiBottom"), rect.bottom());
    }
    template <class K>
    void Font(const K& key, const QFont& font, const TSlot& slot)
    {
        if (writes(slot)) {
            // Restores the section after the font is written, or the keys that follow would be
            // saved under the wrong one.
            const QString section = ini_.Section();
            ini_.WriteFont(keyName(key), font);
            ini_.SetSection(section);
        }
    }

private:
    // Counterpart of the reader's gate, comparing the write moment instead.
    bool writes(const TSlot& slot) const { return slot.Write == moment_ && inMode(slot, context_); }

    TkxIniFile& ini_;
    TSettingsMoment moment_;
    const TTheaterSettingsContext& context_;
};

// The values whose defaults come from the machine and the form, set before the first read.
void setComputedDefaults(const TTheaterSettingsContext& c, TTheaterSettings& s)
{
    s.Gui.MainFont = c.FormFont;
    s.Gui.LyricsFont = c.FormFont;
    s.Gui.DummyFont = c.DummyElementFont;
    s.Layout.CustomRect = c.MainPictureRect;
    s.DisplayModes.Mini = c.MiniDefault;
    // A desktop of 1920 x 1050 gives a window of 680 x 630 with its corner at 620, 210; a desktop
    // 600 high limits the height to 570.
    const int height = std::min(c.Desktop.height() - 30, 630);
    const QRect maxi(0, 0, 680, height);
    s.DisplayModes.Maxi = maxi.translated(c.Desktop.center() - maxi.center());
}

// Corrections made after the table has been read at creation, so that they act on stored values
// and not just on defaults.
void readCreateSpecials(TkxIniFile& ini, const TTheaterSettingsContext& c, TTheaterSettings& s)
{
    if (c.MiniPlayer) {
        // On one monitor the mini player stays on it; with several only off their top left.
        QPoint& mini = s.DisplayModes.Mini;
        // With several monitors the upper bound is the position itself, so only negative
        // coordinates change: x = 2500 stays, while on a single screen 1920 wide it becomes 1900.
        // The outer max keeps the upper bound of the clamp from falling below 0 on a tiny screen.
        const int maxX = c.MonitorCount == 1 ? c.Screen.width() - 20 : std::max(mini.x(), 0);
        const int maxY = c.MonitorCount == 1 ? c.Screen.height() - 20 : std::max(mini.y(), 0);
        mini = {std::clamp(mini.x(), 0, std::max(maxX, 0)), std::clamp(mini.y(), 0, std::max(maxY, 0))};
        return;
    }
    // Relies on the switch as the table visit left it. A stored volume of 5 becomes 10, one of 120
    // becomes 100.
    if (!s.Audio.UseWaveVolume) {
        ini.SetSection(QStringLiteral("AudioManager"));
        s.Audio.Volume = std::clamp(ini.ReadIntegerValue(QStringLiteral("Volume"), s.Audio.Volume), 10, 100);
    }
    // The charts group depends on charts that are built later in the start-up.
    s.Filters.Groups[0] = false;
    // Set after the visit, so a stored value for this flag has no effect; the font size below
    // works the same way.
    s.Filters.Enabled[0] = true;
    s.Gui.DummyFont.setPointSize(8);
    if (c.MonitorCount == 1) {
        QRect& maxi = s.DisplayModes.Maxi;
        // moveTo keeps the size and shifts only the corner: on a screen 1920 wide the left edge
        // goes no further than 1870, leaving 50 pixels to grab.
        maxi.moveTo(std::clamp(maxi.left(), 0, std::max(c.Screen.width() - 50, 0)),
                    std::clamp(maxi.top(), 0, std::max(c.Screen.height() - 50, 0)));
    }
}

void readShowSpecials(TkxIniFile& ini, const TTheaterSettingsContext& c, TTheaterSettings& s)
{
    if (c.MiniPlayer)
        return;
    ini.SetSection(QStringLiteral("Keys"));
    // A missing version reads as 0 and so selects the older layout of the section.
    s.Keys.Version = ini.ReadIntegerValue(QStringLiteral("Version"), 0);
    if (s.Keys.Version == 0) {
        // Settings of an older version kept one switch for both multimedia options.
        s.Keys.MMUse = ini.ReadBoolValue(QStringLiteral("UseMMKeys"), true);
        s.Keys.MMHook = s.Keys.MMUse;
        s.Keys.Version = 1;
        // Stored at once rather than at the next save, so the following show takes the normal
        // path. This time the single key options are not read and keep what the record holds.
        ini.WriteIntegerValue(QStringLiteral("Version"), 1);
        return;
    }
    // A fresh reader for the Show moment, so the multimedia slots pass through the same filter as
    // the table's.
    TReader reader(ini, TSettingsMoment::Show, c);
    VisitMultimediaKeys(s, reader);
}

}  // namespace

// Each screen size has its own section, so going back to an earlier size finds that size's values
// again.
QString ScreenLayoutSection(QSize screen)
{
    return QStringLiteral("Layout %1x%2").arg(screen.width()).arg(screen.height());
}

void ReadTheaterSettings(TkxIniFile& ini, TSettingsMoment moment, const TTheaterSettingsContext& context,
                         TTheaterSettings& settings)
{
    // Must come before the visit: the fields serve as fallbacks for missing keys, and setting them
    // later would overwrite what was read.
    if (moment == TSettingsMoment::Create) {
        setComputedDefaults(context, settings);
        // The guard also prevents a division by zero. The cast matters because integer division
        // would make both 1280 x 1024 (1.25, panels hide) and 1920 x 1080 (1.78, they stay) come
        // out as 1.
        if (!context.MaximizedSize.isEmpty())
            settings.Gui.AutoHidePanelsWhenMaximized
                = double(context.MaximizedSize.width()) / context.MaximizedSize.height() < 1.45;
    }
    TReader reader(ini, moment, context);
    VisitTheaterSettings(settings, ScreenLayoutSection(context.Screen), reader);
    if (moment == TSettingsMoment::Create)
        readCreateSpecials(ini, context, settings);
    else if (moment == TSettingsMoment::Show)
        readShowSpecials(ini, context, settings);
}

void WriteTheaterSettings(TkxIniFile& ini, TSettingsMoment moment, const TTheaterSettingsContext& context,
                          const TTheaterSettings& settings)
{
    TWriter writer(ini, moment, context);
    VisitTheaterSettings(settings, ScreenLayoutSection(context.Screen), writer);
    // The multimedia keys are visited separately because reading them depends on the section's
    // version; writing needs no such test. The mini player leaves them alone.
    if (!context.MiniPlayer)
        VisitMultimediaKeys(settings, writer);
}

void WriteMiniPlayerRestart(TkxIniFile& ini, bool restart)
{
    ini.WriteSectionBool(QStringLiteral("MiniPlayer"), QStringLiteral("Restart"), restart);
}

bool TakeMiniPlayerRestart(TkxIniFile& ini)
{
    ini.SetSection(QStringLiteral("MiniPlayer"));
    const bool restart = ini.ReadBoolValue(QStringLiteral("Restart"), false);
    // Written back only when it was set, so an absent or false flag costs no write. Once taken,
    // further calls return false until the flag is set again.
    if (restart)
        ini.WriteBoolValue(QStringLiteral("Restart"), false);
    return restart;
}
