#pragma once

#include "foundation/files/file_path.h"

#include <QString>
#include <QStringList>

#include <vector>

class TAlbum;
class TModelItem;
class TSong;

// Which files make up the pictures of an item for a picture kind (1 browser cover, 2 album
// pictures, 3 artist pictures, 4 playlist picture, 5 small cover, 6 compilation mosaic,
// 7 compilation cover), in the picture order. Reads folder listings only; any thread.

// The settings of the cover art manager that decide where pictures are looked for; the
// manager hands over its own values.
struct TPictureFileSettings {
    bool SearchHidden = true;  // hidden picture files count
    bool ScanAlbumFolder = true;  // the album folder's pictures count
    bool SearchInternetOnlyIfNotFoundInAlbumFolder = true;
};

// The picture extensions with their dot, from gImageMasks: ".jpg", ".jpeg", ".bmp", ".png",
// ".gif". Built on first use, so that it never sees the masks before they exist.
const QStringList& ImageExtensionList();

// Appends the picture files of the folder (not its subfolders), at most max (no limit for 0 or
// less); how many were appended. ListPictureNames appends full paths.
int ListPictureFiles(const QString& folder, std::vector<TFilePath>& list, int max, bool includeHidden);
int ListPictureNames(const QString& folder, QStringList& names, int max, bool includeHidden);

// Appends the full paths of the kind's picture files of the item's owner album in picture
// order; how many were appended (nothing without an owner album). At most min(max, 30) are
// kept (max -1: no limit); covers (kinds 1 and 5) keep one. The album pictures end with at
// most 10 of the vault's pictures; a compilation's mosaic lists each member's thumbnail (else
// the first picture of its store folder) in member order.
int CollectPictureFiles(TModelItem* item, int kind, QStringList& paths, int max,
                        const TPictureFileSettings& settings);
// CollectPictureFiles into a new list.
QStringList PictureFileNameList(TModelItem* item, int kind, int max, const TPictureFileSettings& settings);
// The first file CollectPictureFiles finds; empty when none. The manager installs it as the
// library's gFirstPictureFileHook.
QString FirstPictureFile(TModelItem* item, int kind, const TPictureFileSettings& settings);

// The artist pictures: for an album by a known artist the pictures of every artist folder of
// the album (at most 50 each); for a song also those of its own artist's folder (at most max)
// when that folder is not listed yet. How many were appended.
int CollectArtistPictureFiles(TSong* song, TAlbum* album, QStringList& paths, int max,
                              const TPictureFileSettings& settings);

// Index of the first cover-name template whose name for the album's artist and title starts
// the file's base name (letters compared without regard to case, so "Folder.JPG" is the front
// cover); -1 for none or no album.
int CoverTemplateIndexOf(const QString& fileName, const TAlbum* album);
