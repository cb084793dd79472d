/*
 * Makes the animation controls, fills them from the settings record and sends each user change
 * back into it. The constructor's order matters: both groups are made, ShowSettings fills them,
 * and wire attaches the handlers last. A change then passes two gates: byUser drops it while
 * loading_ is set, and acts decides whether the host hears of it too. So a change before the
 * window's first show is stored without the host being called. Host and settings are held by
 * reference and must outlive the page.
 */
#include "theater/window/options/animation_page.h"

#include "platform/vcl/std_controls.h"
#include "theater/window/options/page_controls.h"
#include "theater/window/picture/timing.h"

#include <algorithm>
#include <functional>
#include <utility>

using vcl::Bounds;

namespace {

// AutoMaximizeInterval is kept in milliseconds while its spin edit counts minutes; ShowSettings
// divides by this and the edit's handler multiplies.
constexpr int kMinuteMs = 60000;

// The range and step are in place before ShowSettings gives the edit its first value.
vcl::TSpinEdit* animSpin(vcl::TWinControl* parent, const char* name, const vcl::TRect& bounds, int low,
                         int high, int step = 1)
{
    auto* edit = MakeOptionControl<vcl::TSpinEdit>(parent, name, bounds);
    edit->SetRange(low, high);
    edit->SetIncrement(step);
    return edit;
}

// The caption is read as Latin-1, so a character outside that set would come out wrong here.
vcl::TCheckBox* animBox(vcl::TWinControl* parent, const char* name, const vcl::TRect& bounds,
                        const char* caption)
{
    return MakeOptionControl<vcl::TCheckBox>(parent, name, bounds, QString::fromLatin1(caption));
}

}  // namespace

TAnimationPage::TAnimationPage(vcl::TWinControl* parent, TAnimationPageHost& host, TTheaterSettings& settings)
    : host_(host), settings_(settings)
{
    // The control pointers have no initial value, so both groups must exist before ShowSettings
    // and wire use them.
    makeMainImageGroup(parent);
    makeAnimationGroup(parent);
    ShowSettings();
    wire();
}

void TAnimationPage::makeMainImageGroup(vcl::TWinControl* parent)
{
    auto* group = MakeOptionControl<vcl::TGroupBox>(parent, "gbMainImage", Bounds(488, 8, 360, 200),
                                                    QStringLiteral("Main Image"));
    MakeOptionControl<vcl::TLabel>(group, "", Bounds(12, 26, 170, 18),
                                   QStringLiteral("Maximum magnification:"));
    // The list style is a constructor argument, so this control is put together by hand instead of
    // through MakeOptionControl.
    cbMaxImageMag = new vcl::TComboBox(group, vcl::TComboBox::csDropDownList);
    cbMaxImageMag->Name = QStringLiteral("cbMaxImageMag");
    cbMaxImageMag->SetParent(group);
    cbMaxImageMag->SetBounds(190, 22, 90, 24);
    // The position in this list is itself the stored MaxImageMag, so reordering the items would
    // change what existing settings mean.
    cbMaxImageMag->SetItems(MaxMagnificationItems());
    lblImageMagExplanation
        = MakeOptionControl<vcl::TLabel>(group, "lblImageMagExplanation", Bounds(190, 50, 160, 18));
    cbMainImageAutoMaximize
        = animBox(group, "cbMainImageAutoMaximize", Bounds(12, 76, 230, 22), "Auto-Maximize Main Image");
    // One to twenty minutes, stored as 60000 to 1200000 ms.
    eMainImageMaximizeTimeout = animSpin(group, "eMainImageMaximizeTimeout", Bounds(250, 74, 50, 24), 1, 20);
    MakeOptionControl<vcl::TLabel>(group, "", Bounds(304, 78, 50, 18), QStringLiteral("min."));
    cbFadeMainImage
        = animBox(group, "cbFadeMainImage", Bounds(12, 106, 230, 22), "Main Image fade-in duration");
    eFadeMainImageDuration
        = animSpin(group, "eFadeMainImageDuration", Bounds(250, 104, 70, 24), 200, 2000, 100);
    cbLinkFadeOverToCrossover = animBox(group, "cbLinkFadeOverToCrossover", Bounds(30, 134, 320, 22),
                                        "Synchronize with volume crossfading");
}

