/*
 * Moves the studio window's state between the settings store and one plain struct. Reading starts
 * from the struct's defaults and offers each field's own value as the fallback; writing puts the
 * fields back under the same sections and keys, holding back the groups that the caller's flags
 * exclude. Both directions restore the caller's current section, because the list calls work on
 * the current one. Splitter positions bypass the struct, and a stored placement is fitted to the
 * screen in a separate step after reading.
 */
#include "studio/window/studio_settings.h"

#include "foundation/system/settings_store.h"

#include <algorithm>
#include <span>

namespace {

// Reading and writing share these section names, so a changed spelling would cut the window off
// from values already stored. "Persistence" is spelled out at its uses instead, once in each
// direction, and the two must match.
const QString kGuiMode = QStringLiteral("StudioGUIMode");
const QString kMove = QStringLiteral("Move Options");
const QString kRename = QStringLiteral("Rename Options");
const QString kFileName = QStringLiteral("Filename Options");
const QString kPanels = QStringLiteral("Panels");
const QString kColumns = QStringLiteral("Columns");
const QString kLayout = QStringLiteral("Layout");
const QString kLast = QStringLiteral("Last");
const QString kEditor = QStringLiteral("Editor");
const QString kSplitters = QStringLiteral("Splitter Positions2");

// Every access below names its section; the caller's current section comes back afterwards.
class TStudioSectionKeeper {
public:
    // Holds its own copy of the section name, since the store's current section changes while this
    // object lives. The settings object must outlive it.
    explicit TStudioSectionKeeper(TkxIniFile& settings) : settings_(settings), section_(settings.Section()) {}
    // Runs on every way out of the scope, an exception included.
    ~TStudioSectionKeeper() { settings_.SetSection(section_); }
    TStudioSectionKeeper(const TStudioSectionKeeper&) = delete;
    TStudioSectionKeeper& operator=(const TStudioSectionKeeper&) = delete;

private:
    TkxIniFile& settings_;
    QString section_;
};

bool studioReadBool(TkxIniFile& s, const QString& section, const char* key, bool value)
{
    return s.ReadBool(section, QLatin1String(key), value);
}
int studioReadInt(TkxIniFile& s, const QString& section, const char* key, int value)
{
    return s.ReadInteger(section, QLatin1String(key), value);
}
QString studioReadString(TkxIniFile& s, const QString& section, const char* key, const QString& value)
{
    return s.ReadString(section, QLatin1String(key), value);
}

// Fills the array in place, so it must already hold its defaults: elements the stored list does
// not reach keep them. Elements other than bool have to be int, or the span does not compile.
template <typename T, size_t N>
void studioReadList(TkxIniFile& s, const QString& section, const QString& key, std::array<T, N>& values)
{
    // The list calls take a key but no section, so the section is made current first and stays so
    // afterwards; the calling function's TStudioSectionKeeper undoes that.
    s.SetSection(section);
    // The branch not taken is discarded, as it would not compile for this element type. The last
    // argument is the index of the final element: 4 for the five tabs, 11 for the twelve columns.
    if constexpr (std::is_same_v<T, bool>)
        s.ReadBoolList(key, std::span<bool>(values), int(N) - 1);
    else
        s.ReadIntegerList(key, std::span<int>(values), int(N) - 1);
}

// Counterpart of studioReadList: a list comes back only under the same section, key and element
// type. It too leaves the section switched.
template <typename T, size_t N>
void studioWriteList(TkxIniFile& s, const QString& section, const QString& key,
                     const std::array<T, N>& values)
{
    s.SetSection(section);
    if constexpr (std::is_same_v<T, bool>)
        s.WriteBoolList(key, std::span<const bool>(values), int(N) - 1);
    else
        s.WriteIntegerList(key, std::span<const int>(values), int(N) - 1);
}

}  // namespace

// Initialises the Columns member, so a fresh struct has the same twelve widths in each of its
// seven rows. The array starts uninitialised and fill sets every row.
std::array<TColumnWidths, kColumnRows> TStudioWindowSettings::DefaultColumns()
{
    std::array<TColumnWidths, kColumnRows> rows;
    rows.fill(kDefaultColumnWidths);
    return rows;
}

