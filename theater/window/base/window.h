#pragma once

// TTheaterWindow: what only the theater window itself does, as its adapters reach it. The
// adapters (adapters/) answer the parts' hosts from references to the parts, views and
// engine they use; for the form (placement, state, opacity, closing), the repaint owed and the
// window's own commands they come here. TFrmImages implements it; the views' seam
// (TTheaterViewServices) and the dialogs' seam stay where they are and adapters may take those
// too. Window thread only.

#include "platform/vcl/forms.h"

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QStringList>

#include <array>

class TCompilationRenderer;
class TElemList;
struct TFrameMetrics;
struct TImageCachePage;
struct TPopupContext;
struct TTheaterLayout;
struct TTheaterSettings;
struct TTheaterSettingsContext;
enum class TAlbumArtMenuCommand;
enum class TRendererId;
enum class TTopMenuKind;

namespace vcl {
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TTabSheet;
}  // namespace vcl

class TTheaterWindow {
public:
    // ---- the form and its moments ------------------------------------------------------------
    // The form: handle, widget, bounds, state, own frame, opacity, show, hide and close.
    virtual vcl::TForm& Form() = 0;
    virtual bool MiniPlayer() const = 0;
    // The first show is done and the delayed start-up has run.
    virtual bool FirstShowDone() const = 0;
    // The program's arguments (after the program name).
    virtual const QStringList& Arguments() const = 0;
    virtual TTheaterSettings& Settings() = 0;
    virtual TTheaterSettingsContext SettingsContext() const = 0;
    virtual const TTheaterLayout& Layout() const = 0;
    // The closing sequence (once), and the closing sequence followed by the program's end.
    virtual void FormClose() = 0;
    virtual void QuitZorvane() = 0;

    // ---- the repaint owed ---------------------------------------------------------------------
    virtual bool IsRedrawNeeded() const = 0;
    virtual void MarkRedrawNeeded() = 0;
    // A repaint narrowed to the one-shot kind (base/redraw_kinds.h) it sets; with skipBrowser the
    // album browser keeps its pixels. While a complete repaint is owed that one is made instead,
    // unless evenWhenOwed: then the area is painted now and the complete repaint still follows.
    virtual void RepaintOneShot(bool& kind, bool skipBrowser, bool evenWhenOwed) = 0;
    // A repaint for the main picture with the redraw flags: the album browser keeps its pixels,
    // unless a complete repaint is owed.
    virtual void RepaintMainPicture(int flags) = 0;
    // Painting is allowed (after the first show's layout) and no repaint is under way.
    virtual bool CanPaintNow() const = 0;
    virtual bool IsPaintEnabled() const = 0;
    // The start-up's repaints are still held back.
    virtual bool StartingUp() const = 0;
    // The layout again, the main picture box sliding to its new place over slideMs (0: at once)
    // at the next complete repaint.
    virtual void CalcLayoutSliding(int slideMs) = 0;
    // The quick repaint: only the play bar and the playing row's time are painted and presented.
    virtual void RepaintQuick() = 0;
    // The next slide keeps its own pace instead of going on from where the last one ended.
    virtual void ResetLastAnimationEnd() = 0;
    // The now-playing snapshot refreshed for the tray and the mini player.
    virtual void UpdateNowPlaying() = 0;

    // ---- the main view ------------------------------------------------------------------------
    // The album-selection mode (input/browser_selection.h), which decides what the main picture box
    // shows.
    virtual int SelectionMode() const = 0;

    // ---- the song-list panels -----------------------------------------------------------------
    virtual TCompilationRenderer* Renderer(TRendererId id) const = 0;
    virtual TRendererId CurrentRendererId() const = 0;

    // ---- the window's own commands ------------------------------------------------------------
    // F12, the tray button, top-menu command 11: hidden in the tray, or minimised without one.
    virtual void mnHideInTrayClick() = 0;
    // The library manager at the folder (empty: without one); returns when it has closed.
    virtual void EditStartDirs(const QString& Folder) = 0;
    virtual void ShowOptions(vcl::TTabSheet* Page = nullptr, vcl::TPageControl* SubPageControl = nullptr,
                             vcl::TTabSheet* SubPage = nullptr, vcl::TPageControl* SubPageControl2 = nullptr,
                             vcl::TTabSheet* SubPage2 = nullptr)
        = 0;
    virtual void ToggleQuickHelp() = 0;
    virtual void LeaveQuickHelp() = 0;
    // Mini mode from maxi, maxi from mini (the mini player stays mini).
    virtual void ToggleMiniMode() = 0;
    // While the options show the global key page with its key field enabled, a pressed hotkey
    // goes into the field: true when it was taken so.
    virtual bool KeyPageTakes(int hotKey) = 0;
    virtual void ApplyLyricsSettings() = 0;
    virtual TImageCachePage UpdateImageCachePage() = 0;
    // The text (the lyrics) dragged out as text once the pointer leaves the drag distance: true
    // when a drag took place.
    virtual bool DragText(const QString& Text) = 0;
    // The picture file (the main picture's) dragged out with its picture under the pointer:
    // true when a drag took place.
    virtual bool DragFile(const QString& File, const QImage& Picture) = 0;

    // ---- the own frame and the title menus --------------------------------------------------
    virtual bool OwnFrameWanted() const = 0;
    virtual QMargins OwnFrameMargins() const = 0;
    virtual TFrameMetrics FrameMetrics() const = 0;
    virtual int HotZone() const = 0;
    // A resize forgets the frame's zone under the mouse.
    virtual void ClearHotZone() = 0;
    virtual const std::array<QRect, 4>& TitleMenuRects() const = 0;
    virtual void OpenTitleMenu(int zone) = 0;
    // The menu a top-menu command opens below its element, and a top-menu command.
    virtual vcl::TPopupMenu* TopMenuPopup(TTopMenuKind kind) const = 0;
    virtual void TopMenuCommand(int Command, const vcl::TRect& ElemRect) = 0;

    // ---- the album and song menus' window commands ----------------------------------------
    virtual void DeleteFromDisk(const QStringList& files) = 0;
    virtual void mnToGoClick(const TPopupContext& context) = 0;
    virtual void mnFilesBatchProcessClick() = 0;
    virtual void mnImageStoreInFilesClick() = 0;
    virtual void AlbumArtMenuCommand(TAlbumArtMenuCommand command) = 0;
    virtual void PrepareArtistInfoPopup(const TPopupContext& context) = 0;
    virtual void configureArtistLinks(TElemList& list) = 0;
    // "Suspend Internet" of the menu of an empty spot.
    virtual void mnPauseInternetClick(vcl::TMenuItem* item) = 0;

protected:
    ~TTheaterWindow() = default;
};
