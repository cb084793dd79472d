/*
 * Fills the rows' columns from the sources that are switched on and keeps the state bits in step.
 * RefreshAllRows walks the list, RefreshRow masks a row's state word, ApplySources gathers the
 * identification and the parsed name, and SetFieldFromSources picks one value per field. The
 * identification comes first, then the name, then the tag, but a non-empty tag value outranks the
 * name while the tag source is on. The lookup writes on top of these, and duplicate names are
 * marked last because that needs the new names of the whole list.
 */
#include "studio/rows/studio_rows.h"
#include "studio/rows/tag_fields.h"

#include <QHash>

#include <optional>

// What the file's name (and its folder's) proposes, already limited to the enabled sources.
struct TParsedName {
    int Track = 0;  // 0: none
    std::optional<QString> Title;
    std::optional<QString> Artist;
    std::optional<QString> Album;

    // A usable proposal for the field: a track number above 0, a non-empty text.
    std::optional<QString> For(TRowField f) const
    {
        const std::optional<QString>* text = nullptr;
        switch (f) {
        case TRowField::Track:
            return Track > 0 ? std::optional<QString>(TTrackFileInfo::FormatTrackNumber(Track))
                             : std::nullopt;
        case TRowField::Title:
            text = &Title;
            break;
        case TRowField::Artist:
            text = &Artist;
            break;
        case TRowField::Album:
            text = &Album;
            break;
        // Year and genre have no proposal from a name, so they fall through to the tag.
        default:
            return std::nullopt;
        }
        // An empty text counts as no proposal, so a folder without an artist part cannot blank the
        // artist column.
        return text->has_value() && !(*text)->isEmpty() ? *text : std::nullopt;
    }
};

namespace {

// Rows above this many take nothing from the folder's name: a big folder is rarely one album.
constexpr int kFolderSourceRowLimit = 30;

int SourceField(TRowField f)
{
    switch (f) {
    case TRowField::Track:
        return sfTrack;
    case TRowField::Title:
        return sfTitle;
    case TRowField::Artist:
        return sfArtist;
    case TRowField::Album:
        return sfAlbum;
    case TRowField::Year:
        return sfYear;
    case TRowField::Genre:
        return sfGenre;
    }
    return sfWhole;
}

// The fields in the order a refresh sets them.
constexpr TRowField kRefreshOrder[] = {TRowField::Track, TRowField::Title, TRowField::Artist,
                                       TRowField::Album, TRowField::Year,  TRowField::Genre};

// The identification's value for a field; empty for none.
QString RecordText(const TTrackFileInfoQuery& record, TRowField f)
{
    switch (f) {
    case TRowField::Track:
        // Track 0 gives an empty text, which SetFieldFromSources takes as no answer and moves on
        // to the next source.
        return record.TrackNumber > 0 ? TTrackFileInfo::FormatTrackNumber(record.TrackNumber) : QString();
    case TRowField::Title:
        return record.Title();
    case TRowField::Artist:
        return record.Artist();
    case TRowField::Album:
        return record.Album();
    case TRowField::Year:
        return record.Year();
    case TRowField::Genre:
        return record.GenreText();
    }
    return {};
}

bool DiffersIgnoringCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) != 0;
}

}  // namespace

void TStudioRows::ClearSeenNames()
{
    seenArtists_.clear();
    seenAlbums_.clear();
}

void TStudioRows::AddSeenNames(const TMP3Tag& tag)
{
    // The sets compare exactly, so "Abba" and "ABBA" are both announced, while refreshing a row
    // again announces nothing new.
    if (!tag.Artist().isEmpty() && !seenArtists_.contains(tag.Artist())) {
        seenArtists_.insert(tag.Artist());
        events_.AddJumpArtist(tag.Artist());
    }
    if (!tag.Album().isEmpty() && !seenAlbums_.contains(tag.Album())) {
        seenAlbums_.insert(tag.Album());
        events_.AddJumpAlbum(tag.Album());
    }
}

bool TStudioRows::RefreshRow(TFileRow& row, bool useLookup, uint32_t keepMask)
{
    // Both copies are taken before the mask is applied: a bit that is masked out and then set
    // again by the sources does not count as a change and causes no repaint.
    const uint32_t before = row.State;
    const std::array<QString, kRowColumnCount> textsBefore = row.Texts;
    bool changed = false;
    row.State &= keepMask;
    if (row.Texts[kColFileName].isEmpty())
        row.Texts[kColFileName] = row.FileName();
    // Without a tag object there is nothing to refill from, so the title column shows the file
    // name and the sources, namer and lookup are left alone.
    if (!row.Tag) {
        row.Texts[kColTitle] = row.FileName();
        return row.State != before || row.Texts != textsBefore;
    }
    if (Options.Tab == kTabEditTags || Options.Tab == kTabRenameMove)
        changed = ApplySources(row, useLookup);
    AddSeenNames(*row.Tag);
    return changed || row.State != before || row.Texts != textsBefore;
}

