// The options panel and its host window: made at creation (theater mode) with the pages built
// on it, shown on a page by ShowOptions, hidden by "Close" or Esc and at close.

#include "platform/vcl/cursors.h"
#include "platform/vcl/timer.h"
#include "theater/dialogs/options_host.h"
#include "theater/window/adapters/lyrics_page_host.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/input/sizing.h"
#include "theater/window/options/lyrics_page.h"
#include "theater/window/options/panel.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/lyrics_search.h"
#include "theater/window/picture/painter.h"

#include <QWidget>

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
    parts_.options_ = std::make_unique<TOptionsPanel>(this);
    parts_.optionsHost_ = std::make_unique<TfrmThOptions>(nullptr);
    parts_.lyricsPage_
        = std::make_unique<TLyricsPage>(parts_.options_->tabLyrics, settings_, *parts_.lyricsPageHost_);
    parts_.options_->tabLyrics->OnShow = [this](vcl::TComponent*) { parts_.lyricsPage_->ShowSettings(); };
    parts_.options_->btnOptionsDone->OnClick = [this](vcl::TComponent*) { btnOptionsDoneClick(); };
    parts_.options_->cbOptionsAdvanced->OnClick = [this](vcl::TComponent*) { cbOptionsAdvancedClick(); };
    parts_.options_->OnEnter = [this](vcl::TComponent*) { pnlSettingsEnter(); };
    parts_.options_->OnExit = [this](vcl::TComponent*) { pnlSettingsExit(); };
    // The pages follow the host's size once it holds them; below the panel's design size the
    // host would cut them off.
    parts_.optionsHost_->ClientWidget()->setMinimumSize(TOptionsPanel::kWidth + 2 * kPanelLeft,
                                                        TOptionsPanel::kHeight + 2 * kPanelTop);
    parts_.optionsHost_->OnResize = [this](vcl::TComponent*) {
        if (parts_.options_->pnlSettings->Parent() == parts_.optionsHost_.get())
            parts_.options_->SetSize(parts_.optionsHost_->ClientWidth() - 2 * kPanelLeft,
                                     parts_.optionsHost_->ClientHeight() - 2 * kPanelTop);
    };
}

void TFrmImages::closeOptions()
{
    if (!parts_.options_)
        return;
    // The panel's focus events would reach a window that is going.
    parts_.options_->OnEnter = nullptr;
    parts_.options_->OnExit = nullptr;
    parts_.optionsHost_->Hide();
}

void TFrmImages::ShowOptions(vcl::TTabSheet* Page, vcl::TPageControl* SubPageControl, vcl::TTabSheet* SubPage,
                             vcl::TPageControl* SubPageControl2, vcl::TTabSheet* SubPage2)
{
    if (!parts_.optionsHost_)
        return;
    vcl::SetScreenCursor(vcl::crHourGlass);
    const auto selectPages = [&] {
        if (Page)
            parts_.options_->ctrlOptionsPage->SetActivePage(Page);
        if (SubPageControl && SubPage)
            SubPageControl->SetActivePage(SubPage);
        if (SubPageControl2 && SubPage2)
            SubPageControl2->SetActivePage(SubPage2);
    };
    if (parts_.optionsHost_->Showing()) {
        selectPages();
        parts_.optionsHost_->BringToFront();
    } else {
        vcl::TPanel& panel = *parts_.options_->pnlSettings;
        panel.SetParent(parts_.optionsHost_.get());
        panel.SetBounds(kPanelLeft, kPanelTop, panel.Width(), panel.Height());
        panel.SetVisible(true);
        parts_.optionsHost_->SetCaption(QStringLiteral("Options"));
        parts_.optionsHost_->SetClientSize(panel.Width() + 2 * kPanelLeft, panel.Height() + 2 * kPanelTop);
        // Centred on the theater with its frame. Until the window manager has framed the host,
        // its frame is taken to be the one the theater got (the theater's own painted frame lies
        // inside its window and does not count); once shown, its real frame places it again.
        // Moved only, so its client size stays when the frame comes.
        const auto centre = [this](const QWidget& framed) {
            const vcl::TRect theater = BoundsRect();
            QWidget& host = *parts_.optionsHost_->Widget();
            const int width = host.width() + framed.frameGeometry().width() - framed.width();
            const int height = host.height() + framed.frameGeometry().height() - framed.height();
            host.move(theater.Left + (theater.Width() - width) / 2,
                      theater.Top + (theater.Height() - height) / 2);
        };
        centre(*Widget());
        selectPages();
        // Over the theater while it covers the screen, a window like any other otherwise.
        parts_.optionsHost_->SetFormStyle(
            parts_.windowSizing_ && parts_.windowSizing_->RealFullscreen ? vcl::fsStayOnTop : vcl::fsNormal);
        parts_.optionsHost_->Show();
        const QWidget& host = *parts_.optionsHost_->Widget();
        if (host.frameGeometry().size() != host.size())
            centre(host);
        parts_.optionsHost_->BringToFront();
    }
    focusControl(parts_.options_->btnOptionsDone);
    vcl::SetScreenCursor(vcl::crDefault);
    RedrawScreen(kRedrawNormal);
}

void TFrmImages::ShowOptions(const QString& Page, const QString& Sheet)
{
    if (!parts_.options_)
        return;
    vcl::TTabSheet* sheet = parts_.options_->FindSheet(Sheet);
    ShowOptions(parts_.options_->FindSheet(Page), sheet ? sheet->PageControl() : nullptr, sheet);
}

void TFrmImages::btnOptionsDoneClick()
{
    parts_.optionsHost_->Hide();
}

void TFrmImages::pnlSettingsEnter()
{
    focusControl(parts_.options_->ctrlOptionsPage->ActivePage());
}

void TFrmImages::pnlSettingsExit()
{
    if (parts_.options_->tmUpdateAutoArt)
        parts_.options_->tmUpdateAutoArt->SetEnabled(false);
    vcl::TTabSheet* page = parts_.options_->ctrlOptionsPage->ActivePage();
    if (page && page->OnExit)
        page->OnExit(page);
}

void TFrmImages::ApplyLyricsSettings()
{
    if (!parts_.mainPainter_ || !parts_.lyricsSearch_)
        return;
    const auto& lyrics = settings_.Lyrics;
    TOverlaySettings overlay = parts_.mainPainter_->OverlaySettings();
    const QFont& font = settings_.Gui.LyricsFont;
    if (!font.family().isEmpty())
        overlay.Font.Name = font.family();
    if (font.pointSize() > 0)
        overlay.Font.Size = font.pointSize();
    overlay.OverlayDarkness = 255 - lyrics.Transparency;
    overlay.TextGrey = lyrics.TextBrightness;
    overlay.CenterText = lyrics.CenterText;
    overlay.BrightnessAdjust = lyrics.LyricsRenderBrightnessAdjust;
    overlay.ArtistTextColor = colors_.clrArtistAlbumInfo.Font.Color;
    parts_.mainPainter_->SetOverlaySettings(overlay);
    if (parts_.mainBox_)
        parts_.mainBox_->Shared().BrightnessAdjust = lyrics.LyricsRenderBrightnessAdjust;
    TLyricsOptions options;
    options.SearchFiles = lyrics.SearchMusicFiles;
    options.SearchWeb = lyrics.SearchInternet;
    options.CancelOnFailure = lyrics.CancelSearch;
    options.CancelAfter = lyrics.CancelSearchSongCount;
    parts_.lyricsSearch_->SetOptions(options);
}
