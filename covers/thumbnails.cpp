/*
 * Deletes the thumbnail file of an item's owning album.
 */
#include "covers/thumbnails.h"

#include "foundation/files/file_copy.h"
#include "library/model/album.h"
#include "library/model/song.h"

#include <QFileInfo>

bool DeleteThumbnailFile(TModelItem* item)
{
    // Null both without an owner and when the owner is no album.
    auto* album = dynamic_cast<TAlbum*>(OwnerAlbumOf(item));
    if (!album)
        return false;
    const QString path = album->GetThumbnailPath();
    return QFileInfo::exists(path) && DeleteFileSafe(path, false);
}
