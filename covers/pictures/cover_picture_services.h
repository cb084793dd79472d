#pragma once

#include "covers/manager/pic_info_services.h"

#include <QString>

#include <functional>

class TModelItem;

// The picture services of the records and their loader, made of the units beside them: the
// placeholder maker, the picture files of an item (with the settings of gAlbumBitmaps, the
// defaults while there is none), the scaled pictures and the compilation mosaic. Installed as
// gPictureServices, and as the library's first-picture lookup (gFirstPictureFileHook), for its
// lifetime. Window thread.
class TCoverPictureServices : public TPictureServices {
public:
    TCoverPictureServices();
    ~TCoverPictureServices() override;
    TCoverPictureServices(const TCoverPictureServices&) = delete;
    TCoverPictureServices& operator=(const TCoverPictureServices&) = delete;

    std::shared_ptr<TBitmap32> MakePlaceholder(TPicInfo& record, bool artistStyle, bool fromCover, int height,
                                               int width) override;
    QStringList PictureFileNameList(TModelItem* item, int kind, int max) override;
    std::unique_ptr<TBitmap32> CreateScaledPicture(TBitmap32& source, int width, int height, int inset,
                                                   TStretchFilter filter, bool fillSmallMargins,
                                                   bool fitSquare, vcl::TColor backColor) override;
    std::unique_ptr<TBitmap32> CreateCoverMosaic(std::vector<std::unique_ptr<TBitmap32>> covers,
                                                 int size) override;

private:
    TPictureServices* previous_;
    std::function<QString(TModelItem* item, int kind)> previousHook_;
};