bool TStudioRows::ApplySources(TFileRow& row, bool useLookup)
{
    const TInfoSources& sources = *services_.Sources;
    const TMP3Tag& tag = *row.Tag;
    bool changed = false;
    // Bitrate and length depend on no source choice, so they are filled only while empty.
    if (row.Texts[kColBitrate].isEmpty())
        row.Texts[kColBitrate] = tag.BitrateText();
    if (row.Texts[kColLength].isEmpty())
        row.Texts[kColLength] = TagLengthText(tag);

    std::unique_ptr<TTrackFileInfoQuery> record;
    if (sources.UseFingerprintSource(sfWhole)) {
        // The finder may be unset, and calling an empty std::function would throw. With no record
        // neither identification bit is set, and the fields go on to the other sources.
        if (services_.FindIdentification)
            record = services_.FindIdentification(row.FullPath);
        if (record)
            row.State |= record->Identified ? kIdentifiedBit : kNotIdentifiedBit;
    } else if (row.HasBits(kIdentifiedBit | kNotIdentifiedBit)) {
        // Identification bits that outlived the mask while the source is off make the row count as
        // changed, so that it is repainted.
        changed = true;
    }

    const TParsedName parsed = ParseFileName(row);
    for (const TRowField f : kRefreshOrder) {
        if (!row.IsFixed(f))
            SetFieldFromSources(row, f, record.get(), parsed);
    }

    // Runs after the field loop, so the album's values replace what the other sources have just
    // written.
    if (useLookup && sources.UseLookupSource(sfWhole))
        services_.Lookup->ApplyLookupToRow(row);
    // The column starts from the current name before the namer runs. Without renaming no new name
    // is proposed, so the marks for a differing or duplicate name are dropped.
    row.Texts[kColFileName] = row.FileName();
    if (Options.RenameFiles)
        services_.Namer->NewNameForRow(row);
    else
        row.State &= ~(kFileNameBit | kDuplicateNameBit);
    UpdateSummaryBits(row);
    return changed;
}

TParsedName TStudioRows::ParseFileName(const TFileRow& row) const
{
    const TInfoSources& sources = *services_.Sources;
    TParsedName parsed;
    const bool useFolder = sources.UseFolderSource(sfWhole);
    if (!sources.UseFileNameSource(sfWhole) && !useFolder)
        return parsed;
    // SplitFileName marks the tag it runs on as valid: split a scratch copy of the name.
    TMP3Tag scratch;
    scratch.SetFileName(row.Tag->FileName());
    QStringList parts;
    scratch.SplitFileName(QStringLiteral("#-"), parts, true, parsed.Track);
    // Two parts "A" and "B" give artist A and title B, or album A and title B under the
    // album-and-title rule. From three parts on, the first three are used and the rest ignored.
    if (parts.size() == 1) {
        parsed.Title = parts[0];
    } else if (parts.size() == 2) {
        if (Options.NameParser == TNameParser::AlbumTitle)
            parsed.Album = parts[0];
        else
            parsed.Artist = parts[0];
        parsed.Title = parts[1];
    } else if (parts.size() >= 3) {
        parsed.Artist = parts[0];
        parsed.Album = parts[1];
        parsed.Title = parts[2];
    }
    // The folder fills only what the name left unset. A list of 29 rows still uses it, one of 30
    // does not.
    if (useFolder && list_.Count() < kFolderSourceRowLimit) {
        if (!(Options.CurrentFolderIsArtist && Options.ExpertInfoBar)) {
            if (!parsed.Album)
                parsed.Album = Options.FolderAlbum;
            if (!parsed.Artist)
                parsed.Artist = Options.FolderArtist;
        } else if (!parsed.Artist) {
            // The folder is named after the artist: its whole name is the artist.
            parsed.Artist = Options.FolderAlbum;
        }
    }
    // Each field's own switch is applied last, after both sources have been read. Track and title
    // can come only from the file name, so its switch alone decides.
    if (!sources.UseFileNameSource(sfTrack))
        parsed.Track = 0;
    if (!sources.UseFileNameSource(sfTitle))
        parsed.Title.reset();
    // Artist and album may come from the name or the folder, so they are dropped only when both
    // sources are off for the field.
    if (!sources.UseFileNameSource(sfArtist) && !sources.UseFolderSource(sfArtist))
        parsed.Artist.reset();
    if (!sources.UseFileNameSource(sfAlbum) && !sources.UseFolderSource(sfAlbum))
        parsed.Album.reset();
    return parsed;
}

