/*
 * Decides, from rows, menu flags and tags alone, what a save touches and how the save button
 * looks. A scope is worked out once from the menu and the current row and then asked about each
 * row in turn; a second check tells whether that row has anything to write. The tag version rules
 * run per file and set the flags on the tag about to be written. The button's caption and state
 * repeat the scope's priorities, so a change to one has to be carried over to the others.
 */
#include "studio/editing/save_rules.h"

#include "studio/rows/studio_rows.h"
#include "studio/rows/tag_fields.h"
#include "tags/facade/tag_genres.h"

namespace save_rules_detail {

constexpr int kId3v1FieldLength = 30;

bool CommentDiffers(const TFileRow& row)
{
    if (!row.Tag)
        return false;
    return row.Texts[kColComment].trimmed() != row.Tag->Comment().trimmed();
}

}  // namespace save_rules_detail

using namespace save_rules_detail;

TSaveScope DecideSaveScope(const TSaveMenu& menu, bool single, bool all, const TRowListView& list,
                           const TFileRow* current)
{
    TSaveScope scope;
    scope.Single = single;
    scope.All = all;
    // The menu adds to the caller's flags and clears none, so Single and All can both be set;
    // RowInSaveScope settles which one wins.
    if (menu.SaveAll)
        scope.All = true;
    if (menu.SaveTrack)
        scope.Single = true;
    if (menu.SaveAlbum) {
        // Album mode needs a matched current row. Without one the save falls back to the focused
        // row.
        if (current != nullptr && current->HasBits(kLookupMatchedBit))
            scope.AlbumMode = true;
        else
            scope.Single = true;
    }
    scope.SelectedOnly = list.SelectedCount() > 1;
    return scope;
}

bool RowInSaveScope(const TRowListView& list, int index, const TSaveScope& scope)
{
    const TFileRow& row = list.Row(index);
    if (!row.Tag)
        return false;
    // The order of these tests is the priority. A Save All with an unmatched current row and the
    // default menu sets both All and Single, and still reaches each tagged row because All is
    // tested first.
    if (scope.SelectedOnly)
        return list.IsSelected(index);
    if (scope.All)
        return true;
    if (scope.Single && index != list.FocusedIndex())
        return false;
    if (scope.AlbumMode && !row.HasBits(kLookupMatchedBit))
        return false;
    return true;
}

bool SaveAllAsks(int rowCount)
{
    return rowCount > kSaveAllSilentRows;
}

QString SaveAllQuestionTitle()
{
    return QStringLiteral("Save All");
}

QString SaveAllQuestionText(int rowCount)
{
    return QString::number(rowCount) + QStringLiteral(" items will be updated.\nDo you want to proceed ?");
}

TRowChanges RowSaveChanges(const TFileRow& row)
{
    TRowChanges changes;
    changes.Tags = TStudioRows::RowFieldDiffers(row, -1, false) || CommentDiffers(row);
    // A new file name sets Any but not Tags, which lets SaveChanges rename the file without
    // queuing a tag write.
    changes.Any = changes.Tags || TStudioRows::RowFieldDiffers(row, kColFileName, false);
    return changes;
}

QString SaveButtonCaption(const TSaveMenu& menu, const TRowListView& list)
{
    QString caption = QStringLiteral("Save");
    if (menu.RenameFiles && menu.RemoveFromView)
        caption += QStringLiteral(", rename and remove");
    else if (menu.RenameFiles)
        caption += QStringLiteral(" and rename");
    else if (menu.RemoveFromView)
        caption += QStringLiteral(" and remove");
    const int focused = list.FocusedIndex();
    const bool focusedMatched = focused >= 0 && list.Row(focused).HasBits(kLookupMatchedBit);
    if (list.SelectedCount() > 1)
        caption += QStringLiteral(" tracks");
    else if (menu.SaveAll)
        caption += QStringLiteral(" all");
    else if (menu.SaveTrack || !focusedMatched)
        caption += QStringLiteral(" track");
    else if (menu.SaveAlbum)
        caption += QStringLiteral(" album");
    return caption;
}

bool SaveButtonEnabled(const TSaveMenu& menu, const TRowListView& list)
{
    const int focused = list.FocusedIndex();
    if (focused < 0)
        return false;
    const bool several = list.SelectedCount() > 1;
    const bool albumMode = !several && !menu.SaveAll && !menu.SaveTrack && menu.SaveAlbum
        && list.Row(focused).HasBits(kLookupMatchedBit);
    // A save that reaches one row depends on that row's marks; the wider scopes look for the first
    // pending row among those they reach.
    if (!several && !menu.SaveAll && !albumMode)
        return list.Row(focused).HasBits(kPendingChangeBits);
    for (int i = 0; i < list.Count(); ++i) {
        const TFileRow& row = list.Row(i);
        if (!row.HasBits(kPendingChangeBits))
            continue;
        if (several ? list.IsSelected(i) : (menu.SaveAll || row.HasBits(kLookupMatchedBit)))
            return true;
    }
    return false;
}

bool NeedsID3v2(const TMP3Tag& tag)
{
    for (const QString& text : {tag.Title(), tag.Artist(), tag.Album(), tag.Comment()}) {
        // A text of exactly 30 characters still fits; 31 ask for ID3v2.
        if (text.size() > kId3v1FieldLength)
            return true;
    }
    const QString genre = tag.GetGenreText();
    return !genre.isEmpty() && GenreIndexOf(genre, -1) < 0;
}

bool DecideTagVersions(const TMP3Tag& oldTag, TMP3Tag& newTag, const TTagWritePolicy& policy)
{
    // An mp3 file without any tag reads as not valid, yet when its audio frames were found it is
    // an mp3 file that gets a tag (a damaged one, without frames, is left alone).
    const bool untaggedMp3 = oldTag.NoTag && oldTag.Bitrate != 0 && oldTag.Duration != 0
        && oldTag.FileName().endsWith(u".mp3", Qt::CaseInsensitive);
    if (oldTag.IsMP3File() || untaggedMp3) {
        using C = TTagWriteChoice;
        const bool hadV1 = oldTag.HasID3v1;
        const bool hadV2 = oldTag.HasID3v2;
        if (!hadV1 && !hadV2) {
            newTag.HasID3v1 = policy.V1 == C::Always;
            newTag.HasID3v2 = true;
        } else {
            newTag.HasID3v1
                = hadV1 || policy.V1 == C::Always || (policy.V1 == C::Smart && policy.V2 == C::Never);
            // Reads the ID3v1 flag set just above, so the two assignments must keep this order.
            // With both choices "Smart", a file that has just ID3v1 gains ID3v2 when its title has
            // 35 characters, and stays as it is when all fields fit.
            newTag.HasID3v2 = hadV2 || policy.V2 == C::Always
                || (policy.V2 == C::Smart && (!newTag.HasID3v1 || NeedsID3v2(newTag)));
        }
    }
    // Rewriting an ID3v1 tag the file already had, with no ID3v2, gives false.
    return newTag.HasID3v2 || (newTag.HasID3v1 && !oldTag.HasID3v1);
}
