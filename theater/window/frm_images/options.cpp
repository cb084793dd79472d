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
    options_ = std::make_unique<TOptionsPanel>(this);
    optionsHost_ = std::make_unique<TfrmThOptions>(nullptr);
    lyricsPage_ = std::make_unique<TLyricsPage>(options_->tabLyrics, settings_, *lyricsPageHost_);
    options_->tabLyrics->OnShow = [this](vcl::TComponent*) { lyricsPage_->ShowSettings(); };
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
        // Centred on the theater with its frame. Until the window manager has framed the host,
        // its frame is taken to be the one the theater got (the theater's own painted frame lies
        // inside its window and does not count); once shown, its real frame places it again.
        // Moved only, so its client size stays when the frame comes.
        const auto centre = [this](const QWidget& framed) {
            const vcl::TRect theater = BoundsRect();
            QWidget& host = *optionsHost_->Widget();
            const int width = host.width() + framed.frameGeometry().width() - framed.width();
            const int height = host.height() + framed.frameGeometry().height() - framed.height();
            host.move(theater.Left + (theater.Width() - width) / 2,
                      theater.Top + (theater.Height() - height) / 2);
        };
        centre(*Widget());
        selectPages();
        // Over the theater while it covers the screen, a window like any other otherwise.
        optionsHost_->SetFormStyle(windowSizing_ && windowSizing_->RealFullscreen ? vcl::fsStayOnTop
                                                                                  : vcl::fsNormal);
        optionsHost_->Show();
        const QWidget& host = *optionsHost_->Widget();
        if (host.frameGeometry().size() != host.size())
            centre(host);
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

void TFrmImages::ApplyLyricsSettings()
{
    if (!mainPainter_ || !lyricsSearch_)
        return;
    const auto& lyrics = settings_.Lyrics;
    TOverlaySettings overlay = mainPainter_->OverlaySettings();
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
    mainPainter_->SetOverlaySettings(overlay);
    if (mainBox_)
        mainBox_->Shared().BrightnessAdjust = lyrics.LyricsRenderBrightnessAdjust;
    TLyricsOptions options;
    options.SearchFiles = lyrics.SearchMusicFiles;
    options.SearchWeb = lyrics.SearchInternet;
    options.CancelOnFailure = lyrics.CancelSearch;
    options.CancelAfter = lyrics.CancelSearchSongCount;
    lyricsSearch_->SetOptions(options);
}
