#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TAlbum;
class TAlbumBitmapsLink;
class TModelItem;
class TStreamBitmapPair;

// The picture store below the images folder: one folder per album, holding the album's chosen
// pictures ("front"), and in it a vault of every candidate picture found on the web (so that a
// later search need not download it again) with a "deleted" folder of pictures the user
// rejected (so that they are never offered again). Vault file names carry where a picture came
// from, its score, pixel size, the CRC-32 of its bytes and of its source address, so pictures
// are found without opening them.
//
// Everything is a class function; nothing is held between calls except the root. The file
// operations never replace a file: a rename onto an existing name fails instead, and a file
// is deleted outright only when another file holds exactly its bytes; otherwise it goes to the
// user's trash. All functions may be called from any thread for distinct albums.

// The fields of a vault file name (see ParseVaultFileName).
struct TVaultFields {
    int Number = -1;
    QString Ext;  // with its dot
    int Score = 0;
    int Width = 0;
    int Height = 0;
    quint32 Crc = 0;
    quint32 SourceCrc = 0;
    qint64 Size = 0;
};

class TFullImageManager {
public:
    // ---- folders (full_image_folders.cpp) ------------------------------------------------
    // Records the images folder (gImagesDir) and creates it.
    static void SetFolder(const QString& folder);
    // The album's store folder, its vault, the vault's deleted folder, and the folder its
    // pictures live in (the store or the album folder); empty for no album.
    static QString AlbumStoreFolder(const TAlbum* album);
    static QString VaultFolder(const TAlbum* album);
    static QString DeletedFolder(const TAlbum* album);
    static QString PictureFolder(const TAlbum* album);

    // ---- names (full_image_names.cpp) ----------------------------------------------------
    // Number of a source tag ("picdir" 0 ... "picdirfolderimage" 9), -1 when unknown.
    static int SourceNumber(const QString& tag);
    // The extension (without dot, lower case) a picture from `address` is stored with: the
    // extension of the address's last path part when it is jpg, jpeg, png, gif or bmp, else
    // "jpg". Nothing else of the address ever reaches a file name.
    static QString AddressPictureExtension(const QString& address);
    // The CRC-32 (register form) of the lower-case address, as the names carry it.
    static quint32 SourceCrcOf(const QString& address);
    // The 6-field name Number-Score-WxH-Crc-SourceCrc-.ext for a source address.
    static QString MakePairFileName(const QString& address, int number, quint32 crc, int width, int height,
                                    int score);
    // The vault path for `file`: its pixel size read from the header (150 x 150 when it cannot
    // be read), score 71; a crc of 0 is replaced by the file's CRC-32.
    static QString MakeVaultFileName(const TAlbum* album, const QString& file, quint32 crc, int number);
    // Number of fields recognised (7, 6, 5, 3 or 0) and the fields; a 6- or 5-field name takes
    // its Size from the file on disk. Scores above 1000 are older ones, divided by 100.
    static int ParseVaultFileName(const QString& file, TVaultFields& fields);
    // One 0-based field (0 Number ... 5 Size) as a 64-bit number; -1 when absent or no number.
    static qint64 GetVaultField(const QString& file, int index);
    // Whether the file's score reaches minScore (old scores divided by 1000 here, as the
    // older filter did); names of another shape always pass; source 9 passes with acceptNumber9.
    static bool IsGoodEnough(const QString& file, int minScore, bool acceptNumber9);
    // The path lies in a vault (and, unless withDeleted, not in its deleted folder).
    static bool IsVaultPath(const QString& path, bool withDeleted);
    static bool IsDeletedPath(const QString& path);
    // The first name of the list whose Crc (field 3), Size (field 5) or SourceCrc (field 4)
    // equals the value in 32 bits; empty when none.
    static QString FindByCrcInList(const QStringList& files, quint32 value);
    static QString FindBySizeInList(const QStringList& files, quint32 value);
    static QString FindBySourceCrcInList(const QStringList& files, quint32 value);

    // ---- the store (full_image_store.cpp) ------------------------------------------------
    // The first picture file of the folder whose Crc field equals crc, then (withDeleted) of
    // its deleted folder; empty when none or the folder is missing.
    static QString FindByCrc(const QString& folder, quint32 crc, bool withDeleted);
    static QString FindInVaultByCrc(const TAlbum* album, quint32 crc);
    // The picture files (full paths) of the vault, and of its deleted folder when asked.
    static QStringList VaultFileList(const TAlbum* album, bool withDeleted);
    // Stores downloaded bytes in the folder under the 7-field name, through a ".xxx" file
    // renamed into place; false when the folder or its deleted folder already holds a file of
    // that CRC, and on any failure.
    static bool StoreImage(const QByteArray& bytes, const QString& folder, int number,
                           const QString& address);

