/*
 * Turns queued picture changes into a series of ready-drawn frames and puts the latest one into
 * the window's offscreen image. On the worker thread ProcessItem fits the picture to the box, then
 * posts one frame per fade step to the host. PaintMainImage takes such a frame, keeps its bitmap
 * as shown_ and copies it to the buffer when the box can show it. base_, picture_ and overlay_
 * belong to the processing side, while shared_ and the locked rectangles are used by both.
 * StopWorker must run before the object goes.
 */
#include "theater/window/picture/box.h"

#include "drawing/bitmap_sizes.h"
#include "drawing/blending.h"
#include "drawing/colors.h"
#include "drawing/crop_resize.h"
#include "drawing/elem.h"
#include "drawing/resampler.h"
#include "drawing/shadows.h"
#include "foundation/system/system_services.h"
#include "foundation/text/log.h"
#include "foundation/threads/list_thread.h"
#include "platform/vcl/cursors.h"
#include "theater/views/main_form_draw_infos.h"
#include "theater/window/picture/timing.h"

#include <algorithm>
#include <exception>

using namespace MainPicFlags;

namespace {

int meanBrightness(const TBitmap32& picture)
{
    return ColorBrightness(WindowFromColor32(AverageColor(picture, 0, 0, picture.Width(), picture.Height())));
}

// The popup kind bits of the picture's click regions (the album popup's visibility set).
constexpr int kAlbumPopupBits = 1537;
constexpr int kAlbumOverlayPopupBits = 5633;
constexpr int kArtistPopupBits = 640;
constexpr int kArtistOverlayPopupBits = 8832;

constexpr int kEdgeShadeWidth = 10;
constexpr int kEdgeShadeAmount = -20;
constexpr int kStatusContrast = 140;

bool sameSize(const TBitmap32& bitmap, const QRect& box)
{
    return bitmap.Width() == box.width() && bitmap.Height() == box.height();
}

void copyInto(TBitmap32& target, const TBitmap32& source)
{
    target.SetSize(source.Width(), source.Height());
    TransferImage(target.Image(), QPoint(0, 0), source.Image(), dmOpaque, 255);
}

// The target's present size decides the scale, so it must be sized before the call.
void stretchInto(TBitmap32& source, TBitmap32& target)
{
    StretchImageInto(source, target, 0, 0, target.Width(), target.Height(), 0, sfLanczos, 1.0);
}

// The text of a window canvas in a 32-bit grey.
void useGrey(vcl::TCanvas& canvas, TColor32 grey)
{
    // A clear brush keeps TextOut from filling a box behind the letters.
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    canvas.Font.Color = WindowFromColor32(grey);
}

}  // namespace

// The state of one ProcessItem run. OverlayMs is the length of the text's own transition, with 0
// meaning that the text does not fade; Elapsed is set anew at each step and drives both fades.
struct TMainPictureBox::TFade {
    bool ModeChanged = false;
    int OverlayMs = 0;
    bool OverlayFadingOut = false;
    std::int64_t Elapsed = 0;
    bool HasPicture = false;
};

TMainPictureBox::TMainPictureBox(TMainPictureBoxHost& host)
    : host_(host), worker_(std::make_unique<TkxListThreadIF>())
{
    worker_->Name = QStringLiteral("thFadeInMainImage");
    worker_->Priority = TThreadPriority::tpHigher;
    worker_->OnProcessItem = [this](TkxListThread* sender, void* item, bool& ok) {
        thFadeInMainImageProcessItem(sender, item, ok);
    };
}

TMainPictureBox::~TMainPictureBox()
{
    // The worker's callback uses this object, so it is stopped before anything is torn down. The
    // host must forget the click regions before they are freed.
    StopWorker();
    if (linkElems_) {
        host_.UnregisterElems(linkElems_.get());
        linkElems_->FreeElems();
    }
}

