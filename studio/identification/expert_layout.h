#pragma once

#include "studio/identification/source_menus.h"

// The layout of the editing area that follows the layout options: which bars and buttons show,
// and the widths of the lookup bar's boxes. Pure functions; the window applies the results.

// What ApplyExpertLayout shows.
struct TExpertLayout {
    bool FileFilterBand = false;  // band 0 of the file bar
    bool CopyTextBand = false;  // band 3 of the file bar
    bool AutoCorrectButton = false;  // "Auto Correct" and its menu button
    bool ExpertSourceButtons = false;  // "Tags", "Filename", "Fingerprint", "Brainz Album" and their menus
    QString IdentifyCaption;  // "Identify File(s)", or empty while the expert bar shows
    QString SearchLookupCaption;  // "Search Brainz Album", or empty
    bool SubmissionBand = false;  // band 0 of the lookup bar (band 1 always shows)
    bool ArtistAlbumBand = false;  // band 2, the year label and the "Year:" and "Genre:" captions
    bool CompactAlbumPanel = false;  // the compact album panel
    bool AlbumBoxInAlbumsPanel = false;  // else the release box sits in the compact panel
};

TExpertLayout ApplyExpertLayout(const TSourcePanelState& state, bool editFieldsInBottomPanel);

// The measures LayoutLookupBar reads.
struct TLookupBarMetrics {
    int GroupWidth = 0;  // the lookup group
    bool AlbumBoxInAlbumsPanel = true;
    int AlbumSearchButtonWidth = 0;
    int VariousArtistsWidth = 0;  // the "VA" button
    int AlbumEditLeft = 0;
    int AlbumsPanelLeft = 0;
    int GenreBoxLeft = 0;  // read with the album box in the albums panel
    int RememberButtonWidth = 0;
};

// The lookup bar's boxes; a width of -1 is left as it is.
struct TLookupBarLayout {
    int ArtistEditWidth = -1;
    int TitleEditWidth = -1;
    int AlbumEditWidth = -1;
    int AlbumBoxWidth = -1;
    bool CompactPanelAtLeftEdge = false;  // the compact panel and the album box move to left 0
    int GenreBoxLeft = 0;
    int GenreBoxWidth = 0;
    int RememberButtonLeft = 0;
};

TLookupBarLayout LayoutLookupBar(const TLookupBarMetrics& m);

// The column-aligned bar over the file list: each field's panel (track, title, artist, album,
// year, genre, indexed as the source rules count fields) stands over the list columns that
// show it. Read from the list's 12 column widths (a hidden column counts 0), the width of the
// "Edit Album" button that follows the title panel, and the year panel's width, which the
// columns leave as it is.
struct TFieldPanelPlace {
    int Left = 0;
    int Width = 0;
};

struct TColumnAlignedBar {
    std::array<TFieldPanelPlace, 6> Fields;
    int EditAlbumButtonLeft = 0;  // where the copy-option panel stands in the copy text bar
    int RenameBoxLeft = 0;
};

TColumnAlignedBar AlignFieldPanels(const std::array<int, 12>& columnWidths, int editAlbumButtonWidth,
                                   int yearPanelWidth);

// Where the tag edits stand in their field panels at the top (left and width in the panel;
// each is as high as its panel). The genre panel stacks three boxes from its left edge, each
// 16 pixels narrower than the one under it so that the arrows of the two drop-downs show
// beside the genre edit, with "E" at the panel's right edge.
struct TFieldEditPlaces {
    TFieldPanelPlace Track, Title, Artist, Album, Year;
    TFieldPanelPlace MyGenres, GenreList, GenreEdit, EditGenres;
};

TFieldEditPlaces PlaceFieldEdits(const TColumnAlignedBar& bar, int editGenresButtonWidth);
