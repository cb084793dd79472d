#pragma once

// The theater's main picture box: the worker thFadeInMainImage that composes the frames of a
// picture change (resampled, sharpened, faded over the picture shown before, with the text
// overlay, edge shading, status and hover texts and the picture's click regions), paced on the
// replaceable clock, and the window thread's side that takes each posted frame (PaintMainImage)
// and writes it into the box of the window's off-screen picture.
//
// A worker cannot paint a window: every frame is posted (kind 1 of the result message) and the
// window thread presents it. FramesInFlight counts frames posted and not yet taken; while more
// than two are in flight the window keeps only the latest (ShownPicture) without presenting
// it and marks it pending (DirectPaintPending), so FlushMainPicToBuffer puts it into the buffer
// on the next repaint.
//
// Threads: QueueMainPicChange, PaintMainImage, FlushMainPicToBuffer and the accessors of the
// window side run on the window thread. The handler runs on the worker and alone owns
// BasePicture and OverlayPicture. The values both sides touch are atomics (TMainPictureShared);
// PictureRect and TextRect are under a lock.

#include "covers/manager/pic_info_main_change.h"
#include "drawing/bitmap32.h"
#include "drawing/color32.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class TAlbum;
class TElem;
class TElemList;
class TMainFormDrawInfos;
class TkxListThread;
class TkxListThreadIF;

// The overlay's timing within one frame (the lyrics overlay paints from it).
struct TOverlayFrame {
    int TransitionMs = 0;  // 0: no transition
    int ElapsedMs = 0;
    bool FadingOut = false;
    bool ArtistLayout = false;
    double BrightnessFactor = 1.0;
};

class TMainPictureBoxHost {
public:
    virtual ~TMainPictureBoxHost() = default;

    // ---- asked by the worker (must be safe on any thread) ------------------------------------
    virtual bool Closing() const = 0;  // gAppState above 1
    virtual bool FullScreenActive() const = 0;  // the full-screen picture view is open
    // Posts the frame to the window (PostMainPictureFrame to its handle).
    virtual void PostFrame(std::unique_ptr<TMainFormDrawInfos> frame) = 0;
    // tmScreenSaver (30 s) starts again; the window restarts it on its own thread.
    virtual void RestartScreenSaverTimer() = 0;
    // The colour scheme's frames colour.
    virtual TColor32 FramesColor() const = 0;
    // A copy of the placeholder of the mode (1 the empty cover, 2 the artist placeholder), or
    // null when there is none.
    virtual std::unique_ptr<TBitmap32> PlaceholderPicture(int mode) const = 0;
    // Paints the text overlay of Area over Source into Dest (the lyrics overlay, under the lines
    // lock), adding its link elements to Links (screen positions from Origin); answers the
    // rectangle written, empty when nothing was drawn.
    virtual QRect PaintOverlay(TBitmap32& dest, const TBitmap32& source, const QRect& area, QPoint origin,
                               const TOverlayFrame& frame, TElemList* links)
        = 0;
    // Gives a picture click region of a final frame its handler (the main picture click) and the
    // album popup mnAlbumPopup; the worker has set its rectangle, album, parameter, cursor,
    // highlight kind and popup kind bits.
    virtual void ConfigurePictureElem(TElem& elem) = 0;

    // ---- asked by PaintMainImage (window thread) -------------------------------------------
    virtual bool IsMaxiMode() const = 0;
    virtual bool QuickHelpShown() const = 0;
    // The box shows the picture (not the details of albums selected in the browser, nor the
    // web page).
    virtual bool BoxShowsPicture() const = 0;
    virtual bool WebPanelVisible() const = 0;
    virtual QRect MainImageRect() const = 0;
    // The window's off-screen picture, in client coordinates.
    virtual QImage& OffscreenImage() = 0;
    // Puts the rectangle of the off-screen picture on the screen.
    virtual void PresentRect(const QRect& rect) = 0;
    // The box of the off-screen picture already holds the new frame: slides it in over what the
    // screen shows, over durationMs, by distance pixels (negative: from the right).
    virtual void SlideBoxIn(const QRect& box, int distance, int durationMs) = 0;
    // Draws the caption bar and puts it on the screen.
    virtual void DrawCaptionBarToScreen() = 0;
    // The element registry takes or drops a list of the main picture's link elements.
    virtual void RegisterElems(TElemList* list) = 0;
    virtual void UnregisterElems(TElemList* list) = 0;
};

