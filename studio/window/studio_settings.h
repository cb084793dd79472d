#pragma once

// What the studio window keeps in the settings between runs: read when the window is made and
// first shown, written when it closes. Every value has its default here, so a first start and a
// start with a damaged or partial section read the same as a fresh install would. Main thread
// (the settings object is not guarded).

#include <QString>

#include <array>

class TkxIniFile;

// The file list's columns and their default widths.
inline constexpr int kStudioColumnCount = 12;
using TColumnWidths = std::array<int, kStudioColumnCount>;
inline constexpr TColumnWidths kDefaultColumnWidths = {20, 28, 120, 50, 65, 45, 100, 100, 40, 70, 220, 60};
// One row of widths per main tab and two spare rows, as stored ("0" .. "6").
inline constexpr int kColumnRows = 7;
// The main tabs that keep a picture pane and edit-panel positions of their own.
inline constexpr int kPanelTabs = 5;

struct TStudioWindowSettings {
    // "StudioGUIMode"
    bool CaseInsensitive = true;
    int SwapPanels = 0;
    bool ShowBrainzSubmission = false;
    bool ShowFilterBar = false;
    bool ShowDetailedInfoBar = false;
    bool ShowCopyTextBar = false;
    bool ShowBrainzBars = true;  // written only: the bars always show at the next start
    bool BrainzBottom = false;
    bool EditsBottom = false;

    // "Move Options" and "Rename Options": check box states 0 unchecked, 1 checked, 2 grayed.
    int MoveGenre = 0, MoveArtist = 1, MoveYear = 1, MoveAlbum = 2;
    QString MoveSeparator = QStringLiteral(" - ");
    int RenameArtist = 1, RenameYear = 0, RenameAlbum = 1, RenameTrack = 1, RenameSong = 1;
    QString RenameSeparator = QStringLiteral(" - ");

    // "Filename Options"
    bool AdditionalOptions = false;
    QString ReplaceInvalidWith = QStringLiteral(" ");
    QString Replace1, ReplaceWith1, Replace2, ReplaceWith2;
    int CharCase = 0;  // 0 keep, 1 lower case, 2 upper case
    bool MaxLengthArtistChecked = false, MaxLengthAlbumChecked = false, MaxLengthTotalChecked = false;
    bool CutWholeWords = false;
    int MaxLengthArtist = 20, MaxLengthAlbum = 20, MaxLengthTotal = 60;

    // "Persistence": the list shows audio files only.
    bool FileFilter = true;

    // "Panels", per main tab: the picture pane shown, the bar over the lower panel (spFilesImage)
    // and the one beside the picture pane (spFiles), in pixels; 0 is no position remembered.
    std::array<bool, kPanelTabs> ShowImage = {true, true, true, true, true};
    std::array<int, kPanelTabs> EditPanelPos2 = {0, 0, 0, 0, 0};
    std::array<int, kPanelTabs> ImagePanelPos = {0, 0, 0, 0, 0};
    int Favorites = 0;
    int Folders2Horz = 0;  // written only
    int Folders2Vert = 0;  // written only

    // "Columns"
    std::array<TColumnWidths, kColumnRows> Columns = DefaultColumns();

    // "Layout": Width 0 means no placement was stored.
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Maximized = false;
    int SplitMain = 0;  // written only

    // "Last": where "*last*" returns to.
    QString LastSelected, LastBase;

    // "Editor" (written only); LastFavorite -1 writes nothing.
    QString LastBaseDir, LastSelDir;
    int LastFavorite = -1;

    static std::array<TColumnWidths, kColumnRows> DefaultColumns();
};

// Reads every key; missing ones keep the defaults above. A stored list shorter than its row
// keeps the defaults of the rest, a longer one is cut.
TStudioWindowSettings ReadStudioWindowSettings(TkxIniFile& settings);
// Writes every key (the "Last" and "Layout" sections only when hasFolders / visible; "Layout"'s
// place and size only for a window that is not maximised), leaving the current section as it was.
void WriteStudioWindowSettings(TkxIniFile& settings, const TStudioWindowSettings& values, bool hasFolders,
                               bool visible);

// Section "Splitter Positions2": a splitter's stored position under its component name.
int ReadSplitterSetting(TkxIniFile& settings, const QString& splitterName, int defaultValue);
void WriteSplitterSetting(TkxIniFile& settings, const QString& splitterName, int value);

// Where a stored placement puts the window on a screen of that size: left and top within
// 0..size - 100 (so at least 100 pixels of the top-left corner stay visible), width and height
// within 200..size.
struct TStoredPlacement {
    int Left, Top, Width, Height;
    bool operator==(const TStoredPlacement&) const = default;
};
TStoredPlacement PlaceOnScreen(const TStoredPlacement& stored, int screenWidth, int screenHeight);
