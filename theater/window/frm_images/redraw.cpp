// The theater window's layout and repaints: the geometry from the layout functions
// (base/screen_layout.h) with the main picture box's slide to a new place, the complete repaint of
// every shown view into Offscreen, the quick one of the play bar and the playing row, the
// one-shot ones of a single area (base/redraw_kinds.h), and the copy onto the surface's front
// picture in the pieces that leave the main picture box to its own painter.

#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "covers/manager/main_picture.h"
#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/system_services.h"
#include "platform/vcl/surface.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/list_metrics.h"
#include "theater/views/player_controls.h"
#include "theater/views/song_list_renderer.h"
#include "theater/window/adapters/filters_adapter.h"
#include "theater/window/base/redraw_kinds.h"
#include "theater/window/base/redraw_regions.h"
#include "theater/window/filters/quick_help_overlay.h"
#include "theater/window/input/sizing.h"
#include "theater/window/menus/display_modes.h"
#include "theater/window/menus/view_panels.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/box_slide.h"
#include "theater/window/picture/painter.h"
#include "theater/window/playback/commands.h"
#include "theater/window/playback/play_state.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// The sample whose height in the window font gives the line height.
const QString kLineSample = QStringLiteral("IWgy\u00dc");
// A slide that starts this soon after the last one ended continues its timing.
constexpr std::int64_t kChainedSlideMs = 150;

// Whether the window system shows the widget's window: during the first show the window is
// visible to Qt but not yet mapped, and the first frame waits for whatever the show does.
bool onScreen(const QWidget& widget)
{
    const QWindow* handle = widget.window()->windowHandle();
    return handle && handle->isExposed();
}

}  // namespace

void TFrmImages::CalcLayout(bool Anim)
{
    CalcLayoutSliding(Anim ? TAnimInfo().Duration : 0);
}

void TFrmImages::CalcLayoutSliding(int slideMs)
{
    const vcl::TRect oldBox = layout_.MainImageRect;
    vcl::TCanvas measure;
    measure.Font = Font;
    TLayoutInput input;
    input.Client = QSize(ClientWidth(), ClientHeight());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        input.Screen = screen->size();
    input.WindowFrame = 0;
    input.TextHeight = measure.TextHeight(kLineSample);
    input.TextHeightPlus = settings_.Gui.TextHeightPlus;
    // With the own frame the menu sits in its title bar, else in a bar of the client area.
    input.MenuInTitleBar = OwnFrameShown() && settings_.UiTheater.TitleBarMenu;
    input.ShowBrowser = browser_ != nullptr;
    if (browser_) {
        browser_->CalcLayout(input.Client.width(), input.Client.height());
        input.BrowserTop = browser_->BrowserRect.Top;
    }
    if (parts_.viewPanels_) {
        const TPanelSwitches& panels = parts_.viewPanels_->Switches;
        input.ShowFolderFilterBar = panels.ShowFolderFilterBar;
        input.ShowPlaylistHistory = panels.ShowPlaylistHistory;
        input.ShowArtistHistory = panels.ShowArtistHistory;
        input.ShowArtistPlaylist = panels.ShowArtistPlaylist;
        input.ShowCustomPlaylist = panels.ShowCustomPlaylist;
    }
    for (const auto& renderer : renderers_)
        if (renderer)
            input.TabColumnNeeds = std::max(input.TabColumnNeeds, renderer->TabColumnNeeds());
    input.MaximizedOrFullscreen = WindowState() == vcl::TWindowState::wsMaximized
        || (parts_.windowSizing_ && parts_.windowSizing_->RealFullscreen);
    // The user's own box, kept with the settings of this screen size while it is marked.
    if (settings_.Layout.UseCustomMainRect)
        input.AltImageRect = vcl::TRect::FromQRect(settings_.Layout.CustomRect);
    layout_ = ComputeTheaterLayout(input);
    gLineHeight = layout_.LineHeight;
    gCaptionHeight = gLineHeight + 4;
    // The song-list panels' tab columns are as wide as the history cells beside the lists, and
    // the history strips draw their covers at that cell size (else they run under the lists).
    gColumnWidth = layout_.HistoryCellSize;
    gListThumbSize = layout_.HistoryCellSize;
    if (slideMs > 0 && !PendingAnim)
        PendingAnim = BoxSlide(layout_, oldBox, Offscreen.Image(), slideMs);
}

