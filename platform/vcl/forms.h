#pragma once

// TForm: a top-level window of the class library on a QWidget, with a window handle of the
// windowing layer (platform/win) under the form's class name, so that the other programs find
// it by class and messages reach its WndProc. Left, Top, Width and Height are those of the
// frame, as the class library has them; the client area lies below the optional menu bar and
// may be an owner-drawn surface.
//
// Closing runs CloseQuery (OnCloseQuery), then OnClose with the close action: caHide (the
// default; caFree for the main form, which also ends Application.Run), caMinimize or caNone.
// With KeyPreview the form's key handlers see every key of the window before the focused
// control does (and not again when the control leaves it unused).
// A form whose controls are placed by coordinates (no layout, no OnResize) cannot be made
// smaller than its shown controls plus their margin: its minimum size follows them at every
// show, so a size read before the window was framed and given back as a frame never cuts
// them off.
// ShowModal runs through the prompt seam. Opacity, the colour key and the shape belong to the
// window from its first show on: set them before it.
//
// TApplication: the application object (main form, title, active state, message pump, run).
// Main thread only.

#include "platform/vcl/controls.h"
#include "platform/win/win_types.h"

#include <QMargins>
#include <QRegion>

#include <functional>

class QMenuBar;

namespace vcl {

class TCanvas;
class TMainMenu;
class TOwnerDrawSurface;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner, const QString& className = QStringLiteral("TForm"));
    ~TForm() override;

    QString ClassName() const { return className_; }
    win::HWND Handle() const { return hwnd_; }

    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    QWidget* ClientWidget() const override;
    // The client area below the menu bar, known before the form is first laid out.
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientSize(int width, int height) override;

    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetBoundsRect(const TRect& frame)
    {
        SetBounds(frame.Left, frame.Top, frame.Width(), frame.Height());
    }
    // The frame rectangle the form returns to from maximised or minimised.
    TRect NormalBoundsRect() const;

    void Show();
    // Shows the form (restored when minimised), raises it and makes it the active window, as a
    // program's "Show" message asks.
    void BringToFront();
    void Hide();
    void Close();
    bool Showing() const;
    virtual bool CloseQuery();

    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);
    bool Modal() const { return modal_; }
    // Used by the prompt while it runs the form modally.
    void SetModal(bool modal) { modal_ = modal; }

    bool KeyPreview() const { return bool(preview_); }
    void SetKeyPreview(bool preview);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont Font;
    void SetBorderStyle(TBorderStyle style);
    void SetFormStyle(TFormStyle style);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);
    void SetMenu(TMainMenu* menu);

    // Layered windows: opacity 0..255, a colour key (pixels of that colour in the owner-drawn
    // client's front picture are see-through, as painted when the form is shown or the key
    // set) and a window shape.
    void SetAlphaBlend(bool on, int value = 255);
    void SetTransparentColor(bool on, TColor color = clNone);
    void SetWindowShape(const QRegion& shape);

    // Makes the client area an owner-drawn surface (once); the form owns it.
    TOwnerDrawSurface* CreateSurface();
    TOwnerDrawSurface* Surface() const { return surface_; }

    // A frame the form draws itself: the window is frameless and its client area lies inside
    // the margins, which OnPaintFrame paints (on a picture of the whole window, in window
    // coordinates; only the margins show) and whose mouse presses, moves and the leaving go to
    // OnFrameMouse (window coordinates). Empty margins give the frame back to the window manager.
    void SetOwnFrame(const QMargins& margins);
    QMargins OwnFrame() const { return ownFrame_; }
    // The frame painted again (after a hover change).
    void InvalidateFrame();
    std::function<void(TCanvas& Canvas)> OnPaintFrame;
    enum class TFrameMouse { Press, Move, Leave };
    std::function<void(TFrameMouse Kind, const QPoint& At)> OnFrameMouse;
    // The window manager moves the window, or sizes it at the edges, from the press under way;
    // false when it cannot.
    bool StartSystemMove();
    bool StartSystemResize(Qt::Edges edges);

    std::function<void(TComponent* Sender, bool& CanClose)> OnCloseQuery;
    std::function<void(TComponent* Sender, TCloseAction& Action)> OnClose;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnResize;
    TNotifyEvent OnDestroy;

protected:
    // Messages sent or posted to the form's handle; the default answers 0.
    virtual win::LRESULT WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    bool TakesOwnKeys() const override { return !preview_; }

private:
    class Window;
    friend class Window;
    class KeyPreviewFilter;
    std::unique_ptr<KeyPreviewFilter> preview_;
    void closeRequested(bool& accept);
    void stateChanged();
    void fitMinimumToControls();
    void applyColorKey();

    QString className_;
    win::HWND hwnd_ = 0;
    QWidget* client_;
    QMenuBar* menuBar_ = nullptr;
    TOwnerDrawSurface* surface_ = nullptr;
    int modalResult_ = 0;
    bool modal_ = false;
    TColor color_ = clNone;
    TColor colorKey_ = clNone;
    QMargins ownFrame_;
};

class TApplication {
public:
    // The main form is set by the program (the class library's CreateForm of the first form);
    // closing it ends Run.
    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* form) { mainForm_ = form; }
    QString Title() const;
    void SetTitle(const QString& title);
    bool Active() const;
    void ProcessMessages();
    bool Terminated() const { return terminated_; }
    // Ends Run (and every modal loop and wait that checks Terminated).
    void Terminate();
    // Whether Run shows the main form first (true until set); a form that shows itself when it
    // has something to show (a notification) starts hidden.
    bool ShowMainForm() const { return showMainForm_; }
    void SetShowMainForm(bool show) { showMainForm_ = show; }
    // Runs the message loop until the main form closes or Terminate.
    void Run();
    void Minimize();
    void Restore();
    // The application's own taskbar window: hidden or shown (Qt shows no separate one, so
    // only the state is kept).
    bool TaskbarWindowVisible() const { return taskbarVisible_; }
    void SetTaskbarWindowVisible(bool visible) { taskbarVisible_ = visible; }
    // Milliseconds the pointer rests on a control before its hint shows (the style's default
    // until set).
    int HintPause() const;
    void SetHintPause(int milliseconds);

private:
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool taskbarVisible_ = true;
    bool showMainForm_ = true;
};

TApplication& Application();

}  // namespace vcl
