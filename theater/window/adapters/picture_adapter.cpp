// TPictureAdapter: the main picture's fade worker, box and painter and the lyrics search
// answered from the engine, the painter, the quick help and the window's off-screen picture.

#include "theater/window/adapters/picture_adapter.h"

#include "audio/audio_manager.h"
#include "covers/pictures/placeholder_style.h"
#include "drawing/bitmap32.h"
#include "drawing/colors.h"
#include "drawing/elem.h"
#include "drawing/elems.h"
#include "drawing/transitions.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/surface.h"
#include "platform/win/owned_post.h"
#include "theater/views/main_form_draw_infos.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/adapters/filters_adapter.h"
#include "theater/window/base/common.h"
#include "theater/window/base/screen_layout.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/filters/quick_help_overlay.h"
#include "theater/window/input/browser_selection.h"
#include "theater/window/picture/timing.h"
#include "theater/window/playback/command_protocol.h"
#include "theater/window/playback/commands.h"

// Lets the main picture fade, slide, answer the mouse and show its texts without knowing the
// window behind it. Finished frames and lyrics results are posted to the form's handle and give up
// their ownership on the way. Painting on the window thread goes into the views' off-screen bitmap
// and reaches the screen through PresentRect or SlideBoxIn. The painter, the engine and the quick
// help may be missing in many calls, but PaintOverlay and the handler set by ConfigurePictureElem
// need the painter. Texts that arrive late are checked against the painter's mode and the latest
// song before they are shown.
TPictureAdapter::TPictureAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                                 TTheaterCommandHost& commands, TPlaybackHost& playbackHost,
                                 TFiltersAdapter& filters, TWindowPart<TAudioManager> audio,
                                 TWindowPart<TMainPicturePainter> mainPainter,
                                 TWindowPart<TQuickHelpOverlay> quickHelp)
    : window_(window), common_(common), views_(views), commands_(commands), playbackHost_(playbackHost),
      filters_(filters), audio_(audio), mainPainter_(mainPainter), quickHelp_(quickHelp)
{}

bool TPictureAdapter::Closing() const
{
    return common_.Closing();
}

// ---- the fade worker (some of these on its thread) ---------------------------------------------

bool TPictureAdapter::FullScreenActive() const
{
    return mainPainter_ && mainPainter_->IsFullScreenPic();
}

void TPictureAdapter::PostFrame(std::unique_ptr<TMainFormDrawInfos> frame)
{
    // The frame is moved into the post, so the sender holds nothing afterwards and must not touch
    // it again.
    PostMainPictureFrame(window_.Form().Handle(), std::move(frame));
}

TColor32 TPictureAdapter::FramesColor() const
{
    return Color32FromWindow(views_.ColorScheme().clrFrames.Color);
}

std::unique_ptr<TBitmap32> TPictureAdapter::PlaceholderPicture(int mode) const
{
    // Mode 2 takes the silhouette and every other mode the empty CD. The reference avoids taking
    // another share of the picture just to look at it.
    const std::shared_ptr<TBitmap32>& picture = mode == 2 ? gSilhouettePicture : gEmptyCDPicture;
    if (!picture)
        return nullptr;
    // The caller gets a bitmap object of its own to keep and release, while the shared one stays
    // with its other holders. A picture that is not there gives null, which the caller has to
    // expect.
    auto copy = std::make_unique<TBitmap32>();
    copy->Assign(*picture);
    return copy;
}

QRect TPictureAdapter::PaintOverlay(TBitmap32& dest, const TBitmap32& source, const QRect& area,
                                    QPoint origin, const TOverlayFrame& frame, TElemList* links)
{
    // The painter is taken for granted here, so no overlay may be asked for before it exists.
    TMainPicturePainter& painter = *mainPainter_;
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
    // Darkening is tied to the layout: it is on exactly when the artist layout is off.
    paint.Darken = !frame.ArtistLayout;
    paint.Links = links;
    return painter.Overlay.PaintOverlayText(paint, painter.OverlaySettings());
}

void TPictureAdapter::ConfigurePictureElem(TElem& elem)
{
    // The handler runs long after this call has returned, so it captures plain pointers by value
    // and not references to locals. Painter and window must therefore outlive every element set up
    // here.
    TMainPicturePainter* painter = mainPainter_.get();
    TTheaterWindow* window = &window_;
    // A right click on the picture opens the album menu with the region's kind bits.
    elem.PopupMenu = views_.mnAlbumPopup();
    elem.OnMouseDown = TElemEvent::From([painter, window](TElem* sender, int x, int y) {
        // The lyrics over the album picture leave as text when dragged; a click stays the picture's.
        // Otherwise the picture leaves as its file.
        const bool lyrics = painter->ShowLyrics && sender->GetParam() == 0;
        // A drag that took the press ends the handler, so the same press does not also count as a
        // click.
        if (lyrics && window->DragText(painter->Overlay.Lines().join(QStringLiteral("\n"))))
            return;
        // An empty name means there is no file to drag. With the lyrics on, a press on an element
        // with parameter 0 tries the text, finds no file here and goes on to the click; parameter
        // 2 goes straight to the click. Any other press tries the picture's file first.
        const QString file = lyrics || sender->GetParam() == 2 ? QString() : painter->ShownPictureFile();
        if (!file.isEmpty() && window->DragFile(file, painter->ShownPicture()))
            return;
        // Reached only when no drag took the press, which then counts as an ordinary click at the
        // same point.
        painter->MainPictureClick(sender, x, y);
    });
}