TMainPicChangeInfo* TMainPictureBox::QueueMainPicChange(std::unique_ptr<TMainPicChangeInfo> item)
{
    // The item holds its bitmap as a plain pointer, so a refused item needs its bitmap deleted by
    // hand. Null tells the caller that nothing was queued.
    if (host_.Closing() || stopped_.load()) {
        delete item->Bitmap;
        return nullptr;
    }
    TMainPicChangeInfo* raw = item.release();
    worker_->GetThread()->Add(raw, true);
    // From Add on the worker owns the item and may already have freed it, so the result serves to
    // recognise the item, not to read it.
    return raw;
}

void TMainPictureBox::thFadeInMainImageProcessItem(TkxListThread* sender, void* item, bool& ok)
{
    ok = false;
    // From here the item is freed by this function and no longer by the list.
    std::unique_ptr<TMainPicChangeInfo> owned(static_cast<TMainPicChangeInfo*>(item));
    sender->ReleaseCurrentItem();
    ProcessItem(std::move(owned), [sender] {
        TkxList& queue = sender->Lock();
        bool newer = false;
        if (queue.Count() > 0) {
            auto* next = static_cast<TMainPicChangeInfo*>(queue.GetItem(0));
            // Only the next item in the queue is looked at. It cuts the running fade short if it
            // brings a bitmap for a new picture or a new size; a change of texts alone waits its
            // turn.
            newer = next->Bitmap != nullptr && (next->Flags & (kNewPicture | kResized)) != 0;
        }
        sender->Unlock();
        return newer;
    });
}

void TMainPictureBox::ProcessItem(std::unique_ptr<TMainPicChangeInfo> item,
                                  const std::function<bool()>& superseded)
{
    // The bitmap moves to an owner of its own and the item's pointer is cleared, so it is freed
    // once, even when a later step throws.
    std::unique_ptr<TBitmap32> picture(item->Bitmap);
    item->Bitmap = nullptr;
    try {
        host_.RestartScreenSaverTimer();
        TFade fade;
        int duration = item->FadeTime;
        const int lastMode = shared_.LastMode.load();
        // A LastMode of 0 means that no item has been handled yet. The first item is then shown
        // without a fade but does not count as a mode change, unless it carries kModeSwitch.
        fade.ModeChanged = (lastMode != 0 && lastMode != item->Mode) || (item->Flags & kModeSwitch);
        if (lastMode == 0 || fade.ModeChanged) {
            duration = 0;
            shared_.LastMode = item->Mode;
        }
        // Stored even when the mode changed, so the next item is compared with this one. Switching
        // the overlay fades the whole picture in artist mode, but only the text in album mode.
        const bool overlayWasOn = shared_.LastOverlayOn.exchange(item->Overlay);
        if (!fade.ModeChanged && overlayWasOn != item->Overlay) {
            if (item->ArtistMode) {
                duration = kArtistOverlayToggleMs;
            } else {
                fade.OverlayMs = kOverlayTransitionMs;
                fade.OverlayFadingOut = !item->Overlay;
                duration = 0;  // the text fades, the picture does not
            }
        }

        prepareBase(*item, std::move(picture));
        fade.HasPicture = picture_ != nullptr;
        if (!fade.HasPicture)
            duration = std::min(duration, fade.OverlayMs);

        // Fetched and cleared in one step, even if it is then dropped, so that an opacity left by
        // an interrupted fade is used by the very next item or not at all.
        int resume = shared_.ResumeAlpha.exchange(0);
        if (item->Flags & kQuickFade)
            resume = 0;
        if (!fade.HasPicture)
            resume = 0;
        duration = ResumedFadeDuration(duration, resume);

        std::int64_t start = GetTimeMs64();
        bool finalPosted = false;
        bool wasSuperseded = false;
        int alpha = 0;
        for (;;) {
            const std::int64_t stepStart = GetTimeMs64();
            // A clock that went back (another clock source put in place meanwhile) times the fade
            // from here on: waiting for the old time to come again would wait for hours.
            start = std::min(start, stepStart);
            fade.Elapsed = stepStart - start;
            // Leaving here still leads to the complete frame after the loop, so a stuck fade ends
            // with the finished picture.
            if (fade.Elapsed > kTimeoutMs) {
                LogLine(QStringLiteral("Main image drawing timeout"));
                break;
            }
            alpha = fade.HasPicture ? FadeOpacity(fade.Elapsed, duration, resume) : 255;
            // Stops 40 ms early: a transition of 400 ms draws steps up to 360 ms, and the complete
            // frame after the loop brings the text to its end state.
            const bool overlayRuns = fade.OverlayMs > 0 && fade.Elapsed <= fade.OverlayMs - 40;
            const bool fading = alpha < 255 && duration > 0;
            // Posted before any test for leaving, so even an item with no duration yields a frame.
            postFrame(*item, fade, alpha, false);
            if (!fading && !overlayRuns) {
                // The frame just posted counts as the last one only if the picture was opaque and
                // no text transition was set. With OverlayMs above 0 its text may still be half
                // faded, so another frame must follow.
                finalPosted = !overlayRuns && alpha == 255 && fade.OverlayMs == 0;
                break;
            }
            if (host_.FullScreenActive() || host_.Closing())
                break;
            if (superseded && superseded()) {
                // The next item starts its fade from this opacity. No complete frame is sent, so
                // base_ still holds the earlier picture for the next fade to blend over.
                shared_.ResumeAlpha = alpha;
                wasSuperseded = true;
                break;
            }
            const std::int64_t step = GetTimeMs64() - stepStart;
            // The time spent drawing this step goes into the wait, to keep the pace of the steps
            // independent of the drawing cost.
            SleepMs(FadeStepWaitMs(step, fade.OverlayMs, std::max(duration, 0), fade.Elapsed));
        }
        if (!wasSuperseded && !finalPosted) {
            // Without a transition the overlay is drawn in its end state: whole if the item has
            // one, absent if not.
            fade.OverlayMs = 0;
            postFrame(*item, fade, 255, true);
        }
    } catch (const std::exception&) {
        LogLine(QStringLiteral("Exception in paint thread"));
    }
    // Dropped after each item, also after an exception; base_ stays as the ground for the next
    // fade.
    picture_.reset();
}

