#pragma once

// TkxForm: the base form of option dialogs, with an optional placement stored under the
// form's name (restored when it is created, saved when it is destroyed), an event that runs
// once the creation has finished and the message loop is reached, and a full-screen mode in
// which one of its controls covers the screen. TWndPlacement: a snapshot of a form's placement.
// BringAppToFront: restores the program and raises its main form. Main thread only.

#include "foundation/system/settings_store.h"
#include "platform/vcl/forms.h"

#include <functional>
#include <memory>

// A snapshot of a form's placement: its normal frame rectangle, maximised flag and show state.
class TWndPlacement {
public:
    // The form's placement; showCmd SW_HIDE (0) when the form is not visible.
    explicit TWndPlacement(const vcl::TForm& Form);
    // The frame rectangle exactly as taken (unless its Bottom is 0), maximised when the flags
    // say so, shown when showCmd is not 0 and the form is hidden.
    void Restore(vcl::TForm& Form) const;
    const WindowPlacement& Placement() const { return placement_; }

private:
    WindowPlacement placement_;
};

class TkxForm : public vcl::TForm {
public:
    // The message the form posts itself after its creation (WM_USER + 400).
    static constexpr win::UINT kAfterCreateMessage = 0x590;

    // FormCreate is the descendant's creation handler: it runs inside the construction, before
    // the options it sets (SavePlacement, OnAfterCreate, ...) are examined.
    TkxForm(TComponent* owner, const QString& className,
            const std::function<void(TkxForm&)>& FormCreate = {});
    ~TkxForm() override;

    vcl::TNotifyEvent OnAfterCreate;
    bool SavePlacement = false;
    int MinTrackWidth = 0;
    int MinTrackHeight = 0;
    vcl::TControl* FullScreenControl = nullptr;
    // The program has no separate application window to give a caption; kept for descendants.
    bool CaptionOnAppWindow = false;
    bool EraseBackground = true;

    bool FullScreen() const { return fullScreen_; }
    bool FullScreenEntered() const { return fullScreenEntered_; }
    bool Restoring() const { return restoring_; }

    // Nothing without a FullScreenControl or when Value equals FullScreen; otherwise enters
    // (the control's client area then covers its monitor) or leaves full screen (the snapshot
    // taken on entering comes back exactly).
    virtual void SetFullScreen(bool Value);
    virtual void DoAfterCreate();

protected:
    win::LRESULT WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

private:
    void enterFullScreen();
    void leaveFullScreen();

    bool fullScreen_ = false;
    bool fullScreenEntered_ = false;
    bool restoring_ = false;
    std::unique_ptr<TWndPlacement> snapshot_;
};

// Restores the program from minimised, stops flashing and raises the main form without
// moving or sizing it.
void BringAppToFront();