TStudioWindowSettings ReadStudioWindowSettings(TkxIniFile& s)
{
    const TStudioSectionKeeper keep(s);
    TStudioWindowSettings v;
    v.CaseInsensitive = studioReadBool(s, kGuiMode, "StudioCaseInsensitive", v.CaseInsensitive);
    v.SwapPanels = studioReadInt(s, kGuiMode, "SwapPanels", v.SwapPanels);
    v.ShowBrainzSubmission = studioReadBool(s, kGuiMode, "ShowBrainzSubmission", v.ShowBrainzSubmission);
    v.ShowFilterBar = studioReadBool(s, kGuiMode, "ShowFilterBar", v.ShowFilterBar);
    v.ShowDetailedInfoBar = studioReadBool(s, kGuiMode, "ShowDetailedInfoBar", v.ShowDetailedInfoBar);
    v.ShowCopyTextBar = studioReadBool(s, kGuiMode, "ShowCopyTextBar", v.ShowCopyTextBar);
    v.BrainzBottom = studioReadBool(s, kGuiMode, "BrainzBottom", v.BrainzBottom);
    v.EditsBottom = studioReadBool(s, kGuiMode, "EditsBottom", v.EditsBottom);

    // Artist, Year, Album and Separator are keys in both sections, so only the section name keeps
    // the move and rename choices apart.
    v.MoveGenre = studioReadInt(s, kMove, "Genre", v.MoveGenre);
    v.MoveArtist = studioReadInt(s, kMove, "Artist", v.MoveArtist);
    v.MoveYear = studioReadInt(s, kMove, "Year", v.MoveYear);
    v.MoveAlbum = studioReadInt(s, kMove, "Album", v.MoveAlbum);
    v.MoveSeparator = studioReadString(s, kMove, "Separator", v.MoveSeparator);
    v.RenameArtist = studioReadInt(s, kRename, "Artist", v.RenameArtist);
    v.RenameYear = studioReadInt(s, kRename, "Year", v.RenameYear);
    v.RenameAlbum = studioReadInt(s, kRename, "Album", v.RenameAlbum);
    v.RenameTrack = studioReadInt(s, kRename, "Track", v.RenameTrack);
    v.RenameSong = studioReadInt(s, kRename, "Song", v.RenameSong);
    v.RenameSeparator = studioReadString(s, kRename, "Separator", v.RenameSeparator);

    v.AdditionalOptions = studioReadBool(s, kFileName, "Additional Options", v.AdditionalOptions);
    v.ReplaceInvalidWith = studioReadString(s, kFileName, "Replace Invalid With", v.ReplaceInvalidWith);
    v.Replace1 = studioReadString(s, kFileName, "Replace1", v.Replace1);
    v.ReplaceWith1 = studioReadString(s, kFileName, "ReplaceWith1", v.ReplaceWith1);
    v.Replace2 = studioReadString(s, kFileName, "Replace2", v.Replace2);
    v.ReplaceWith2 = studioReadString(s, kFileName, "ReplaceWith2", v.ReplaceWith2);
    // A value out of range is forced into the three known cases: 7 becomes 2 and -3 becomes 0.
    v.CharCase = std::clamp(studioReadInt(s, kFileName, "Char Case", v.CharCase), 0, 2);
    v.MaxLengthArtistChecked
        = studioReadBool(s, kFileName, "MaxLengthArtist Checked", v.MaxLengthArtistChecked);
    v.MaxLengthAlbumChecked = studioReadBool(s, kFileName, "MaxLengthAlbum Checked", v.MaxLengthAlbumChecked);
    v.MaxLengthTotalChecked = studioReadBool(s, kFileName, "MaxLengthTotal Checked", v.MaxLengthTotalChecked);
    v.CutWholeWords = studioReadBool(s, kFileName, "CutWholeWords", v.CutWholeWords);
    // The limits are read whether or not their check boxes are set, so a number survives while its
    // limit is switched off.
    v.MaxLengthArtist = studioReadInt(s, kFileName, "MaxLengthArtist", v.MaxLengthArtist);
    v.MaxLengthAlbum = studioReadInt(s, kFileName, "MaxLengthAlbum", v.MaxLengthAlbum);
    v.MaxLengthTotal = studioReadInt(s, kFileName, "MaxLengthTotal", v.MaxLengthTotal);

    v.FileFilter = studioReadBool(s, QStringLiteral("Persistence"), "FileFilter", v.FileFilter);

    studioReadList(s, kPanels, QStringLiteral("ShowImage"), v.ShowImage);
    studioReadList(s, kPanels, QStringLiteral("EditPanelPos2"), v.EditPanelPos2);
    studioReadList(s, kPanels, QStringLiteral("ImagePanelPos"), v.ImagePanelPos);
    v.Favorites = studioReadInt(s, kPanels, "Favorites", v.Favorites);
    for (int row = 0; row < kColumnRows; ++row)
        studioReadList(s, kColumns, QString::number(row), v.Columns[size_t(row)]);

    // These are the raw stored numbers; the window passes them through PlaceOnScreen before use,
    // and only when Width is above 0.
    v.Left = studioReadInt(s, kLayout, "Left", v.Left);
    v.Top = studioReadInt(s, kLayout, "Top", v.Top);
    v.Width = studioReadInt(s, kLayout, "Width", v.Width);
    v.Height = studioReadInt(s, kLayout, "Height", v.Height);
    v.Maximized = studioReadBool(s, kLayout, "Maximized", v.Maximized);

    v.LastSelected = studioReadString(s, kLast, "Selected", v.LastSelected);
    v.LastBase = studioReadString(s, kLast, "Base", v.LastBase);
    return v;
}

