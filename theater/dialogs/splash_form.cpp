#include "theater/dialogs/splash_form.h"

#include "foundation/gui/window_helpers.h"
#include "foundation/process/environment.h"
#include "foundation/process/languages.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/log.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/std_controls.h"

#include <algorithm>

namespace {

constexpr int kUnknown = -10000;

}  // namespace

vcl::TPoint SplashPosition(const vcl::TRect& stored, bool maximized, int width, int height)
{
    const bool known = stored.Left != kUnknown && stored.Top != kUnknown && stored.Right != kUnknown
        && stored.Bottom != kUnknown;
    const int centreX = stored.Left + (stored.Right - stored.Left) / 2;
    const int centreY = stored.Top + (stored.Bottom - stored.Top) / 2;
    if (maximized && known) {
        const vcl::TMonitor monitor = MonitorAtPoint(centreX, centreY);
        return {monitor.Left() + (monitor.Width() - width) / 2,
                monitor.Top() + (monitor.Height() - height) / 2};
    }
    if (known) {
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
    const auto label = [this](int top, const QString& caption) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(this);
        l->SetBounds(12, top, 336, 20);
        l->SetCaption(caption);
        return l;
    };
    lblAppName = label(12, gWindowTitle);
    lblVersion = label(36, GetVersionString(true));
    lblLoading = label(124, QStringLiteral("Application is loading, please wait..."));
    const std::pair<vcl::TComponent*, QString> names[] = {{lblAppName, QStringLiteral("lblAppName")},
                                                          {lblVersion, QStringLiteral("lblVersion")},
                                                          {lblLoading, QStringLiteral("lblLoading")}};
    for (const auto& [component, name] : names)
        component->Name = name;

    vcl::TRect stored {kUnknown, kUnknown, kUnknown, kUnknown};
    bool maximized = false;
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
}

void TfSplash::ShowSplash()
{
    Show();
    FormShow();
}

void TfSplash::FormShow()
{
    LogLine(QStringLiteral("Splash Show"));
    if (gIsTheater && gControlTextChanger)
        gControlTextChanger->TranslateComponent(this, QStringLiteral("spl_"));
    if (shown_) {
        LogLine(QStringLiteral("Splash already shown"));
        return;
    }
    shown_ = true;
}
