/*
 * Checks how the theater's settings travel between a TTheaterSettings object and a TkxIniFile.
 * Reads and writes happen at named moments, and the context (screen, monitors, fonts, mini player
 * or not) decides which values take part and what their defaults are. Single-value tests store
 * text and read it back through the clamps. The round trip instead walks the settings table with
 * two visitors: TChanger alters the values, and TCollector turns them into text for comparison
 * after a write and a fresh read.
 */
#include "theater/window/base/settings.h"

#include "foundation/system/settings_store.h"
#include "theater/window/base/settings_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

// The theater's settings: the reads and clamps of single values, the rules that tie values
// together, screen-size sections, and a round trip of every key of the table.

using namespace theater_settings;
using M = TSettingsMoment;

namespace {

// Gives each name its own branch below the registry root, so values stored by one case are not
// seen by a case with another name. Cases that share a name must overwrite or delete what the one
// before them left.
QString testKey(const char* name)
{
    return gRegistryRoot + QStringLiteral("\\TheaterSettingsTest\\") + QString::fromLatin1(name);
}

// Stores raw text, so a test can hold values that the writer would not produce, such as a number
// out of range or a word in place of a number.
void store(TkxIniFile& ini, const char* section, const char* key, const char* text)
{
    ini.WriteString(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(text));
}

// The two overloads let the collector's templates take a key either as a literal or as a built
// QString; add() calls keyText without knowing which it has.
QString keyText(const char* key)
{
    return QString::fromLatin1(key);
}
QString keyText(const QString& key)
{
    return key;
}

// Every value of the table in one text, keyed "section/key", for the keys `keep` selects.
class TCollector {
public:
    using TKeep = std::function<bool(const TSlot&)>;
    // The predicate is asked for each value with its slot, so the same walk can collect different
    // selections of the table.
    explicit TCollector(TKeep keep) : keep_(std::move(keep)) {}

    // Being a map, it keeps one text per section and key; a second value under the same name would
    // replace the first.
    std::map<QString, QString> Values;