// Prepares the two layers of a fade: base_ is what the box shows now, picture_ what is coming in.
// With no new picture, no placeholder and an unchanged size, base_ is left alone and the old
// picture stays.
void TMainPictureBox::prepareBase(TMainPicChangeInfo& item, std::unique_ptr<TBitmap32> picture)
{
    const QRect box(0, 0, item.Rect.width(), item.Rect.height());
    picture_.reset();
    if (picture && !picture->IsEmpty() && !box.isEmpty()) {
        auto decoded = decode(*picture);
        picture_ = std::make_unique<TBitmap32>();
        picture_->SetSize(box.width(), box.height());
        fitPicture(item, *decoded, *picture_);
        // Measured on the fitted picture. An item without a picture leaves the earlier factor in
        // place.
        shared_.BrightnessFactor
            = shared_.BrightnessAdjust ? MainPicBrightnessFactor(meanBrightness(*picture_)) : 1.0;
    }
    if (!sameSize(base_, box)) {
        base_.SetSize(box.width(), box.height());
        if (picture_) {
            // After a size change the old base no longer fits. The new picture becomes the base as
            // well, so blending it over itself shows no fade.
            copyInto(base_, *picture_);
            return;
        }
        base_.Clear(host_.FramesColor());
    }
    if (!picture_ && item.Placeholder) {
        if (auto placeholder = host_.PlaceholderPicture(item.Mode))
            stretchInto(*placeholder, base_);
        else
            base_.Clear(host_.FramesColor());
    }
}

std::unique_ptr<TBitmap32> TMainPictureBox::decode(TBitmap32& source)
{
    auto decoded = std::make_unique<TBitmap32>();
    decoded->Assign(source);  // a picture held compressed decodes here
    decoded->CopyPictureInfo(source);
    return decoded;
}

