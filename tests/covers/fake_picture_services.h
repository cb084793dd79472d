#pragma once

#include "covers/manager/pic_info.h"
#include "covers/manager/pic_info_services.h"
#include "drawing/bitmap32.h"
#include "drawing/crop_resize.h"

#include <QMap>
#include <QSize>

// A stand-in for the placeholder and picture-file units: it records the placeholders asked for
// (installing a small blank picture, as the real maker installs its own), answers the file
// lists a test sets per item or kind, scales by a plain resize and builds blank mosaics. Installed for
// its lifetime.
class FakePictureServices : public TPictureServices {
public:
    FakePictureServices() { gPictureServices = this; }
    ~FakePictureServices() override { gPictureServices = nullptr; }

    std::shared_ptr<TBitmap32> MakePlaceholder(TPicInfo& record, bool artistStyle, bool fromCover, int height,
                                               int width) override
    {
        ++placeholderCalls;
        lastArtistStyle = artistStyle;
        lastFromCover = fromCover;
        lastSize = QSize(width, height);
        auto bitmap = std::make_shared<TBitmap32>();
        bitmap->SetSize(width, height);
        return record.SetPlaceholder(bitmap, false);
    }

    QStringList PictureFileNameList(TModelItem* item, int kind, int) override
    {
        ++fileListCalls;
        return itemFiles.contains(item) ? itemFiles.value(item) : files.value(kind);
    }

    std::unique_ptr<TBitmap32> CreateScaledPicture(TBitmap32& source, int width, int height, int,
                                                   TStretchFilter, bool, bool, vcl::TColor) override
    {
        std::unique_ptr<TBitmap32> scaled = CreateResized(source, width, height, sfLinear);
        scaled->CopyPictureInfo(source);
        return scaled;
    }

    std::unique_ptr<TBitmap32> CreateCoverMosaic(std::vector<std::unique_ptr<TBitmap32>> covers,
                                                 int size) override
    {
        mosaicCovers = int(covers.size());
        auto mosaic = std::make_unique<TBitmap32>();
        mosaic->SetSize(size, size);
        mosaic->Clear(0xFF123456u);
        return mosaic;
    }

    QMap<int, QStringList> files;  // by kind
    QMap<TModelItem*, QStringList> itemFiles;  // by item, before the lists by kind
    int placeholderCalls = 0;
    int fileListCalls = 0;
    int mosaicCovers = -1;
    bool lastArtistStyle = false;
    bool lastFromCover = true;
    QSize lastSize;
};
