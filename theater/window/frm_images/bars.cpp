// The theater window's filter bars and navigation history: made after the filters, painted at
// each full repaint of the maxi display, the history saved when the window closes.

#include "theater/window/frm_images/frm_images.h"

#include "drawing/bitmap32.h"
#include "drawing/blending.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "foundation/process/languages.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/timer.h"
#include "theater/window/adapters/bars_adapter.h"
#include "theater/window/base/closing_steps.h"
#include "theater/window/filters/bars.h"
#include "theater/window/filters/filters.h"
#include "theater/window/filters/navigation.h"
#include "theater/window/filters/quick_help_overlay.h"
#include "theater/window/picture/full_screen_picture.h"
#include "theater/window/picture/help_intro.h"

#include <algorithm>

// Builds the bars on parts_.filters_ and parts_.barsAdapter_, which are dereferenced untested and
// so have to exist first. Stored settings are laid over the bars' own defaults, and the entries
// then shown are copied back into settings_.
void TFrmImages::createBars()
{
    parts_.navigation_ = std::make_unique<TWindowNavigation>(*this, *this, *this, *parts_.filters_);
    parts_.navigation_->Load(gMyFolder);
    parts_.bars_ = std::make_unique<TFilterBars>(nullptr, *parts_.barsAdapter_, *parts_.filters_);
    parts_.quickHelp_ = std::make_unique<TQuickHelpOverlay>();
    createFilterPopup();
    createRowPopups();
    // The entries' visibility is stored once the options have been saved; before, the bars show
    // their first-start entries.
    gSettings->SetSection(QStringLiteral("Filters"));
    // The value is read as text only to learn whether it was ever stored. Empty leaves the
    // defaults alone; otherwise entry 0 stays visible whatever was saved, while entry 3, say,
    // takes Enabled[3].
    if (!gSettings->ReadStringValue(QStringLiteral("Enabled"), QString()).isEmpty())
        for (std::size_t code = 0; code < parts_.bars_->EntryVisible.size(); ++code)
            parts_.bars_->EntryVisible[code] = code == 0 || settings_.Filters.Enabled[code];
    // What the bars show is what the close stores.
    std::copy(parts_.bars_->EntryVisible.begin(), parts_.bars_->EntryVisible.end(),
              settings_.Filters.Enabled.begin());
    // The bars and the folder levels open as the window closed them.
    static_assert(kBarStateCount == kBarCount && kFolderLevelStateCount == kFolderLevelsMax);
    // A stored 0 counts as nothing kept, so that bar stays in the state it was constructed with.
    // With stored states 0, 2, 0 only the second bar is changed. The folder levels below follow
    // the same rule.
    for (std::size_t b = 0; b < settings_.BarStates.size(); ++b)
        if (settings_.BarStates[b] != 0)
            parts_.bars_->BarState[b] = settings_.BarStates[b];
    for (std::size_t l = 0; l < settings_.FolderLevelStates.size(); ++l)
        if (settings_.FolderLevelStates[l] != 0)
            parts_.bars_->FolderLevelState[l] = settings_.FolderLevelStates[l];
}

// The way back from createBars: FormClose calls this just before it writes the settings at the
// Close moment, since a later call would miss that write. Without bars the states loaded earlier
// stay in settings_ untouched.
void TFrmImages::keepBarStates()
{
    if (!parts_.bars_)
        return;
    settings_.BarStates = parts_.bars_->BarState;
    settings_.FolderLevelStates = parts_.bars_->FolderLevelState;
}

void TFrmImages::closeBars()
{
    if (parts_.navigation_)
        RunClosingStep(QStringLiteral("navigation history"), [this] { parts_.navigation_->Save(); });
}

// The history belongs to the navigation part, so the pointer is good only as long as that part
// lives. Callers have to expect null when there is none.
TNavHistory* TFrmImages::GetNavHistory()
{
    return parts_.navigation_ ? &parts_.navigation_->History : nullptr;
}

// Draws into the Offscreen buffer only, and only in display mode 3; bringing the buffer to the
// screen is left to the caller.
void TFrmImages::PaintBarsArea()
{
    if (!parts_.bars_ || displayMode_ != 3)
        return;
    TBarsGeometry geometry;
    geometry.ClientWidth = ClientWidth();
    geometry.BarsTop = layout_.BarsTop;
    geometry.BandsTop = layout_.BandsTop;
    geometry.BarHeight = layout_.BarHeight;
    geometry.Margin = kTheaterMargin;
    geometry.ShowFolderRow = settings_.ShowFolderFilterBar;
    geometry.Maxi = true;
    parts_.bars_->Paint(Offscreen.Canvas(), geometry, settings_.Colors, Font);
}

// The first call opens page one, and each further call flips between the two pages: Page2 goes
// false, true, false. It never closes the help; that is LeaveQuickHelp's work.
void TFrmImages::ToggleQuickHelp()
{
    if (!parts_.quickHelp_ || !firstShowDone_)
        return;
    if (parts_.quickHelp_->Mode) {
        parts_.quickHelp_->Page2 = !parts_.quickHelp_->Page2;
        parts_.quickHelp_->HelpOverlay = QImage();
        if (parts_.helpIntro_)
            parts_.helpIntro_->SetPage(parts_.quickHelp_->Page2);
    } else {
        const QString file = gLanguageManager ? gLanguageManager->GetCurrent().QuickHelp : QString();
        // The texts are loaded before Mode is set, because paintQuickHelp dereferences gHelpInfos2
        // without a test. A failed load returns with the help still closed and nothing redrawn.
        if (!gHelpInfos2 || !gHelpInfos2->LoadFromFile(file))
            return;
        parts_.quickHelp_->Mode = true;
        parts_.quickHelp_->Page2 = false;
        if (parts_.helpIntro_)
            parts_.helpIntro_->Show(QSize(ClientWidth(), ClientHeight()), false);
    }
    RedrawScreen(kRedrawNormal);
}

void TFrmImages::LeaveQuickHelp()
{
    if (!parts_.quickHelp_ || !parts_.quickHelp_->Mode)
        return;
    parts_.quickHelp_->HelpOverlay = QImage();
    parts_.quickHelp_->Mode = false;
    parts_.quickHelp_->Page2 = false;
    if (parts_.helpIntro_)
        parts_.helpIntro_->Hide();
    RedrawScreen(kRedrawAfterLayout);
}

// Works on a copy of the Offscreen buffer, so the buffer keeps its full colours and repeated
// paints don't darken it step by step. The result goes straight to the form's surface.
void TFrmImages::paintQuickHelp()
{
    // The screen behind the bubbles at half saturation and half brightness.
    TBitmap32 screen;
    screen.SetSize(Offscreen.Width(), Offscreen.Height());
    TransferImage(screen.Image(), QPoint(0, 0), Offscreen.Image().convertToFormat(QImage::Format_ARGB32),
                  dmOpaque, 255);
    DimForFullScreen(screen);
    const QImage& overlay = parts_.quickHelp_->Paint(screen.Image(), *gHelpInfos2, *gElemManager,
                                                     Font.ToQFont(), kTheaterMargin);
    vcl::TOwnerDrawSurface* surface = vcl::TForm::Surface();
    // Converted to the format the front image already has, so the surface does not change its
    // pixel format under later paints.
    surface->Front() = overlay.convertToFormat(surface->Front().format());
    surface->Present(GetClientRect());
}
