// The window's answers to its options pages, and the pages made on the panel's sheets.

#include "theater/window/window_options_pages_host.h"

#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "foundation/threads/list_thread.h"
#include "library/files/chart_manager.h"
#include "library/files/ratings.h"
#include "library/groups/compilation_list.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/ratings_store.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "online/lyrics/lyrics_store.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "theater/dialogs/options_host.h"
#include "theater/views/album_browser.h"
#include "theater/views/album_history.h"
#include "theater/views/compilation_renderer.h"
#include "theater/window/frm_images.h"
#include "theater/window/lyrics_search.h"
#include "theater/window/options_menu.h"
#include "theater/window/options_pages.h"
#include "theater/window/options_panel.h"
#include "theater/window/playback_commands.h"
#include "theater/window/window_options_adapter.h"

#include <QWidget>

// ---- the pages ---------------------------------------------------------------------------------

void TFrmImages::CreateOptionsPages(const TOptionsPageSheets& sheets)
{
    // The mini player gets no options pages, and a second call keeps the first set. Building again
    // would replace optionsPagesHost_ and so destroy the host that the existing pages and the
    // Options menu still refer to.
    if (miniPlayer_ || optionsPages_)
        return;
    optionsPagesHost_ = std::make_unique<TOptionsPagesWindowHost>(*this);
    // firstShowDone_ goes in as a callable and not as a value: the pages may be built before the
    // first show, and the answer has to be the one at the time of asking.
    audioOptions_ = std::make_unique<TAudioManagerOptions>(*audio_, [this] { return firstShowDone_; });
    // The pages receive this one object four times, under its different interfaces, and the write
    // callback captures it by reference. It must therefore stay at one address for as long as the
    // pages live, which is why the window holds it through a pointer.
    TOptionsPagesWindowHost& host = *optionsPagesHost_;
    optionsPages_ = std::make_unique<TOptionsPages>(
        sheets,
        TOptionsPageServices {settings_, *audioOptions_, [&host] { host.WriteOptions(); }, *equalizer_,
                              *sleepTimer_, host, host, host, host, *browser_,
                              [] {
                                  // Runs on each request for statistics and captures nothing, so
                                  // the figures follow the globals as they are at that moment.
                                  // With no library loaded it returns an untouched source.
                                  TStatsSource source;
                                  if (!gLibraryCompilation)
                                      return source;
                                  const TAlbumList& albums = *gLibraryCompilation->Members;
                                  // Null albums, null songs and songs without a tag are passed
                                  // over: an album of 12 songs with 10 tags adds 10 entries. The
                                  // pointers are borrowed from the songs, so the result must not
                                  // be kept longer than the songs live.
                                  for (int i = 0; i < albums.Count(); ++i)
                                      if (const TAlbum* album = albums.GetAlbum(i))
                                          for (int j = 0; j < album->Songs->Count(); ++j)
                                              if (const TSong* song = album->Songs->GetSong(j);
                                                  song && song->Tag)
                                                  source.Tags.push_back(song->Tag.get());
                                  // This is the length of the list, so an entry the loop skipped
                                  // as null is still counted.
                                  source.Albums = albums.Count();
                                  source.ArtistGroups
                                      = gArtistCompilations ? gArtistCompilations->Count() : 0;
                                  return source;
                              }});
    optionsPages_->Charts.ShowChartRange();
}

// Differs from CreateOptionsPages only in the case of its first letter. This one picks the sheets
// from the options panel and adds the sheet event and the menu; the other builds the pages on the
// sheets it is given.
void TFrmImages::createOptionsPages()
{
    if (!options_)
        return;
    const TOptionsPanel& p = *options_;
    // The sheets are matched by position, not by name. Swapping two of them would still compile
    // and put a page on the wrong sheet.
    CreateOptionsPages({p.tabGUI, p.tabOptAlbumBrowser, p.tabOptCharts, p.tabSFXPlayback, p.tabEqualizer,
                        p.tabSleepTimer, p.tabSystemStats, p.tabOptSystemAutosave});
    // The handler looks optionsPages_ up when the sheet is shown, so the pages must still exist
    // whenever that event can fire.
    p.tabSystemStats->OnShow = [this](vcl::TComponent*) { optionsPages_->Stats.tabSystemStatsShow(); };
    mainOptionsMenu_ = std::make_unique<vcl::TPopupMenu>(nullptr);
    mainOptionsMenu_->Name = QStringLiteral("mnMainOptions");
    // The menu works on the popup's items and calls back into the host. The pages have to be
    // created first, because CreateOptionsPages is what makes that host.
    optionsMenu_ = std::make_unique<TOptionsMenu>(mainOptionsMenu_.get(), mainOptionsMenu_->Items(),
                                                  *optionsPagesHost_);
}

// ---- the Options menu --------------------------------------------------------------------------

void TOptionsPagesWindowHost::ShowOptions(int page, const QString& subPage)
{
    TOptionsPanel& panel = *w_.options_;
    // A negative page means no particular sheet, and null is passed on to the window. With a
    // sub-page name, the sheet of that name is looked up in the panel and handed over together
    // with the internet pages.
    vcl::TTabSheet* sheet = page >= 0 ? panel.Page(page) : nullptr;
    if (subPage.isEmpty())
        w_.ShowOptions(sheet);
    else
        w_.ShowOptions(sheet, panel.pageOptInternet, panel.FindSheet(subPage));
}

// ---- the charts --------------------------------------------------------------------------------