// ---- frames on the window thread -------------------------------------------------------------

bool TPictureAdapter::IsMaxiMode() const
{
    // Two things rule this mode out, each by itself: the mini player and display mode 1.
    return !window_.MiniPlayer() && views_.DisplayMode() != 1;
}

bool TPictureAdapter::QuickHelpShown() const
{
    return quickHelp_ && quickHelp_->Mode;
}

bool TPictureAdapter::BoxShowsPicture() const
{
    return ModeShowsPicture(window_.SelectionMode());
}

QRect TPictureAdapter::MainImageRect() const
{
    // The box is carried over by its corner and size, not by its right and bottom edges, because
    // the two rectangle types count those edges differently.
    const vcl::TRect box = window_.Layout().MainImageRect;
    return QRect(box.Left, box.Top, box.Width(), box.Height());
}

QImage& TPictureAdapter::OffscreenImage()
{
    return views_.OffscreenBitmap().Image();
}

vcl::TCanvas& TPictureAdapter::OffscreenCanvas()
{
    // Canvas and image belong to the same bitmap, so what is drawn through one is part of the
    // picture the other gives.
    return views_.OffscreenBitmap().Canvas();
}

void TPictureAdapter::PresentRect(const QRect& rect)
{
    // QRect's right() and bottom() name the last pixel inside, while the other type ends one past
    // it. A box at 10 with width 100 has right() 109 and needs the edge 110; without the 1 the
    // last column and row would be left out.
    views_.CopyToScreen(vcl::Rect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1));
}