void WriteStudioWindowSettings(TkxIniFile& s, const TStudioWindowSettings& v, bool hasFolders, bool visible)
{
    const TStudioSectionKeeper keep(s);
    s.WriteSectionBool(kGuiMode, QStringLiteral("StudioCaseInsensitive"), v.CaseInsensitive);
    s.WriteSectionInteger(kGuiMode, QStringLiteral("SwapPanels"), v.SwapPanels);
    s.WriteSectionBool(kGuiMode, QStringLiteral("ShowBrainzSubmission"), v.ShowBrainzSubmission);
    s.WriteSectionBool(kGuiMode, QStringLiteral("ShowBrainzBars"), v.ShowBrainzBars);
    s.WriteSectionBool(kGuiMode, QStringLiteral("ShowFilterBar"), v.ShowFilterBar);
    s.WriteSectionBool(kGuiMode, QStringLiteral("ShowDetailedInfoBar"), v.ShowDetailedInfoBar);
    s.WriteSectionBool(kGuiMode, QStringLiteral("ShowCopyTextBar"), v.ShowCopyTextBar);
    s.WriteSectionBool(kGuiMode, QStringLiteral("BrainzBottom"), v.BrainzBottom);
    s.WriteSectionBool(kGuiMode, QStringLiteral("EditsBottom"), v.EditsBottom);

    // Without a shown folder the pair already in the store stays untouched.
    if (hasFolders) {
        s.WriteSectionString(kLast, QStringLiteral("Selected"), v.LastSelected);
        s.WriteSectionString(kLast, QStringLiteral("Base"), v.LastBase);
    }
    // A window that is not showing holds back more than its placement: the file filter and the
    // favourites setting are skipped as well.
    if (visible) {
        s.WriteSectionBool(kLayout, QStringLiteral("Maximized"), v.Maximized);
        // For a maximised window the earlier place and size stay in the store, so a normal size of
        // 900 x 600 saved before is still there at the next start, beside the maximised flag.
        if (!v.Maximized) {
            s.WriteSectionInteger(kLayout, QStringLiteral("Left"), v.Left);
            s.WriteSectionInteger(kLayout, QStringLiteral("Top"), v.Top);
            s.WriteSectionInteger(kLayout, QStringLiteral("Width"), v.Width);
            s.WriteSectionInteger(kLayout, QStringLiteral("Height"), v.Height);
        }
        s.WriteSectionInteger(kLayout, QStringLiteral("SplitMain"), v.SplitMain);
        s.WriteSectionBool(QStringLiteral("Persistence"), QStringLiteral("FileFilter"), v.FileFilter);
        s.WriteSectionInteger(kPanels, QStringLiteral("Favorites"), v.Favorites);
    }
    s.WriteSectionString(kEditor, QStringLiteral("LastBaseDir"), v.LastBaseDir);
    s.WriteSectionString(kEditor, QStringLiteral("LastSelDir"), v.LastSelDir);
    // Index 0 is a real entry and is written; -1 is skipped, which leaves the number from an
    // earlier run in place.
    if (v.LastFavorite >= 0)
        s.WriteSectionInteger(kEditor, QStringLiteral("LastFavorite"), v.LastFavorite);

    // From here on the values are written whatever the two flags say, so a window closed before it
    // showed still stores its panels, columns and naming options.
    s.WriteSectionInteger(kPanels, QStringLiteral("Folders2Horz"), v.Folders2Horz);
    s.WriteSectionInteger(kPanels, QStringLiteral("Folders2Vert"), v.Folders2Vert);
    studioWriteList(s, kPanels, QStringLiteral("ShowImage"), v.ShowImage);
    studioWriteList(s, kPanels, QStringLiteral("EditPanelPos2"), v.EditPanelPos2);
    studioWriteList(s, kPanels, QStringLiteral("ImagePanelPos"), v.ImagePanelPos);
    for (int row = 0; row < kColumnRows; ++row)
        studioWriteList(s, kColumns, QString::number(row), v.Columns[size_t(row)]);

    s.WriteSectionInteger(kMove, QStringLiteral("Genre"), v.MoveGenre);
    s.WriteSectionInteger(kMove, QStringLiteral("Artist"), v.MoveArtist);
    s.WriteSectionInteger(kMove, QStringLiteral("Year"), v.MoveYear);
    s.WriteSectionInteger(kMove, QStringLiteral("Album"), v.MoveAlbum);
    s.WriteSectionString(kMove, QStringLiteral("Separator"), v.MoveSeparator);
    s.WriteSectionInteger(kRename, QStringLiteral("Artist"), v.RenameArtist);
    s.WriteSectionInteger(kRename, QStringLiteral("Year"), v.RenameYear);
    s.WriteSectionInteger(kRename, QStringLiteral("Album"), v.RenameAlbum);
    s.WriteSectionInteger(kRename, QStringLiteral("Track"), v.RenameTrack);
    s.WriteSectionInteger(kRename, QStringLiteral("Song"), v.RenameSong);
    s.WriteSectionString(kRename, QStringLiteral("Separator"), v.RenameSeparator);

    s.WriteSectionBool(kFileName, QStringLiteral("Additional Options"), v.AdditionalOptions);
    s.WriteSectionString(kFileName, QStringLiteral("Replace Invalid With"), v.ReplaceInvalidWith);
    s.WriteSectionString(kFileName, QStringLiteral("Replace1"), v.Replace1);
    s.WriteSectionString(kFileName, QStringLiteral("ReplaceWith1"), v.ReplaceWith1);
    s.WriteSectionString(kFileName, QStringLiteral("Replace2"), v.Replace2);
    s.WriteSectionString(kFileName, QStringLiteral("ReplaceWith2"), v.ReplaceWith2);
    // Stored as lower + 2 x upper, which is the case number itself.
    s.WriteSectionInteger(kFileName, QStringLiteral("Char Case"), v.CharCase);
    s.WriteSectionBool(kFileName, QStringLiteral("MaxLengthArtist Checked"), v.MaxLengthArtistChecked);
    s.WriteSectionBool(kFileName, QStringLiteral("MaxLengthAlbum Checked"), v.MaxLengthAlbumChecked);
    s.WriteSectionBool(kFileName, QStringLiteral("MaxLengthTotal Checked"), v.MaxLengthTotalChecked);
    s.WriteSectionBool(kFileName, QStringLiteral("CutWholeWords"), v.CutWholeWords);
    s.WriteSectionInteger(kFileName, QStringLiteral("MaxLengthArtist"), v.MaxLengthArtist);
    s.WriteSectionInteger(kFileName, QStringLiteral("MaxLengthAlbum"), v.MaxLengthAlbum);
    s.WriteSectionInteger(kFileName, QStringLiteral("MaxLengthTotal"), v.MaxLengthTotal);
}

