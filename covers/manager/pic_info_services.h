#pragma once

#include "drawing/resampler.h"
#include "platform/vcl/graphics.h"

#include <QStringList>

#include <memory>
#include <vector>

class TBitmap32;
class TModelItem;
class TPicInfo;

// What the picture records and their loader ask of the units built beside them: the
// placeholder and compilation pictures, and the picture files of an item. Those units install
// their implementation when the program starts; tests install recorders. Window thread.
class TPictureServices {
public:
    virtual ~TPictureServices() = default;
    // Builds the placeholder picture of the record and installs it with SetPlaceholder.
    virtual std::shared_ptr<TBitmap32> MakePlaceholder(TPicInfo& record, bool artistStyle, bool fromCover,
                                                       int height, int width)
        = 0;
    // The item's picture files for the kind, in picture order (max -1: no limit).
    virtual QStringList PictureFileNameList(TModelItem* item, int kind, int max) = 0;
    // A new picture of `source` fitted into width x height (see the placeholder unit).
    virtual std::unique_ptr<TBitmap32>
    CreateScaledPicture(TBitmap32& source, int width, int height, int inset, TStretchFilter filter,
                        bool fillSmallMargins, bool fitSquare, vcl::TColor backColor)
        = 0;
    // The mosaic of a compilation's covers at size x size; the covers are freed.
    virtual std::unique_ptr<TBitmap32> CreateCoverMosaic(std::vector<std::unique_ptr<TBitmap32>> covers,
                                                         int size)
        = 0;
};

// The installed services, null until then: records then get a blank placeholder of their
// kind's size and a full load finds no files.
extern TPictureServices* gPictureServices;
