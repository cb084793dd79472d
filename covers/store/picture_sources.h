#pragma once

#include <QStringList>

// Where a stored picture came from. The index in gPictureSourceTags is the first field of a
// vault file name: "picdir" 0, "extracted" 1, "rateyourmusic" 2, "wiki" 3, "discogs" 4,
// "buy" 5, "emusic" 6, "amazon" 7, "google" 8, "picdirfolderimage" 9 (the one source the score
// filter may exempt). The web search tries the sources in gPreferredPictureSources' order.
extern const QStringList gPictureSourceTags;
extern const QStringList gPreferredPictureSources;
