#pragma once

#include "studio/rows/edit_options.h"
#include "studio/rows/file_row.h"
#include "studio/rows/row_services.h"

#include <QString>

// The rules of a save that need no file: which rows a save reaches, whether a row has anything
// to save, the Save All question, the "Save Album" button's caption and state, and which tag
// versions a file gets. Functions over rows; main thread.

// The save-options menu of the "Save Album" button.
struct TSaveMenu {
    bool SaveTrack = false;  // mnSaveTrack
    bool SaveAlbum = true;  // mnSaveAlbum
    bool SaveSimilar = false;  // mnSaveSimilar
    bool SaveAll = false;  // mnSaveAll
    bool RenameFiles = false;  // mnSaveOptionsRenameFiles, "and rename files"
    bool RemoveFromView = false;  // mnSaveOptionsRemoveFromView, "and remove from view"
};

// The rows one save reaches.
struct TSaveScope {
    bool Single = false;  // the focused row only
    bool All = false;  // every row
    bool AlbumMode = false;  // the rows matched to the lookup album
    bool SelectedOnly = false;  // several rows selected: those, whatever else is set
};

// The scope from the button's flags and the menu; `current` is the current row (may be null).
TSaveScope DecideSaveScope(const TSaveMenu& menu, bool single, bool all, const TRowListView& list,
                           const TFileRow* current);
// Whether list item `index` is saved (rows without a tag never are).
bool RowInSaveScope(const TRowListView& list, int index, const TSaveScope& scope);

// Save All asks first when the list has more rows than this.
inline constexpr int kSaveAllSilentRows = 24;
bool SaveAllAsks(int rowCount);
QString SaveAllQuestionTitle();  // "Save All"
QString SaveAllQuestionText(int rowCount);  // "<n> items will be updated.\nDo you want to proceed ?"

// What a row has to save. A field counts when its column (trimmed) differs from the tag's
// value. The comment counts too: left out, a row whose only edit is its comment would lose the
// edit and its marks at the save without a word, the text the user typed gone.
struct TRowChanges {
    bool Any = false;  // a tag field, the comment or the file name
    bool Tags = false;  // a tag field or the comment
};
TRowChanges RowSaveChanges(const TFileRow& row);

// The "Save Album" button.
inline constexpr uint32_t kPendingChangeBits = 0xCEEEEEE;
QString SaveButtonCaption(const TSaveMenu& menu, const TRowListView& list);
bool SaveButtonEnabled(const TSaveMenu& menu, const TRowListView& list);

// A field does not fit an ID3v1 tag: title, artist, album or comment over 30 characters, or a
// genre that is not a name of the genre table.
bool NeedsID3v2(const TMP3Tag& tag);
// Sets the versions newTag writes from what oldTag (the file before the save) had and the "Add
// Tag V1" and "Add Tag V2" choices. A version the file has is always written again ("Never"
// adds none, it removes none). An mp3 file without any tag (whose audio frames were found)
// gets ID3v2, and ID3v1 too with V1 "Always". Otherwise a missing version is added with "Always", and with "Smart": ID3v2 when a
// field does not fit ID3v1 (NeedsID3v2) or no ID3v1 is written, ID3v1 when V2 is "Never".
// Other file types keep the versions they report. True when the write adds or rewrites a tag
// so that a player holding the file must stop first.
bool DecideTagVersions(const TMP3Tag& oldTag, TMP3Tag& newTag, const TTagWritePolicy& policy);
