/*
 * Turns a compilation's selected albums and excluded songs into lines of text in a file, and finds
 * the same objects again from those lines. Saving and loading derive the path from the
 * compilation's key in the same way, so they meet at one file for as long as that key stays the
 * same, letter case aside. The class also keeps a copy of each set in memory per compilation; a
 * restore asks that copy first and reads the file only when there is none.
 */
#include "theater/views/remembered_selections.h"

#include "foundation/files/digests.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/safe_save.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "library/files/winamp_playlist.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/song.h"

#include <QFile>

namespace {

constexpr QChar kSeparator = QChar(0x1E);
constexpr int kAlbumFields = 2;
constexpr int kSongFields = 4;

QString keyOf(const TCompilation* C)
{
    return C->IsPlaylist() ? ExtractBaseNameW(C->PlaylistFile) : C->GetArtistSummary();
}

QString lineOf(TModelItem* item, bool albums)
{
    if (albums) {
        const auto* album = dynamic_cast<const TAlbum*>(item);
        return album ? album->Title + kSeparator + album->Folder : QString();
    }
    const auto* song = dynamic_cast<const TSong*>(item);
    if (!song)
        return QString();
    return song->FileName() + kSeparator + song->Title() + kSeparator + song->Artist() + kSeparator
        + QString::number(song->TrackNumber());
}

}  // namespace

QString SelectionFilePath(const TCompilation* C, const QString& Ext)
{
    if (!C)
        return QString();
    // Lower-casing comes before the checksum, so keys that differ only in letter case lead to the
    // same file. An empty key gives an empty path, which the callers take as having no file.
    const QByteArray key = keyOf(C).toLower().toUtf8();
    if (key.isEmpty())
        return QString();
    return JoinPath(gDataDir, QString::number(CRC32OfBuffer(key.constData(), key.size())) + u'.' + Ext);
}

void SaveSelectionFile(const TCompilation* C, const TFilterInExclude& Set, bool Albums, const QString& Ext)
{
    const QString path = SelectionFilePath(C, Ext);
    if (path.isEmpty())
        return;
    const int least = Albums ? 2 : 1;
    // A set below the minimum removes the old file, which would otherwise bring back a selection
    // that no longer holds: one album deletes the album file, while one song is still written.
    if (Set.GetCount() < least) {
        QFile::remove(path);
        return;
    }
    QByteArray content;
    for (TModelItem* item : Set.GetItems()) {
        const QString line = lineOf(item, Albums);
        // An object of the wrong type gives an empty line and is left out.
        if (!line.isEmpty())
            content += line.toUtf8() + "\r\n";
    }
    SaveFileSafely(path, content, 0);
}

std::vector<TModelItem*> LoadSelectionFile(const TCompilation* C, const QString& Ext, bool Albums)
{
    std::vector<TModelItem*> found;
    const QString path = SelectionFilePath(C, Ext);
    QFile file(path);
    // The path test also covers a null C, which is dereferenced only further down.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return found;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray raw : lines) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QStringList fields = TWinampPlaylist::DecodeLine(raw).split(kSeparator);
        // The line end after the last object leaves an empty last piece; it splits into a single
        // field and is dropped here like a line cut short.
        if (fields.size() < (Albums ? kAlbumFields : kSongFields))
            continue;
        TModelItem* item = nullptr;
        if (Albums)
            item = C->FindAlbumByTitleAndFolder(fields[0], fields[1]);
        else
            item = C->FindSong(fields[0], fields[1], fields[2], fields[3].toInt());
        if (item)
            found.push_back(item);
    }
    return found;
}

TRememberedSelections::TRememberedSelections(int kind) : kind_(kind)
{}

bool TRememberedSelections::HasFiles() const
{
    return kind_ == 0 || kind_ == 1;
}

void TRememberedSelections::RememberAlbumSelection(TCompilation* C, const TFilterInExclude& Selection)
{
    // An empty compilation leaves an earlier copy in place instead of replacing it.
    if (C && C->Members->Count() > 0)
        albums_.insert(C, Selection.GetItems());
}

void TRememberedSelections::RememberSongExclusions(TCompilation* C, const TFilterInExclude& Exclusions)
{
    if (C && C->Members->Count() > 0)
        songs_.insert(C, Exclusions.GetItems());
}

void TRememberedSelections::SaveSelections(TCompilation* C, const TFilterInExclude& Selection,
                                           const TFilterInExclude& Exclusions) const
{
    if (!HasFiles() || !C)
        return;
    SaveSelectionFile(C, Selection, true, selection_file::kAlbums);
    SaveSelectionFile(C, Exclusions, false, selection_file::kSongs);
}

void TRememberedSelections::RestoreAlbumSelection(TCompilation* C, bool Load, TAlbum* ExtraAlbum,
                                                  bool SelectAll, TFilterInExclude& Selection) const
{
    Selection.Clear();
    if (!Load || !C)
        return;
    // A kept set wins even when it is empty; the file is not read then.
    const auto kept = albums_.constFind(C);
    if (kept == albums_.constEnd() && !HasFiles())
        return;
    const std::vector<TModelItem*> items
        = kept != albums_.constEnd() ? *kept : LoadSelectionFile(C, selection_file::kAlbums, true);
    // One album alone is no selection: showing an album selects it anyway.
    if (items.size() > 1)
        Selection.AddSet(items);
    else if (SelectAll)
        Selection.AddAlbums(*C->Members);
    // Tested before ExtraAlbum joins, so that album does not count in the decision.
    Selection.SetEnabled(!Selection.IsEmpty());
    if (ExtraAlbum)
        Selection.Add(ExtraAlbum);
}

void TRememberedSelections::RestoreSongExclusions(TCompilation* C, bool Load,
                                                  TFilterInExclude& Exclusions) const
{
    Exclusions.Clear();
    if (!Load || !C)
        return;
    const auto kept = songs_.constFind(C);
    if (kept == songs_.constEnd() && !HasFiles())
        return;
    // A single excluded song comes back like several: it was saved because it was excluded.
    Exclusions.AddSet(kept != songs_.constEnd() ? *kept
                                                : LoadSelectionFile(C, selection_file::kSongs, false));
    Exclusions.SetEnabled(!Exclusions.IsEmpty());
}

void TRememberedSelections::Forget(TCompilation* C)
{
    // The maps are keyed by address, so an entry that outlived its compilation could be found for
    // a new one at the same address.
    albums_.remove(C);
    songs_.remove(C);
}
