/*
 * Gives the places of an album's pictures, each built on the one before: the store folder holds
 * "vault", and that holds "deleted". SetFolder sets the shared images root.
 */
#include "covers/store/full_image_manager.h"

#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"

void TFullImageManager::SetFolder(const QString& folder)
{
    gImagesDir = folder;
    ForceDirectoriesW(folder);
}

QString TFullImageManager::AlbumStoreFolder(const TAlbum* album)
{
    return album ? album->GetImageStoreFolder() : QString();
}

QString TFullImageManager::VaultFolder(const TAlbum* album)
{
    // Without an album the answer must be empty and not a path made of "vault" alone, since
    // folderIs and MoveToVault take an empty path to mean no folder.
    return album ? JoinPath(AlbumStoreFolder(album), QStringLiteral("vault")) : QString();
}

QString TFullImageManager::DeletedFolder(const TAlbum* album)
{
    return album ? JoinPath(VaultFolder(album), QStringLiteral("deleted")) : QString();
}

QString TFullImageManager::PictureFolder(const TAlbum* album)
{
    return album ? album->GetPictureFolder() : QString();
}