void TAnimationPage::makeAnimationGroup(vcl::TWinControl* parent)
{
    auto* group = MakeOptionControl<vcl::TGroupBox>(parent, "gbAnimation", Bounds(488, 216, 360, 80),
                                                    QStringLiteral("Animation"));
    cbExitAnimation = animBox(group, "cbExitAnimation", Bounds(12, 24, 230, 22), "Exit Animation (fade out)");
    eExitAnimDuration = animSpin(group, "eExitAnimDuration", Bounds(250, 22, 70, 24), 400, 4000);
    cbStartupAnimation
        = animBox(group, "cbStartupAnimation", Bounds(12, 50, 230, 22), "Startup Animation (fade in)");
    spStartupAnimDuration = animSpin(group, "spStartupAnimDuration", Bounds(250, 48, 70, 24), 200, 2000);
    // Hidden controls share places: this edit lies exactly on spStartupAnimDuration, and
    // cbGUIFading on cbStartupAnimation. Showing them together needs new bounds first.
    eAlbumsAutoScrollDelay = animSpin(group, "eAlbumsAutoScrollDelay", Bounds(250, 48, 70, 24), 50, 2000, 50);
    cbGUIFading = animBox(group, "cbGUIFading", Bounds(12, 50, 230, 22), "Fade out when inactive");
    eFadeTimeOut = animSpin(group, "eFadeTimeOut", Bounds(12, 50, 60, 24), 1, 3600);
    eFadePercentage = animSpin(group, "eFadePercentage", Bounds(80, 50, 60, 24), 0, 100);
    eFadeSpeed = animSpin(group, "eFadeSpeed", Bounds(150, 50, 60, 24), 1, 100);
    // Kept on the form but not offered, as the form has them.
    for (vcl::TControl* hidden : std::initializer_list<vcl::TControl*> {
             cbStartupAnimation, spStartupAnimDuration, eAlbumsAutoScrollDelay, cbGUIFading, eFadeTimeOut,
             eFadePercentage, eFadeSpeed})
        hidden->SetVisible(false);
}

// Can run again after wire, so loading_ stays set for the whole fill and the handlers ignore the
// values being put in. The flag is simply cleared at the end, not restored, so this must not be
// called from within another fill.
void TAnimationPage::ShowSettings()
{
    loading_ = true;
    const auto& anim = settings_.AlbumAnim;
    cbMaxImageMag->SetItemIndex(settings_.Images.MaxImageMag);
    // The factor comes from the stored index and not from the list, so the example is right even
    // when the list has no item for that index.
    lblImageMagExplanation->SetCaption(
        MaxMagnificationExample(MaxMagnificationFactor(settings_.Images.MaxImageMag)));
    cbMainImageAutoMaximize->SetChecked(anim.AutoMaximize);
    // Whole minutes only: 150000 ms shows as 2, and the record keeps 150000 until the user changes
    // the edit.
    eMainImageMaximizeTimeout->SetValue(anim.AutoMaximizeInterval / kMinuteMs);
    cbFadeMainImage->SetChecked(anim.FadeMainImage);
    eFadeMainImageDuration->SetValue(anim.FadeMainImageDuration);
    cbLinkFadeOverToCrossover->SetChecked(anim.LinkAlbumArtFadeOverToVolumeCrossover);
    cbExitAnimation->SetChecked(anim.ExitAnim);
    eExitAnimDuration->SetValue(anim.ExitAnimDuration);
    cbStartupAnimation->SetChecked(anim.StartupAnim);
    spStartupAnimDuration->SetValue(anim.StartupAnimDuration);
    eAlbumsAutoScrollDelay->SetValue(anim.AutoScrollDelay);
    cbGUIFading->SetChecked(settings_.Fading.Active);
    eFadeTimeOut->SetValue(settings_.Fading.Timeout);
    eFadePercentage->SetValue(settings_.Fading.Percentage);
    eFadeSpeed->SetValue(settings_.Fading.Speed);
    // Called directly to set which edits are enabled. Both read the boxes back into the record, so
    // they must come after every box has been filled; earlier, they would store stale states. As
    // loading_ is still set, acts keeps the host out of it.
    cbExitAnimationClick();
    cbGUIFadingClick();
    loading_ = false;
}

// What a control's change does, run only for the user's changes: while the page shows the
// settings a spin edit may round a stored value (an interval of 90 s shows as one minute) and
// the list has no item for the two largest enlargements, and neither may overwrite the stored
// value.
vcl::TNotifyEvent TAnimationPage::byUser(std::function<void()> change)
{
    // The handler owns its change by the move, but holds the page by pointer, so the page must
    // stay alive and in place while its controls can still raise events.
    return [this, change = std::move(change)](vcl::TComponent*) {
        if (!loading_)
            change();
    };
}