    // Applies to the values that follow, so it has to be called before them; without it, equal key
    // names from different sections would collide.
    void Section(const QString& name) { section_ = name; }
    // TChanger gives the same two answers, so wherever the walk depends on them, both visitors are
    // led through the same values.
    bool StartupAnimAvailable() const { return true; }
    bool ExitAnimAvailable() const { return true; }
    template <class K>
    void Bool(const K& key, bool value, const TSlot& slot)
    {
        add(key, slot, value ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The last argument is ignored: the flag is recorded by its value alone, just like a plain
    // one.
    template <class K>
    void OptionalBool(const K& key, bool value, const TSlot& slot, bool)
    {
        Bool(key, value, slot);
    }
    // The range is accepted to match the visitor's interface but not applied, so a value outside
    // it shows up as it is.
    template <class K>
    void Int(const K& key, int value, const TSlot& slot, TRange = {})
    {
        add(key, slot, QString::number(value));
    }
    template <class K>
    void Choice(const K& key, int value, const TSlot& slot)
    {
        Int(key, value, slot);
    }
    template <class K>
    void Color(const K& key, vcl::TColor value, const TSlot& slot)
    {
        add(key, slot, QString::number(value, 16));
    }
    template <class K>
    void Text(const K& key, const QString& value, const TSlot& slot)
    {
        add(key, slot, value);
    }
    // One digit per flag in index order, so a flag that slips by one place changes the text.
    template <class K, std::size_t N>
    void BoolList(const K& key, const std::array<bool, N>& flags, const TSlot& slot)
    {
        QString text;
        for (bool f : flags)
            text += f ? QLatin1Char('1') : QLatin1Char('0');
        add(key, slot, text);
    }
    // The space after each number keeps neighbours apart: 1, 12 gives "1 12 " and 11, 2 gives "11
    // 2 ".
    template <class K, std::size_t N>
    void ByteList(const K& key, const std::array<std::uint8_t, N>& bytes, const TSlot& slot)
    {
        QString text;
        for (std::uint8_t b : bytes)
            text += QString::number(b) + QLatin1Char(' ');
        add(key, slot, text);
    }
    // Records edges, not sizes. QRect's right and bottom are inclusive, so QRect(11, 22, 333, 444)
    // becomes "11 22 343 465".
    template <class K>
    void Rect(const K& key, const QRect& rect, const TSlot& slot)
    {
        add(key, slot,
            QStringLiteral("%1 %2 %3 %4")
                .arg(rect.left())
                .arg(rect.top())
                .arg(rect.right())
                .arg(rect.bottom()));
    }
    // The store holds this rectangle under four keys (MaxiLeft, MaxiTop, MaxiRight, MaxiBottom);
    // "Maxi" is only the label for the collected text.
    void MaxiRect(const QRect& rect, const TSlot& slot) { Rect("Maxi", rect, slot); }
    void MiniPoint(const QPoint& point, const TSlot& slot)
    {
        add("Mini", slot, QStringLiteral("%1 %2").arg(point.x()).arg(point.y()));
    }
    // Family, bold and italic are compared; the point size is not part of the text, so a
    // difference in size alone does not show.
    template <class K>
    void Font(const K& key, const QFont& font, const TSlot& slot)
    {
        add(key, slot, QStringLiteral("%1 %2 %3").arg(font.family()).arg(font.bold()).arg(font.italic()));
    }

private:
    // The one place where the filter is applied; every typed method ends here, directly or through
    // another.
    template <class K>
    void add(const K& key, const TSlot& slot, const QString& value)
    {
        if (keep_(slot))
            Values[section_ + QLatin1Char('/') + keyText(key)] = value;
    }
    TKeep keep_;
    QString section_;
};

// Changes every value that is both read and written to another value within its range.
class TChanger {
public:
    void Section(const QString&) {}
    bool StartupAnimAvailable() const { return true; }
    bool ExitAnimAvailable() const { return true; }
    template <class K>
    void Bool(const K&, bool& value, const TSlot& slot)
    {
        if (roundTrips(slot))
            value = !value;
    }
    template <class K>
    void OptionalBool(const K& key, bool& value, const TSlot& slot, bool)
    {
        Bool(key, value, slot);
    }
    // An open range adds the running counter, which is at least 1 by then. A bounded one jumps to
    // its upper end, or to the lower end if it is already there: in 0 to 100, 70 becomes 100 and
    // 100 becomes 0. Both ends survive the clamp of the next read, so a difference after the round
    // trip is not the clamp's doing.
    template <class K>
    void Int(const K&, int& value, const TSlot& slot, TRange range = {})
    {
        if (!roundTrips(slot))
            return;
        ++counter_;
        value = range.Max == INT_MAX ? value + counter_ : (value == range.Max ? range.Min : range.Max);
    }
    template <class K>
    void Choice(const K& key, int& value, const TSlot& slot)
    {
        Int(key, value, slot);
    }
    // The mask grows with the counter (0x010203, then 0x020406). XOR with a mask that is not zero
    // always yields another colour, whatever the old one was.
    template <class K>
    void Color(const K&, vcl::TColor& value, const TSlot& slot)
    {
        if (roundTrips(slot))
            value ^= 0x010203u * vcl::TColor(++counter_);
    }
    // The counter makes each text unique, so two keys that swap their values are noticed, and the
    // ä takes a character outside ASCII through the store.
    template <class K>
    void Text(const K&, QString& value, const TSlot& slot)
    {
        if (roundTrips(slot))
            value = QStringLiteral("changed ä %1").arg(++counter_);
    }
    // Sets true at indexes 1, 4, 7 and so on, whatever was there before. The uneven pattern
    // reveals a list that is read back shifted or reversed in most lengths.
    template <class K, std::size_t N>
    void BoolList(const K&, std::array<bool, N>& flags, const TSlot& slot)
    {
        if (roundTrips(slot))
            for (std::size_t i = 0; i < N; ++i)
                flags[i] = i % 3 == 1;
    }
    // Uses the same uneven pattern with two values; the folder level case below shows that stored
    // pairs of 01 and 06 are accepted by the reader.
    template <class K, std::size_t N>
    void ByteList(const K&, std::array<std::uint8_t, N>& bytes, const TSlot& slot)
    {
        if (roundTrips(slot))
            for (std::size_t i = 0; i < N; ++i)
                bytes[i] = std::uint8_t(i % 3 == 1 ? 0x06 : 0x01);
    }
    // A fixed rectangle well inside the 1920 x 1050 desktop, so that keeping the maxi window on a
    // single monitor does not move it between writing and reading. The point in MiniPoint lies
    // inside as well.
    template <class K>
    void Rect(const K&, QRect& rect, const TSlot& slot)
    {
        if (roundTrips(slot))
            rect = QRect(11, 22, 333, 444);
    }
    void MaxiRect(QRect& rect, const TSlot& slot) { Rect("Maxi", rect, slot); }
    void MiniPoint(QPoint& point, const TSlot& slot)
    {
        if (roundTrips(slot))
            point = QPoint(70, 80);
    }
    // Changes just the attributes that the collector records, plus the size; family, bold and
    // italic must differ from the defaults for the round trip to prove anything.
    template <class K>
    void Font(const K&, QFont& font, const TSlot& slot)
    {
        if (roundTrips(slot)) {
            font = QFont(QStringLiteral("Changed Sans"), 13);
            font.setBold(true);
            font.setItalic(true);
        }
    }

private:
    // Must select the same slots as the filter in roundTripValues. If it selected fewer, the
    // collector would list values that still have their defaults, and the round trip test would
    // fail on them.
    static bool roundTrips(const TSlot& slot) { return slot.Read && slot.Write && (slot.Modes & kTheater); }
    // Runs on through all walks made with the same changer, so values from the multimedia keys do
    // not repeat the numbers used for the table.
    int counter_ = 0;
};

// The two fonts differ so that a test can tell which of them a default came from. The screen is
// left at its default, which the "Layout 1920x1080" section in the cases relies on.
TTheaterSettingsContext theaterContext()
{
    TTheaterSettingsContext c;
    c.FormFont = QFont(QStringLiteral("Form Sans"), 9);
    c.DummyElementFont = QFont(QStringLiteral("Dummy Serif"), 12);
    c.MainPictureRect = QRect(300, 40, 800, 600);
    return c;
}

// Fills one object over the three reading moments, as a start does; a single moment would leave
// the values of the others at their defaults. Reading can also write: the show moment brings the
// version of the "Keys" section up to date.
TTheaterSettings readAll(TkxIniFile& ini, const TTheaterSettingsContext& c)
{
    TTheaterSettings s;
    for (M moment : {M::Create, M::Show, M::StartUp})
        ReadTheaterSettings(ini, moment, c, s);
    return s;
}

// Runs through all four writing moments with the same values, since a key is written only at the
// moments its slot names.
void writeAll(TkxIniFile& ini, const TTheaterSettingsContext& c, const TTheaterSettings& s)
{
    for (M moment : {M::Option, M::Close, M::Save, M::Destroy})
        WriteTheaterSettings(ini, moment, c, s);
}

// Reduces the settings to the values that are both read and written by the theater, so that two
// objects can be compared key by key. Values that are only written, or belong to the mini player
// alone, would differ after a read without being wrong.
std::map<QString, QString> roundTripValues(const TTheaterSettings& s)
{
    TCollector collector(
        [](const TSlot& slot) { return slot.Read && slot.Write && (slot.Modes & kTheater); });
    VisitTheaterSettings(s, ScreenLayoutSection(theaterContext().Screen), collector);
    VisitMultimediaKeys(s, collector);
    return collector.Values;
}

}  // namespace

TEST(TheaterSettings, StoredValuesAreReadAndClampedIntoTheirRanges)
{
    // Each row stores one text, reads at one moment and looks at one field. The field function
    // returns an int, so a row on a list can fold several elements into one number.
    struct Case {
        const char* name;
        M moment;
        const char* section;
        const char* key;
        const char* stored;
        std::function<int(const TTheaterSettings&)> field;
        int expected;
    };
    // For "01020304Ff" the first byte is 1 and the fifth 0xFF, so 1 * 0x100 + 0xFF = 0x1FF proves
    // both ends and the mixed case of the digits. One bad pair or a short text discards the whole
    // list, including the pairs that were good. BufferSize passes through without a clamp, and the
    // last row reads at the wrong moment on purpose and so finds the default of 70.
    const Case cases[] = {
        {"fade-over 50000 is 20000", M::Create, "AudioManager", "FadeOverDurationAuto", "50000",
         [](const auto& s) { return s.Audio.FadeOverDurationAuto; }, 20000},
        {"user fade-over 10 is 100", M::Create, "AudioManager", "FadeOverDurationUser", "10",
         [](const auto& s) { return s.Audio.FadeOverDurationUser; }, 100},
        {"gap detection start 50 is 200", M::Create, "AudioManager", "GapDetectionStart", "50",
         [](const auto& s) { return s.Audio.GapDetectionStart; }, 200},
        {"buffer size left to the engine", M::Create, "AudioManager", "BufferSize", "90000",
         [](const auto& s) { return s.Audio.BufferSize; }, 90000},
        {"text height 9 is 4", M::Create, "GUI", "TextHeightPlus", "9",
         [](const auto& s) { return s.Gui.TextHeightPlus; }, 4},
        {"scroll speed 10 is 60", M::Create, "Keys", "BrowserSpeedScroll", "10",
         [](const auto& s) { return s.Keys.BrowserSpeedScroll; }, 60},
        {"autosave minutes 1 is 5", M::Create, "Autosave", "spAutosaveTagsTimeout", "1",
         [](const auto& s) { return s.Autosave.TagsTimeout; }, 5},
        {"popular minutes 5 is 10", M::Create, "Filters", "PopularMinutes", "5",
         [](const auto& s) { return s.Filters.PopularMinutes; }, 10},
        {"bar states as hex pairs", M::Create, "FilterBars", "BarStates", "01020304Ff",
         [](const auto& s) { return s.BarStates[0] * 0x100 + s.BarStates[4]; }, 0x1FF},
        {"bar states with a bad pair: none", M::Create, "FilterBars", "BarStates", "0102zz0406",
         [](const auto& s) { return s.BarStates[0] + s.BarStates[4]; }, 0},
        {"bar states too short: none", M::Create, "FilterBars", "BarStates", "0102",
         [](const auto& s) { return s.BarStates[0]; }, 0},
        {"the 21st folder level", M::Create, "FilterBars", "FolderLevelStates",
         "010101010101010101010101010101010101010106", [](const auto& s) { return s.FolderLevelStates[20]; },
         6},
        {"forgotten days 5000 is 1000", M::Create, "Filters", "ForgottenDays", "5000",
         [](const auto& s) { return s.Filters.ForgottenDays; }, 1000},
        {"album count correction 7 is 2", M::Create, "Layout 1920x1080", "AlbumCountUserCorrection", "7",
         [](const auto& s) { return s.Layout.AlbumCountUserCorrection; }, 2},
        {"album count correction -3 is -2", M::Create, "Layout 1920x1080", "AlbumCountUserCorrection", "-3",
         [](const auto& s) { return s.Layout.AlbumCountUserCorrection; }, -2},
        {"sleep minutes 0 is 1", M::Create, "SleepTimer", "SuspendTimeout", "0",
         [](const auto& s) { return s.SleepTimer.SuspendTimeout; }, 1},
        {"auto-scroll delay 10 is 50", M::Show, "AlbumAnim", "AutoScrollDelay", "10",
         [](const auto& s) { return s.AlbumAnim.AutoScrollDelay; }, 50},
        {"exit animation 9000 is 4000", M::Show, "AlbumAnim", "ExitAnimDuration", "9000",
         [](const auto& s) { return s.AlbumAnim.ExitAnimDuration; }, 4000},
        {"lyrics transparency -5 is 0", M::Show, "Lyrics", "Transparency", "-5",
         [](const auto& s) { return s.Lyrics.Transparency; }, 0},
        {"lyrics brightness 20 is 100", M::Show, "Lyrics", "TextBrightness", "20",
         [](const auto& s) { return s.Lyrics.TextBrightness; }, 100},
        {"external player wait 99999 is 6000", M::Show, "ExtPlayer", "ExtPlayerWaitFor", "99999",
         [](const auto& s) { return s.ExtPlayer.ExtPlayerWaitFor; }, 6000},
        {"not a number keeps the default", M::Create, "AudioManager", "GapDetectVolume", "loud",
         [](const auto& s) { return s.Audio.GapDetectVolume; }, 30},
        {"a show value is not read at create", M::Create, "Lyrics", "Transparency", "200",
         [](const auto& s) { return s.Lyrics.Transparency; }, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's name is also its key, so every row starts without the values of the others.
        TkxIniFile ini(testKey(c.name));
        store(ini, c.section, c.key, c.stored);
        TTheaterSettings s;
        ReadTheaterSettings(ini, c.moment, theaterContext(), s);
        EXPECT_EQ(c.field(s), c.expected);
    }
}

TEST(TheaterSettings, TheVolumeIsReadOnlyWhileTheWaveVolumeIsOff)
{
    struct Case {
        const char* useWaveVolume;
        const char* volume;
        int expected;
    };
    // With the wave volume off, the stored volume is kept within 10 to 100; with it on, the stored
    // 5 is ignored and the default of 50 stays. All rows share one key, which works because each
    // overwrites both values.
    for (const Case& c :
         {Case {"0", "5", 10}, Case {"0", "250", 100}, Case {"0", "64", 64}, Case {"1", "5", 50}}) {
        SCOPED_TRACE(std::string(c.useWaveVolume) + " " + c.volume);
        TkxIniFile ini(testKey("Volume"));
        store(ini, "AudioManager", "UseWaveVolume", c.useWaveVolume);
        store(ini, "AudioManager", "Volume", c.volume);
        TTheaterSettings s;
        ReadTheaterSettings(ini, M::Create, theaterContext(), s);
        EXPECT_EQ(s.Audio.Volume, c.expected);
    }
}

TEST(TheaterSettings, TheChartsGroupStartsOffAndFilterFlagZeroOn)
{
    TkxIniFile ini(testKey("Filters"));
    // Stored as on, yet read as off: the first group is reset at every read, while the other three
    // come back as stored.
    store(ini, "Filters", "Groups", "1 0 1 1 ");
    QString flags;
    // Only flag 5 is stored as on. Flag 0 is stored as off and must still come back on, and 6 and
    // 56 show that its neighbours and the far flags keep their stored state.
    for (int i = 0; i < kFilterFlagCount; ++i)
        flags += i == 5 ? QStringLiteral("1 ") : QStringLiteral("0 ");
    ini.WriteString(QStringLiteral("Filters"), QStringLiteral("Enabled"), flags);
    TTheaterSettings s;
    ReadTheaterSettings(ini, M::Create, theaterContext(), s);
    EXPECT_EQ(s.Filters.Groups, (std::array<bool, 4> {false, false, true, true}));
    EXPECT_TRUE(s.Filters.Enabled[0]);
    EXPECT_TRUE(s.Filters.Enabled[5]);
    EXPECT_FALSE(s.Filters.Enabled[6]);
    EXPECT_FALSE(s.Filters.Enabled[56]);
}

TEST(TheaterSettings, AnOlderKeysSectionTakesBothMultimediaOptionsFromOneSwitch)
{
    struct Case {
        const char* name;
        const char* version;  // nullptr: none stored
        const char* useMMKeys;
        bool mmUse, mmHook;
        bool mmPlayPause;  // stored as 0 in every case
    };
    // Without a stored version, MMUse and MMHook both take the value of UseMMKeys, or true if that
    // is missing too, and MMPlayPause keeps its default. With version 1 the section's own keys
    // count and UseMMKeys is ignored.
    const Case cases[] = {
        {"older, switched off", nullptr, "0", false, false, true},
        {"older, no switch", nullptr, nullptr, true, true, true},
        {"current version reads its own keys", "1", "0", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TkxIniFile ini(testKey(c.name));
        if (c.version)
            store(ini, "Keys", "Version", c.version);
        if (c.useMMKeys)
            store(ini, "Keys", "UseMMKeys", c.useMMKeys);
        // The two stored options differ, so a result in which both are equal can only come from
        // the one switch.
        store(ini, "Keys", "MMUse", "1");
        store(ini, "Keys", "MMHook", "0");
        store(ini, "Keys", "MMPlayPause", "0");
        TTheaterSettings s;
        ReadTheaterSettings(ini, M::Show, theaterContext(), s);
        EXPECT_EQ(s.Keys.MMUse, c.mmUse);
        EXPECT_EQ(s.Keys.MMHook, c.mmHook);
        EXPECT_EQ(s.Keys.MMPlayPause, c.mmPlayPause);
        // The read itself raises the version, so from the next start on the section's own keys are
        // used.
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Keys"), QStringLiteral("Version"), 0), 1);
    }
}

TEST(TheaterSettings, EachScreenSizeKeepsItsOwnLayoutValues)
{
    TkxIniFile ini(testKey("Screens"));
    TTheaterSettingsContext wide = theaterContext();
    TTheaterSettingsContext small = theaterContext();
    small.Screen = QSize(1024, 600);
    TTheaterSettings s;
    // One object is written twice with different values; only the context's screen size separates
    // the two, because it names the section.
    s.Layout.AlbumCountUserCorrection = 2;
    s.Layout.CYBrowserSongs = 140;
    WriteTheaterSettings(ini, M::Save, wide, s);
    s.Layout.AlbumCountUserCorrection = -1;
    s.Layout.CYBrowserSongs = 80;
    WriteTheaterSettings(ini, M::Save, small, s);

    TTheaterSettings onWide, onSmall, onOther;
    ReadTheaterSettings(ini, M::Create, wide, onWide);
    ReadTheaterSettings(ini, M::Create, small, onSmall);
    TTheaterSettingsContext other = theaterContext();
    other.Screen = QSize(1280, 1024);
    ReadTheaterSettings(ini, M::Create, other, onOther);
    EXPECT_EQ(onWide.Layout.AlbumCountUserCorrection, 2);
    EXPECT_EQ(onWide.Layout.CYBrowserSongs, 140);
    EXPECT_EQ(onSmall.Layout.AlbumCountUserCorrection, -1);
    EXPECT_EQ(onSmall.Layout.CYBrowserSongs, 80);
    // A screen size that was never saved gets the defaults, not the values of the last or the
    // nearest size.
    EXPECT_EQ(onOther.Layout.AlbumCountUserCorrection, 0);
    EXPECT_EQ(onOther.Layout.CYBrowserSongs, 100);
    EXPECT_EQ(ScreenLayoutSection(QSize(1024, 600)), QStringLiteral("Layout 1024x600"));
}

TEST(TheaterSettings, TheMaxiWindowIsCentredByDefaultAndKeptOnASingleMonitor)
{
    struct Case {
        const char* name;
        int monitors;
        const char* left;  // nullptr: nothing stored
        QRect expected;
    };
    // Desktop 1920 x 1050: 680 x 630 centred; stored rectangles are 400 x 300.
    const Case cases[] = {
        {"default", 1, nullptr, QRect(620, 210, 680, 630)},
        {"off the left", 1, "-300", QRect(0, 100, 400, 300)},
        {"off the right", 1, "5000", QRect(1870, 100, 400, 300)},
        {"several monitors keep it", 2, "-1500", QRect(-1500, 100, 400, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TkxIniFile ini(testKey(c.name));
        if (c.left) {
            const int left = QByteArray(c.left).toInt();
            ini.WriteInteger(QStringLiteral("DisplayModes"), QStringLiteral("MaxiLeft"), left);
            ini.WriteInteger(QStringLiteral("DisplayModes"), QStringLiteral("MaxiTop"), 100);
            // Right and bottom are inclusive: left + 399 makes a width of 400, and 100 to 399 a
            // height of 300.
            ini.WriteInteger(QStringLiteral("DisplayModes"), QStringLiteral("MaxiRight"), left + 399);
            ini.WriteInteger(QStringLiteral("DisplayModes"), QStringLiteral("MaxiBottom"), 399);
        }
        TTheaterSettingsContext context = theaterContext();
        context.MonitorCount = c.monitors;
        TTheaterSettings s;
        ReadTheaterSettings(ini, M::Create, context, s);
        EXPECT_EQ(s.DisplayModes.Maxi, c.expected);
    }
}

TEST(TheaterSettings, PanelsHideWhenMaximisedByDefaultOnlyOnNarrowScreens)
{
    struct Case {
        QSize maximized;
        const char* stored;
        bool expected;
    };
    // A stored value wins over the default, as the last row shows on a wide screen. A maximised
    // size that is not known, the empty QSize(), counts as narrow.
    const Case cases[] = {
        {QSize(), nullptr, true},
        {QSize(1920, 1050), nullptr, false},
        {QSize(1280, 994), nullptr, true},
        {QSize(1920, 1050), "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximized.width());
        TkxIniFile ini(testKey("AutoHide"));
        // All rows use the same key, so the section is cleared first; otherwise the value stored
        // by one row could be read by another.
        ini.DeleteKey(QStringLiteral("GUI"));
        if (c.stored)
            store(ini, "GUI", "AutoHidePanelsWhenMaximized", c.stored);
        TTheaterSettingsContext context = theaterContext();
        context.MaximizedSize = c.maximized;
        TTheaterSettings s;
        ReadTheaterSettings(ini, M::Create, context, s);
        ReadTheaterSettings(ini, M::Show, context, s);
        EXPECT_EQ(s.Gui.AutoHidePanelsWhenMaximized, c.expected);
    }
}

TEST(TheaterSettings, EveryKeyThatIsReadAndWrittenSurvivesAClosingAndTheNextStart)
{
    TkxIniFile ini(testKey("RoundTrip"));
    const TTheaterSettingsContext c = theaterContext();
    // The first start: fresh defaults (and the "Keys" section is made current).
    TTheaterSettings first = readAll(ini, c);
    EXPECT_EQ(first.Gui.MainFont.family(), QStringLiteral("Form Sans"));
    EXPECT_EQ(first.Gui.DummyFont.family(), QStringLiteral("Dummy Serif"));
    // The family comes from the context's font but the size does not: the context asks for 12
    // points and the default is 8.
    EXPECT_EQ(first.Gui.DummyFont.pointSize(), 8);
    EXPECT_EQ(first.Layout.CustomRect, c.MainPictureRect);
    EXPECT_EQ(first.Colors[clrArtistAlbumInfo], (TColorPair {0x7D5D3A, 0xD5D2CA}));

    TChanger changer;
    // The changer works on the object in place, starting from what the first start produced, and
    // the multimedia keys need a walk of their own.
    VisitTheaterSettings(first, ScreenLayoutSection(c.Screen), changer);
    VisitMultimediaKeys(first, changer);
    // The rules that tie values together hold in any stored state.
    first.Filters.Groups[0] = false;
    // The changer turned this flag off, but a read always turns it on, so without this line the
    // filter flags would differ after the next start.
    first.Filters.Enabled[0] = true;
    // Has to be off for the volume to be read at all; 77 lies within 10 to 100 and is not the
    // default of 50.
    first.Audio.UseWaveVolume = false;
    first.Audio.Volume = 77;
    writeAll(ini, c, first);

    // Reads into a fresh object, so whatever matches below has passed through the store.
    const TTheaterSettings next = readAll(ini, c);
    const auto written = roundTripValues(first);
    const auto read = roundTripValues(next);
    // Guards against an empty walk: if the filter or the table lost its entries, the loop below
    // would have nothing to compare and would pass.
    EXPECT_GT(written.size(), 150u);
    for (const auto& [key, value] : written) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(read.count(key));
        EXPECT_EQ(read.at(key), value);
        // Compares with a default object as well. A value that was never changed would match after
        // the read even if its key were not written.
        EXPECT_NE(value, roundTripValues(TTheaterSettings()).at(key)) << "the changer left it unchanged";
    }
    EXPECT_EQ(next.Audio.Volume, 77);
}

TEST(TheaterSettings, WrittenOnlyValuesAreWrittenAtTheirMoment)
{
    TkxIniFile ini(testKey("WriteOnly"));
    const TTheaterSettingsContext c = theaterContext();
    TTheaterSettings s;
    s.Layout.MainTop = 123;
    s.ExtPlayer.CustomExe = QStringLiteral("/usr/bin/player");
    s.RatingsFile = QStringLiteral("Ratings.dat");
    s.AlbumCacheEnabled = true;
    // Closing writes the external player's path only; the layout and ratings values must still be
    // missing, which the fallbacks -1 and the empty text reveal.
    WriteTheaterSettings(ini, M::Close, c, s);
    EXPECT_EQ(ini.ReadString(QStringLiteral("ExtPlayer"), QStringLiteral("CustomExe"), {}),
              s.ExtPlayer.CustomExe);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Layout 1920x1080"), QStringLiteral("Main Top"), -1), -1);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Ratings"), QStringLiteral("File"), {}), QString());
    WriteTheaterSettings(ini, M::Save, c, s);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Layout 1920x1080"), QStringLiteral("Main Top"), -1), 123);
    // The fallback is false, so a true result means that the key was really written at the save
    // moment.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Image Loading"), QStringLiteral("LoadImagesThumbs"), false));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("AlbumAnim"), QStringLiteral("FadeMainImage"), false));
    // The last moment adds the ratings file and the cache switch, which were set before the first
    // write and held back until now.
    WriteTheaterSettings(ini, M::Destroy, c, s);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Ratings"), QStringLiteral("File"), {}), s.RatingsFile);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Cache"), QStringLiteral("Enabled"), false));
}

