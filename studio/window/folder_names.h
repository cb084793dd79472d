#pragma once

// The artist and album a folder's name suggests, for the "From Folders" information source:
// "Artist - Album" gives both; a folder "Album" gives the album and its parent's name as the
// artist, except directly below the file system's root, where there is no artist. Pure.

#include <QString>

struct TFolderNameParts {
    QString Artist;
    QString Album;
    bool operator==(const TFolderNameParts&) const = default;
};

TFolderNameParts FolderNameParts(const QString& folder);
