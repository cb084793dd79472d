#pragma once

// TMouseAdapter: the theater window's side of its mouse parts. It answers the mouse rules
// (TTheaterMouse), the album browser's handlers (TBrowserMouse), the hover highlight's picture,
// the menus' placement and the mouse-position check, from the references below: the window's
// own side, what the adapters share, the views' seam, the album browser's window seam, the main
// picture's host (the quick help and the full-screen picture) and the parts, views and engine
// listed. Those are all it may touch. Window thread only.

#include "theater/window/base/part.h"
#include "theater/window/input/browser_mouse.h"
#include "theater/window/input/hover_highlight.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/input/mouse_pos_check.h"
#include "theater/window/input/popup.h"

#include <array>
#include <memory>

class TAlbumBrowser;
class TAlbumBrowserWindow;
class TAlbumListIterator;
class TAudioManager;
class TAutoFullImage;
class TCompilationRenderer;
class TFilterBars;
class TMainPictureBox;
class TMainPictureBoxHost;
class TTheaterFilters;
class TTheaterMenus;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowCommon;
class TWindowMenuHost;
class TWindowSizing;
class THintPanel;

class TMouseAdapter final : public TTheaterMouseHost,
                            public TBrowserMouseHost,
                            public THoverHighlightHost,
                            public TWindowPopupHost,
                            public TMousePosCheckHost {
public:
    // The song-list panels, by TRendererId.
    using TRenderers = std::array<std::unique_ptr<TCompilationRenderer>, 4>;

    TMouseAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                  TAlbumBrowserWindow& browserWindow, TMainPictureBoxHost& pictureHost,
                  const TRenderers& renderers, TWindowPart<TAudioManager> audio,
                  TWindowPart<TAlbumBrowser> browser, TWindowPart<TAlbumListIterator> albumIterator,
                  TWindowPart<TTheaterFilters> filters, TWindowPart<TFilterBars> bars,
                  TWindowPart<TWindowPopup> popup, TWindowPart<THoverHighlight> hover,
                  TWindowPart<TWindowSizing> sizing, TWindowPart<TMousePosCheck> mousePosCheck,
                  TWindowPart<TAutoFullImage> autoFullImage, TWindowPart<TMainPictureBox> mainBox,
                  TWindowPart<TTheaterMenus> menus, TWindowPart<TWindowMenuHost> menuHost,
                  TWindowPart<vcl::TPopupMenu> albumPopup, TWindowPart<vcl::TPopupMenu> artistInfoPopup,
                  TWindowPart<THintPanel> hintPanel);

    // Shared by several parts.
    bool Closing() const override;
    bool RedrawNeeded() const override;
    void RedrawScreen() override;

    // TTheaterMouseHost. The window has no visualisation; the full-screen picture is the main
    // painter's.
    bool InputBlocked() const override;
    bool StartupDone() const override;
    bool MaxiDisplayMode() const override;
    bool WindowActive() const override;
    bool CursorOverWindow() const override;
    void SetDefaultCursor() override;
    bool VisualisationFillsMainPicture() const override { return false; }  // no visualisation here
    bool FullScreenPictureShown() const override;
    // Asked only while the visualisation fills the box, which it never does here.
    void ToggleFullScreenPicture() override {}  // only asked with a visualisation
    void ResetAutoFullImageTimer() override;
    void HideHintPanel() override;
    void BrowserTrackMouse(const vcl::TPoint& client) override;
    // Nothing runs on the mouse's idle time: there is no idle timer to start.
    void RestartMouseIdle(std::int64_t) override {}  // no idle timer
    bool RealFullscreen() const override;
    void ToggleRealFullscreen() override;
    void ToggleMaximized() override;
    TCompilationRenderer* AsCompilationRenderer(void* owner) const override;
    TSongListRenderer* AsSongListRenderer(void* owner) const override;
    TCompilationRenderer* ParentRenderer(TSongListRenderer* renderer) const override;
    void EnsureSongsLoaded(TCompilation* compilation) override;
    vcl::TPopupMenu* MainPopupMenu() override;
    void PreparePopupMenu(vcl::TPopupMenu* menu, const TPopupContext& context) override;
    void CheckCursorPosition() override;
    void FocusWindowOnClick() override;

    // TBrowserMouseHost.
    bool StartAlbumDrag(TElem* elem, TAlbum* album, int x, int y) override;
    void ToggleBrowserSelection(TAlbum* album) override;
    void ShowAlbumInArtistPlaylist(TAlbum* album, int songIndex) override;
    int BrowserRowsShown() const override;
    int CoversPerRow() const override;
    void ResetLastAnimationEnd() override;
    void ScrollBrowserBy(int albums) override;
    void ScrollBrowserStepped(int albums, int stepMs) override;
    double BandScale() const override;
    void ScrollBrowserByKeys(int amount, int speed) override;
    bool HasSelectedAlbum() const override;
    void MoveSelectionBy(int step) override;
    TSpeed ArrowKeySpeed() const override;
    TSpeed PageKeySpeed() const override;
    void RedrawSongListsOnly() override;

    // THoverHighlightHost.
    QImage* HighlightTarget() override;
    void RestoreSavedMainPicture() override;
    void CopyToScreen(const vcl::TRect& rect) override;

    // TWindowPopupHost.
    vcl::TPoint ClientToScreen(const vcl::TPoint& client) const override;
    vcl::TPoint WindowOrigin() const override;
    void SuspendElementHints(bool suspend) override;
    void ReEvaluateHover() override;

    // TMousePosCheckHost.
    bool PopupMenuOpen() const override;
    bool IsForegroundWindow() const override;
    vcl::TPoint ClientCursorPos() const override;
    void CheckRegionAt(const vcl::TPoint& point) override;

private:
    TTheaterWindow& window_;
    TWindowCommon& common_;
    TTheaterViewServices& views_;
    TAlbumBrowserWindow& browserWindow_;
    TMainPictureBoxHost& pictureHost_;
    const TRenderers& renderers_;
    TWindowPart<TAudioManager> audio_;
    TWindowPart<TAlbumBrowser> browser_;
    TWindowPart<TAlbumListIterator> albumIterator_;
    TWindowPart<TTheaterFilters> filters_;
    TWindowPart<TFilterBars> bars_;
    TWindowPart<TWindowPopup> popup_;
    TWindowPart<THoverHighlight> hover_;
    TWindowPart<TWindowSizing> sizing_;
    TWindowPart<TMousePosCheck> mousePosCheck_;
    TWindowPart<THintPanel> hintPanel_;
    TWindowPart<TAutoFullImage> autoFullImage_;
    TWindowPart<TMainPictureBox> mainBox_;
    TWindowPart<TTheaterMenus> menus_;
    TWindowPart<TWindowMenuHost> menuHost_;
    TWindowPart<vcl::TPopupMenu> albumPopup_;
    TWindowPart<vcl::TPopupMenu> artistInfoPopup_;
};