TEST(TheaterSettings, AMagnificationIsStoredOnlyWhenOneIsChosen)
{
    TkxIniFile ini(testKey("Choice"));
    const TTheaterSettingsContext c = theaterContext();
    TTheaterSettings s;
    s.Images.MaxImageMag = 3;
    WriteTheaterSettings(ini, M::Save, c, s);
    // -1 stands for no choice. The second save must skip the key, so the 3 from the first one is
    // still found.
    s.Images.MaxImageMag = -1;
    WriteTheaterSettings(ini, M::Save, c, s);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Images"), QStringLiteral("MaxImageMag"), 0), 3);
}

TEST(TheaterSettings, TheMiniPlayerReadsAndWritesOnlyItsOwnValues)
{
    TkxIniFile ini(testKey("Mini"));
    // The stored values are a mix: those the mini player uses, and a fade-over duration that
    // belongs to the theater and so must stay at its default of 5000 in spite of the stored 700.
    store(ini, "MiniPlayer", "AlwaysOnTop", "0");
    store(ini, "AudioManager", "ShowRemainingTime", "1");
    store(ini, "AudioManager", "FadeOverDurationAuto", "700");
    store(ini, "DisplayModes", "MiniX", "5000");
    store(ini, "DisplayModes", "MiniY", "-40");
    TTheaterSettingsContext mini = theaterContext();
    mini.MiniPlayer = true;
    TTheaterSettings s;
    ReadTheaterSettings(ini, M::Create, mini, s);
    EXPECT_FALSE(s.MiniPlayer.AlwaysOnTop);
    EXPECT_TRUE(s.Audio.ShowRemainingTime);
    EXPECT_EQ(s.Audio.FadeOverDurationAuto, 5000);
    // On a 1920 wide desktop x stops at 1900, so 20 pixels remain in view, and a negative y
    // becomes 0.
    EXPECT_EQ(s.DisplayModes.Mini, QPoint(1900, 0));  // kept on the one monitor

    s.MiniPlayer.UseMainColors = false;
    // A changed value that is not the mini player's: after the write its key must still be
    // missing, so the fallback of true comes back below.
    s.Audio.SingleBuffer = false;
    WriteTheaterSettings(ini, M::Close, mini, s);
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("MiniPlayer"), QStringLiteral("UseMainColors"), true));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("AudioManager"), QStringLiteral("SingleBuffer"), true));
}

