/*
 * Decodes the files one by one in list order and passes ownership of the pictures kept to the
 * caller.
 */
#include "covers/pictures/picture_list.h"

#include "drawing/bitmap32.h"
#include "foundation/text/log.h"

#include <exception>

namespace {

// Smaller pictures are icons or spacers, never covers.
constexpr int kMinimumSide = 10;

}  // namespace

std::vector<std::unique_ptr<TBitmap32>> LoadPictureList(const QStringList& files, int size)
{
    // Declared outside the try block so that pictures decoded before an exception are still
    // returned.
    std::vector<std::unique_ptr<TBitmap32>> pictures;
    try {
        for (const QString& file : files) {
            auto picture = std::make_unique<TBitmap32>();
            if (!picture->LoadFromImageFile(file, size, 0, false, 1.0, 0.0, size))
                continue;
            // Both sides must exceed the minimum: 11 x 11 is kept, 200 x 10 is dropped.
            if (picture->PictureWidth > kMinimumSide && picture->PictureHeight > kMinimumSide)
                pictures.push_back(std::move(picture));
        }
    } catch (const std::exception&) {
        LogError(QStringLiteral("exception while loading bitmaps from files"));
    }
    return pictures;
}