void TMainPictureBox::fitPicture(TMainPicChangeInfo& item, TBitmap32& picture, TBitmap32& target)
{
    const int w = target.Width();
    const int h = target.Height();
    const TStretchFilter filter = (item.Flags & kResized) ? sfDraft : sfLanczos;
    const double sharpen
        = NeedsMainPicSharpen(w, h, picture.Width(), picture.Height()) ? kMainPicSharpenStrength : 1.0;
    const QRect box(0, 0, w, h);
    if (!item.ArtistMode) {
        // Album pictures fill the box; decoded 4 pixels larger on every side and cropped, so a
        // scanned picture's border stays outside.
        TBitmap32 larger;
        // For a box of 300 by 300 the picture is stretched to 308 by 308, and the crop brings it
        // back to 300 by 300.
        larger.SetSize(w + 8, h + 8);
        StretchImageInto(picture, larger, 0, 0, w + 8, h + 8, 0, filter, sharpen);
        auto cropped = CreateCropped(larger, 4, 4);
        copyInto(target, *cropped);
        target.CopyPictureInfo(picture);
        setRects(item.Rect, item.Rect);
        return;
    }
    target.Clear(host_.FramesColor());
    vcl::TRect area = vcl::Rect(0, 0, w, h);
    QRect textArea;
    if (item.Overlay) {
        // The artist text lies under the picture: the lower two thirds of a box large enough.
        const bool wholeBox = w <= 200 || h <= 300;
        const int textTop = wholeBox ? 0 : h / 3;
        textArea = QRect(0, textTop, w, h - textTop);
        int above = textTop;
        if (above < 50)
            above = 0;
        if (above <= 10) {
            setRects(QRect(), textArea.translated(item.Rect.topLeft()).adjusted(5, 5, -5, -5));
            return;
        }
        area = vcl::Rect(0, 0, w, above);
    }
    vcl::TRect fitted {};
    const double zoom = item.Overlay ? shared_.MaxMagnification.load() : 1.0;
    FitRectToArea(picture.Width(), picture.Height(), area, fitted, zoom, 0);
    StretchImageInto(picture, target, fitted.Left, fitted.Top, fitted.Right - fitted.Left,
                     fitted.Bottom - fitted.Top, 0, filter, sharpen);
    target.CopyPictureInfo(picture);
    // The stored rectangles are in the window's coordinates, so the box's origin is added here and
    // taken off again wherever they are used for drawing in a frame.
    const QRect pictureRect
        = QRect(fitted.Left, fitted.Top, fitted.Right - fitted.Left, fitted.Bottom - fitted.Top)
              .translated(item.Rect.topLeft());
    if (item.Overlay)
        setRects(pictureRect.adjusted(5, 5, -5, -5),
                 textArea.translated(item.Rect.topLeft()).adjusted(5, 5, -5, -5));
    else
        setRects(pictureRect, QRect());
}

