/*
 * Lists the Internet shortcuts lying directly in an album's picture folder as absolute paths,
 * without entering subfolders.
 */
#include "theater/window/picture/album_links.h"

#include "library/model/album.h"

#include <QDir>

QStringList AlbumLinkFiles(const TAlbum& album)
{
    QStringList files;
    const QDir store(album.GetImageStoreFolder());
    for (const QFileInfo& link : store.entryInfoList({QStringLiteral("*.url")}, QDir::Files, QDir::Name))
        files << link.absoluteFilePath();
    return files;
}
