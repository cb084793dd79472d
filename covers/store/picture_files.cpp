/*
 * Gathers the picture files that belong to an album, song, playlist or compilation.
 * CollectPictureFiles is the centre: it finds the owning album, lets the kind choose a collector,
 * sorts the result, adds vault pictures for kind 2 and cuts the list to its limit.
 * PictureFileNameList and FirstPictureFile are thin wrappers around it. CoverTemplateIndexOf
 * stands apart and matches a file name against the shared list of cover templates, which it locks
 * while reading.
 */
#include "covers/store/picture_files.h"

#include "covers/store/full_image_manager.h"
#include "covers/store/picture_order.h"
#include "foundation/files/file_finder.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/cover_templates.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_texts.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "tags/facade/mp3_tag.h"

#include <algorithm>

namespace {

// Larger than kListMax because folders are read before sorting; a tighter cap here could drop a
// picture that would have sorted to the front.
constexpr int kFolderMax = 50;
constexpr int kListMax = 30;

// Picks exactly one folder: the album's picture folder needs both settings on and no front picture
// reported for the album, and every other case uses the image store folder.
QString albumPictureFolder(const TAlbum* album, const TPictureFileSettings& settings)
{
    const bool albumFolderFirst
        = settings.ScanAlbumFolder && settings.SearchInternetOnlyIfNotFoundInAlbumFolder;
    if (albumFolderFirst && !TFullImageManager::HasFrontPicture(album))
        return album->GetPictureFolder();
    return album->GetImageStoreFolder();
}

// Looks for a jpg that shares the playlist's path and base name, so "mix.m3u" leads to "mix.jpg".
// Albums that are not playlists use their folder path in the same way.
void collectPlaylistPicture(const TAlbum* album, QStringList& found)
{
    const auto* compilation = dynamic_cast<const TCompilation*>(album);
    const QString base = compilation && compilation->IsPlaylist() ? compilation->PlaylistFile : album->Folder;
    const QString picture = ChangeFileExtW(base, QStringLiteral("jpg"));
    if (!base.isEmpty() && FileExistsW(picture))
        found.append(picture);
}

// Each member's thumbnail, else the first picture of its store folder.
void collectMemberCovers(const TAlbum* album, QStringList& found)
{
    const auto* compilation = dynamic_cast<const TCompilation*>(album);
    if (!compilation || !compilation->Members)
        return;
    for (int i = 0; i < compilation->Members->Count(); ++i) {
        const TAlbum* member = compilation->Members->GetAlbum(i);
        if (!member)
            continue;
        const QString thumbnail = member->GetThumbnailPath();
        if (FileExistsW(thumbnail)) {
            found.append(thumbnail);
            continue;
        }
        const QString first
            = TFileFinderW::FindFirstFile(member->GetImageStoreFolder(), gImagePatterns, true);
        if (!first.isEmpty())
            found.append(first);
    }
}

}  // namespace

const QStringList& ImageExtensionList()
{
    static const QStringList extensions = [] {
        QStringList list;
        // Keeps what follows the star, so "*.jpg" gives ".jpg"; a mask without a star is taken
        // whole, since indexOf then returns -1.
        for (const QString& mask : gImageMasks)
            list.append(mask.mid(mask.indexOf(QLatin1Char('*')) + 1));
        return list;
    }();
    return extensions;
}

int ListPictureFiles(const QString& folder, std::vector<TFilePath>& list, int max, bool includeHidden)
{
    if (folder.isEmpty())
        return 0;
    return TFileFinderW::ListPaths(folder, gImagePatterns, &list, 0, true, max, includeHidden);
}

int ListPictureNames(const QString& folder, QStringList& names, int max, bool includeHidden)
{
    if (folder.isEmpty())
        return 0;
    return TFileFinderW::ListNames(folder, gImagePatterns, &names, 0, true, max, includeHidden);
}