// The strip's own colours start as the main scheme's play bar and top line, are kept by the
// mini player across its closing and next start, and are not the theater's to read or write.
TEST(TheaterSettings, TheMiniPlayersOwnColoursSurviveItsClosingAndAreNotTheTheaters)
{
    TkxIniFile ini(testKey("MiniColors"));
    // Clears colours left under this key, as the first read is meant to find nothing and fall back
    // to the scheme.
    ini.DeleteKey(QStringLiteral("MiniPlayer"));
    TTheaterSettingsContext mini = theaterContext();
    mini.MiniPlayer = true;
    TTheaterSettings first;
    ReadTheaterSettings(ini, M::Create, mini, first);
    const TColorElements scheme = DefaultColorElements();
    EXPECT_EQ(first.MiniPlayer.FontColor, scheme[clrPlayBar].Text);
    EXPECT_EQ(first.MiniPlayer.HeaderColor, scheme[clrTopMenuBar].Text);
    EXPECT_EQ(first.MiniPlayer.ControlsColor, scheme[clrPlayBarControls].Fill);

    first.MiniPlayer.FontColor = 0x0000FF;
    first.MiniPlayer.HeaderColor = 0xFFFFFF;  // the top of the range survives as an integer
    first.MiniPlayer.ControlsColor = 0;
    WriteTheaterSettings(ini, M::Close, mini, first);
    // Reads into a new object, so the three colours can only come from the store; 0 must be taken
    // as a colour and not as a missing value.
    TTheaterSettings next;
    ReadTheaterSettings(ini, M::Create, mini, next);
    EXPECT_EQ(next.MiniPlayer.FontColor, 0x0000FFu);
    EXPECT_EQ(next.MiniPlayer.HeaderColor, 0xFFFFFFu);
    EXPECT_EQ(next.MiniPlayer.ControlsColor, 0u);

    // The theater reads the same store but must end up with the scheme's colour, not the 0x0000FF
    // just saved. Its own change to 0x123456 is then lost on writing, and the stored colour stays.
    TTheaterSettings theater;
    ReadTheaterSettings(ini, M::Create, theaterContext(), theater);
    EXPECT_EQ(theater.MiniPlayer.FontColor, scheme[clrPlayBar].Text) << "the theater read the mini player's";
    theater.MiniPlayer.FontColor = 0x123456;
    WriteTheaterSettings(ini, M::Close, theaterContext(), theater);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("MiniPlayer"), QStringLiteral("FontColor"), -1), 0x0000FF)
        << "the theater wrote the mini player's";
}

