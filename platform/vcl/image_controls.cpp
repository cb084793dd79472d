/*
 * Implements both graphic controls as thin fronts over private widgets that hold the state and do
 * the drawing. The setters store a value in the widget and call update(), so the change shows at
 * the next paint event; the getters read it back, and without a widget they answer with a neutral
 * default. The image widget works out where the picture goes, scales it if needed and keeps the
 * scaled copy. The paint box widget builds a fresh image for each paint and lets OnPaint draw on
 * it through the canvas.
 */
#include "platform/vcl/image_controls.h"

#include "platform/vcl/picture_reader.h"

#include <QMouseEvent>
#include <QPainter>

namespace vcl {

namespace {

// Left clicks of both controls end in TControl::Click.
class ClickableWidget : public QWidget {
public:
    explicit ClickableWidget(TControl& control) : control_(control) {}

protected:
    // A release outside the control is no click, so the user can still back out by dragging off
    // before letting go.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            control_.Click();
    }
    TControl& control_;
};

class ImageWidget final : public ClickableWidget {
public:
    explicit ImageWidget(TImage& image) : ClickableWidget(image), image_(image) {}
    QImage picture;
    bool stretch = false;
    bool center = false;
    TImageStretchFilter filter = TImageStretchFilter::Nearest;
    TImageResampler resampler;

    // The picture at the size it is drawn; scaled pictures are kept for the next paint.
    QImage drawn()
    {
        // An empty target covers both a missing picture and a stretched control without area; the
        // picture is then returned as it is, with no scaling to size zero.
        const QRect target = pictureRect();
        if (target.isEmpty() || target.size() == picture.size())
            return picture;
        // The kept copy is valid for one size, one picture and one filter. cacheKey() changes with
        // the picture's contents, so a new picture needs no explicit drop. The resampler is not
        // part of this test, which is why replacing it must call dropScaled().
        if (scaled_.size() == target.size() && scaledFrom_ == picture.cacheKey() && scaledWith_ == filter
            && !scaled_.isNull())
            return scaled_;
        // Nearest is tested first, so a resampler only ever serves the smooth filter.
        if (filter == TImageStretchFilter::Nearest)
            scaled_ = picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        else if (resampler)
            scaled_ = resampler(picture, target.size());
        else
            scaled_ = picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaledFrom_ = picture.cacheKey();
        scaledWith_ = filter;
        return scaled_;
    }
    void dropScaled() { scaled_ = QImage(); }

    QRect pictureRect() const
    {
        if (picture.isNull())
            return {};
        // Stretch wins over center when both are set.
        if (stretch)
            return rect();
        // A picture larger than the control gets a negative offset and loses both edges alike: 160
        // pixels wide in a control of 100 starts at (100 - 160) / 2 = -30.
        if (center)
            return {(width() - picture.width()) / 2, (height() - picture.height()) / 2, picture.width(),
                    picture.height()};
        return {0, 0, picture.width(), picture.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!picture.isNull())
            QPainter(this).drawImage(pictureRect(), drawn());
    }
    // Qt sends press, release, double click, release. The flag is set before OnDblClick runs, so
    // the last release is swallowed even if it arrives while the handler is still busy, for
    // instance in a dialog's event loop.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // The release that ends a double click is not a click of its own.
        swallowRelease_ = true;
        if (image_.OnDblClick)
            image_.OnDblClick(&image_);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only one left release is swallowed; other buttons leave the flag alone.
        if (event->button() == Qt::LeftButton && swallowRelease_) {
            swallowRelease_ = false;
            return;
        }
        ClickableWidget::mouseReleaseEvent(event);
    }

private:
    TImage& image_;
    QImage scaled_;
    qint64 scaledFrom_ = 0;
    TImageStretchFilter scaledWith_ = TImageStretchFilter::Nearest;
    bool swallowRelease_ = false;
};

class PaintBoxWidget final : public ClickableWidget {
public:
    explicit PaintBoxWidget(TPaintBox& box) : ClickableWidget(box), box_(box) {}
    TColor color = clNone;
    QImage image;
    // Points at image, so it is declared after it and destroyed before it.
    TCanvas canvas;

