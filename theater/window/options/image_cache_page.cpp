/*
 * Shows how many covers the image cache keeps and lets the user change those limits. Each accepted
 * edit changes the window's automatic_ or manual_ through a reference, then calls Update, which
 * has the host work out the figures and passes them to show to fill the controls. Filling the
 * controls can set off their own handlers, so showing_ is held true meanwhile and those handlers
 * return at once. The timer repeats Update between tabImageCacheShow and tabImageCacheHide, so a
 * value not yet stored in manual_ would be overwritten by the next refresh.
 */
#include "theater/window/options/image_cache_page.h"

#include "foundation/text/formatting.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"
#include "theater/window/options/page_controls.h"

using vcl::Bounds;

namespace {

QString bytes(std::int64_t size)
{
    return FormatByteSize(true, 0, size);
}

}  // namespace

TImageCacheOptionsPage::TImageCacheOptionsPage(vcl::TWinControl* parent, TImageCachePageHost& host,
                                               bool& automatic, TImageCacheValues& manual)
    : host_(host), automatic_(automatic), manual_(manual)
{
    using namespace vcl;
    grpImageCacheMemory = MakeOptionControl<TGroupBox>(parent, "grpImageCacheMemory", Bounds(12, 8, 452, 96),
                                                       QStringLiteral("Memory"));
    lblImageCachePhysical
        = MakeOptionControl<TLabel>(grpImageCacheMemory, "lblImageCachePhysical", Bounds(10, 20, 430, 20));
    lblImageCacheVirtual
        = MakeOptionControl<TLabel>(grpImageCacheMemory, "lblImageCacheVirtual", Bounds(10, 44, 430, 20));
    lblImageCacheLoaded
        = MakeOptionControl<TLabel>(grpImageCacheMemory, "lblImageCacheLoaded", Bounds(10, 68, 430, 20));

    grpImageCacheSize = MakeOptionControl<TGroupBox>(parent, "grpImageCacheSize", Bounds(12, 112, 452, 200),
                                                     QStringLiteral("Album covers kept in memory"));
    rbImageCacheSizeAutomatic = MakeOptionControl<TRadioButton>(
        grpImageCacheSize, "rbImageCacheSizeAutomatic", Bounds(10, 20, 300, 22),
        QStringLiteral("Automatic (based on memory size)"));
    rbImageCacheSizeManual
        = MakeOptionControl<TRadioButton>(grpImageCacheSize, "rbImageCacheSizeManual",
                                          Bounds(10, 44, 300, 22), QStringLiteral("Manual Settings"));
    lblImageCacheMin = MakeOptionControl<TLabel>(grpImageCacheSize, "lblImageCacheMin",
                                                 Bounds(28, 74, 120, 22), QStringLiteral("Keep at least:"));
    spImageCacheMin
        = MakeOptionControl<TSpinEdit>(grpImageCacheSize, "spImageCacheMin", Bounds(152, 72, 90, 24));
    lblImageCacheMinBytes
        = MakeOptionControl<TLabel>(grpImageCacheSize, "lblImageCacheMinBytes", Bounds(250, 74, 190, 22));
    lblImageCacheMax = MakeOptionControl<TLabel>(grpImageCacheSize, "lblImageCacheMax",
                                                 Bounds(28, 104, 120, 22), QStringLiteral("Keep at most:"));
    spImageCacheMax
        = MakeOptionControl<TSpinEdit>(grpImageCacheSize, "spImageCacheMax", Bounds(152, 102, 90, 24));
    lblImageCacheMaxBytes
        = MakeOptionControl<TLabel>(grpImageCacheSize, "lblImageCacheMaxBytes", Bounds(250, 104, 190, 22));
    cbImageCacheFlushIt
        = MakeOptionControl<TCheckBox>(grpImageCacheSize, "cbImageCacheFlushIt", Bounds(28, 134, 210, 22),
                                       QStringLiteral("Flush when inactive after"));
    spImageCacheFlushItTimer = MakeOptionControl<TSpinEdit>(grpImageCacheSize, "spImageCacheFlushItTimer",
                                                            Bounds(240, 132, 70, 24));
    // This range is fixed, while show sets those of the two cover counts anew on each refresh.
    spImageCacheFlushItTimer->SetRange(5, 600);
    lblImageCacheFlushItSeconds
        = MakeOptionControl<TLabel>(grpImageCacheSize, "lblImageCacheFlushItSeconds",
                                    Bounds(316, 134, 70, 22), QStringLiteral("seconds"));
    btnImageCacheFlushNow = MakeOptionControl<TButton>(grpImageCacheSize, "btnImageCacheFlushNow",
                                                       Bounds(28, 164, 120, 26), QStringLiteral("Flush Now"));
    it = NewStoppedTimer(parent, 2000, [this](vcl::TComponent*) { Update(); });

    // One handler serves all three fields; it reads every one of them and so needs no sender.
    for (TSpinEdit* edit : {spImageCacheMin, spImageCacheMax, spImageCacheFlushItTimer})
        edit->OnChange = [this](vcl::TComponent*) { spImageCacheMaxChange(); };
    // Both buttons share a handler that looks only at the automatic one, since the two are set as
    // opposites.
    for (TRadioButton* button : {rbImageCacheSizeAutomatic, rbImageCacheSizeManual})
        button->OnClick = [this](vcl::TComponent*) { rbImageCacheSizeAutomaticClick(); };
    cbImageCacheFlushIt->OnClick = [this](vcl::TComponent*) { cbImageCacheFlushItClick(); };
    btnImageCacheFlushNow->OnClick = [this](vcl::TComponent*) { btnImageCacheFlushNowClick(); };
}