TEST(TheaterSettings, TheMiniPlayerRestartMarkIsTakenOnce)
{
    TkxIniFile ini(testKey("Restart"));
    // Taking the mark reads and clears it in one call: nothing is there at first, a written mark
    // is reported once, and the second call finds it gone.
    EXPECT_FALSE(TakeMiniPlayerRestart(ini));
    WriteMiniPlayerRestart(ini, true);
    EXPECT_TRUE(TakeMiniPlayerRestart(ini));
    EXPECT_FALSE(TakeMiniPlayerRestart(ini));
}

TEST(TheaterColors, EachElementSitsAtItsSchemeFilePosition)
{
    // The elements serve directly as indexes into the info table and the default colours. Samples
    // from several places in the list expose an entry that was added or dropped in one of them,
    // since all later names would shift.
    const std::pair<TColorElement, const char*> expected[] = {
        {clrMain, "clrMain"},
        {clrArtistAlbumInfo, "clrArtistAlbumInfo"},
        {clrDummy, "clrDummy"},
        {clrHistoryBkgnd, "clrHistoryBkgnd"},
        {clrAlbumBrowserMirrorFont, "clrAlbumBrowserMirrorFont"},
        {clrABAlbumLabel, "clrABAlbumLabel"},
    };
    for (const auto& [element, key] : expected)
        EXPECT_STREQ(ColorElementInfos()[element].Key, key);
    const TColorElements colors = DefaultColorElements();
    EXPECT_EQ(colors[clrMain], (TColorPair {0xB5B9BA, 0x4A4A4A}));
    EXPECT_EQ(colors[clrABAlbumLabel], (TColorPair {0x040404, 0xC9C9C9}));
    EXPECT_EQ(ColorElementInfos()[clrDummy].Editable, TColorEditable::TextOnly);
}

