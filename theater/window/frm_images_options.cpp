// The options panel and its host window: made at creation (theater mode), shown on a page by
// ShowOptions, hidden by "Close" or Esc and at close.

#include "platform/vcl/cursors.h"
#include "platform/vcl/timer.h"
#include "theater/dialogs/options_host.h"
#include "theater/window/frm_images.h"
#include "theater/window/options_panel.h"
#include "theater/window/window_sizing.h"

namespace {

// The panel's place in the host's client area.
constexpr int kPanelLeft = 4;
constexpr int kPanelTop = 2;

void focusControl(vcl::TWinControl* control)
{
    if (control && control->Widget())
        control->Widget()->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void TFrmImages::createOptions()
{
    options_ = std::make_unique<TOptionsPanel>(this);
    optionsHost_ = std::make_unique<TfrmThOptions>(nullptr);
    options_->btnOptionsDone->OnClick = [this](vcl::TComponent*) { btnOptionsDoneClick(); };
    options_->cbOptionsAdvanced->OnClick = [this](vcl::TComponent*) { cbOptionsAdvancedClick(); };
    options_->OnEnter = [this](vcl::TComponent*) { pnlSettingsEnter(); };
    options_->OnExit = [this](vcl::TComponent*) { pnlSettingsExit(); };
}

void TFrmImages::closeOptions()
{
    if (!options_)
        return;
    // The panel's focus events would reach a window that is going.
    options_->OnEnter = nullptr;
    options_->OnExit = nullptr;
    optionsHost_->Hide();
}

void TFrmImages::ShowOptions(vcl::TTabSheet* Page, vcl::TPageControl* SubPageControl, vcl::TTabSheet* SubPage,
                             vcl::TPageControl* SubPageControl2, vcl::TTabSheet* SubPage2)
{
    if (!optionsHost_)
        return;
    vcl::SetScreenCursor(vcl::crHourGlass);
    const auto selectPages = [&] {
        if (Page)
            options_->ctrlOptionsPage->SetActivePage(Page);
        if (SubPageControl && SubPage)
            SubPageControl->SetActivePage(SubPage);
        if (SubPageControl2 && SubPage2)
            SubPageControl2->SetActivePage(SubPage2);
    };
    if (optionsHost_->Showing()) {
        selectPages();
        optionsHost_->BringToFront();
    } else {
        vcl::TPanel& panel = *options_->pnlSettings;
        panel.SetParent(optionsHost_.get());
        panel.SetBounds(kPanelLeft, kPanelTop, panel.Width(), panel.Height());
        panel.SetVisible(true);
        optionsHost_->SetCaption(QStringLiteral("Options"));
        optionsHost_->SetClientSize(panel.Width() + 2 * kPanelLeft, panel.Height() + 2 * kPanelTop);
        // Its frame is the theater's (one window manager frames both), known before the host's
        // own is; moved only, so its client size stays when the frame comes.
        const vcl::TRect theater = BoundsRect();
        const int width = optionsHost_->ClientWidth() + theater.Width() - ClientWidth();
        const int height = optionsHost_->ClientHeight() + theater.Height() - ClientHeight();
        optionsHost_->Widget()->move(theater.Left + (theater.Width() - width) / 2,
                                     theater.Top + (theater.Height() - height) / 2);
        selectPages();
        // Over the theater while it covers the screen, a window like any other otherwise.
        optionsHost_->SetFormStyle(windowSizing_ && windowSizing_->RealFullscreen ? vcl::fsStayOnTop
                                                                                  : vcl::fsNormal);
        optionsHost_->Show();
        optionsHost_->BringToFront();
    }
    focusControl(options_->btnOptionsDone);
    vcl::SetScreenCursor(vcl::crDefault);
    RedrawScreen(kRedrawNormal);
}

void TFrmImages::ShowOptions(const QString& Page, const QString& Sheet)
{
    if (!options_)
        return;
    vcl::TTabSheet* sheet = options_->FindSheet(Sheet);
    ShowOptions(options_->FindSheet(Page), sheet ? sheet->PageControl() : nullptr, sheet);
}

void TFrmImages::btnOptionsDoneClick()
{
    optionsHost_->Hide();
}

void TFrmImages::pnlSettingsEnter()
{
    focusControl(options_->ctrlOptionsPage->ActivePage());
}

void TFrmImages::pnlSettingsExit()
{
    if (options_->tmUpdateAutoArt)
        options_->tmUpdateAutoArt->SetEnabled(false);
    vcl::TTabSheet* page = options_->ctrlOptionsPage->ActivePage();
    if (page && page->OnExit)
        page->OnExit(page);
}