// The values the window thread and the worker share. Atomics: a lost update of FramesInFlight
// could leave it above 2 for good, after which no frame would show again.
struct TMainPictureShared {
    std::atomic<int> FramesInFlight {0};
    std::atomic<int> LastMode {0};  // 0 before the first item
    std::atomic<bool> LastOverlayOn {false};
    std::atomic<int> ResumeAlpha {0};
    // "LyricsRenderBrightnessAdjust": the overlay's darkness follows the picture's brightness.
    std::atomic<bool> BrightnessAdjust {false};
    std::atomic<double> BrightnessFactor {1.0};
    std::atomic<double> MaxMagnification {2.0};
};

class TMainPictureBox {
public:
    static constexpr int kOverlayTransitionMs = 300;
    static constexpr int kArtistOverlayToggleMs = 400;
    static constexpr int kSlideMs = 500;
    static constexpr int kTimeoutMs = 20000;
    static constexpr int kMaxFramesShown = 2;

    explicit TMainPictureBox(TMainPictureBoxHost& host);
    // StopWorker.
    ~TMainPictureBox();
    TMainPictureBox(const TMainPictureBox&) = delete;
    TMainPictureBox& operator=(const TMainPictureBox&) = delete;

    // Queues a work item (the worker owns it and its Bitmap from here on and frees both); null
    // while the window closes (the item is then freed at once).
    TMainPicChangeInfo* QueueMainPicChange(std::unique_ptr<TMainPicChangeInfo> item);

    // The worker's item handler (TkxListThreadIF event): ProcessItem with the supersede test of
    // the sender's queue (its next item is a picture change with a picture and bit 1 or 64).
    void thFadeInMainImageProcessItem(TkxListThread* sender, void* item, bool& ok);
    // One work item, composed and posted frame by frame on the replaceable clock; Superseded
    // answers whether a newer request replaces it. Frees the item and its picture.
    void ProcessItem(std::unique_ptr<TMainPicChangeInfo> item, const std::function<bool()>& superseded);

    // Kind 1 of the result message (window thread): takes one frame.
    void PaintMainImage(std::unique_ptr<TMainFormDrawInfos> frame);
    // When DirectPaintPending and ShownPicture has the box size (±1 pixel): copies it into the
    // off-screen picture at the box origin and clears the flag; whether it did.
    bool FlushMainPicToBuffer();
    // A complete repaint filled the box: ShownPicture (when it has the box size, ±1 pixel) goes
    // back into the off-screen picture whether or not it waited; whether it did. Nothing while
    // the box shows something else (BoxShowsPicture), here and in the two calls around it.
    bool RestoreMainPicToBuffer();
    // The window was resized: ShownPicture into the box of the off-screen picture, stretched
    // with the draft filter when the box has another size, until the worker's frame of the new
    // size comes; whether there was one to draw.
    bool DrawShownMainPicture();
    // The lower third of the box.
    QRect GetOverlayRect() const;

    // FormClose: empties the queue (freeing the items) and ends the worker.
    void StopWorker();

    TkxListThreadIF& thFadeInMainImage() { return *worker_; }
    TMainPictureShared& Shared() { return shared_; }
    const TBitmap32* ShownPicture() const { return shown_.get(); }
    bool DirectPaintPending() const { return directPaintPending_; }
    TElemList* LinkElems() const { return linkElems_.get(); }
    // The picture and text parts of the box, for the renderer's hit tests.
    QRect PictureRect() const;
    QRect TextRect() const;

private:
    struct TFade;
    void prepareBase(TMainPicChangeInfo& item, std::unique_ptr<TBitmap32> picture);
    std::unique_ptr<TBitmap32> decode(TBitmap32& source);
    void fitPicture(TMainPicChangeInfo& item, TBitmap32& picture, TBitmap32& target);
    void postFrame(TMainPicChangeInfo& item, const TFade& fade, int alpha, bool final);
    void addPictureElems(TMainPicChangeInfo& item, TElemList& list);
    void drawTexts(TMainPicChangeInfo& item, TBitmap32& frame);
    void setRects(const QRect& picture, const QRect& text);

    TMainPictureBoxHost& host_;
    TMainPictureShared shared_;
    std::unique_ptr<TkxListThreadIF> worker_;
    std::atomic<bool> stopped_ {false};

    // Worker only.
    TBitmap32 base_;
    TBitmap32 overlay_;
    std::unique_ptr<TBitmap32> picture_;  // the picture of the running fade, fitted to the box

    mutable std::mutex rectsLock_;
    QRect pictureRect_;
    QRect textRect_;

    // Window thread only.
    std::unique_ptr<TBitmap32> shown_;
    bool directPaintPending_ = false;
    std::unique_ptr<TElemList> linkElems_;
};
