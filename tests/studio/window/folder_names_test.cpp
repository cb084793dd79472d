/*
 * Checks how a folder's path gives an artist and an album: from a hyphen in its last part, or else
 * from the parent's name and its own, with outer spaces trimmed and a trailing slash making no
 * difference.
 */
#include "studio/window/folder_names.h"

#include <gtest/gtest.h>

TEST(FolderNames, AFolderNameGivesArtistAndAlbum)
{
    struct Case {
        const char* folder;
        const char* artist;
        const char* album;
    };
    const Case cases[] = {
        {"/music/Band - Record", "Band", "Record"},
        {"/music/Band - Record/", "Band", "Record"},
        {"/music/Band/Record", "Band", "Record"},
        {"/music/Band-Record - Live", "Band", "Record - Live"},  // split at the first "-"
        {"/Record", "", "Record"},  // directly below the root: no artist
        {"/music/ Band /Record", "Band", "Record"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderNameParts(QString::fromUtf8(c.folder)),
                  (TFolderNameParts {QString::fromUtf8(c.artist), QString::fromUtf8(c.album)}))
            << c.folder;
}
