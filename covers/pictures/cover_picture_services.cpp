/*
 * Connects the picture records and the library's first-picture hook to the free functions that do
 * the work. Constructing the object puts it into two globals and destroying it restores the
 * earlier values, so nested instances must be destroyed in reverse order. File searches build
 * their settings from gAlbumBitmaps afresh on each call.
 */
#include "covers/pictures/cover_picture_services.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/pictures/cover_mosaic.h"
#include "covers/store/picture_files.h"
#include "covers/pictures/placeholders.h"
#include "covers/pictures/scaled_pictures.h"
#include "drawing/bitmap32.h"
#include "library/model/cover_services.h"

namespace {

TPictureFileSettings currentSettings()
{
    TPictureFileSettings settings;
    if (gAlbumBitmaps) {
        settings.SearchHidden = gAlbumBitmaps->SearchHidden;
        settings.ScanAlbumFolder = gAlbumBitmaps->ScanAlbumFolder;
        settings.SearchInternetOnlyIfNotFoundInAlbumFolder
            = gAlbumBitmaps->SearchInternetOnlyIfNotFoundInAlbumFolder;
    }
    return settings;
}

}  // namespace

TCoverPictureServices::TCoverPictureServices()
    : previous_(gPictureServices), previousHook_(gFirstPictureFileHook)
{
    gPictureServices = this;
    // The lambda captures nothing, so it holds no reference to this object. It reads the settings
    // when it is called, so later changes to them take effect.
    gFirstPictureFileHook
        = [](TModelItem* item, int kind) { return FirstPictureFile(item, kind, currentSettings()); };
}

TCoverPictureServices::~TCoverPictureServices()
{
    gPictureServices = previous_;
    gFirstPictureFileHook = previousHook_;
}

std::shared_ptr<TBitmap32> TCoverPictureServices::MakePlaceholder(TPicInfo& record, bool artistStyle,
                                                                  bool fromCover, int height, int width)
{
    return BuildPlaceholder(record, artistStyle, fromCover, height, width);
}

QStringList TCoverPictureServices::PictureFileNameList(TModelItem* item, int kind, int max)
{
    // The leading :: is needed to reach the free function, because the member of the same name
    // hides it.
    return ::PictureFileNameList(item, kind, max, currentSettings());
}

std::unique_ptr<TBitmap32> TCoverPictureServices::CreateScaledPicture(TBitmap32& source, int width,
                                                                      int height, int inset,
                                                                      TStretchFilter filter,
                                                                      bool fillSmallMargins, bool fitSquare,
                                                                      vcl::TColor backColor)
{
    return ::CreateScaledPicture(source, width, height, inset, filter, fillSmallMargins, fitSquare,
                                 backColor);
}

std::unique_ptr<TBitmap32>
TCoverPictureServices::CreateCoverMosaic(std::vector<std::unique_ptr<TBitmap32>> covers, int size)
{
    // The free function only borrows the covers, so it gets raw pointers while the parameter keeps
    // ownership. The covers are freed once the call is over, after the mosaic has been drawn.
    std::vector<TBitmap32*> pictures;
    for (const auto& cover : covers)
        pictures.push_back(cover.get());
    return ::CreateCoverMosaic(pictures, size);
}
