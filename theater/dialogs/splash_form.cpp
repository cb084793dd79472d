/*
 * Works out where the start-up window goes, builds it and logs its events. The constructor reads
 * the stored theater rectangle and mode from the settings, hands them to SplashPosition and sets
 * the bounds, then fills in picture and texts. The handlers are attached at its end, so a later
 * ShowSplash reaches FormShow, which translates the window and records that it has been shown.
 */
#include "theater/dialogs/splash_form.h"

#include "foundation/files/file_operations.h"
#include "foundation/gui/window_helpers.h"
#include "foundation/process/environment.h"
#include "foundation/process/languages.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/log.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/placed_control.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/std_controls.h"

#include <algorithm>

namespace {

// Also the default of the settings reads below, so a missing key arrives as an unknown side.
constexpr int kUnknown = -10000;

}  // namespace

vcl::TPoint SplashPosition(const vcl::TRect& stored, bool maximized, int width, int height)
{
    // One unknown side is enough to discard the rectangle, because a centre computed from it would
    // mean nothing.
    const bool known = stored.Left != kUnknown && stored.Top != kUnknown && stored.Right != kUnknown
        && stored.Bottom != kUnknown;
    const int centreX = stored.Left + (stored.Right - stored.Left) / 2;
    const int centreY = stored.Top + (stored.Bottom - stored.Top) / 2;
    if (maximized && known) {
        // On a monitor that starts at 1920 and is 1920 wide, a splash 360 wide gets left = 1920 +
        // 1560 / 2 = 2700.
        const vcl::TMonitor monitor = MonitorAtPoint(centreX, centreY);
        return {monitor.Left() + (monitor.Width() - width) / 2,
                monitor.Top() + (monitor.Height() - height) / 2};
    }
    if (known) {
        // The rectangle 100, 100, 1100, 700 has its centre at 600, 400, so a splash of 360 by 160
        // goes to 420, 320 if the screen has room. The limit of 0 is applied last, so a splash
        // larger than the space starts at 0 and not at a negative coordinate.
        const int left = std::max(0, std::min(TotalMonitorWidth() - width, centreX - width / 2));
        const int top = std::max(0, std::min(vcl::ScreenHeight() - height, centreY - height / 2));
        return {left, top};
    }
    return {(vcl::ScreenWidth() - width) / 2, (vcl::ScreenHeight() - height) / 2};
}

TfSplash::TfSplash(vcl::TComponent* owner) : TForm(owner, QStringLiteral("TfSplash"))
{
    Name = QStringLiteral("fSplash");
    LogLine(QStringLiteral("Splash Create"));
    SetBorderStyle(vcl::bsNone);
    SetClientSize(360, 160);
    lblAppName = placed(this, new vcl::TLabel(this), 12, 12, 256, 20);
    lblVersion = placed(this, new vcl::TLabel(this), 12, 36, 256, 20);
    lblWebsite = placed(this, new vcl::TLabel(this), 12, 60, 256, 20);
    // One pixel larger than the picture on each side, which leaves its edge visible as the frame.
    Shape4 = placed(this, new vcl::TShape(this), 275, 11, 74, 74);
    imgCharts = placed(this, new vcl::TImage(this), 276, 12, 72, 72);
    imgCharts->SetStretch(true);
    lblLoading = placed(this, new vcl::TLabel(this), 12, 124, 336, 20,
                        QStringLiteral("Application is loading, please wait..."));
    const std::pair<vcl::TComponent*, QString> names[]
        = {{lblAppName, QStringLiteral("lblAppName")}, {lblVersion, QStringLiteral("lblVersion")},
           {lblWebsite, QStringLiteral("lblWebsite")}, {Shape4, QStringLiteral("Shape4")},
           {imgCharts, QStringLiteral("imgCharts")},   {lblLoading, QStringLiteral("lblLoading")}};
    for (const auto& [component, name] : names)
        component->Name = name;

    vcl::TRect stored {kUnknown, kUnknown, kUnknown, kUnknown};
    bool maximized = false;
    // Without a settings store all four sides stay unknown, and the splash is centred on the
    // screen.
    if (gSettings) {
        gSettings->SetSection(QStringLiteral("DisplayModes"));
        stored = {gSettings->ReadIntegerValue(QStringLiteral("MaxiLeft"), kUnknown),
                  gSettings->ReadIntegerValue(QStringLiteral("MaxiTop"), kUnknown),
                  gSettings->ReadIntegerValue(QStringLiteral("MaxiRight"), kUnknown),
                  gSettings->ReadIntegerValue(QStringLiteral("MaxiBottom"), kUnknown)};
        maximized = gSettings->ReadBoolValue(QStringLiteral("RealFullscreen"), false)
            || gSettings->ReadBoolValue(QStringLiteral("Maximized"), false);
    }
    const vcl::TPoint at = SplashPosition(stored, maximized, Width(), Height());
    SetBounds(at.x(), at.y(), Width(), Height());

    // The user's own picture, framed; without one neither picture nor frame shows.
    const bool picture
        = gIsTheater && FileExistsW(gFolderImageFile) && imgCharts->LoadFromFile(gFolderImageFile);
    // A file that exists but fails to load hides both as well, so no empty frame appears.
    imgCharts->SetVisible(picture);
    Shape4->SetVisible(picture);

    vcl::Application().SetTitle(gWindowTitle);
    lblAppName->SetCaption(gWindowTitle);
    lblVersion->SetCaption(GetVersionString(true));
    lblWebsite->SetCaption(gMakerWebsite);

    OnShow = [this](vcl::TComponent*) { FormShow(); };
    OnHide = [this](vcl::TComponent*) { FormHide(); };
    OnClose = [this](vcl::TComponent*, vcl::TCloseAction&) { FormClose(); };
    OnCloseQuery = [this](vcl::TComponent*, bool& allow) { allow = FormCloseQuery(); };
}

void TfSplash::ShowSplash()
{
    Show();
}

void TfSplash::FormShow()
{
    LogLine(QStringLiteral("Splash Show"));
    // Comes before the check below, so a repeated show translates the window again.
    if (gIsTheater && gControlTextChanger)
        gControlTextChanger->TranslateComponent(this, QStringLiteral("spl_"));
    if (shown_) {
        LogLine(QStringLiteral("Splash already shown"));
        return;
    }
    // Not cleared on hide or close: AlreadyShown tells whether the window was ever shown, not
    // whether it is visible.
    shown_ = true;
}

void TfSplash::FormClose()
{
    LogLine(QStringLiteral("Splash Close"));
}

void TfSplash::FormHide()
{
    LogLine(QStringLiteral("Splash Hide"));
}

bool TfSplash::FormCloseQuery()
{
    LogLine(QStringLiteral("Splash close query"));
    // The OnCloseQuery handler copies this answer into its allow argument, so closing is not
    // refused here.
    return true;
}
