// The theater window's layout and full redraw: the geometry from the layout functions
// (screen_layout.h), every shown view painted into Offscreen, and the final copy onto the
// surface's front picture in the pieces that leave the main picture box to its own painter.

#include "theater/window/frm_images.h"

#include "audio/audio_manager.h"
#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "platform/vcl/surface.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/list_metrics.h"
#include "theater/views/player_controls.h"
#include "theater/window/display_modes.h"
#include "theater/window/playback_commands.h"
#include "theater/window/quick_help_overlay.h"
#include "theater/window/redraw_regions.h"
#include "theater/window/view_panels.h"
#include "theater/window/window_filters_adapter.h"
#include "theater/window/window_sizing.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The sample whose height in the window font gives the line height.
const QString kLineSample = QStringLiteral("IWgy\u00dc");

}  // namespace

void TFrmImages::CalcLayout(bool)
{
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
    if (viewPanels_) {
        const TPanelSwitches& panels = viewPanels_->Switches;
        input.ShowFolderFilterBar = panels.ShowFolderFilterBar;
        input.ShowPlaylistHistory = panels.ShowPlaylistHistory;
        input.ShowArtistHistory = panels.ShowArtistHistory;
        input.ShowArtistPlaylist = panels.ShowArtistPlaylist;
        input.ShowCustomPlaylist = panels.ShowCustomPlaylist;
    }
    input.MaximizedOrFullscreen
        = WindowState() == vcl::TWindowState::wsMaximized || (windowSizing_ && windowSizing_->RealFullscreen);
    layout_ = ComputeTheaterLayout(input);
    gLineHeight = layout_.LineHeight;
    gCaptionHeight = gLineHeight + 4;
    // The song-list panels' tab columns are as wide as the history cells beside the lists, and
    // the history strips draw their covers at that cell size (else they run under the lists).
    gColumnWidth = layout_.HistoryCellSize;
    gListThumbSize = layout_.HistoryCellSize;
}

vcl::TRect TFrmImages::GetClientRect()
{
    return vcl::Rect(0, 0, ClientWidth(), ClientHeight());
}

void TFrmImages::RedrawScreen(int Flags, std::unique_ptr<TAnimInfo>)
{
    if (RedrawSuppressed || painting_ || gAppState > 1 || (displayModes_ && displayModes_->ModeSwitching))
        return;
    if (!Widget()->isVisible() || Widget()->isMinimized()) {
        RedrawNeeded = true;
        return;
    }
    painting_ = true;
    try {
        followLatestAlbum();
        RedrawNeeded = false;
        if (!miniPlayer_) {
            FollowPlayingDeck();
            // A filter may have left the browser on an album it no longer shows.
            filtersAdapter_->BrowserSkipToValidAlbum();
        }
        // The mini strip registers all it shows on each paint. The maxi views keep their own
        // lists between paints, and in the strip those would take the clicks meant for it.
        if (gElemManager)
            gElemManager->ResetElems(displayMode_ != 1);
        // The highlight's saved pixels are of the picture before this paint: taken away first,
        // so the update below saves and brightens what is painted now.
        EraseHoverHighlight(false, false);
        const vcl::TRect all = GetClientRect();
        paintViews(all);
        if (QuickHelp() && QuickHelp()->Mode) {
            // The bubbles over the dimmed screen take the place of the final copy.
            paintQuickHelp();
        } else {
            UpdateHoverHighlight();
            copyToFront(all);
            mainPictureFlags_ = Flags;
            PaintMainPicture(true);
        }
    } catch (...) {
        // A failed repaint only ends the painting: the next request paints again.
    }
    painting_ = false;
}

void TFrmImages::paintViews(const vcl::TRect& redraw)
{
    vcl::TCanvas& canvas = Offscreen.Canvas();
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.Brush.Color = colors_.clrMain.Color;
    canvas.FillRect(redraw);
    if (displayMode_ == 1) {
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
    if (browser_) {
        int amount = 0;
        browser_->Paint(canvas, Offscreen, amount);
    }
    // With both lists the artist panel paints the left list and the playlist panel the right.
    const TRenderFlags panelFlags {TCompilationRenderer::kPaintTabs, TCompilationRenderer::kPaintBody};
    vcl::TRect painted;
    renderers_[std::size_t(TRendererId::Preview)]->Paint(Offscreen, true, redraw, layout_.LeftListRect,
                                                         panelFlags, true, painted);
    renderers_[std::size_t(TRendererId::Playlist)]->Paint(Offscreen, true, redraw, layout_.RightListRect,
                                                          panelFlags, true, painted);
    playerControls_->Paint(Offscreen, layout_.PlayBarRect, vcl::clNone, vcl::clNone, vcl::clNone, true, 0,
                           false);
    PaintTopMenuBar();
    PaintBarsArea();
    DrawScanStatus();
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
