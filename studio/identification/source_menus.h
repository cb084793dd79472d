#pragma once

#include "studio/rows/row_services.h"

#include <array>

// The information-source panel of the Edit Tags tab without its widgets: the checked states of
// the source menus, the down states of the source tool bar and the layout options, the five
// rules the row refresh asks (which source proposes which field), and what a click on a menu
// item or button changes. The window mirrors these states into its menus and buttons and reacts
// through TSourcePanelHost. Main thread only.

// The six field items of a menu, in the order the menus list them; Fields.at(f) for field f.
using TFieldChecks = std::array<bool, 6>;
inline constexpr TFieldChecks kAllFieldsChecked = {true, true, true, true, true, true};

// An item of the six-field menus ("Tags", "Fingerprint", the field part of "Brainz Album" and of
// "Auto Correct"): "All" (or "All Fields"), the six fields, "None" (or "No Fields").
enum class TFieldItem : int { All = 0, Track, Title, Artist, Album, Year, Genre, None };

// The "Filename" menu.
enum class TFileNameItem : int {
    FromFilenames = 0,
    FromFolders,
    CurrentFolderIsArtist,
    UseAll,
    Track,
    Title,
    Artist,
    Album,
    UseNone,
};

// The first five items of the "Auto Correct" menu: which sources fill in.
enum class TGuessSourceItem : int { UseTag = 0, FromFileName, FromFolder, FromIdentification, FromLookup };

// The match and ignore items of the "Brainz Album" menu.
enum class TLookupMatchItem : int { Close = 0, Normal, Loose, IgnoreArtist, IgnoreAlbum };

// The layout menu of "Expert Mode".
enum class TLayoutItem : int { Submission = 0, ArtistAlbum, FileFilter, ExpertInfo, CopyText };

struct TSourcePanelState {
    // Tool bar buttons.
    bool ExpertMode = false;
    bool AutoCorrect = true;
    bool Tags = true;
    bool FileName = true;
    bool Fingerprint = true;
    bool Lookup = true;

    // "Auto Correct" menu.
    bool GuessUseTag = true;
    bool GuessFromFileName = true;
    bool GuessFromFolder = true;
    bool GuessFromIdentification = true;
    bool GuessFromLookup = true;
    bool DontCorrectCase = true;
    bool LooseLookupMatching = false;
    TFieldChecks GuessFields = kAllFieldsChecked;

    // "Tags" menu.
    TFieldChecks TagFields = kAllFieldsChecked;

    // "Filename" menu; its field items are track, title, artist, album.
    bool FromFilenames = true;
    bool FromFolders = true;
    bool CurrentFolderIsArtist = false;
    std::array<bool, 4> FileNameFields = {true, true, true, true};

    // "Fingerprint" menu.
    TFieldChecks FingerprintFields = kAllFieldsChecked;

    // "Brainz Album" menu: the three match items form a radio group that a click can empty.
    bool CloseMatch = false;
    bool NormalMatch = true;
    bool LooseMatch = false;
    bool IgnoreArtist = false;
    bool IgnoreAlbum = false;
    TFieldChecks LookupFields = kAllFieldsChecked;

    // Show options and copy-text options.
    bool CaseInsensitive = true;
    bool CaseSensitive = false;
    bool CopyTextAll = false;
    bool CopyTextSimilar = true;

    // "VA" on the lookup bar: the album is by various artists.
    bool VariousArtists = false;

    // Layout menu.
    bool ShowSubmission = false;
    bool ShowArtistAlbum = true;
    bool ShowFileFilter = false;
    bool ExpertInfoBar = false;
    bool ShowCopyText = false;
};

// The five source rules over a panel state (which must outlive it); field is -1 for the source
// as a whole or 0..5 (track, title, artist, album, year, genre).
class TPanelInfoSources final : public TInfoSources {
public:
    explicit TPanelInfoSources(const TSourcePanelState& state) : state_(state) {}
    bool UseTagSource(int field) const override;
    bool UseFileNameSource(int field) const override;
    bool UseFolderSource(int field) const override;
    bool UseFingerprintSource(int field) const override;
    bool UseLookupSource(int field) const override;

private:
    const TSourcePanelState& state_;
};

// What the window does after a click changed the panel's state.
class TSourcePanelHost {
public:
    virtual ~TSourcePanelHost() = default;
    // The sources are applied again as when a source button is clicked; with resort the file list
    // is sorted again afterwards.
    virtual void ApplySources(bool resort) = 0;
    // The lookup search runs again as if "Search Brainz Album" was clicked.
    virtual void SearchLookupAlbum() = 0;
    // All rows refreshed keeping user values; with lookup values (and the lookup fields of the
    // focused row shown again, the track list repainted) or without a new lookup match.
    virtual void RefreshAllRows(bool withLookup) = 0;
    // The copy-text button's caption changed ("All" or "Similar").
    virtual void ShowCopyTextCaption(const QString& caption) = 0;
    // The expert layout is to be applied again (ApplyExpertLayout, then LayoutLookupBar).
    virtual void ApplyExpertLayout() = 0;
};

// The panel: its state and the click handlers. The host is not owned and must outlive it.
class TSourcePanel {
public:
    explicit TSourcePanel(TSourcePanelHost& host) : host_(host), sources_(State) {}

    TSourcePanelState State;

    // The rules over State, for the row refresh.
    const TInfoSources& Sources() const { return sources_; }

    // The saved case rule at window start: "Don't correct upper/lowercase mismatch" and "Case
    // Insensitive" take it, "Case Sensitive" its opposite. Nothing is refreshed.
    void SetCaseRule(bool caseInsensitive);

    void TagInfoClick(TFieldItem item);
    void FileNameInfoClick(TFileNameItem item);
    void FingerprintInfoClick(TFieldItem item);
    void LookupFieldsClick(TFieldItem item);
    void LookupMatchClick(TLookupMatchItem item);
    void LooseLookupMatchingClick();
    void AutoCorrectClick();
    void GuessSourceClick(TGuessSourceItem item);
    void GuessFieldsClick(TFieldItem item);
    void DontCorrectCaseClick();
    void CaseClick(bool insensitiveItem);
    void CopyTextClick(bool allItem);
    void VariousArtistsClick();
    void ExpertModeClick();
    void LayoutItemClick(TLayoutItem item);
    // The layout options as the window's settings kept them ("Show Brainz artist && album"
    // always starts checked); "Expert Mode" is down exactly when all five are checked. Nothing
    // is applied.
    void RestoreLayout(bool submission, bool fileFilter, bool expertInfo, bool copyText);

private:
    void deriveExpertMode();

    TSourcePanelHost& host_;
    TPanelInfoSources sources_;
};