vcl::TRect TFrmImages::GetClientRect()
{
    return vcl::Rect(0, 0, ClientWidth(), ClientHeight());
}

void TFrmImages::RedrawScreen(int Flags, std::unique_ptr<TAnimInfo> Anim)
{
    RedrawScreen(Flags, std::move(Anim), false);
}

void TFrmImages::RedrawScreen(int Flags, std::unique_ptr<TAnimInfo> Anim, bool QuickOnly, bool SkipBrowser,
                              bool SkipBrowserToo)
{
    if (RedrawSuppressed || painting_ || gAppState > 1
        || (parts_.displayModes_ && parts_.displayModes_->ModeSwitching))
        return;
    // A request without a slide keeps the one a layout change prepared for this repaint.
    if (Anim)
        PendingAnim = std::move(Anim);
    bool quick = QuickOnly || IsQuickRepaint(std::uint16_t(Flags), RedrawNeeded, false);
    // A picture file that went may have left the current picture's index past the end.
    if (!quick && firstShowDone_ && mainPicture_)
        mainPicture_->ClampMainPictureIndex();
    if (!Widget()->isVisible() || Widget()->isMinimized()) {
        RedrawNeeded = true;
        return;
    }
    // The mini strip, the help bubbles and the full-screen picture are painted whole.
    const bool fullScreenPic = parts_.mainPainter_ && parts_.mainPainter_->IsFullScreenPic();
    const bool helpShown = parts_.QuickHelp() && parts_.QuickHelp()->Mode;
    if (displayMode_ == 1 || fullScreenPic || helpShown) {
        if (quick && helpShown)
            return;
        quick = false;
        ClearRedrawKinds();
    }
    painting_ = true;
    try {
        followLatestAlbum();
        if (!quick && !miniPlayer_) {
            FollowPlayingDeck();
            // A filter may have left the browser on an album it no longer shows.
            parts_.filtersAdapter_->BrowserSkipToValidAlbum();
        }
        if (RedrawNeeded) {
            ClearRedrawKinds();
            quick = false;
            SkipBrowserToo = false;
            RedrawNeeded = false;
        }
        const TRedrawKind kind = PendingRedrawKind();
        // The slide waits for a complete repaint.
        if (PendingAnim && kind != TRedrawKind::Complete)
            RedrawNeeded = true;
        if (quick) {
            paintQuick();
        } else {
            const vcl::TRect redraw = RedrawRect(
                kind, layout_, QSize(ClientWidth(), ClientHeight()),
                TShownLists {parts_.viewPanels_ ? parts_.viewPanels_->Switches.ShowArtistPlaylist : true,
                             parts_.viewPanels_ ? parts_.viewPanels_->Switches.ShowCustomPlaylist : true});
            // The mini strip registers all it shows on each paint. The maxi views keep their own
            // lists between paints, and in the strip those would take the clicks meant for it.
            // A one-shot repaint keeps the registry: what it leaves alone keeps its pixels and
            // its elements from the last complete repaint.
            if (gElemManager && kind == TRedrawKind::Complete)
                gElemManager->ResetElems(displayMode_ != 1);
            // The highlight's saved pixels are of the picture before this paint: taken away first,
            // so the update below saves and brightens what is painted now.
            EraseHoverHighlight(false, false);
            paintViews(redraw, kind, SkipBrowser || SkipBrowserToo);
            if (helpShown) {
                // The bubbles over the dimmed screen take the place of the final copy.
                paintQuickHelp();
            } else {
                UpdateHoverHighlight();
                // A slide from a picture that was never on the screen shows nothing: the
                // window gets the new picture at once.
                if (PendingAnim && kind == TRedrawKind::Complete && !onScreen(*Widget()))
                    PendingAnim.reset();
                if (PendingAnim && kind == TRedrawKind::Complete) {
                    playPendingAnim(redraw);
                } else {
                    restoreBoxAfterNarrowRepaint(kind);
                    copyToFront(redraw);
                }
            }
        }
        ClearRedrawKinds();
        // A complete repaint puts the main picture back into the box it filled; a narrower one
        // left the box alone and paints it only for reasons of its own.
        if (!helpShown && (Flags != 0 || (!quick && kind == TRedrawKind::Complete))) {
            mainPictureFlags_ = Flags;
            PaintMainPicture(true);
        }
    } catch (...) {
        // A failed repaint only ends the painting: the next request paints again.
    }
    painting_ = false;
}

