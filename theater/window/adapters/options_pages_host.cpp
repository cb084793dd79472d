// The window's answers to its options pages and to the Options menu.

#include "theater/window/adapters/options_pages_host.h"

#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "foundation/threads/list_thread.h"
#include "library/files/chart_manager.h"
#include "library/files/ratings.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/ratings_store.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "online/lyrics/lyrics_store.h"
#include "platform/vcl/std_controls.h"
#include "theater/dialogs/options_host.h"
#include "theater/views/album_history.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/options/color_manager.h"
#include "theater/window/options/pages.h"
#include "theater/window/options/panel.h"
#include "theater/window/picture/lyrics_search.h"
#include "theater/window/playback/commands.h"

#include <QWidget>

#include <algorithm>

// ---- the Options menu --------------------------------------------------------------------------

void TOptionsPagesWindowHost::ShowOptions(int page, const QString& subPage)
{
    // The panel is used without a test, so it must have been made before the menu can call this.
    TOptionsPanel& panel = *options_;
    // A negative page asks for no particular sheet, and the window is then given null.
    vcl::TTabSheet* sheet = page >= 0 ? panel.Page(page) : nullptr;
    // A named sub-page is passed on together with pageOptInternet whatever the page number, so
    // this way in serves the sheets inside that page.
    if (subPage.isEmpty())
        window_.ShowOptions(sheet);
    else
        window_.ShowOptions(sheet, panel.pageOptInternet, panel.FindSheet(subPage));
}

// ---- the charts --------------------------------------------------------------------------------

bool TOptionsPagesWindowHost::OptionsShown() const
{
    // Any control of the charts page leads to its parent, and from there to the top-level window
    // whose visibility is asked. So the answer is also true while another page of that window is
    // in front. Missing pages, a missing parent or a parent without a widget count as not shown.
    const vcl::TWinControl* charts = optionsPages_ ? optionsPages_->Charts.rbChartRange->Parent() : nullptr;
    return charts && charts->Widget() && charts->Widget()->window()->isVisible();
}

TChartManager* TOptionsPagesWindowHost::ChartManager()
{
    return gChartManager;
}

TAlbumList& TOptionsPagesWindowHost::LibraryAlbums()
{
    // A reference cannot say "no library", so the library compilation and its member list must
    // exist when the page asks.
    return *gLibraryCompilation->Members;
}

