#pragma once

// The theater window's mouse: it has no child controls for its content, so every press, double
// click, move and wheel turn is resolved against the elements the painters registered during
// the last repaint (drawing/elems.h). This part keeps the rules between the window's events and
// that registry:
// - a press while the application is inactive, while a menu is open or within 100 ms after one
//   closed only ends a drag, and its release is swallowed too (the click that closed a menu);
// - a drag starts only once the cursor is more than 4 pixels (either axis) away from the press;
//   the element under the press point then installs the drag's handlers through its press
//   handler (the registry's drag tracker begins it), or none takes it;
// - a right click opens the menu of the topmost element with one, with the popup context taken
//   from that element (the main menu over empty space, nothing over another element);
// - a double click no element takes leaves real full screen, or toggles the maximised state;
// - every move updates the hover highlight (input/hover_highlight.h).
//
// Qt's double click arrives as FormDblClick followed by FormMouseDown with DoubleClick set; the
// element's double-click handler then runs once. Window thread only.

#include "platform/vcl/graphics.h"
#include "platform/vcl/input_state.h"

#include <cstdint>

class TAlbum;
class TCompilation;
class TCompilationRenderer;
class TElem;
class TElems;
class THoverHighlight;
class TSong;
class TSongListRenderer;
class TWindowPopup;

namespace vcl {
class TPopupMenu;
}

// The subject of the last right click; menu handlers read it. Nothing is owned.
struct TPopupContext {
    TSong* PopupSong = nullptr;
    TCompilationRenderer* PopupRenderer = nullptr;
    TSongListRenderer* PopupSongRenderer = nullptr;
    TAlbum* PopupAlbum = nullptr;
    TCompilation* PopupCompilation = nullptr;
    int PopupKind = 0;
    const TElem* Elem = nullptr;  // the element right-clicked, valid until the next repaint
};

class TTheaterMouseHost {
public:
    virtual ~TTheaterMouseHost() = default;

    // The library manager runs (InputBlocked) or the options host dialog is visible.
    virtual bool InputBlocked() const = 0;
    virtual bool Closing() const = 0;  // gAppState above 1
    virtual bool StartupDone() const = 0;  // the first show has finished
    virtual bool MaxiDisplayMode() const = 0;
    virtual bool WindowActive() const = 0;  // gWindowActive
    // The window under the cursor is this window.
    virtual bool CursorOverWindow() const = 0;
    virtual void SetDefaultCursor() = 0;  // on the screen and the window

    // The main picture box: the visualisation filling it, the full-screen picture.
    virtual bool VisualisationFillsMainPicture() const = 0;
    virtual bool FullScreenPictureShown() const = 0;
    virtual void ToggleFullScreenPicture() = 0;
    virtual void ResetAutoFullImageTimer() = 0;

    virtual void HideHintPanel() = 0;
    virtual void BrowserTrackMouse(const vcl::TPoint& client) = 0;  // the album browser
    // tmMouseIdle restarted with the tick count in seconds as its tag.
    virtual void RestartMouseIdle(std::int64_t tickSeconds) = 0;

    virtual bool RealFullscreen() const = 0;
    virtual void ToggleRealFullscreen() = 0;
    virtual void ToggleMaximized() = 0;

    // Right click: the renderers an element's owner may be (null when it is none of them), a
    // song-list renderer's parent, and loading a compilation's songs when none are loaded.
    virtual TCompilationRenderer* AsCompilationRenderer(void* owner) const = 0;
    virtual TSongListRenderer* AsSongListRenderer(void* owner) const = 0;
    virtual TCompilationRenderer* ParentRenderer(TSongListRenderer* renderer) const = 0;
    virtual void EnsureSongsLoaded(TCompilation* compilation) = 0;
    virtual vcl::TPopupMenu* MainPopupMenu() = 0;  // mnMainPopup
    // Sets the menu's items for the context (input/album_popup.h); the menu opens afterwards.
    virtual void PreparePopupMenu(vcl::TPopupMenu* menu, const TPopupContext& context) = 0;
    // The cursor-position check, run at once before a press is handled and after a menu closed.
    virtual void CheckCursorPosition() = 0;
    // A click: focus the visualisation window when it shows, else the theater window (not in
    // the mini player).
    virtual void FocusWindowOnClick() = 0;
};

class TTheaterMouse {
public:
    // A press this soon after a menu closed is the click that closed it.
    static constexpr int kPopupCloseSwallowMs = 100;
    // A drag starts past this distance from the press point (either axis).
    static constexpr int kDragThreshold = 4;
    // A move past this distance restarts the automatic full-screen picture timer.
    static constexpr int kIdleMoveThreshold = 2;

    TTheaterMouse(TElems& elems, TWindowPopup& popup, THoverHighlight& hover, TTheaterMouseHost& host);

    void FormMouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, bool DoubleClick, int X, int Y);
    void FormMouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    // At the cursor's client position.
    void FormDblClick();
    void FormClick();
    // Forced replays a move at an unchanged position.
    void FormMouseMove(vcl::TShiftState Shift, int X, int Y, bool Forced = false);
    // Answers true: the wheel is always taken.
    bool FormMouseWheel(bool Up, vcl::TShiftState Shift, const vcl::TPoint& Client);

    TPopupContext Popup;  // cleared before each right click
    vcl::TPoint LastMousePos {-1, -1};
    vcl::TPoint LastMouseScreenPos;
    bool SwallowMouseUp = false;  // gSwallowMouseUp
    std::int64_t LastMouseMoveTick = 0;  // gLastMouseMoveTick
    std::int64_t WheelTime = 0;  // gWheelTime

private:
    bool ignored() const;
    void rightClick(const vcl::TPoint& point);
    void leftDown(const vcl::TPoint& point, bool doubleClick);
    TPopupContext contextOf(const TElem& elem) const;

    TElems& elems_;
    TWindowPopup& popup_;
    THoverHighlight& hover_;
    TTheaterMouseHost& host_;
    vcl::TPoint pressPoint_;
    bool doubleClickMark_ = false;
};
