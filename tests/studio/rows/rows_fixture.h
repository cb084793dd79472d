#pragma once

#include "studio/rows/studio_rows.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// A file list in memory with a selection and a focus, the recording fakes of what the rows call,
// and a TStudioRows over them.

class TFakeRowList final : public TRowListView {
public:
    int Count() const override { return static_cast<int>(rows_.size()); }
    TFileRow& Row(int index) const override { return *rows_.at(static_cast<size_t>(index)); }
    bool IsSelected(int index) const override { return selected_.at(static_cast<size_t>(index)); }
    int SelectedCount() const override;
    int FocusedIndex() const override { return focused_; }

    TFileRow& Add(std::unique_ptr<TFileRow> row);
    void Select(std::initializer_list<int> indexes);
    // Focuses a row and makes it the only selected one, as a click does.
    void Click(int index);
    void SetFocus(int index) { focused_ = index; }
    void Clear();

private:
    std::vector<std::unique_ptr<TFileRow>> rows_;
    std::vector<bool> selected_;
    int focused_ = -1;
};

class TRecordingRowEvents final : public TRowEvents {
public:
    void RepaintRow(int index) override { Repainted.push_back(index); }
    void ShowFocusedFields() override { ++FocusedShown; }
    void AddJumpArtist(const QString& artist) override { JumpArtists.append(artist); }
    void AddJumpAlbum(const QString& album) override { JumpAlbums.append(album); }
    void RepaintLookupTracks() override { ++LookupRepaints; }

    std::vector<int> Repainted;
    int FocusedShown = 0;
    QStringList JumpArtists;
    QStringList JumpAlbums;
    int LookupRepaints = 0;
};

// Each source on or off per field (index field + 1; 0 is the source as a whole).
class TFakeSources final : public TInfoSources {
public:
    using TSwitches = std::array<bool, 7>;
    static TSwitches AllOn() { return {true, true, true, true, true, true, true}; }
    static TSwitches AllOff() { return {}; }

    bool UseTagSource(int field) const override { return At(Tag, field); }
    bool UseFileNameSource(int field) const override { return At(FileName, field); }
    bool UseFolderSource(int field) const override { return At(Folder, field); }
    bool UseFingerprintSource(int field) const override { return At(Fingerprint, field); }
    bool UseLookupSource(int field) const override { return At(Lookup, field); }

    TSwitches Tag = AllOn();
    TSwitches FileName = AllOff();
    TSwitches Folder = AllOff();
    TSwitches Fingerprint = AllOff();
    TSwitches Lookup = AllOff();

private:
    static bool At(const TSwitches& switches, int field)
    {
        return field >= -1 && field <= 5 && switches[static_cast<size_t>(field + 1)];
    }
};

// Names every row "<artist> - <title>.mp3" and records which rows it named.
class TRecordingNamer final : public TRowNamer {
public:
    bool NewNameForRow(TFileRow& row) override;
    std::vector<uint64_t> Named;
};

// An album loaded with an artist and title; ApplyLookupToRow records its calls and writes
// LookupTitle into the title of rows carrying the matched bit.
class TFakeLookup final : public TRowLookup {
public:
    void MatchLookupTracks(bool close, bool loose) override;
    bool ApplyLookupToRow(TFileRow& row) override;
    QString AlbumArtist() const override { return Artist; }
    QString AlbumTitle() const override { return Title; }

    QString Artist;
    QString Title;
    QString LookupTitle = QStringLiteral("Lookup Title");
    std::vector<uint64_t> Applied;
    int Matches = 0;
};

struct TRowData {
    TRowData(QString path, QString artist = {}, QString album = {}, QString title = {}, int track = 0,
             QString year = {}, QString genre = {}, bool withTag = true)
        : Path(std::move(path)), Artist(std::move(artist)), Album(std::move(album)), Title(std::move(title)),
          Track(track), Year(std::move(year)), Genre(std::move(genre)), WithTag(withTag)
    {}

    QString Path;  // under /music
    QString Artist;
    QString Album;
    QString Title;
    int Track = 0;
    QString Year;
    QString Genre;
    bool WithTag = true;
};

class TRowsFixture {
public:
    TRowsFixture();
    // Back to an empty list with every fake and option as at construction.
    void Reset();

    // A row as a fill lists it: the tag (unless data.WithTag is false), TagToRow, and a refresh
    // with nothing kept.
    TFileRow& Add(const TRowData& data);
    static std::unique_ptr<TMP3Tag> MakeTag(const TRowData& data);
    // The edit texts of a row's columns, as the tag pane shows the focused row.
    static TEditTexts EditsOf(const TFileRow& row);
    QStringList Column(int column) const;
    std::vector<uint32_t> States() const;

    TFakeRowList List;
    TRecordingRowEvents Events;
    TFakeSources Sources;
    TRecordingNamer Namer;
    TFakeLookup Lookup;
    // path -> identification record
    QHash<QString, TTrackFileInfoQuery> Identifications;
    std::vector<QString> IdentificationAsked;
    TStudioRows Rows;

private:
    static TRowServices Services(TRowsFixture& self);
    uint64_t nextId_ = 1;
};