// Draws one frame into a bitmap of its own, so the worker can go on with base_ while the window
// still holds the frame. A frame is complete at opacity 255 or when final is set; only then does
// it carry click regions.
void TMainPictureBox::postFrame(TMainPicChangeInfo& item, const TFade& fade, int alpha, bool final)
{
    auto frame = std::make_unique<TMainFormDrawInfos>();
    frame->Complete = final || alpha == 255;
    frame->ModeChanged = fade.ModeChanged;
    frame->Tag = item.Mode;
    // QRect's right() and bottom() are the last pixel inside, hence the + 1: a box at 10 with a
    // width of 300 has right() 309 and ends at 310 here.
    frame->Rect = vcl::Rect(item.Rect.left(), item.Rect.top(), item.Rect.right() + 1, item.Rect.bottom() + 1);
    if (frame->Complete && item.Album)
        addPictureElems(item, *frame->ElemList);

    TBitmap32& bitmap = *frame->Bitmap;
    bitmap.SetSize(base_.Width(), base_.Height());
    if (picture_ && !frame->Complete) {
        // Each step blends over a copy, so base_ keeps the old picture and the opacities don't add
        // up from step to step.
        copyInto(bitmap, base_);
        TransferImage(bitmap.Image(), QPoint(0, 0), picture_->Image(), dmBlend, alpha);
    } else {
        // A complete frame makes the new picture the base. The overlay and the other texts go only
        // into the frame's copy, so base_ stays free of them and a later text fade has a plain
        // picture below it.
        if (picture_)
            copyInto(base_, *picture_);
        copyInto(bitmap, base_);
    }

    if (item.Overlay || fade.OverlayMs > 0) {
        TOverlayFrame timing;
        timing.TransitionMs = fade.OverlayMs;
        timing.ElapsedMs = int(fade.Elapsed);
        timing.FadingOut = fade.OverlayFadingOut;
        timing.ArtistLayout = item.ArtistMode;
        timing.BrightnessFactor = shared_.BrightnessFactor.load();
        QRect area(0, 0, bitmap.Width(), bitmap.Height());
        if (item.ArtistMode) {
            const QRect text = TextRect();
            // The 5 pixels undo the inset that fitPicture put on the text rectangle.
            if (!text.isEmpty())
                area = text.translated(-item.Rect.topLeft()).adjusted(-5, -5, 5, 5);
        }
        // Steps of a running fade pass null, so links are collected once, into the list that
        // already holds the picture's regions.
        TElemList* links = frame->Complete ? frame->ElemList : nullptr;
        const QRect written = host_.PaintOverlay(overlay_, bitmap, area, item.Rect.topLeft(), timing, links);
        if (!written.isEmpty()) {
            copyInto(bitmap, overlay_);
            frame->OverlayPainted = true;
            // In album mode the text's place is known only after it is painted; in artist mode
            // fitPicture has already set it.
            if (!item.ArtistMode)
                setRects(item.Rect, written.translated(item.Rect.topLeft()));
        }
    }

    DarkenBorder32(bitmap, kEdgeShadeAmount, kEdgeShadeWidth);
    drawTexts(item, bitmap);

    // Counted before the post, because the window may take the frame and count it down at once.
    shared_.FramesInFlight.fetch_add(1);
    host_.PostFrame(std::move(frame));
}

void TMainPictureBox::addPictureElems(TMainPicChangeInfo& item, TElemList& list)
{
    const bool withLines = item.Overlay && item.HasLists;
    if (!item.ArtistMode)
        setRects(item.Rect, item.Rect);
    const int bits = item.ArtistMode ? (withLines ? kArtistOverlayPopupBits : kArtistPopupBits)
                                     : (withLines ? kAlbumOverlayPopupBits : kAlbumPopupBits);
    auto add = [&](const QRect& rect, int param, int cursor, int highlight, int popupBits) {
        auto* elem = new TElem(0, param);
        // An empty QRect has right() at -1, so a picture left out for lack of room gives a region
        // of no size.
        elem->Rect = vcl::Rect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
        elem->Cursor = cursor;
        elem->PopupItem = item.Album;
        elem->PopupValue = popupBits;
        elem->SetHighlight(std::uint8_t(highlight), item.Album, 0);
        host_.ConfigurePictureElem(*elem);
        list.AddElem(elem);
    };
    if (item.ArtistMode && item.Overlay) {
        // With lists the bits are 8832, and taking away 0x2000 (8192) leaves 640, the value of
        // kArtistPopupBits. The picture thus keeps the plain artist popup while the text region
        // has the fuller one.
        add(PictureRect(), 1, vcl::crHandPoint, 18, bits & ~0x2000);
        add(TextRect(), 2, vcl::crArrow, 7, bits);
    } else {
        add(PictureRect(), 0, vcl::crHandPoint, 23, bits);
    }
}