void TFrmImages::RepaintOneShot(bool& kind, bool skipBrowser, bool evenWhenOwed)
{
    const bool owed = evenWhenOwed && RedrawNeeded;
    if (owed)
        RedrawNeeded = false;
    kind = true;
    // A complete repaint owed paints the browser too: it may be what changed.
    RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr, false, skipBrowser && !RedrawNeeded);
    // A request the repaint turned away must not narrow the next one.
    ClearRedrawKinds();
    RedrawNeeded = RedrawNeeded || owed;
}

void TFrmImages::restoreBoxAfterNarrowRepaint(TRedrawKind kind)
{
    // These repaints leave the main picture's painter out, though the box may hold a highlight
    // or miss frames the picture's fade put straight on the screen: the last picture goes back
    // so that the next expose copies what the box shows.
    const TPlayStateHandler* playState = parts_.PlayState();
    const bool playStateRedraw = playState && playState->PlayStateRedraw();
    if ((kind == TRedrawKind::ListsAreaOnly || kind == TRedrawKind::UpToPlayBar || playStateRedraw)
        && parts_.MainPictureBox())
        parts_.MainPictureBox()->RestoreMainPicToBuffer();
}

void TFrmImages::paintQuick()
{
    vcl::TCanvas& canvas = Offscreen.Canvas();
    const vcl::TRect& bar = layout_.PlayBarRect;
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.Brush.Color = colors_.clrMain.Color;
    canvas.FillRect(bar);
    playerControls_->Paint(Offscreen, bar, vcl::clNone, vcl::clNone, vcl::clNone, true, 0, false);
    CopyToScreen(bar);
    // The time of the playing row, in the list of the deck that plays.
    for (const TRendererId id : {TRendererId::Preview, TRendererId::Playlist}) {
        TSongListRenderer* list = renderers_[std::size_t(id)]->SongList.get();
        const vcl::TRect before = list->PlayTimeRect;
        list->DrawPlayTime(canvas);
        if (!before.IsEmpty() && gAudioManager.load()
            && gAudioManager.load()->GetCurrentDeckIndex() == list->Deck)
            CopyToScreen(before);
    }
}