    QImage paint()
    {
        // At least 1 by 1, because a QImage without area is null and cannot be painted on.
        image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
        // clNone needs its own case: ToQColor ignores the high byte and would make it opaque
        // white.
        image.fill(color == clNone ? QColor(Qt::transparent) : ToQColor(color));
        // The image must be replaced and filled before the handler runs, since OnPaint draws into
        // it through Canvas().
        canvas.SetImage(&image);
        if (box_.OnPaint)
            box_.OnPaint(&box_);
        return image;
    }

protected:
    // The whole picture is painted anew for each event, whatever part of the control was exposed.
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(QPoint(0, 0), paint()); }

private:
    TPaintBox& box_;
};

}  // namespace

// The widget is made before TImage's own members exist, so its constructor may only keep the
// reference and must not use it.
TImage::TImage(TComponent* owner) : TControl(owner, new ImageWidget(*this))
{}

// The reference follows the widget's picture: a later SetPicture changes what it shows. Copy the
// image to keep the old one.
const QImage& TImage::Picture() const
{
    static const QImage none;
    return widget_ ? as<ImageWidget>(widget_)->picture : none;
}

void TImage::SetPicture(const QImage& picture)
{
    if (!widget_)
        return;
    as<ImageWidget>(widget_)->picture = picture;
    widget_->update();
}

bool TImage::LoadFromFile(const QString& fileName)
{
    const QImage picture = ReadPictureFile(fileName);
    if (picture.isNull())
        return false;
    SetPicture(picture);
    return true;
}

bool TImage::Stretch() const
{
    return widget_ && as<ImageWidget>(widget_)->stretch;
}

void TImage::SetStretch(bool stretch)
{
    if (!widget_)
        return;
    // The scaled copy needs no drop: with stretch off the target has the picture's own size and
    // drawn() returns the picture.
    as<ImageWidget>(widget_)->stretch = stretch;
    widget_->update();
}

bool TImage::Center() const
{
    return widget_ && as<ImageWidget>(widget_)->center;
}

void TImage::SetCenter(bool center)
{
    if (!widget_)
        return;
    as<ImageWidget>(widget_)->center = center;
    widget_->update();
}

TRect TImage::PictureRect() const
{
    if (!widget_)
        return {};
    // Built from width and height because QRect::right() is the last column inside: 100 pixels
    // from 0 give right() 99, but Right 100.
    const QRect r = as<ImageWidget>(widget_)->pictureRect();
    return Bounds(r.left(), r.top(), r.width(), r.height());
}

TImageStretchFilter TImage::StretchFilter() const
{
    return widget_ ? as<ImageWidget>(widget_)->filter : TImageStretchFilter::Nearest;
}

void TImage::SetStretchFilter(TImageStretchFilter filter)
{
    if (!widget_ || as<ImageWidget>(widget_)->filter == filter)
        return;
    as<ImageWidget>(widget_)->filter = filter;
    widget_->update();
}

void TImage::SetSmoothResampler(TImageResampler resampler)
{
    if (!widget_)
        return;
    as<ImageWidget>(widget_)->resampler = std::move(resampler);
    as<ImageWidget>(widget_)->dropScaled();
    widget_->update();
}

// Shares its scaled copy with painting, so a call here may fill the copy that the next paint uses.
QImage TImage::DrawnPicture() const
{
    return widget_ ? as<ImageWidget>(widget_)->drawn() : QImage();
}

TPaintBox::TPaintBox(TComponent* owner) : TControl(owner, new PaintBoxWidget(*this))
{}

TCanvas& TPaintBox::Canvas()
{
    // One canvas shared by all boxes without a widget; no image is attached to it here.
    static TCanvas detached;
    return widget_ ? as<PaintBoxWidget>(widget_)->canvas : detached;
}

TColor TPaintBox::Color() const
{
    return widget_ ? as<PaintBoxWidget>(widget_)->color : clNone;
}

void TPaintBox::SetColor(TColor color)
{
    if (!widget_)
        return;
    as<PaintBoxWidget>(widget_)->color = color;
    widget_->update();
}

// Runs OnPaint at once and replaces the image behind Canvas(), so OnPaint itself must not call it.
QImage TPaintBox::PaintToImage()
{
    return widget_ ? as<PaintBoxWidget>(widget_)->paint() : QImage();
}

void TPaintBox::Invalidate()
{
    // Qt merges repeated updates, so several calls before the next paint event cost one OnPaint.
    if (widget_)
        widget_->update();
}

}  // namespace vcl