bool TOptionsPagesWindowHost::OptionsShown() const
{
    // Visibility is worked out from a control of the charts page: its parent's widget, then the
    // top-level window around it. Another sheet being in front therefore does not turn the answer
    // to false, while missing pages or a parent without a widget do.
    const vcl::TWinControl* charts
        = w_.optionsPages_ ? w_.optionsPages_->Charts.rbChartRange->Parent() : nullptr;
    return charts && charts->Widget() && charts->Widget()->window()->isVisible();
}

TChartManager* TOptionsPagesWindowHost::ChartManager()
{
    return gChartManager;
}

TAlbumList& TOptionsPagesWindowHost::LibraryAlbums()
{
    // A reference cannot say "no library", so the caller must know that gLibraryCompilation is
    // set.
    return *gLibraryCompilation->Members;
}

void TOptionsPagesWindowHost::ChartsRebuilt()
{
    // The renderers get their new charts before the sort and the redraw, so that the screen is
    // painted once with everything up to date. Slots in renderers_ may be empty.
    for (const auto& renderer : w_.renderers_)
        if (renderer)
            renderer->UpdateChartsList();
    // Sorting again with the list's own order changes nothing unless it is by chart position.
    w_.ShownAlbums().Members->Sort(false);
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

// ---- the autosave minute -----------------------------------------------------------------------

bool TOptionsPagesWindowHost::AutosaveWorking() const
{
    // With gAppState at 2 the answer is no, whatever else holds; at 0 or 1 the first show must be
    // done and the window must not be the mini player.
    return !w_.miniPlayer_ && w_.firstShowDone_ && gAppState <= 1;
}

// To be asked before Autosave, which uses the lyrics store and the tag cache without testing them
// for null. Playlists, charts and ratings make their own checks while saving, so they fall to the
// default.
bool TOptionsPagesWindowHost::CanAutosave(TAutosaveRow row)
{
    switch (row) {
    case TAutosaveRow::Lyrics:
        // Without a search object the store alone decides. With one, its thread must be idle, so
        // that the file is not written while a search may be changing the lyrics.
        return gLyricsStore && (!w_.lyricsSearch_ || w_.lyricsSearch_->thLyrics().GetThread()->IsIdle());
    case TAutosaveRow::Tags:
        // A running scan holds the tag cache back; a window without a file manager cannot be
        // scanning.
        return gAlbumDiskCache && !(w_.fileManager_ && w_.fileManager_->IsScanning());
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
        // A renderer may be missing or have fewer histories than the table asks for: with a count
        // of 1, index 0 is saved and index 1 is skipped.
        for (const auto& [id, index] : histories)
            if (TCompilationRenderer* renderer = w_.Renderer(id);
                renderer && index < renderer->GetHistoryCount())
                if (TAlbumHistory* history = renderer->GetHistory(index))
                    history->SavePlaylists();
        break;
    }
    case TAutosaveRow::Charts:
        // Unchanged charts are not written again.
        if (gChartManager && gChartManager->Modified)
            gChartManager->SaveToFile({});
        break;
    case TAutosaveRow::Ratings:
        // The cast yields null both when there are no ratings and when the global holds another
        // kind of store; in either case there is nothing to save here.
        if (auto* ratings = dynamic_cast<TRatings*>(gRatings))
            ratings->Save({});
        break;
    case TAutosaveRow::Lyrics:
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
    // The GUI page, the autosave page and the callback given to the pages all end up here. Without
    // a settings store the values stay in w_.settings_ only.
    if (gSettings)
        WriteTheaterSettings(*gSettings, TSettingsMoment::Option, w_.settingsContext(), w_.settings_);
}

// ---- the GUI page ------------------------------------------------------------------------------

bool TOptionsPagesWindowHost::FirstShowDone() const
{
    return w_.firstShowDone_;
}

void TOptionsPagesWindowHost::MainFontChanged()
{
    // The order matters: the colour scheme is built from w_.Font, so the font is set before the
    // colours are renewed. The layout is then calculated, and the redraw comes last to show all of
    // it.
    w_.Font = vcl::FromQFont(w_.settings_.Gui.MainFont, w_.Font);
    w_.optionsAdapter_->ColorsChanged();
    w_.CalcLayout(false);
    w_.RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
}

void TOptionsPagesWindowHost::EmptyCoverFontChanged()
{
    // The layout is not calculated here, unlike in the handlers for the main font, the line height
    // and the frame.
    w_.RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
}

void TOptionsPagesWindowHost::LineHeightChanged()
{
    // The rectangles are renewed before the redraw, which would otherwise paint with those of the
    // old line height.
    w_.CalcLayout(false);
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

void TOptionsPagesWindowHost::FrameChanged()
{
    w_.CalcLayout(false);
    w_.RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
}

void TOptionsPagesWindowHost::WriteGuiOptions()
{
    WriteOptions();
}

// ---- the album-browser page --------------------------------------------------------------------

void TOptionsPagesWindowHost::SetShortAlbumFilter(bool, int)
{
    // The browser took the values from the page; the filter row has no play-time filter yet.
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

void TOptionsPagesWindowHost::SortArtistAlbumsChanged()
{
    // The shown list has to be put in its new order before it is painted, as a redraw alone does
    // not sort.
    w_.ShownAlbums().Members->Sort(false);
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

void TOptionsPagesWindowHost::BrowserOptionsChanged(bool withLayout)
{
    // For true, the layout is calculated first and the redraw is told so; for false, the existing
    // rectangles stay valid and a normal redraw is enough.
    if (withLayout)
        w_.CalcLayout(false);
    w_.RedrawScreen(withLayout ? TTheaterViewServices::kRedrawAfterLayout
                               : TTheaterViewServices::kRedrawNormal);
}
