#pragma once

#include "platform/vcl/graphics.h"

#include <QString>

#include <memory>

class TBitmap32;

// The look of the pictures the cover art manager makes itself: placeholders for items without
// a picture and compilation mosaics. The theater window sets these when it is created and when
// its colours change; they are read while painting. Window thread.

// The font of every placeholder text.
extern vcl::TFont gPlaceholderFont;
// Window colours: the placeholder texts, the album and artist placeholder backgrounds, the
// mosaic's base colour.
extern vcl::TColor gPlaceholderTextColor;
extern vcl::TColor gPlaceholderBackColor;
extern vcl::TColor gArtistBackColor;
extern vcl::TColor gMosaicColor;
// Title lines are written in italics.
extern bool gPlaceholderItalic;

// The skin's empty-disc picture (Lanczos filter) and the same drawn at the cover size (both with
// their alpha taken from their intensity), and the artist silhouette (draft filter). Null until
// loaded.
extern std::shared_ptr<TBitmap32> gEmptyCDPicture;
extern std::shared_ptr<TBitmap32> gEmptyCDThumb;
extern std::shared_ptr<TBitmap32> gSilhouettePicture;

// Loads "EmptyCD.png" and "Silhouette.png" from the skin folder into the three pictures above;
// a picture that cannot be loaded stays null (placeholders then paint their own disc). False
// when either is missing.
bool LoadPlaceholderPictures(const QString& folder, int coverSize);

// The fixed texts of placeholders.
extern const QString kNoAlbumText;  // "no album"
extern const QString kNoImagesText;  // "sorry, no images found"
extern const QString kDropImagesText;  // "right click to search for images and drop them here"
extern const QString kLoadingText;  // "loading..."
