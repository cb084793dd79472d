// The window's answers to the main picture's fade worker and painter and to the lyrics search.

#include "audio/audio_manager.h"
#include "covers/pictures/placeholder_style.h"
#include "drawing/bitmap32.h"
#include "drawing/colors.h"
#include "drawing/elem.h"
#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "foundation/threads/list_thread.h"
#include "library/model/song.h"
#include "platform/vcl/surface.h"
#include "platform/win/owned_post.h"
#include "theater/views/main_form_draw_infos.h"
#include "theater/window/frm_images.h"
#include "theater/window/main_picture_timing.h"
#include "theater/window/window_hosts.h"

namespace {

// Gives the caller a bitmap object of its own, so that the shared placeholder is never handed out
// for painting. A placeholder that is not loaded gives null, which callers must expect.
std::unique_ptr<TBitmap32> copyOf(const std::shared_ptr<TBitmap32>& picture)
{
    if (!picture)
        return nullptr;
    auto copy = std::make_unique<TBitmap32>();
    copy->Assign(*picture);
    return copy;
}

}  // namespace

// ---- the fade worker (some of these on its thread) ---------------------------------------------

bool TWindowHosts::FullScreenActive() const
{
    return w_.mainPainter_ && w_.mainPainter_->IsFullScreenPic();
}

void TWindowHosts::PostFrame(std::unique_ptr<TMainFormDrawInfos> frame)
{
    // The frame's ownership moves into the posted message, so the sender must not touch the frame
    // afterwards. Drawing it is left to the thread that owns the window.
    PostMainPictureFrame(w_.Handle(), std::move(frame));
}

TColor32 TWindowHosts::FramesColor() const
{
    return Color32FromWindow(w_.colors_.clrFrames.Color);
}

std::unique_ptr<TBitmap32> TWindowHosts::PlaceholderPicture(int mode) const
{
    // Mode 2 is the artist view, the same value ArtistTextArrived tests for; every other mode gets
    // the empty CD.
    return copyOf(mode == 2 ? gSilhouettePicture : gEmptyCDPicture);
}

QRect TWindowHosts::PaintOverlay(TBitmap32& dest, const TBitmap32& source, const QRect& area, QPoint origin,
                                 const TOverlayFrame& frame, TElemList* links)
{
    // The painter must exist, as there is no test for it here, unlike in FullScreenActive.
    TMainPicturePainter& painter = *w_.mainPainter_;
    TOverlayPaint paint;
    paint.Dest = &dest;
    paint.Source = &source;
    paint.Area = area;
    paint.Origin = origin;
    paint.Brightness = frame.BrightnessFactor;
    paint.TransitionMs = frame.TransitionMs;
    paint.ElapsedMs = frame.ElapsedMs;
    paint.FadingOut = frame.FadingOut;
    paint.ArtistLayout = frame.ArtistLayout;
    // Only the album layout is darkened under its text; with ArtistLayout set, Darken is false.
    paint.Darken = !frame.ArtistLayout;
    paint.Links = links;
    return painter.Overlay.PaintOverlayText(paint, painter.OverlaySettings());
}

void TWindowHosts::ConfigurePictureElem(TElem& elem)
{
    // The handler below keeps these plain pointers, so an element set up here must not receive
    // clicks after the painter or the window is gone.
    TMainPicturePainter* painter = w_.mainPainter_.get();
    TFrmImages* window = &w_;
    // A right click on the picture opens the album menu with the region's kind bits.
    elem.PopupMenu = w_.albumPopup_.get();
    elem.OnMouseDown = TElemEvent::From([painter, window](TElem* sender, int x, int y) {
        // The lyrics over the album picture leave as text when dragged; a click stays the picture's.
        const bool lyrics = painter->ShowLyrics && sender->GetParam() == 0;
        // When DragText returns true the press has been used up as a drag and must not count as a
        // click as well. When it returns false, the press goes on to MainPictureClick like one
        // without lyrics.
        if (lyrics && window->DragText(painter->Overlay.Lines().join(QStringLiteral("\n"))))
            return;
        painter->MainPictureClick(sender, x, y);
    });
}

// ---- frames on the window thread -------------------------------------------------------------

bool TWindowHosts::IsMaxiMode() const
{
    // Display mode 1 and the mini player both answer false.
    return !w_.miniPlayer_ && w_.displayMode_ != 1;
}

