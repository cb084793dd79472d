/*
 * Provides the in-memory list and the recording fakes that a TStudioRows is run against, and the
 * fixture that ties them together. Services collects pointers to the fixture's own members, so
 * calls made by Rows land in fakes whose records a test can read. Add puts a row through listing,
 * TagToRow and a refresh, and Reset empties everything in place between cases.
 */
#include "tests/studio/rows/rows_fixture.h"

#include <algorithm>

int TFakeRowList::SelectedCount() const
{
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

// Keeps rows_ and selected_ the same length, as both are read with one index. The returned
// reference survives later additions, because the vector moves only the owning pointers, and ends
// with Clear.
TFileRow& TFakeRowList::Add(std::unique_ptr<TFileRow> row)
{
    rows_.push_back(std::move(row));
    selected_.push_back(false);
    return *rows_.back();
}

// Replaces the selection instead of adding to it. An index out of range throws from at(), by which
// time the old selection is already gone.
void TFakeRowList::Select(std::initializer_list<int> indexes)
{
    std::fill(selected_.begin(), selected_.end(), false);
    for (const int i : indexes)
        selected_.at(static_cast<size_t>(i)) = true;
}

void TFakeRowList::Clear()
{
    rows_.clear();
    selected_.clear();
    focused_ = -1;
}

void TFakeRowList::Click(int index)
{
    // Select comes first, so a bad index throws before the focus moves.
    Select({index});
    focused_ = index;
}

// Makes two separate comparisons. The result tells whether the shown name changed, while the state
// bit tells whether that name differs from row.FileName(). A second call with the same artist and
// title therefore returns false and leaves the bit as it was.
bool TRecordingNamer::NewNameForRow(TFileRow& row)
{
    Named.push_back(row.Id);
    const QString name
        = row.Texts[kColArtist] + QStringLiteral(" - ") + row.Texts[kColTitle] + QStringLiteral(".mp3");
    const bool changed = row.Texts[kColFileName] != name;
    row.Texts[kColFileName] = name;
    if (name != row.FileName())
        row.State |= kFileNameBit;
    else
        row.State &= ~kFileNameBit;
    return changed;
}

void TFakeLookup::MatchLookupTracks(bool, bool)
{
    ++Matches;
}

bool TFakeLookup::ApplyLookupToRow(TFileRow& row)
{
    // Recorded before the checks, so Applied also lists rows that were refused for lacking the
    // matched bit or having a fixed title.
    Applied.push_back(row.Id);
    if (!row.HasBits(kLookupMatchedBit) || row.IsFixed(TRowField::Title))
        return false;
    const bool changed = row.Texts[kColTitle] != LookupTitle;
    row.Texts[kColTitle] = LookupTitle;
    // The source bit needs a tag whose title differs, and it is only set here, not cleared. A row
    // without a tag still gets the new title.
    if (row.Tag && row.Tag->Title() != LookupTitle)
        row.State |= LookupBit(TRowField::Title);
    return changed;
}

TRowServices TRowsFixture::Services(TRowsFixture& self)
{
    TRowServices services;
    services.List = &self.List;
    services.Events = &self.Events;
    services.Sources = &self.Sources;
    services.Namer = &self.Namer;
    services.Lookup = &self.Lookup;
    services.FindIdentification = [&self](const QString& path) -> std::unique_ptr<TTrackFileInfoQuery> {
        // Noted before the search, so paths without a record are counted as asked for too.
        self.IdentificationAsked.push_back(path);
        const auto found = self.Identifications.constFind(path);
        if (found == self.Identifications.cend())
            return nullptr;
        auto record = std::make_unique<TTrackFileInfoQuery>();
        // Copies only the TTrackFileInfo part; whatever the query type adds keeps its default.
        static_cast<TTrackFileInfo&>(*record) = found.value();
        return record;
    };
    return services;
}

// Rows is declared after the fakes, so they are already constructed when Services takes their
// addresses.
TRowsFixture::TRowsFixture() : Rows(Services(*this))
{}

// Assigns to the members and does not replace them, because Rows holds their addresses. nextId_
// runs on, so an id from before a reset is not given out again.
void TRowsFixture::Reset()
{
    List.Clear();
    Events = TRecordingRowEvents();
    Sources = TFakeSources();
    Namer.Named.clear();
    Lookup = TFakeLookup();
    Identifications.clear();
    IdentificationAsked.clear();
    Rows.Options = TRowOptions();
    Rows.ClearSeenNames();
}

std::unique_ptr<TMP3Tag> TRowsFixture::MakeTag(const TRowData& data)
{
    auto tag = std::make_unique<TMP3Tag>();
    tag->SetFilePath(QStringLiteral("/music/") + data.Path);
    tag->SetArtist(data.Artist);
    tag->SetAlbum(data.Album);
    tag->SetTitle(data.Title);
    tag->SetTrackNumber(data.Track);
    tag->SetYear(data.Year);
    tag->SetGenreText(data.Genre);
    tag->Duration = 185;
    tag->SetBitrate(192);
    tag->Valid = true;
    return tag;
}

TFileRow& TRowsFixture::Add(const TRowData& data)
{
    auto row = std::make_unique<TFileRow>();
    row->Id = nextId_++;
    row->FullPath = QStringLiteral("/music/") + data.Path;
    row->FileSize = 4'000'000;
    // 4,000,000 / 1,024 = 3,906.25, rounded up to 3,907.
    row->SizeText = QStringLiteral("3,907 KB");
    if (data.WithTag)
        row->Tag = MakeTag(data);
    // The row is listed before it is filled and refreshed, and the rest works on the listed
    // object, since ownership has moved to the list.
    TFileRow& added = List.Add(std::move(row));
    TStudioRows::TagToRow(added);
    Rows.RefreshRow(added, true, kKeepNothing);
    return added;
}

TEditTexts TRowsFixture::EditsOf(const TFileRow& row)
{
    // Edit texts are indexed by TEditField and row texts by column, so each field is mapped by
    // name and neither order may be assumed to match the other.
    TEditTexts edits;
    edits[static_cast<size_t>(TEditField::Artist)] = row.Texts[kColArtist];
    edits[static_cast<size_t>(TEditField::Album)] = row.Texts[kColAlbum];
    edits[static_cast<size_t>(TEditField::Year)] = row.Texts[kColYear];
    edits[static_cast<size_t>(TEditField::Track)] = row.Texts[kColTrack];
    edits[static_cast<size_t>(TEditField::Title)] = row.Texts[kColTitle];
    edits[static_cast<size_t>(TEditField::Comment)] = row.Texts[kColComment];
    edits[static_cast<size_t>(TEditField::Genre)] = row.Texts[kColGenre];
    return edits;
}

QStringList TRowsFixture::Column(int column) const
{
    QStringList texts;
    for (int i = 0; i < List.Count(); ++i)
        texts.append(List.Row(i).Texts[static_cast<size_t>(column)]);
    return texts;
}

std::vector<uint32_t> TRowsFixture::States() const
{
    std::vector<uint32_t> states;
    for (int i = 0; i < List.Count(); ++i)
        states.push_back(List.Row(i).State);
    return states;
}