    // ---- vault pictures (full_image_vault.cpp), over picture paths -----------------------
    // Appends the vault's pictures good enough to show (score 70, see FilterByScore with
    // `checkFilter`), without equal-sized copies, in vault picture order, at most 10; answers
    // how many files the vault held before filtering.
    static int VaultPictures(const TAlbum* album, QStringList& list, bool checkFilter);
    // The first of VaultPictures; empty when none.
    static QString FirstVaultPicture(const TAlbum* album);
    // Removes the paths that are not IsGoodEnough; with checkFirst nothing is removed when at
    // most 2 would remain. Answers the count left.
    static int FilterByScore(QStringList& list, int minScore, bool checkFirst, bool acceptNumber9);
    // While more than `max` entries lie in a vault (not its deleted folder), removes such
    // entries from the end backward; answers how many were removed.
    static int LimitVaultPictures(QStringList& list, int max);
    // Keeps every candidate of a finished web search in the album's vault under its scored
    // name: bytes the vault lacks are written, a vault file of the same bytes under another
    // name takes the new name (a rejected one stays where it is). Stops when the program
    // closes; an exception is logged.
    static void StoreAlbumImages(const TAlbum* album,
                                 const std::vector<std::unique_ptr<TStreamBitmapPair>>& candidates);

    // ---- file operations (full_image_files.cpp) ------------------------------------------
    static bool IsInDeletedFolder(TModelItem* item, const QString& path);
    static bool IsInAlbumStoreFolder(TModelItem* item, const QString& path);
    static bool IsInPictureFolder(TModelItem* item, const QString& path);
    // Kind 3: the artist's picture folder (or, withDeleted, its "deleted"); kind 2: the vault.
    static bool IsInVaultOf(TModelItem* item, int kind, bool withDeleted, const QString& path);
    static bool IsInAlbumVault(const TAlbum* album, const QString& path, bool withDeleted);
    static bool IsVaultFolderOf(const TAlbum* album, const QString& folder);
    // A picture file named "front" in the album's store folder; without an album, one below
    // the images folder and outside every vault.
    static bool IsStoreFrontPicture(const TAlbum* album, const QString& path);
    static bool HasFrontPicture(const TAlbum* album);
    static bool FolderHasPictures(const QString& folder);
    // The folder's picture called baseName, its extension tried in the order jpg, jpeg, bmp,
    // png, gif, tif, tiff; names and extensions match without regard to case, so "Folder.JPG"
    // is found for "folder". Empty when none.
    static QString FindNamedPicture(const QString& folder, const QString& baseName);
    // Type 0: the front cover name of the album's first cover template with `ext` ("jpg" when
    // empty); 1: that name in the picture folder; 2: "front" + ext in the store folder.
    static QString FrontPicturePath(const TAlbum* album, const QString& ext, int type);

    // Moves `file` into the album's vault under its vault name. When the vault (or its deleted
    // folder) already holds a file of its CRC, `file` is discarded instead (DiscardDuplicate)
    // and newPath is that file. newPath stays `file` when nothing could be done.
    static void MoveToVault(const TAlbum* album, const QString& file, QString& newPath);
    // Moves every picture of the store folder except `keep` into the vault; false when any
    // move or discard fails.
    static bool TidyStoreFolder(const TAlbum* album, const QString& keep);
    // Moves a picture into "deleted" beside it, never over another file (an exact copy already
    // there makes it a duplicate) and tells the manager the file is gone.
    static bool MoveToDeleted(const QString& file, bool refreshFolder, TAlbumBitmapsLink* link);
    // The user's delete: a picture of the album or store folder goes into the vault and from
    // there into its deleted folder; a picture outside the vault (or already rejected) goes to
    // the trash. When the album has no picture left, its best vault picture becomes its front.
    static bool DeletePicture(const QString& path, TModelItem* item, bool refreshFolder,
                              TAlbumBitmapsLink* link);
    // Makes the picture the album's stored front (mode 1) or an artist picture (mode 2; -1 the
    // manager's main picture mode). The store's other pictures go into the vault; a vault
    // picture is copied (the vault keeps it), any other is moved. True when the target exists.
    static bool UseAsAlbumPicture(const QString& path, TModelItem* item, int mode, TAlbumBitmapsLink* link);
    // Copies a picture file (by its extension) into the album's store folder (kind 1) or among
    // the artist's pictures (another kind; -1: the manager's main picture mode) under its own
    // name, made unique, and tells the file manager of the new file. The original stays. False
    // when the file is no picture, the item has no album, or the copy fails.
    static bool StorePictureFile(const QString& file, TModelItem* item, int kind, TAlbumBitmapsLink* link);
    // With the setting on and the album's pictures outside the store: copies the store's front
    // picture into the picture folder under its name (an equal-sized copy counts as done; an
    // existing other file is kept under a "(n)" name unless overwriting is allowed).
    static void CopyFrontToAlbumFolder(const TAlbum* album, const QString& path, TAlbumBitmapsLink* link);
    // Removes `file` for good when `original` holds the same bytes; else moves it to the
    // user's trash. True when `file` is gone.
    static bool DiscardDuplicate(const QString& file, const QString& original);
};