namespace mini_exit_animation_settings {

// The mini player closes with the theater's exit animation: it reads "ExitAnim" and its duration
// at its show, and never writes them.
TEST(TheaterSettings, TheMiniPlayerReadsTheTheatersExitAnimationAndNeverWritesIt)
{
    TkxIniFile ini(testKey("MiniExitAnim"));
    const QString anim = QStringLiteral("AlbumAnim");
    ini.WriteSectionBool(anim, QStringLiteral("ExitAnim"), false);
    ini.WriteSectionInteger(anim, QStringLiteral("ExitAnimDuration"), 1500);
    TTheaterSettingsContext mini = theaterContext();
    mini.MiniPlayer = true;
    TTheaterSettings s;
    // The default must be on, or the false read from the store in the next step would prove
    // nothing.
    ASSERT_TRUE(s.AlbumAnim.ExitAnim);
    ReadTheaterSettings(ini, M::Show, mini, s);
    EXPECT_FALSE(s.AlbumAnim.ExitAnim);
    EXPECT_EQ(s.AlbumAnim.ExitAnimDuration, 1500);

    // Both values now differ from the stored ones, so a write at any of the three moments below
    // would be visible.
    s.AlbumAnim.ExitAnim = true;
    s.AlbumAnim.ExitAnimDuration = 3000;
    for (const M moment : {M::Close, M::Save, M::Destroy})
        WriteTheaterSettings(ini, moment, mini, s);
    // The fallback is the opposite of the stored value, so a key that had been deleted would be
    // noticed as well as one that had been overwritten.
    EXPECT_FALSE(ini.ReadBool(anim, QStringLiteral("ExitAnim"), true));
    EXPECT_EQ(ini.ReadInteger(anim, QStringLiteral("ExitAnimDuration"), 0), 1500);
}

}  // namespace mini_exit_animation_settings