void TAnimationPage::wire()
{
    // The handlers capture this reference to the record's own AlbumAnim, not a copy, so it stays
    // good after wire returns, as long as the settings live.
    auto& anim = settings_.AlbumAnim;
    cbMaxImageMag->OnChange = byUser([this] { cbMaxImageMagChange(); });
    cbMainImageAutoMaximize->OnClick
        = byUser([this, &anim] { anim.AutoMaximize = cbMainImageAutoMaximize->Checked(); });
    // While the window closes, the new interval is not even stored; the fade duration below is
    // stored regardless. With 5 in the edit the record gets 300000 and the host gets 5.
    eMainImageMaximizeTimeout->OnChange = byUser([this, &anim] {
        if (host_.Closing())
            return;
        anim.AutoMaximizeInterval = eMainImageMaximizeTimeout->Value() * kMinuteMs;
        if (acts())
            host_.AutoMaximizeTimeoutChanged(eMainImageMaximizeTimeout->Value());
    });
    // The host call carries no value, so the record has to be written before it.
    eFadeMainImageDuration->OnChange = byUser([this, &anim] {
        anim.FadeMainImageDuration = eFadeMainImageDuration->Value();
        if (acts())
            host_.MainPictureFadeChanged();
    });
    cbLinkFadeOverToCrossover->OnClick = byUser([this, &anim] {
        anim.LinkAlbumArtFadeOverToVolumeCrossover = cbLinkFadeOverToCrossover->Checked();
        if (acts())
            host_.MainPictureFadeChanged();
    });
    // One handler serves the three boxes, as it reads all of them whichever was clicked.
    for (vcl::TCheckBox* animation : {cbExitAnimation, cbStartupAnimation, cbFadeMainImage})
        animation->OnClick = byUser([this] { cbExitAnimationClick(); });
    eExitAnimDuration->OnChange
        = byUser([this, &anim] { anim.ExitAnimDuration = eExitAnimDuration->Value(); });
    spStartupAnimDuration->OnChange
        = byUser([this, &anim] { anim.StartupAnimDuration = spStartupAnimDuration->Value(); });
    eAlbumsAutoScrollDelay->OnChange = byUser([this] { eAlbumsAutoScrollDelayChange(); });
    cbGUIFading->OnClick = byUser([this] { cbGUIFadingClick(); });
    eFadeTimeOut->OnChange = byUser([this] { settings_.Fading.Timeout = eFadeTimeOut->Value(); });
    eFadePercentage->OnChange = byUser([this] { settings_.Fading.Percentage = eFadePercentage->Value(); });
    eFadeSpeed->OnChange = byUser([this] { settings_.Fading.Speed = eFadeSpeed->Value(); });
}

// Tests loading_ although byUser already did, because ShowSettings calls two of the click methods
// directly and not through byUser.
bool TAnimationPage::acts() const
{
    return !loading_ && host_.FirstShowDone() && !host_.Closing();
}

// Stores the list position, but gives the label and the host the enlargement factor worked out
// from it.
void TAnimationPage::cbMaxImageMagChange()
{
    const int index = cbMaxImageMag->ItemIndex();
    settings_.Images.MaxImageMag = index;
    const double factor = MaxMagnificationFactor(index);
    lblImageMagExplanation->SetCaption(MaxMagnificationExample(factor));
    if (acts())
        host_.MaxMagnificationChanged(factor);
}

// Copies all three boxes into the record and enables each duration to match. The host call follows
// a click on any of them, so switching only the exit animation also reports the picture's fade,
// with its values unchanged.
void TAnimationPage::cbExitAnimationClick()
{
    auto& anim = settings_.AlbumAnim;
    anim.ExitAnim = cbExitAnimation->Checked();
    anim.StartupAnim = cbStartupAnimation->Checked();
    anim.FadeMainImage = cbFadeMainImage->Checked();
    eExitAnimDuration->SetEnabled(anim.ExitAnim);
    spStartupAnimDuration->SetEnabled(anim.StartupAnim);
    eFadeMainImageDuration->SetEnabled(anim.FadeMainImage);
    if (acts())
        host_.MainPictureFadeChanged();
}

void TAnimationPage::eAlbumsAutoScrollDelayChange()
{
    settings_.AlbumAnim.AutoScrollDelay = eAlbumsAutoScrollDelay->Value();
    if (acts())
        host_.AutoScrollDelayChanged(settings_.AlbumAnim.AutoScrollDelay);
}

// Changes only the record and the three edits' enabled state; the host has no call for window
// fading.
void TAnimationPage::cbGUIFadingClick()
{
    const bool on = cbGUIFading->Checked();
    settings_.Fading.Active = on;
    for (vcl::TSpinEdit* edit : {eFadeTimeOut, eFadePercentage, eFadeSpeed})
        edit->SetEnabled(on);
}
