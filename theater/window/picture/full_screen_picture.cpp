/*
 * Keeps a list of picture files and builds a finished window-sized bitmap for the current one.
 * Open stores a dimmed copy of the screen, and later builds start from that copy instead of the
 * live window. Open, Replace and Step choose an index and leave the rest to showCurrent, which
 * drops failing entries until buildFor succeeds or the list is empty. A non-null bitmap_ is what
 * counts as open, so it is assigned last.
 */
#include "theater/window/picture/full_screen_picture.h"

#include "drawing/blending.h"
#include "drawing/crop_resize.h"
#include "drawing/shadows.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

void DimForFullScreen(TBitmap32& bitmap)
{
    if (bitmap.IsEmpty())
        return;
    AdjustSaturationBrightness32(bitmap, vcl::Rect(0, 0, bitmap.Width() - 1, bitmap.Height() - 1), 0.5, 0.5);
}

bool TFullScreenPictureView::Open(const QStringList& files, int index, TBitmap32& screen, double tolerance)
{
    Close();
    if (files.isEmpty() || screen.IsEmpty())
        return false;
    files_ = files;
    index_ = std::max(0, index);
    tolerance_ = tolerance;
    // The caller's own bitmap is dimmed in place, then copied, so it stays dimmed after the call.
    DimForFullScreen(screen);
    background_.SetSize(screen.Width(), screen.Height());
    TransferImage(background_.Image(), QPoint(0, 0), screen.Image(), dmOpaque, 255);
    return showCurrent();
}

bool TFullScreenPictureView::Replace(const QStringList& files, int index)
{
    if (!IsOpen() || files.isEmpty())
        return false;
    // A failing showCurrent ends in Close, which clears these four members, so they are set aside
    // first. Close leaves background_ and tolerance_ alone, so they need no copy.
    QStringList oldFiles = std::exchange(files_, files);
    const int oldIndex = std::exchange(index_, std::max(0, index));
    std::unique_ptr<TBitmap32> oldBitmap = std::move(bitmap_);
    const QRect oldRect = pictureRect_;
    if (showCurrent())
        return true;
    files_ = std::move(oldFiles);
    index_ = oldIndex;
    bitmap_ = std::move(oldBitmap);
    pictureRect_ = oldRect;
    return false;
}

bool TFullScreenPictureView::Step(bool forward)
{
    if (!IsOpen() || files_.isEmpty())
        return false;
    const int count = int(files_.size());
    // Adding count - 1 keeps the operand from going negative: with 5 pictures, a step back from 0
    // gives 4 % 5 = 4.
    index_ = forward ? (index_ + 1) % count : (index_ + count - 1) % count;
    return showCurrent();
}

void TFullScreenPictureView::Close()
{
    bitmap_.reset();
    files_.clear();
    index_ = -1;
    pictureRect_ = QRect();
}

bool TFullScreenPictureView::showCurrent()
{
    while (!files_.isEmpty()) {
        // Removing the last entry leaves the index one past the end: with 3 files and index 2
        // failing, the next try is index 1.
        index_ = std::min(index_, int(files_.size()) - 1);
        if (buildFor(files_[index_]))
            return true;
        files_.removeAt(index_);
    }
    Close();
    return false;
}

bool TFullScreenPictureView::buildFor(const QString& file)
{
    const int w = background_.Width();
    const int h = background_.Height();
    // QFileInfo reports size 0 for a missing file, so that is turned away here too.
    if (QFileInfo(file).size() < kMinFileBytes)
        return false;
    // The margins count both sides together: a width of 1920 gives 112, so 56 on either side of a
    // picture that fills the width.
    const int marginX = std::max(30, w / 17);
    const int marginY = std::max(20, h / 17);
    TBitmap32 picture;
    if (!picture.LoadFromImageFile(file, w - marginX, 0, false, 1.0, tolerance_, h - marginY))
        return false;
    if (picture.Width() < kMinSide || picture.Height() < kMinSide)
        return false;
    auto view = std::make_unique<TBitmap32>();
    view->SetSize(w, h);
    TransferImage(view->Image(), QPoint(0, 0), background_.Image(), dmOpaque, 255);
    vcl::TRect fitted {};
    FitRectToArea(picture.Width(), picture.Height(), vcl::Rect(0, 0, w - marginX, h - marginY), fitted, 1.0,
                  0);
    const int pw = fitted.Right - fitted.Left;
    const int ph = fitted.Bottom - fitted.Top;
    pictureRect_ = QRect((w - pw) / 2, (h - ph) / 2, pw, ph);
    StretchImageInto(picture, *view, pictureRect_.left(), pictureRect_.top(), pw, ph, 0, sfLanczos, 1.0);
    // QRect::right() is the last column inside, hence the + 1 for the outer edge.
    DrawSoftShadow32(*view,
                     vcl::Rect(pictureRect_.left(), pictureRect_.top(), pictureRect_.right() + 1,
                               pictureRect_.bottom() + 1),
                     kShadowWidth);
    if (DrawOver)
        DrawOver(*view, pictureRect_);
    bitmap_ = std::move(view);
    return true;
}
