/*
 * Owns the process's hook table and turns an unset cache hook into a no-op.
 */
#include "library/model/library_links.h"

TLibraryLinks gLibraryLinks;

void MarkAlbumCacheModified()
{
    if (gLibraryLinks.AlbumDiskCacheSetModified)
        gLibraryLinks.AlbumDiskCacheSetModified();
}