void TImageCacheOptionsPage::Update()
{
    // The host is asked before show starts, so the cover counts read there are those after the
    // host has applied the limits.
    show(host_.UpdateImageCache());
}

void TImageCacheOptionsPage::show(const TImageCachePage& page)
{
    // Without this flag a SetValue or SetChecked below could run a handler that stores half-filled
    // fields in manual_ and calls Update again from inside show.
    showing_ = true;
    const TMemoryFigures memory = host_.MemoryFigures();
    lblImageCachePhysical->SetCaption(QStringLiteral("Physical memory: %1 (%2 free)")
                                          .arg(bytes(memory.PhysicalTotal), bytes(memory.PhysicalFree)));
    lblImageCacheVirtual->SetCaption(QStringLiteral("Virtual memory: %1 (%2 free)")
                                         .arg(bytes(memory.VirtualTotal), bytes(memory.VirtualFree)));
    lblImageCacheLoaded->SetCaption(QStringLiteral("Album covers in memory: %1 (%2)")
                                        .arg(host_.LoadedCovers())
                                        .arg(bytes(host_.LoadedCoverBytes())));
    rbImageCacheSizeAutomatic->SetChecked(automatic_);
    rbImageCacheSizeManual->SetChecked(!automatic_);
    // The bounds first, so the values are not moved by the old ones.
    spImageCacheMin->SetRange(page.MinLow, page.MinHigh);
    spImageCacheMax->SetRange(page.MaxLow, page.MaxHigh);
    // These are the host's figures, not manual_ itself, so in automatic mode the fields show the
    // automatic choice.
    spImageCacheMin->SetValue(page.Values.Min);
    spImageCacheMax->SetValue(page.Values.Max);
    cbImageCacheFlushIt->SetChecked(page.Values.FlushIt);
    spImageCacheFlushItTimer->SetValue(page.Values.FlushItTimer);
    lblImageCacheMinBytes->SetCaption(bytes(page.MinBytes));
    lblImageCacheMaxBytes->SetCaption(bytes(page.MaxBytes));
    btnImageCacheFlushNow->SetEnabled(page.FlushNowEnabled);
    // The counts and the flush box share one flag; the seconds have their own and can be locked
    // while the box stays usable.
    spImageCacheMin->SetEnabled(page.CountsEditable);
    spImageCacheMax->SetEnabled(page.CountsEditable);
    cbImageCacheFlushIt->SetEnabled(page.CountsEditable);
    spImageCacheFlushItTimer->SetEnabled(page.SecondsEditable);
    // Kept for btnImageCacheFlushNowClick, so that a flush goes down to the minimum on display in
    // automatic mode as well.
    keep_ = page.Values.Min;
    // Cleared only after the last control is set; from here on changes count as the user's.
    showing_ = false;
}

void TImageCacheOptionsPage::tabImageCacheShow()
{
    // Fills the page at once; the timer alone would leave it stale for the first 2 seconds.
    Update();
    it->SetEnabled(true);
}

void TImageCacheOptionsPage::tabImageCacheHide()
{
    it->SetEnabled(false);
}

// Runs for a change of the minimum, the maximum or the seconds. In automatic mode the fields hold
// computed figures, which must not replace the user's own values in manual_.
void TImageCacheOptionsPage::spImageCacheMaxChange()
{
    if (showing_ || automatic_)
        return;
    manual_.Min = spImageCacheMin->Value();
    manual_.Max = spImageCacheMax->Value();
    manual_.FlushItTimer = spImageCacheFlushItTimer->Value();
    // Comes after all three values are stored, since the host works from them; show then puts back
    // whatever figures the host returns.
    Update();
}

void TImageCacheOptionsPage::rbImageCacheSizeAutomaticClick()
{
    if (showing_)
        return;
    const bool automatic = rbImageCacheSizeAutomatic->Checked();
    // A click on the button already chosen ends here, so the stored settings are not loaded over
    // the manual values in use.
    if (automatic == automatic_)
        return;
    // The mode is switched before the host is called, because UpdateImageCache answers for the
    // mode now held.
    automatic_ = automatic;
    // Going to manual brings back the user's stored values, so that Update does not start from the
    // automatic figures.
    if (!automatic_)
        host_.LoadManualSettings();
    Update();
}

void TImageCacheOptionsPage::cbImageCacheFlushItClick()
{
    if (showing_ || automatic_)
        return;
    // Only the flush flag is stored here; the counts and the seconds in manual_ keep their values.
    manual_.FlushIt = cbImageCacheFlushIt->Checked();
    Update();
}

void TImageCacheOptionsPage::btnImageCacheFlushNowClick()
{
    host_.FlushCoversNow(keep_);
    // Refreshes the number and size of covers in memory right after the flush.
    Update();
}
