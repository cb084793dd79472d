/*
 * Keeps finished images in a short list that is searched from the front, and makes one only when
 * no entry matches. Get does the lookup, the clearing out and the making; Scaled is Get with a
 * ready-made recipe. Two counters drive the ageing: uses_ orders the copies by last use, round_ by
 * paint.
 */
#include "covers/pictures/sized_copies.h"

#include "drawing/bitmap32.h"

#include <QPainter>

#include <algorithm>

// At least one, because Get looks for the oldest copy in a full list, and a limit of 0 would make
// an empty list count as full.
TSizedCopies::TSizedCopies(int maxCopies) : maxCopies_(std::max(1, maxCopies))
{}

const QImage& TSizedCopies::Get(const std::shared_ptr<const TBitmap32>& picture, const TKey& key,
                                const std::function<QImage()>& make)
{
    ++uses_;
    for (TCopy& copy : copies_) {
        // An expired picture's address may hold a new picture now: that copy is not its.
        if (copy.Identity == picture.get() && copy.Key == key && !copy.Picture.expired()) {
            copy.LastUse = uses_;
            copy.Round = round_;
            return copy.Image;
        }
    }
    // Expired copies go first, so that they don't cost a live one its place.
    std::erase_if(copies_, [](const TCopy& copy) { return copy.Picture.expired(); });
    if (int(copies_.size()) >= maxCopies_)
        copies_.erase(std::min_element(copies_.begin(), copies_.end(),
                                       [](const TCopy& a, const TCopy& b) { return a.LastUse < b.LastUse; }));
    ++made_;
    copies_.push_back({picture, picture.get(), key, make(), uses_, round_});
    // The reference holds only until the next Get or NextRound, which may move or erase the
    // entries.
    return copies_.back().Image;
}

const QImage& TSizedCopies::Scaled(const std::shared_ptr<const TBitmap32>& picture, const QRect& source,
                                   const QSize& size)
{
    return Get(picture, {source, size, kScaled}, [&picture, &source, &size] {
        // Drawn as the canvas draws a stretched picture, so the copy shows the same pixels.
        const QImage part = picture->Image().copy(source).convertToFormat(QImage::Format_RGB32);
        QImage scaled(size, QImage::Format_RGB32);
        QPainter painter(&scaled);
        // The new image starts with undefined pixels, so the drawing replaces them instead of
        // blending with them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(QPoint(0, 0), size), part);
        return scaled;
    });
}

void TSizedCopies::NextRound()
{
    ++round_;
    // When round 7 begins, copies last used in round 6 stay and those of round 5 or before go.
    std::erase_if(copies_,
                  [this](const TCopy& copy) { return copy.Round < round_ - 1 || copy.Picture.expired(); });
}