void TStudioRows::SetFieldFromSources(TFileRow& row, TRowField f, const TTrackFileInfoQuery* record,
                                      const TParsedName& parsed)
{
    const TInfoSources& sources = *services_.Sources;
    const int field = SourceField(f);
    const int column = FieldColumn(f);
    QString& text = row.Texts[static_cast<size_t>(column)];
    const QString tagText = TagColumnText(*row.Tag, column);
    const bool exactField = f == TRowField::Track || f == TRowField::Year;

    const QString recordText
        = record != nullptr && sources.UseFingerprintSource(field) ? RecordText(*record, f) : QString();
    // For a genre, a shown text that differs from the record only in case is kept. The bit for
    // another source is judged against the tag, not the old text: a record that agrees with the
    // tag leaves it unset.
    if (!recordText.isEmpty()) {
        const bool differs
            = f == TRowField::Genre ? DiffersIgnoringCase(text, recordText) : text != recordText;
        if (differs)
            text = recordText;
        const bool fromTag = f == TRowField::Year || f == TRowField::Genre
            ? !DiffersIgnoringCase(text, tagText)
            : !TextsDiffer(text, tagText);
        if (!fromTag)
            row.State |= OtherSourceBit(f);
        return;
    }

    const std::optional<QString> nameText = parsed.For(f);
    // The name wins only where the tag source is off or the tag has no value. A shown track "3"
    // stays when the parsed number is 3, even if the formatted text looks different. Text that is
    // no number reads as 0 and never matches, because For offers only tracks above 0.
    if (nameText && !(sources.UseTagSource(field) && !tagText.isEmpty())) {
        // A track number already shown ("3" for 3) stays as it is.
        if (!(f == TRowField::Track && text.trimmed().toInt() == parsed.Track))
            text = *nameText;
        if (TextsDiffer(text, tagText))
            row.State |= OtherSourceBit(f);
        return;
    }

    if (sources.UseTagSource(field)) {
        // Track and year follow the tag to the letter. Other fields keep the shown text while
        // TextsDiffer treats it as equal to the tag's.
        if (exactField ? text != tagText : TextsDiffer(text, tagText))
            text = tagText;
    } else {
        // No source offers a value, so the column goes blank even if the tag holds one.
        text.clear();
    }
}

void TStudioRows::RefreshAllRows(bool keepUser, bool skipMatch, bool lookupOnly, bool useLookup)
{
    const bool editTags = Options.Tab == kTabEditTags;
    // The tracks must be assigned before the loop, since ApplyLookupToRow writes each row's match.
    // With skipMatch the loop works with whatever assignment already exists.
    if (!skipMatch && editTags && useLookup && services_.Sources->UseLookupSource(sfWhole))
        services_.Lookup->MatchLookupTracks(Options.CloseMatch, Options.LooseMatch);
    for (int i = 0; i < list_.Count(); ++i) {
        TFileRow& row = list_.Row(i);
        bool changed = false;
        if (lookupOnly) {
            // A lookup-only pass neither masks the state word nor rereads the sources, so the
            // other columns keep their values. The state is compared after the summary bits are
            // updated, to catch a change there too.
            const uint32_t before = row.State;
            changed = services_.Lookup->ApplyLookupToRow(row);
            UpdateSummaryBits(row);
            changed = changed || row.State != before;
        } else {
            changed = RefreshRow(row, useLookup, keepUser ? kKeepUserValues : kKeepFingerprint);
        }
        if (changed)
            events_.RepaintRow(i);
    }
    // Needs the finished loop: a row's name can clash with one further down, whose new name is not
    // known until that row is refreshed.
    if (Options.Tab == kTabRenameMove || (editTags && Options.RenameFiles))
        MarkDuplicateNames();
    if (!skipMatch && editTags)
        events_.RepaintLookupTracks();
}

void TStudioRows::MarkDuplicateNames()
{
    QHash<QString, int> firstWithName;
    auto mark = [this](int index, bool duplicate) {
        TFileRow& row = list_.Row(index);
        // Leaving early when the bit is already right keeps the toggle below correct and avoids
        // needless repaints.
        if (row.HasBits(kDuplicateNameBit) == duplicate)
            return;
        row.State ^= kDuplicateNameBit;
        events_.RepaintRow(index);
    };
    for (int i = 0; i < list_.Count(); ++i) {
        const QString key = list_.Row(i).Texts[kColFileName].toCaseFolded();
        const auto found = firstWithName.constFind(key);
        if (found == firstWithName.cend()) {
            firstWithName.insert(key, i);
            mark(i, false);
        } else {
            // The first holder of a name is unmarked when met and marked once a second one turns
            // up. For "A", "b", "a", row 2 finds row 0 and both are marked, while row 1 stays
            // clear.
            mark(i, true);
            mark(found.value(), true);
        }
    }
}

void TStudioRows::ForgetDuplicateName(const TFileRow& removed)
{
    const QString key = removed.Texts[kColFileName].toCaseFolded();
    int other = -1;
    for (int i = 0; i < list_.Count(); ++i) {
        const TFileRow& row = list_.Row(i);
        // The row is recognised by its address, so `removed` must be the list's own row and not a
        // copy.
        if (&row == &removed || row.Texts[kColFileName].toCaseFolded() != key)
            continue;
        // Two others still share the name and remain duplicates of each other. Of three equal
        // names, the first removal changes nothing and the second clears the mark on the last.
        if (other >= 0)
            return;
        other = i;
    }
    if (other >= 0 && list_.Row(other).HasBits(kDuplicateNameBit)) {
        list_.Row(other).State &= ~kDuplicateNameBit;
        events_.RepaintRow(other);
    }
}
