#pragma once

// What a song-list panel keeps of the compilations it stops showing: the user's album
// selection and song exclusions (speaker toggles), in memory per compilation and, on the
// playlist and artist panels (kinds 0 and 1), in selection files of the data folder, so that
// showing the same compilation again (after a restart too) gives them back. Window thread only.
//
// A selection file is named by the decimal CRC-32 of the lower-cased key (the playlist file's
// base name for a playlist, else the artist summary) with the extension "mts" (selected
// albums) or "mti" (excluded songs). One line per object, fields separated by 0x1E: an album's
// title and folder; a song's file name, title, artist and track number. Written as UTF-8; a
// line that is not valid UTF-8 reads as Windows-1252.

#include <QHash>
#include <QString>

#include <vector>

class TAlbum;
class TCompilation;
class TFilterInExclude;
class TModelItem;

namespace selection_file {
inline const QString kAlbums = QStringLiteral("mts");
inline const QString kSongs = QStringLiteral("mti");
}  // namespace selection_file

// The file of the compilation's selection of that extension; empty when its key is empty.
QString SelectionFilePath(const TCompilation* C, const QString& Ext);
// Writes the set (albums: only when more than one; songs: when any), else deletes the file.
// Failures leave the selection as it is and are not reported.
void SaveSelectionFile(const TCompilation* C, const TFilterInExclude& Set, bool Albums, const QString& Ext);
// The objects of the file that the compilation holds, in file order; lines with too few
// fields are skipped.
std::vector<TModelItem*> LoadSelectionFile(const TCompilation* C, const QString& Ext, bool Albums);

class TRememberedSelections {
public:
    // Kinds 0 and 1 keep selection files; the others remember in memory only.
    explicit TRememberedSelections(int kind);

    bool HasFiles() const;
    // Copies the set under the compilation (replacing what was kept); nothing for a compilation
    // that is null or has no albums.
    void RememberAlbumSelection(TCompilation* C, const TFilterInExclude& Selection);
    void RememberSongExclusions(TCompilation* C, const TFilterInExclude& Exclusions);
    // Writes both kept sets of the compilation to its selection files (panels with files).
    void SaveSelections(TCompilation* C, const TFilterInExclude& Selection,
                        const TFilterInExclude& Exclusions) const;
    // Clears the selection and, with Load, gives back the kept one (from memory, else from the
    // file): a single album counts as no selection, and with none SelectAll selects every
    // album of the compilation. The filter is then enabled exactly when the selection is not
    // empty, and ExtraAlbum (the album of the song to play) joins. Without files and without a
    // kept set nothing follows the clearing.
    void RestoreAlbumSelection(TCompilation* C, bool Load, TAlbum* ExtraAlbum, bool SelectAll,
                               TFilterInExclude& Selection) const;
    // Clears the exclusions and, with Load, gives back the kept ones (from memory, else from
    // the file); the filter is enabled exactly when any are excluded. Without files and without
    // a kept set nothing follows the clearing.
    void RestoreSongExclusions(TCompilation* C, bool Load, TFilterInExclude& Exclusions) const;
    // Drops what is kept of a compilation that is being freed.
    void Forget(TCompilation* C);

private:
    int kind_;
    QHash<TCompilation*, std::vector<TModelItem*>> albums_;
    QHash<TCompilation*, std::vector<TModelItem*>> songs_;
};
