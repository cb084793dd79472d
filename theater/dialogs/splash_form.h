#pragma once

// TfSplash: the borderless window shown while the program loads, placed where the theater
// window will appear: the mode's title (also the application's), the version, the product's
// web address, the user's own picture ("folder.png" of the user folder, theater only) and the
// loading note. Every step of its life is logged. Main thread only.

#include "platform/vcl/forms.h"

namespace vcl {
class TImage;
class TLabel;
class TShape;
}  // namespace vcl

// The splash's top-left corner for its size: centred on the stored theater rectangle (then
// kept within the summed width of all monitors and the primary screen's height); with a
// maximised or full-screen theater centred on the monitor holding the rectangle's centre;
// without a complete stored rectangle centred on the screen. -10000 marks an unknown value.
vcl::TPoint SplashPosition(const vcl::TRect& stored, bool maximized, int width, int height);

class TfSplash : public vcl::TForm {
public:
    explicit TfSplash(vcl::TComponent* owner);

    // Shows the window (FormShow runs on every show).
    void ShowSplash();
    void FormShow();
    void FormClose();
    void FormHide();
    bool FormCloseQuery();
    bool AlreadyShown() const { return shown_; }

    vcl::TLabel* lblAppName;
    vcl::TLabel* lblVersion;
    vcl::TLabel* lblWebsite;
    vcl::TShape* Shape4;
    vcl::TImage* imgCharts;
    vcl::TLabel* lblLoading;

private:
    bool shown_ = false;
};
