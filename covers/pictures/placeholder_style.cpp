/*
 * Holds the shared colours, font, texts and skin pictures of the placeholders, and loads those
 * pictures from a skin folder. Loading replaces all three pictures, so code that draws them has to
 * cope with null.
 */
#include "covers/pictures/placeholder_style.h"

#include "drawing/bitmap32.h"
#include "drawing/bitmap_filters.h"
#include "foundation/files/wide_paths.h"

vcl::TFont gPlaceholderFont;
vcl::TColor gPlaceholderTextColor = vcl::clWhite;
vcl::TColor gPlaceholderBackColor = 0x404040;
vcl::TColor gArtistBackColor = 0x303030;
vcl::TColor gMosaicColor = 0x705030;
bool gPlaceholderItalic = false;

std::shared_ptr<TBitmap32> gEmptyCDPicture;
std::shared_ptr<TBitmap32> gEmptyCDThumb;
std::shared_ptr<TBitmap32> gSilhouettePicture;

const QString kNoAlbumText = QStringLiteral("no album");
const QString kNoImagesText = QStringLiteral("sorry, no images found");
const QString kDropImagesText = QStringLiteral("right click to search for images and drop them here");
const QString kLoadingText = QStringLiteral("loading...");

namespace {

std::shared_ptr<TBitmap32> loadPicture(const QString& file, TStretchFilter filter)
{
    auto picture = std::make_shared<TBitmap32>();
    if (!picture->LoadFromImageFile(file))
        return nullptr;
    picture->StretchFilter = filter;
    return picture;
}

// The disc is drawn white on black; its brightness becomes its opacity.
std::shared_ptr<TBitmap32> withIntensityAlpha(TBitmap32& source)
{
    // The alpha is computed on a copy because the caller still needs the source unchanged: the
    // thumb is drawn from the same disc after the large picture is made.
    auto result = std::make_shared<TBitmap32>();
    result->Assign(source);
    AlphaFromIntensity(result.get(), result.get(), 1.0f);
    result->StretchFilter = source.StretchFilter;
    result->DrawMode = dmBlend;
    return result;
}

}  // namespace

bool LoadPlaceholderPictures(const QString& folder, int coverSize)
{
    // Cleared first, so a folder without a disc does not leave the previous skin's disc in use.
    gEmptyCDPicture.reset();
    gEmptyCDThumb.reset();
    const std::shared_ptr<TBitmap32> disc
        = loadPicture(JoinPath(folder, QStringLiteral("EmptyCD.png")), sfLanczos);
    if (disc) {
        gEmptyCDPicture = withIntensityAlpha(*disc);
        // The disc is scaled while still plain white on black; alpha is taken from the scaled
        // result.
        TBitmap32 thumb;
        thumb.SetSize(coverSize, coverSize);
        disc->DrawTo(thumb, QRect(0, 0, coverSize, coverSize));
        // withIntensityAlpha copies the filter from its source, so this new bitmap needs it set
        // first.
        thumb.StretchFilter = sfLanczos;
        gEmptyCDThumb = withIntensityAlpha(thumb);
    }
    gSilhouettePicture = loadPicture(JoinPath(folder, QStringLiteral("Silhouette.png")), sfDraft);
    return disc && gSilhouettePicture;
}
