#pragma once

#include "studio/rows/file_row.h"
#include "studio/rows/row_services.h"
#include "studio/rows/studio_tabs.h"

#include <QSet>
#include <QString>

#include <array>
#include <cstdint>

// The rules by which the studio's file rows take their values: edits typed into the tag pane
// spread to other rows (edit_propagation.cpp), fields are fixed and released, rows are refilled
// from their information sources (row_refresh.cpp) and converted to and from their tag objects
// (row_conversion.cpp). Main thread only; rows without a tag object are skipped, never waited for.

// The "Edit Album" button's menu: which rows an edited artist, album, year or genre reaches.
enum class TEditMode { EditTrack, EditAlbumSimilar, EditAll };
// The copy-text option: releases reach only rows similar to the current one, or all.
enum class TCopyTextMode { All, Similar };
// How a file name of two parts is read ("Show Parser Info"): as artist and title unless the
// album-and-title rule is chosen. One part is always the title, three the artist, album and title.
enum class TNameParser { Disabled, ArtistTitle, AlbumTitle };

// The tag pane's seven edit fields, numbered as the edit timer's tag counts them.
enum class TEditField : int { Artist = 0, Album = 1, Year = 2, Track = 3, Title = 4, Comment = 5, Genre = 6 };
inline constexpr int kEditFieldCount = 7;
// The current texts of the seven edit fields, indexed by TEditField.
using TEditTexts = std::array<QString, kEditFieldCount>;

// The fields a use-for-all button names.
enum TUseFields : unsigned {
    ufArtist = 1,
    ufAlbum = 2,
    ufGenre = 4,
    ufYear = 8,
    ufAll = ufArtist | ufAlbum | ufGenre | ufYear,
};

// The window's options the rules read; the window keeps them current.
struct TRowOptions {
    int Tab = kTabEditTags;
    bool CaseInsensitive = false;  // "Case Insensitive" among the show options
    bool RenameFiles = false;  // the save option "rename files"
    TEditMode EditMode = TEditMode::EditAlbumSimilar;
    TCopyTextMode CopyText = TCopyTextMode::Similar;
    bool CurrentFolderIsArtist = false;
    bool ExpertInfoBar = false;
    TNameParser NameParser = TNameParser::Disabled;
    bool CloseMatch = false;  // the lookup's match options
    bool LooseMatch = false;
    // The shown folder's name taken apart (set at each folder change).
    QString FolderArtist;
    QString FolderAlbum;
};

// The collaborators; none is owned, all must outlive the TStudioRows.
struct TRowServices {
    TRowListView* List = nullptr;
    TRowEvents* Events = nullptr;
    TInfoSources* Sources = nullptr;
    TRowNamer* Namer = nullptr;
    TRowLookup* Lookup = nullptr;
    TIdentificationFinder FindIdentification;
};

struct TParsedName;

class TStudioRows {
public:
    explicit TStudioRows(const TRowServices& services);

    TRowOptions Options;

    // The focused row; without one the row last made current while it is still listed, else
    // the first selected row, else the first row; null for an empty list.
    TFileRow* CurrentRow();
    int CurrentIndex();

    // --- Edit propagation (edit_propagation.cpp) -------------------------------------------

    // The longest text an edit field gives the rows.
    static constexpr int kMaxEditLength = 255;
    // Whether the edit field's text (cut to kMaxEditLength) differs from the current row's
    // column of the field; false without a current row. Typing arms the edit timer only then.
    bool EditDiffersFromCurrent(TEditField field, const QString& text);
    // The edit timer's step: when the field's text differs from the current row's, it is cut to
    // kMaxEditLength and spread as a locked edit (the caller shows the field locked); false when
    // nothing was done.
    bool ApplyTypedEdit(TEditField field, TEditTexts edits);
    // Spreads the edit field's text to the rows. lockState is the field's lock state (0 open,
    // 3 locked): open releases the field's fixed value, locked applies the text. Track, title
    // and comment reach only the focused row when focusedOnly is set and at most one row is
    // selected. Nothing happens without a focused row.
    void ApplyFieldEdit(TEditField field, const TEditTexts& edits, bool focusedOnly, int lockState);
    // The row loop over firstRow..lastRow: with apply, rows chosen by the selection and the edit
    // mode take value into targetColumn and the fixed bit; without, the fixed bit is cleared and
    // the row refilled from its tag. compareColumn is -1 when rows are not chosen by similarity.
    void ApplyToRows(const QString& value, const QString& compareText, bool apply, int firstRow, int lastRow,
                     uint32_t fixedBit, int compareColumn, int targetColumn);
    // Fixes the fields (summary bits in mask) whose shown value came from a source, on the
    // selected rows, or without a multiple selection on the rows of the edited artist and album.
    void LockSourceValues(uint32_t mask, bool repaint, const TEditTexts& edits);
    // Releases the fixed bits in mask of `row`, or of every row (the selected ones when several
    // are selected), and refills them from their sources keeping everything else.
    void UnlockFields(TFileRow* row, uint32_t mask);
    // Copies the named edit fields into the rows that have a tag (the selected ones when several
    // are selected); with similar only into rows like the current one.
    void UseFieldForRows(unsigned fields, bool similar, const TEditTexts& edits);

    // --- Refresh from the sources (row_refresh.cpp) ----------------------------------------

    // Refills one row from its sources after masking its state word with keepMask (one of the
    // kKeep... masks); true when a column text or the state word changed. A row listed for the
    // first time takes TagToRow and then this with kKeepNothing.
    bool RefreshRow(TFileRow& row, bool useLookup, uint32_t keepMask);
    void RefreshAllRows(bool keepUser, bool skipMatch, bool lookupOnly, bool useLookup);
    // Marks every row whose new file name another row has too (ignoring case).
    void MarkDuplicateNames();
    // Before `removed` leaves the list: a single other row with its name loses the mark.
    void ForgetDuplicateName(const TFileRow& removed);
    // The tag artists and albums already given to the jump boxes; a new folder clears them.
    void ClearSeenNames();

    // --- Row and tag (row_conversion.cpp) --------------------------------------------------

    // Fills the columns that are not fixed by the user from the tag object.
    static void TagToRow(TFileRow& row);
    // Writes the row's columns into tag: all fields, or only the fixed ones.
    static void RowToTag(const TFileRow& row, TMP3Tag& tag, bool all);
    // Whether column (trimmed) differs from the tag's value; column -1 asks artist, album,
    // title, track, year, genre and, with withFileName, the file name.
    static bool RowFieldDiffers(const TFileRow& row, int column, bool withFileName);
    // The studio's case rule.
    bool TextsDiffer(const QString& a, const QString& b) const;
    static void UpdateSummaryBits(TFileRow& row);

private:
    bool ReceivesFieldValue(const TFileRow& row, bool current, bool selected, bool currentMatched,
                            int targetColumn, int compareColumn, const QString& compareText) const;
    void RememberCurrent(const TFileRow* row);
    void AddSeenNames(const TMP3Tag& tag);
    // The source rules of a refresh on the tag tabs; true when the row counts as changed
    // although neither its texts nor its state word did.
    bool ApplySources(TFileRow& row, bool useLookup);
    TParsedName ParseFileName(const TFileRow& row) const;
    void SetFieldFromSources(TFileRow& row, TRowField f, const TTrackFileInfoQuery* record,
                             const TParsedName& parsed);

    TRowServices services_;
    TRowListView& list_;
    TRowEvents& events_;
    uint64_t lastCurrentId_ = 0;
    bool hasLastCurrent_ = false;
    QSet<QString> seenArtists_;
    QSet<QString> seenAlbums_;
};
