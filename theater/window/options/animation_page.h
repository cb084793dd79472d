#pragma once

// The animation options on the "GUI" page: the main picture's largest enlargement (with its
// example), the automatic full-screen picture and its quiet while, the picture's fade-in and
// its link to the songs' cross-fade, the exit animation and its duration; hidden as on the
// form, the start-up animation, the album auto-scroll's delay and the window fading. Each
// control shows its value of the settings record and writes it back when changed; the host
// makes the window act on it. Changes arrive only after the window's first show. Window thread.

#include "platform/vcl/component.h"
#include "theater/window/base/settings.h"

#include <functional>

namespace vcl {
class TCheckBox;
class TComboBox;
class TLabel;
class TSpinEdit;
class TWinControl;
}  // namespace vcl

class TAnimationPageHost {
public:
    virtual ~TAnimationPageHost() = default;
    virtual bool FirstShowDone() const = 0;
    virtual bool Closing() const = 0;
    // The main picture's largest enlargement became the factor: the box is fitted again
    // (redraw flags 64).
    virtual void MaxMagnificationChanged(double factor) = 0;
    // The automatic full-screen picture's quiet while, restarted from now.
    virtual void AutoMaximizeTimeoutChanged(int minutes) = 0;
    // The settings' picture fade-in values became the main picture's.
    virtual void MainPictureFadeChanged() = 0;
    // tmImagesAutoScroll's interval.
    virtual void AutoScrollDelayChanged(int ms) = 0;
};

class TAnimationPage {
public:
    // The controls are made on `parent` (owned by it) from the settings.
    TAnimationPage(vcl::TWinControl* parent, TAnimationPageHost& host, TTheaterSettings& settings);

    vcl::TComboBox* cbMaxImageMag;
    vcl::TLabel* lblImageMagExplanation;
    vcl::TCheckBox* cbMainImageAutoMaximize;
    vcl::TSpinEdit* eMainImageMaximizeTimeout;  // minutes, 1..20
    vcl::TCheckBox* cbFadeMainImage;
    vcl::TSpinEdit* eFadeMainImageDuration;  // 200..2000 in steps of 100
    vcl::TCheckBox* cbLinkFadeOverToCrossover;
    vcl::TCheckBox* cbExitAnimation;
    vcl::TSpinEdit* eExitAnimDuration;  // 400..4000
    vcl::TCheckBox* cbStartupAnimation;  // hidden
    vcl::TSpinEdit* spStartupAnimDuration;  // 200..2000, hidden
    vcl::TSpinEdit* eAlbumsAutoScrollDelay;  // 50..2000 in steps of 50, hidden
    vcl::TCheckBox* cbGUIFading;  // hidden
    vcl::TSpinEdit* eFadeTimeOut;
    vcl::TSpinEdit* eFadePercentage;
    vcl::TSpinEdit* eFadeSpeed;

    // Shows the settings' values again (the window reads them at its first show).
    void ShowSettings();

    void cbMaxImageMagChange();
    // The three animation boxes: each duration is enabled with its box.
    void cbExitAnimationClick();
    void eAlbumsAutoScrollDelayChange();
    void cbGUIFadingClick();

private:
    void makeMainImageGroup(vcl::TWinControl* parent);
    void makeAnimationGroup(vcl::TWinControl* parent);
    void wire();
    vcl::TNotifyEvent byUser(std::function<void()> change);
    // Runs a change's work only when the user made it (not while the page fills itself, not
    // before the first show, not while the window closes).
    bool acts() const;

    TAnimationPageHost& host_;
    TTheaterSettings& settings_;
    bool loading_ = false;
};