// The box of the screen still shows the picture of the other mode: it moves out while the new
// one moves in, paced on the program clock.
void TPictureAdapter::SlideBoxIn(const QRect& box, int distance, int durationMs)
{
    vcl::TOwnerDrawSurface* surface = window_.Form().Surface();
    // Without a surface, a distance or a positive duration there is nothing to animate, and the
    // box simply appears in its new state.
    if (surface && distance != 0 && durationMs > 0) {
        const vcl::TRect rect = vcl::Rect(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
        TAnimInfo slide(rect, TAnimStepEvent(), &surface->Front(), durationMs, 0, distance);
        slide.Window = surface;
        // The new picture is captured before Play is called, because Play is handed the canvas of
        // that same off-screen bitmap.
        slide.Capture(OffscreenImage(), true);
        slide.Play(nullptr, OffscreenCanvas(), 0);
    }
    // Done after a slide as well, so the screen ends with the off-screen picture in either case.
    PresentRect(box);
}

void TPictureAdapter::DrawCaptionBarToScreen()
{
    if (mainPainter_)
        mainPainter_->DrawCaptionBar(true);
}

void TPictureAdapter::RegisterElems(TElemList* list)
{
    // The picture's complete frame: its artist links get their menu on the window thread, where
    // the library may be read.
    if (list)
        window_.configureArtistLinks(*list);
    // Registration follows the menu set-up, so the links are complete before the manager knows
    // them. A null list skips the menus but is still passed on.
    if (gElemManager)
        gElemManager->RegisterElemList(list);
}

void TPictureAdapter::UnregisterElems(TElemList* list)
{
    if (gElemManager)
        gElemManager->UnregisterElemList(list);
}

TAlbum* TPictureAdapter::LatestAlbum()
{
    return audio_ ? audio_->GetLatestAlbum() : nullptr;
}

TSong* TPictureAdapter::LatestSong() const
{
    return playbackHost_.LatestSong();
}

void TPictureAdapter::RepaintWith(int flags)
{
    window_.RepaintMainPicture(flags);
}

TCaptionBarColors TPictureAdapter::CaptionColors() const
{
    // The colours are read from the scheme at each call and not kept, so a changed scheme shows at
    // the next painting. The panel's text takes the play bar's colour, not the main one.
    const TTheaterColorScheme& scheme = views_.ColorScheme();
    TCaptionBarColors colors;
    colors.Background = scheme.clrMain.Color;
    colors.Text = scheme.clrMain.Font.Color;
    colors.PanelText = scheme.clrPlayBar.Font.Color;
    return colors;
}

bool TPictureAdapter::EnginePlaying() const
{
    return commands_.EnginePlaying();
}

vcl::TColor TPictureAdapter::FullScreenArrowColor() const
{
    return DarkenColorForced(views_.ColorScheme().clrAlbumBrowserScrollControls.Color, 25);
}

void TPictureAdapter::HideSearchBox()
{
    filters_.HideSearchBoxForView();
}

void TPictureAdapter::RestoreSearchBox()
{
    filters_.RestoreSearchBoxAfterView();
}

void TPictureAdapter::RepaintTitleBar()
{
    window_.Form().InvalidateFrame();
}

// ---- the frame and its handles -----------------------------------------------------------------

const TTheaterLayout& TPictureAdapter::Layout() const
{
    return window_.Layout();
}

int TPictureAdapter::ClientWidth() const
{
    return window_.Form().ClientWidth();
}

bool TPictureAdapter::OrdinaryAlbumLatest()
{
    // No album at all gives false, just as a playlist does, so true also promises that LatestAlbum
    // has something to return.
    const TAlbum* album = LatestAlbum();
    return album && !album->IsPlaylist();
}

QRect TPictureAdapter::AltImageRect() const
{
    return window_.Settings().Layout.CustomRect;
}

bool TPictureAdapter::AltImageRectSet() const
{
    return window_.Settings().Layout.UseCustomMainRect;
}

void TPictureAdapter::SetAltImageRect(const QRect& box, bool set)
{
    TTheaterSettings::ScreenLayout& layout = window_.Settings().Layout;
    // The box is stored even when set is false, so AltImageRect can return a box that is not in
    // force and AltImageRectSet has to be asked with it. Only the settings change here; a new
    // layout is the separate call CalcLayout.
    layout.CustomRect = box;
    layout.UseCustomMainRect = set;
}

void TPictureAdapter::CalcLayout()
{
    window_.CalcLayoutSliding(0);
}

void TPictureAdapter::MainPictureClick(TElem* elem, int x, int y)
{
    if (mainPainter_)
        mainPainter_->MainPictureClick(elem, x, y);
}

void TPictureAdapter::SetMouseOverPicture(bool over)
{
    if (mainPainter_)
        mainPainter_->SetMouseOverPicture(over);
}

int TPictureAdapter::CrossfadeOfLatestSong() const
{
    // Gapless playback never cross-fades.
    if (!audio_ || audio_->GetSingleBuffer())
        return 0;
    const TAudioManager& engine = *audio_;
    // UserChange chooses which pair of switch and duration counts. With it false, the automatic
    // switch on and an automatic duration of 3000, the answer is 3000; with that switch off it is
    // 0 whatever the duration. The user's pair has no say in that case, and the other way round.
    if (engine.UserChange)
        return engine.UseTrackFadeOverUser ? engine.FadeOverDurationUser : 0;
    return engine.UseTrackFadeOverAuto ? engine.FadeOverDurationAuto.load() : 0;
}

// ---- the lyrics search -------------------------------------------------------------------------

void TPictureAdapter::PostResult(std::unique_ptr<TLyricsRequest> request)
{
    // The request travels with the message and belongs to it from here on. The kind tells the
    // receiver of kResultMessage which sort of result it has been given.
    win::PostOwnedMessage(window_.Form().Handle(), kResultMessage, kLyricsResultKind, std::move(request));
}

void TPictureAdapter::SetSongLyricsState(TSong* song, int state)
{
    if (song)
        song->LyricsState = state;
}

void TPictureAdapter::ReloadLyricsIfPlaying(TSong* song)
{
    TMainPicturePainter* painter = mainPainter_.get();
    // A search can end after the music has moved on. The song is compared by its pointer, and a
    // result for any other song, or one arriving while the painter is not in mode 1, changes
    // nothing on the screen.
    if (!painter || !song || song != LatestSong() || painter->Mode() != 1)
        return;
    // The painter takes in the new text before the overlay is redrawn; the other way round the old
    // text would be painted once more.
    painter->LoadLyricsOfSong(song);
    views_.RedrawScreen(MainPicFlags::kOverlayText, nullptr);
}

void TPictureAdapter::ArtistTextArrived(const QString& artist, bool stored)
{
    TMainPicturePainter* painter = mainPainter_.get();
    // Artist texts matter only in mode 2, as lyrics do only in mode 1 above.
    if (!painter || painter->Mode() != 2)
        return;
    TSong* song = LatestSong();
    // Only the artist's name comes back with the result, so it is compared with the latest song's,
    // ignoring case: "QUARTET" fits "Quartet". A text for an artist no longer playing is left
    // aside.
    if (!song || song->Artist().compare(artist, Qt::CaseInsensitive) != 0)
        return;
    if (stored)
        painter->LoadArtistText(artist);
    // A stored text has just been loaded, so the overlay is redrawn. With nothing stored the
    // overlay keeps its text, and the caption alone is asked for.
    views_.RedrawScreen(stored ? MainPicFlags::kOverlayText : MainPicFlags::kCaption, nullptr);
}

void TPictureAdapter::RequestRedraw()
{
    window_.MarkRedrawNeeded();
}