// The component name is the key, so renaming a splitter loses its stored position. No range is
// applied here: the window itself raises the main splitter's value to at least 30.
int ReadSplitterSetting(TkxIniFile& settings, const QString& splitterName, int defaultValue)
{
    return settings.ReadInteger(kSplitters, splitterName, defaultValue);
}

// The window calls this from a one-second one-shot timer, so a run of quick moves of one splitter
// ends in a single write. When a different splitter moves meanwhile, the earlier one is written at
// once.
void WriteSplitterSetting(TkxIniFile& settings, const QString& splitterName, int value)
{
    settings.WriteSectionInteger(kSplitters, splitterName, value);
}

// On a 1920 x 1080 screen a stored left 2500, top -40, width 150 and height 1500 become 1820, 0,
// 200 and 1080. Position and size are clamped separately, so a window may still reach past the
// right or bottom edge.
TStoredPlacement PlaceOnScreen(const TStoredPlacement& stored, int screenWidth, int screenHeight)
{
    // std::clamp needs a lower bound no greater than the upper one, and the inner std::max keeps
    // that true on a tiny screen: a screen width of 80 gives a left limit of 0 rather than -20,
    // and a width limit of 200.
    return {std::clamp(stored.Left, 0, std::max(0, screenWidth - 100)),
            std::clamp(stored.Top, 0, std::max(0, screenHeight - 100)),
            std::clamp(stored.Width, 200, std::max(200, screenWidth)),
            std::clamp(stored.Height, 200, std::max(200, screenHeight))};
}