int CollectPictureFiles(TModelItem* item, int kind, QStringList& paths, int max,
                        const TPictureFileSettings& settings)
{
    TAlbum* album = nullptr;
    TSong* song = nullptr;
    SplitAlbumOrSong(item, album, song);
    if (!album)
        return 0;
    // A max of 100 becomes 30, 0 stays 0 and empties the result, and a negative max switches the
    // cut off.
    int limit = max < 0 ? -1 : std::min(max, kListMax);
    // Collecting into a local list keeps sorting and cutting away from the entries the caller
    // already has in paths.
    QStringList found;
    switch (kind) {
    case 1:
    case 2:
    case 5:
        ListPictureNames(albumPictureFolder(album, settings), found, kFolderMax, settings.SearchHidden);
        break;
    case 3:
        CollectArtistPictureFiles(song, album, found, kFolderMax, settings);
        break;
    case 4:
        collectPlaylistPicture(album, found);
        break;
    case 6:
    case 7:
        collectMemberCovers(album, found);
        break;
    default:
        break;
    }
    // A mosaic shows its members in their own order.
    if (found.size() > 1 && kind != 6 && kind != 7)
        SortPictures(found, ComparePictures);
    // Added after the sort so that the vault pictures stay behind the folder's own. The limit
    // below covers both together: 25 folder pictures and 10 from the vault are cut to 30, which
    // leaves 5 of the vault's.
    if (kind == 2)
        TFullImageManager::VaultPictures(album, found, true);
    // Overrides max for the two cover kinds, even a max of 0 or -1.
    if (kind == 1 || kind == 5)
        limit = 1;
    if (limit >= 0 && found.size() > limit)
        found.resize(limit);
    paths += found;
    return static_cast<int>(found.size());
}

QStringList PictureFileNameList(TModelItem* item, int kind, int max, const TPictureFileSettings& settings)
{
    QStringList paths;
    CollectPictureFiles(item, kind, paths, max, settings);
    return paths;
}

QString FirstPictureFile(TModelItem* item, int kind, const TPictureFileSettings& settings)
{
    // value(0) returns an empty string for an empty list, so no separate check is needed.
    return PictureFileNameList(item, kind, 1, settings).value(0);
}

// Either song or album may be null; each contributes only its own folders.
int CollectArtistPictureFiles(TSong* song, TAlbum* album, QStringList& paths, int max,
                              const TPictureFileSettings& settings)
{
    const qsizetype before = paths.size();
    QStringList folders;
    if (album && !album->UnknownArtist && !album->VariousArtists) {
        TArtist::CollectImageFolders(album, folders);
        for (const QString& folder : folders)
            ListPictureNames(folder, paths, kFolderMax, settings.SearchHidden);
    }
    if (song) {
        const QString own = TArtist::GetImageFolder(song);
        // Skips a folder the album pass has already read, which would otherwise add its pictures
        // twice. When the album is missing, unknown or by various artists, folders is empty and
        // the song's folder is read.
        if (!folders.contains(own))
            ListPictureNames(own, paths, max, settings.SearchHidden);
    }
    return static_cast<int>(paths.size() - before);
}

int CoverTemplateIndexOf(const QString& fileName, const TAlbum* album)
{
    if (!album)
        return -1;
    const QString base = ExtractBaseNameW(fileName);
    // Held for the whole loop, so that the count and the entries read by index belong to the same
    // state of the list.
    TXStringListLocker lock(gCoverFileTemplates);
    for (int i = 0; i < gCoverFileTemplates.Count(); ++i) {
        QString expanded;
        BuildCoverFileName(album->Artist, album->Title, gCoverFileTemplates.Get(i), QStringLiteral("jpg"),
                           expanded);
        const QString templateBase = ExtractBaseNameW(expanded);
        // An empty template name has to be skipped because every string starts with the empty
        // string, and it would match any file. The test is a prefix test: a template giving
        // "folder.jpg" also matches "Folder2.png", and the earliest matching template wins.
        if (!templateBase.isEmpty() && base.startsWith(templateBase, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}
