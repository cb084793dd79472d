#pragma once

#include "tags/toolkit/track_file_info.h"

#include <QString>

#include <functional>
#include <memory>

class TFileRow;

// What the rows ask of the rest of the studio: the list that holds them, the window's reactions,
// which information source is on for which field, the rename preview and the album lookup. The
// window implements these; until the source panel, the renaming and the lookup are built, the
// defaults below stand in for them. All calls are made on the main thread.

// The file list as the row rules see it.
class TRowListView {
public:
    virtual ~TRowListView() = default;
    virtual int Count() const = 0;
    // The row of list item `index` (0 <= index < Count()), never null.
    virtual TFileRow& Row(int index) const = 0;
    virtual bool IsSelected(int index) const = 0;
    virtual int SelectedCount() const = 0;
    // -1 when no item has the focus.
    virtual int FocusedIndex() const = 0;
};

// The window's side of a change of rows.
class TRowEvents {
public:
    virtual ~TRowEvents() = default;
    virtual void RepaintRow(int index) = 0;
    // The tag pane shows the focused row again.
    virtual void ShowFocusedFields() = 0;
    // A tag artist (album) not seen before in this folder: for the jump box and the web pane.
    virtual void AddJumpArtist(const QString& artist) = 0;
    virtual void AddJumpAlbum(const QString& album) = 0;
    // The lookup's track list is to be drawn again.
    virtual void RepaintLookupTracks() = 0;
};

// Fields of the source rules: the source as a whole, or one field.
enum TSourceField : int {
    sfWhole = -1,
    sfTrack = 0,
    sfTitle = 1,
    sfArtist = 2,
    sfAlbum = 3,
    sfYear = 4,
    sfGenre = 5,
};

// Which information source proposes values for which field.
class TInfoSources {
public:
    virtual ~TInfoSources() = default;
    virtual bool UseTagSource(int field) const = 0;
    virtual bool UseFileNameSource(int field) const = 0;
    virtual bool UseFolderSource(int field) const = 0;
    virtual bool UseFingerprintSource(int field) const = 0;
    virtual bool UseLookupSource(int field) const = 0;
};

// Until the source panel exists: the file's own tag for every field, no other source.
class TTagOnlySources final : public TInfoSources {
public:
    bool UseTagSource(int field) const override;
    bool UseFileNameSource(int) const override { return false; }
    bool UseFolderSource(int) const override { return false; }
    bool UseFingerprintSource(int) const override { return false; }
    bool UseLookupSource(int) const override { return false; }
};

// The rename preview of a row.
class TRowNamer {
public:
    virtual ~TRowNamer() = default;
    // Puts the row's new file name into column 10 and sets the file-name bit when it differs
    // from the current name, else clears it; true when the column or the bit changed.
    virtual bool NewNameForRow(TFileRow& row) = 0;
};

// Until renaming exists: the new name is the current one.
class TKeepFileNameNamer final : public TRowNamer {
public:
    bool NewNameForRow(TFileRow& row) override;
};

// The loaded album of the album lookup.
class TRowLookup {
public:
    virtual ~TRowLookup() = default;
    // Assigns the album's tracks to the list's rows.
    virtual void MatchLookupTracks(bool close, bool loose) = 0;
    // Writes the row's matched track into it; true when the row changed.
    virtual bool ApplyLookupToRow(TFileRow& row) = 0;
    // The loaded album's artist and title; empty without one.
    virtual QString AlbumArtist() const = 0;
    virtual QString AlbumTitle() const = 0;
};

// Until the lookup exists: no album is ever loaded.
class TNoLookup final : public TRowLookup {
public:
    void MatchLookupTracks(bool, bool) override {}
    bool ApplyLookupToRow(TFileRow&) override { return false; }
    QString AlbumArtist() const override { return {}; }
    QString AlbumTitle() const override { return {}; }
};

// The cached fingerprint identification of a file, or null (owned by the caller).
using TIdentificationFinder = std::function<std::unique_ptr<TTrackFileInfoQuery>(const QString& path)>;
// The identification cache of the fingerprint client.
TIdentificationFinder CachedIdentificationFinder();