void TFrmImages::paintViews(const vcl::TRect& redraw, TRedrawKind kind, bool skipBrowser)
{
    vcl::TCanvas& canvas = Offscreen.Canvas();
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.Brush.Color = colors_.clrMain.Color;
    if (displayMode_ == 1) {
        canvas.FillRect(redraw);
        // The mini window is its play bar under one text line; in its own colours the bar
        // leaves the background unfilled.
        const auto& mini = settings_.MiniPlayer;
        const bool own = MiniOwnColors();
        playerControls_->Paint(Offscreen, vcl::Rect(0, gLineHeight, redraw.Right, redraw.Bottom),
                               own ? mini.ControlsColor : vcl::clNone, own ? mini.FontColor : vcl::clNone,
                               vcl::clNone, !own, 0, false);
        PaintTopMenuBar();
        return;
    }
    const bool complete = kind == TRedrawKind::Complete;
    const bool paintBrowser
        = browser_ && !skipBrowser && kind != TRedrawKind::ListsAreaOnly && kind != TRedrawKind::UpToPlayBar;
    if (complete) {
        // The browser's pixels stay when it is not painted.
        canvas.FillRect(skipBrowser && browser_ ? vcl::Rect(0, 0, redraw.Right, browser_->BrowserRect.Top)
                                                : redraw);
    }
    if (paintBrowser) {
        int amount = 0;
        browser_->Paint(canvas, Offscreen, amount);
        registerBrowserResizeHandle();
    }
    if (kind == TRedrawKind::BrowserOnly)
        return;
    if (!complete) {
        canvas.FillRect(layout_.LeftListRect);
        canvas.FillRect(layout_.RightListRect);
    }
    // With both lists the artist panel paints the left list and the playlist panel the right.
    // A panel's tab column is the history column on its outer side, shown by its own switch.
    const auto panelFlags = [](bool historyShown) {
        return historyShown
            ? TRenderFlags {TCompilationRenderer::kPaintTabs, TCompilationRenderer::kPaintBody}
            : TRenderFlags {TCompilationRenderer::kPaintBody};
    };
    const bool artistHistory = !parts_.viewPanels_ || parts_.viewPanels_->Switches.ShowArtistHistory;
    const bool playlistHistory = !parts_.viewPanels_ || parts_.viewPanels_->Switches.ShowPlaylistHistory;
    vcl::TRect painted;
    renderers_[std::size_t(TRendererId::Preview)]->Paint(Offscreen, true, redraw, layout_.LeftListRect,
                                                         panelFlags(artistHistory), true, painted);
    renderers_[std::size_t(TRendererId::Playlist)]->Paint(Offscreen, true, redraw, layout_.RightListRect,
                                                          panelFlags(playlistHistory), true, painted);
    if (kind == TRedrawKind::ListsAreaOnly)
        return;
    if (!complete)
        canvas.FillRect(layout_.PlayBarRect);
    playerControls_->Paint(Offscreen, layout_.PlayBarRect, vcl::clNone, vcl::clNone, vcl::clNone, true, 0,
                           false);
    // The top menu, the bars and the status line register in the registry's pool, which only a
    // complete repaint renews.
    if (!complete)
        return;
    paintPictureFrame();
    PaintTopMenuBar();
    PaintBarsArea();
    DrawScanStatus();
    paintMainViewMode();
}

void TFrmImages::registerBrowserResizeHandle()
{
    if (!gElemManager)
        return;
    // The strip above the covers: dragged, it steps the caption rows or sizes the song lists or
    // the mirror under the covers.
    const vcl::TRect& area = browser_->BrowserRect;
    gElemManager->AddPressElem(vcl::Rect(area.Left, area.Top, area.Right, area.Top + gSpacing), QString(), 0,
                               TElemEvent::Of<&TAlbumBrowser::DragHandleBegin>(browser_.get()), 0, 0,
                               vcl::crSizeNS);
}

void TFrmImages::playPendingAnim(const vcl::TRect& redraw)
{
    std::unique_ptr<TAnimInfo> anim = std::move(PendingAnim);
    if (anim->NewPicture.isNull())
        anim->Capture(Offscreen.Image(), true);
    anim->Window = &Surface();
    anim->OnStep = GetAnimStep();
    // A slide right after the last one goes on from its end, so that chained slides keep pace.
    if (GetTimeMs64() - LastAnimEnd > kChainedSlideMs)
        LastAnimEnd = 0;
    LastAnimEnd = anim->Play(nullptr, Offscreen.Canvas(), LastAnimEnd);
    // The slide showed only its rectangle: the rest of the new picture follows.
    copyToFront(redraw);
}

void TFrmImages::copyToFront(const vcl::TRect& rect)
{
    vcl::TOwnerDrawSurface* surface = vcl::TForm::Surface();
    vcl::TCanvas& front = surface->Canvas();
    if (displayMode_ == 1) {
        front.CopyRect(rect, Offscreen.Canvas(), rect);
        surface->Present(rect);
        return;
    }
    const QSize client(ClientWidth(), ClientHeight());
    for (const vcl::TRect& piece : FinalCopyPieces(layout_, client, rect)) {
        if (piece.IsEmpty())
            continue;
        front.CopyRect(piece, Offscreen.Canvas(), piece);
        surface->Present(piece);
    }
}

void TFrmImages::CopyToScreen(const vcl::TRect& Rect)
{
    vcl::TOwnerDrawSurface* surface = vcl::TForm::Surface();
    surface->Canvas().CopyRect(Rect, Offscreen.Canvas(), Rect);
    surface->Present(Rect);
}

vcl::TOwnerDrawSurface& TFrmImages::Surface()
{
    return *vcl::TForm::Surface();
}