void TMainPictureBox::drawTexts(TMainPicChangeInfo& item, TBitmap32& frame)
{
    vcl::TCanvas& canvas = frame.Canvas();
    const int w = frame.Width();
    const int h = frame.Height();
    const int lineHeight = canvas.TextHeight(QStringLiteral("Ag"));

    if (item.Placeholder) {
        // The names stand in for the missing picture.
        useGrey(canvas, ContrastGrayFor(frame, vcl::Rect(0, 0, w, h), kStatusContrast));
        QStringList names;
        QRect area(0, 0, w, h);
        if (item.ArtistMode) {
            names << item.SongArtist;
            const QRect pic = PictureRect();
            if (!pic.isEmpty())
                area = pic.translated(-item.Rect.topLeft());
        } else if (!item.Overlay) {
            names << item.SongArtist << item.AlbumTitle;
        }
        // An empty string equals a null one in Qt, so missing names take no line and the rest stay
        // centred.
        names.removeAll(QString());
        int y = area.center().y() - names.size() * lineHeight / 2;
        for (const QString& name : names) {
            canvas.TextOut(area.left() + (area.width() - canvas.TextWidth(name)) / 2, y, name);
            y += lineHeight;
        }
    }

    if (!item.Text1.isEmpty()) {
        const int band = std::max(0, h - 2 * lineHeight);
        const int mid = w / 2;
        // The grey is chosen from the part of the frame under the text: up to 50 pixels either
        // side of the middle, two lines high, clipped to the frame.
        useGrey(canvas,
                ContrastGrayFor(frame, vcl::Rect(std::max(0, mid - 50), band, std::min(w, mid + 50), h),
                                kStatusContrast));
        canvas.TextOut((w - canvas.TextWidth(item.Text1)) / 2, h - lineHeight - 6, item.Text1);
    }

    if (!item.Overlay && !item.Text2.isEmpty()) {
        useGrey(canvas,
                ContrastGrayFor(frame, vcl::Rect(std::max(0, w - 50), std::max(0, h - lineHeight / 2), w, h),
                                kStatusContrast));
        const int margin = 6;
        const QStringList lines = item.Text2.split(QLatin1Char('\r'));
        const int baseline = h - 4;
        const int ascent = canvas.TextHeight(QStringLiteral("A"));
        // Counts up from the bottom so that the last line ends near the edge. With h 300, 16 pixel
        // lines and three of them, y starts at 296 - 16 - 32 = 248 and the last line is at 280.
        int y = baseline - ascent - (lines.size() - 1) * lineHeight;
        for (const QString& line : lines) {
            // Trimming also removes the line feed left over when the text uses CR LF.
            const QString text = line.trimmed();
            canvas.TextOut(w - margin - canvas.TextWidth(text), y, text);
            y += lineHeight;
        }
    }
}

void TMainPictureBox::setRects(const QRect& picture, const QRect& text)
{
    // Both are set under one lock, but PictureRect and TextRect each lock on their own, so two
    // calls may see rectangles of different items.
    std::lock_guard lock(rectsLock_);
    pictureRect_ = picture;
    textRect_ = text;
}

QRect TMainPictureBox::PictureRect() const
{
    std::lock_guard lock(rectsLock_);
    return pictureRect_;
}

QRect TMainPictureBox::TextRect() const
{
    std::lock_guard lock(rectsLock_);
    return textRect_;
}

void TMainPictureBox::PaintMainImage(std::unique_ptr<TMainFormDrawInfos> frame)
{
    // fetch_sub returns the count before it, so inFlight is the number of frames still on their
    // way after this one. This runs ahead of the early return, so dropped frames are counted down
    // too.
    const int inFlight = shared_.FramesInFlight.fetch_sub(1) - 1;
    if (!frame || host_.Closing())
        return;
    // Brings the old picture into the buffer while shown_ still holds it, if it was not copied
    // there yet.
    if (frame->ModeChanged)
        FlushMainPicToBuffer();
    if (frame->Complete) {
        host_.DrawCaptionBarToScreen();
        if (frame->ElemList->Count() > 0) {
            if (linkElems_) {
                host_.UnregisterElems(linkElems_.get());
                linkElems_->FreeElems();
            }
            linkElems_.reset(frame->ElemList);
            // The list now belongs to linkElems_, so the frame gets an empty one in its place. A
            // complete frame without regions leaves the earlier ones registered.
            frame->ElemList = new TElemList();
            host_.RegisterElems(linkElems_.get());
        }
    }
    const bool modeChanged = frame->ModeChanged;
    const int mode = frame->Tag;
    shown_ = std::move(frame->Bitmap);
    frame->Bitmap = std::make_unique<TBitmap32>();
    directPaintPending_ = true;

    const QRect box = host_.MainImageRect();
    const bool boxSize
        = std::abs(shown_->Width() - box.width()) <= 1 && std::abs(shown_->Height() - box.height()) <= 1;
    // With too many frames waiting, this one is stored but not painted, so that the window can
    // catch up.
    if (!host_.IsMaxiMode() || host_.FullScreenActive() || host_.QuickHelpShown()
        || inFlight > kMaxFramesShown || !boxSize || !host_.BoxShowsPicture())
        return;  // the latest frame waits for the next repaint (DirectPaintPending)
    if (modeChanged) {
        // The slide needs the new picture in the buffer first.
        FlushMainPicToBuffer();
        // To artist pictures the new one comes in from the right, back to the album's from the left.
        const int distance = mode == 2 ? -box.width() : box.width();
        host_.SlideBoxIn(box, distance, kSlideMs);
        return;
    }
    FlushMainPicToBuffer();
    // While the web panel is visible the buffer is up to date, but nothing is presented from here.
    if (!host_.WebPanelVisible())
        host_.PresentRect(box);
}

