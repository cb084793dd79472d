#pragma once

// The full-screen picture view: the pictures of the playing album (or its artist) one at a time
// over a dimmed copy of the window, stepped with wrap-around. A picture that cannot be loaded
// (a file under 50 bytes, a picture under 50 x 50 pixels, or one that does not decode) leaves
// the list and the next is tried; with none left the view does not open. Window thread.

#include "drawing/bitmap32.h"

#include <QRect>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>

// Every pixel of the bitmap becomes gray + 0.5 x (channel - gray), times 0.5, gray being the
// rounded mean of its channels: half saturation, half brightness.
void DimForFullScreen(TBitmap32& Bitmap);

class TFullScreenPictureView {
public:
    static constexpr int kMinFileBytes = 50;
    static constexpr int kMinSide = 50;
    static constexpr int kShadowWidth = 12;

    // Builds the list and shows entry Index (clamped to the list): Screen is the window's
    // off-screen picture of Client size, dimmed here (it becomes the view's background).
    // AspectTolerance is 0.15 for album pictures and 0 for artist pictures. False, with the
    // view closed, when no picture of the list can be shown.
    bool Open(const QStringList& Files, int Index, TBitmap32& Screen, double AspectTolerance);
    // Another list over the same dimmed background (another album or picture mode); false, with
    // the view as it was, when no picture of it can be shown.
    bool Replace(const QStringList& Files, int Index);
    // The next or previous picture, wrapping at both ends; pictures that fail leave the list.
    bool Step(bool Forward);
    void Close();

    // Draws over each view bitmap once it is built: the view bitmap and the picture's place in
    // it (the text over the picture). Unset: the bare picture.
    std::function<void(TBitmap32& view, const QRect& picture)> DrawOver;

    bool IsOpen() const { return bitmap_ != nullptr; }
    const TBitmap32* Bitmap() const { return bitmap_.get(); }
    const QStringList& Files() const { return files_; }
    int Index() const { return index_; }
    // The picture's place in the window (also its click area).
    QRect PictureRect() const { return pictureRect_; }

private:
    // Shows the entry at index_, dropping entries that fail; false when none is left.
    bool showCurrent();
    bool buildFor(const QString& file);

    QStringList files_;
    int index_ = -1;
    TBitmap32 background_;
    double tolerance_ = 0;
    std::unique_ptr<TBitmap32> bitmap_;
    QRect pictureRect_;
};