void TOptionsPagesWindowHost::ChartsRebuilt()
{
    // The panels' chart lists and the album order are renewed before the single redraw at the end,
    // so that one repaint shows both. A slot of the array may be empty.
    for (const auto& renderer : renderers_)
        if (renderer)
            renderer->UpdateChartsList();
    // Sorting again with the list's own order changes nothing unless it is by chart position.
    shownAlbums_->Members->Sort(false);
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// ---- the autosave minute -----------------------------------------------------------------------

bool TOptionsPagesWindowHost::AutosaveWorking() const
{
    // Autosaving rests in the mini player, before the window's first show is done, and once
    // gAppState has passed 1.
    return !window_.MiniPlayer() && window_.FirstShowDone() && gAppState <= 1;
}

bool TOptionsPagesWindowHost::CanAutosave(TAutosaveRow row)
{
    switch (row) {
    case TAutosaveRow::Lyrics:
        // The store is not written while the search thread is at work. Without a lyrics search
        // there is nothing to wait for, so the store alone decides.
        return gLyricsStore && (!lyricsSearch_ || lyricsSearch_->thLyrics().GetThread()->IsIdle());
    case TAutosaveRow::Tags:
        // The tags wait until a running scan has ended; a missing file manager counts as not
        // scanning.
        return gAlbumDiskCache && !(fileManager_ && fileManager_->IsScanning());
    // The remaining rows need no permission, because Autosave tests their objects itself.
    default:
        return true;
    }
}

void TOptionsPagesWindowHost::Autosave(TAutosaveRow row)
{
    switch (row) {
    case TAutosaveRow::Playlists: {
        // The custom playlist's "Playlists" and (when it has them) "Queues", the artist
        // playlist's "History".
        const std::pair<TRendererId, int> histories[]
            = {{TRendererId::Playlist, 0}, {TRendererId::Playlist, 1}, {TRendererId::Preview, 0}};
        // The count guards the optional second history: a playlist panel with one history passes
        // index 0 and skips index 1. A missing panel or history is passed over, and the others are
        // still saved.
        for (const auto& [id, index] : histories)
            if (TCompilationRenderer* renderer = window_.Renderer(id);
                renderer && index < renderer->GetHistoryCount())
                if (TAlbumHistory* history = renderer->GetHistory(index))
                    history->SavePlaylists();
        break;
    }
    case TAutosaveRow::Charts:
        // The charts are written only when they carry changes, so a quiet minute costs no file
        // write.
        if (gChartManager && gChartManager->Modified)
            gChartManager->SaveToFile({});
        break;
    case TAutosaveRow::Ratings:
        // The cast gives null when gRatings is null or is another kind of store, and then nothing
        // is saved. There is no test for changes here, unlike with the charts.
        if (auto* ratings = dynamic_cast<TRatings*>(gRatings))
            ratings->Save({});
        break;
    case TAutosaveRow::Lyrics:
        // The pointer is used untested because CanAutosave refuses this row without a store; the
        // same holds for the tags below and their disk cache. A caller has to ask CanAutosave
        // first.
        gLyricsStore->SaveToFile();
        break;
    case TAutosaveRow::Tags:
        gAlbumDiskCache->Save();
        break;
    }
}

void TOptionsPagesWindowHost::WriteAutosaveOptions()
{
    WriteOptions();
}

void TOptionsPagesWindowHost::WriteOptions()
{
    // The autosave page and the GUI page both end here, so either one writes by the same call from
    // the shared settings. Without a store nothing is written.
    if (gSettings)
        WriteTheaterSettings(*gSettings, TSettingsMoment::Option, window_.SettingsContext(), settings_);
}

// ---- the GUI page ------------------------------------------------------------------------------

bool TOptionsPagesWindowHost::FirstShowDone() const
{
    return window_.FirstShowDone();
}

void TOptionsPagesWindowHost::MainFontChanged()
{
    vcl::TForm& form = window_.Form();
    // The order matters: TOptionsAdapter::ColorsChanged builds the colour scheme from the form's
    // font, so the font is set before it runs. The layout follows, and the redraw comes last to
    // show all of it.
    form.Font = vcl::FromQFont(settings_.Gui.MainFont, form.Font);
    colorsHost_.ColorsChanged();
    views_.CalcLayout(false);
    views_.RedrawScreen(TTheaterViewServices::kRedrawAfterLayout, nullptr);
}

void TOptionsPagesWindowHost::EmptyCoverFontChanged()
{
    views_.RedrawScreen(TTheaterViewServices::kRedrawAfterLayout, nullptr);
}

void TOptionsPagesWindowHost::LineHeightChanged()
{
    views_.CalcLayout(false);
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TOptionsPagesWindowHost::FrameChanged()
{
    views_.CalcLayout(false);
    views_.RedrawScreen(TTheaterViewServices::kRedrawAfterLayout, nullptr);
}

void TOptionsPagesWindowHost::WriteGuiOptions()
{
    WriteOptions();
}

// ---- the album-browser page --------------------------------------------------------------------

void TOptionsPagesWindowHost::SetShortAlbumFilter(bool, int)
{
    // The browser took the values from the page; the filter row has no play-time filter yet.
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TOptionsPagesWindowHost::SortArtistAlbumsChanged()
{
    shownAlbums_->Members->Sort(false);
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

int TOptionsPagesWindowHost::AlbumCountCorrection() const
{
    return settings_.Layout.AlbumCountUserCorrection;
}

// The views read the correction at each layout (GetCoversPerRowCorrection).
void TOptionsPagesWindowHost::SetAlbumCountCorrection(int correction)
{
    // The value is held within -2 to 2, so 5 is stored as 2 and -7 as -2. It is stored before the
    // call below, whose layout reads it.
    settings_.Layout.AlbumCountUserCorrection = std::clamp(correction, -2, 2);
    BrowserOptionsChanged(true);
}

void TOptionsPagesWindowHost::BrowserOptionsChanged(bool withLayout)
{
    // The layout is renewed before the redraw, so the repaint does not use the old positions.
    if (withLayout)
        views_.CalcLayout(false);
    views_.RedrawScreen(
        withLayout ? TTheaterViewServices::kRedrawAfterLayout : TTheaterViewServices::kRedrawNormal, nullptr);
}