QRect TWindowHosts::MainImageRect() const
{
    const vcl::TRect box = w_.layout_.MainImageRect;
    return QRect(box.Left, box.Top, box.Width(), box.Height());
}

QImage& TWindowHosts::OffscreenImage()
{
    return w_.Offscreen.Image();
}

vcl::TCanvas& TWindowHosts::OffscreenCanvas()
{
    return w_.Offscreen.Canvas();
}

void TWindowHosts::PresentRect(const QRect& rect)
{
    // QRect::right() and bottom() name the last pixel inside, while the window's rectangles end
    // one past it. A box with left 10 and width 200 has right() 209 and needs 210 here; without
    // the added 1, the last column and row would not be copied.
    w_.CopyToScreen(vcl::Rect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1));
}

// The slide animation comes with the window's animations; the new picture shows at once.
void TWindowHosts::SlideBoxIn(const QRect& box, int, int)
{
    PresentRect(box);
}

void TWindowHosts::DrawCaptionBarToScreen()
{
    if (w_.mainPainter_)
        w_.mainPainter_->DrawCaptionBar(true);
}

void TWindowHosts::RegisterElems(TElemList* list)
{
    // The picture's complete frame: its artist links get their menu on the window thread, where
    // the library may be read.
    if (list)
        w_.configureArtistLinks(*list);
    // The links have their menus before the manager learns of the list, so no registered link is
    // without one. A null list skips the menus but is still passed on.
    if (gElemManager)
        gElemManager->RegisterElemList(list);
}

void TWindowHosts::UnregisterElems(TElemList* list)
{
    if (gElemManager)
        gElemManager->UnregisterElemList(list);
}

TAlbum* TWindowHosts::LatestAlbum()
{
    return w_.audio_ ? w_.audio_->GetLatestAlbum() : nullptr;
}

void TWindowHosts::RepaintWith(int flags)
{
    w_.RedrawScreen(flags);
}

TCaptionBarColors TWindowHosts::CaptionColors() const
{
    TCaptionBarColors colors;
    colors.Background = w_.colors_.clrMain.Color;
    colors.Text = w_.colors_.clrMain.Font.Color;
    colors.PanelText = w_.colors_.clrPlayBar.Font.Color;
    return colors;
}

// ---- the lyrics search -------------------------------------------------------------------------

void TWindowHosts::PostResult(std::unique_ptr<TLyricsRequest> request)
{
    // The request travels inside the message and belongs to it from here on; the kind tells the
    // window's handler what sort of result it carries.
    win::PostOwnedMessage(w_.Handle(), kResultMessage, kLyricsResultKind, std::move(request));
}

void TWindowHosts::SetSongLyricsState(TSong* song, int state)
{
    if (song)
        song->LyricsState = state;
}

void TWindowHosts::ReloadLyricsIfPlaying(TSong* song)
{
    TMainPicturePainter* painter = w_.mainPainter_.get();
    // A search can finish after another song has started. Its result then changes nothing on
    // screen, nor does it when the picture is not in mode 1, the mode that shows lyrics.
    if (!painter || !song || song != LatestSong() || painter->Mode() != 1)
        return;
    // The new lines are loaded first, since the redraw covers only the overlay text and paints
    // what the painter holds.
    painter->LoadLyricsOfSong(song);
    w_.RedrawScreen(MainPicFlags::kOverlayText);
}

void TWindowHosts::ArtistTextArrived(const QString& artist, bool stored)
{
    TMainPicturePainter* painter = w_.mainPainter_.get();
    if (!painter || painter->Mode() != 2)
        return;
    TSong* song = LatestSong();
    // The latest song may have changed while the text was on its way, so the artist is compared
    // again. Case is ignored: "blue notes" matches "Blue Notes".
    if (!song || song->Artist().compare(artist, Qt::CaseInsensitive) != 0)
        return;
    // Without a stored text there is nothing to load, and only the caption is redrawn.
    if (stored)
        painter->LoadArtistText(artist);
    w_.RedrawScreen(stored ? MainPicFlags::kOverlayText : MainPicFlags::kCaption);
}

void TWindowHosts::RequestRedraw()
{
    // Only raises the flag and paints nothing itself; RequestRepaint raises it and redraws at
    // once.
    w_.RedrawNeeded = true;
}
