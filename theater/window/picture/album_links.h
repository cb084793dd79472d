#pragma once

// An album's web links: the Internet shortcuts ("*.url") kept in its folder of the picture
// store, where a link dropped on the album is written. Any thread.

#include <QStringList>

class TAlbum;

// Their paths in name order; empty when the folder has none.
QStringList AlbumLinkFiles(const TAlbum& Album);