bool TMainPictureBox::FlushMainPicToBuffer()
{
    // False means either that nothing was pending or that the copy was not possible; in the second
    // case the picture stays pending for a later try.
    return directPaintPending_ && RestoreMainPicToBuffer();
}

bool TMainPictureBox::RestoreMainPicToBuffer()
{
    // What the box shows instead stays; the picture goes back once the box shows it again.
    if (!shown_ || !host_.BoxShowsPicture())
        return false;
    const QRect box = host_.MainImageRect();
    // A difference of one pixel is accepted and copied unscaled; anything more is refused, as this
    // method does not scale.
    if (std::abs(shown_->Width() - box.width()) > 1 || std::abs(shown_->Height() - box.height()) > 1)
        return false;
    TransferImage(host_.OffscreenImage(), box.topLeft(), shown_->Image(), dmOpaque, 255);
    directPaintPending_ = false;
    return true;
}

bool TMainPictureBox::DrawShownMainPicture()
{
    const QRect box = host_.MainImageRect();
    if (!shown_ || !host_.BoxShowsPicture() || box.isEmpty() || shown_->Width() <= 0 || shown_->Height() <= 0)
        return false;
    if (RestoreMainPicToBuffer())
        return true;
    const QImage& shown = shown_->Image();
    // Reached when the box has changed size and no frame of that size has come yet. The scaled
    // copy fills the gap and the pending mark is left as it was.
    const QImage draft = ResampleImage(shown, QRectF(shown.rect()), box.width(), box.height(), sfDraft);
    TransferImage(host_.OffscreenImage(), box.topLeft(), draft, dmOpaque, 255);
    return true;
}

QRect TMainPictureBox::GetOverlayRect() const
{
    const QRect box = host_.MainImageRect();
    // With a box at top 0 and 300 high, bottom() is 299, so the strip starts at 299 + 1 - 100 =
    // 200 and is 100 high.
    return QRect(box.left(), box.bottom() + 1 - box.height() / 3, box.width(), box.height() / 3);
}

void TMainPictureBox::StopWorker()
{
    // Set first so that QueueMainPicChange refuses new items from now on; a second call, such as
    // the destructor's, does nothing.
    if (stopped_.exchange(true))
        return;
    TkxListThread* thread = worker_->GetThread();
    TkxList& queue = thread->Lock();
    std::vector<TMainPicChangeInfo*> queued;
    for (int i = 0; i < queue.Count(); ++i)
        queued.push_back(static_cast<TMainPicChangeInfo*>(queue.GetItem(i)));
    queue.ClearItems();
    // Given back before the thread is freed, because the worker takes the same lock to look for a
    // newer item.
    thread->Unlock();
    for (TMainPicChangeInfo* item : queued) {
        // Queued items never reached ProcessItem, so their bitmaps are still theirs and have to be
        // deleted one by one.
        delete item->Bitmap;
        delete item;
    }
    worker_->FreeThread();
}
