// The window's answers to the album filters and to "Delete from disk".

#include "theater/window/adapters/filters_adapter.h"

#include "audio/audio_manager.h"
#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "library/files/chart_manager.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/scan/file_manager.h"
#include "online/gui/similar_artists.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/prompt.h"
#include "theater/views/album_browser.h"
#include "theater/window/base/window.h"
#include "theater/window/filters/navigation.h"
#include "theater/window/upkeep/album_list_upkeep.h"
#include "theater/window/upkeep/background_timers.h"

// The references are kept for the adapter's whole life, so the window and both hosts must outlive
// it. The engine, file manager, browser and navigation are tested before use; the album iterator
// is not, and must be there before either iterator method is called.
TFiltersAdapter::TFiltersAdapter(TTheaterWindow& window, TAlbumListUpkeepHost& upkeepHost,
                                 TBackgroundTimersHost& timersHost, TWindowPart<TAudioManager> audio,
                                 TWindowPart<TFileManager> fileManager, TWindowPart<TAlbumBrowser> browser,
                                 TWindowPart<TAlbumListIterator> albumIterator,
                                 TWindowPart<TWindowNavigation> navigation)
    : window_(window), upkeepHost_(upkeepHost), timersHost_(timersHost), audio_(audio),
      fileManager_(fileManager), browser_(browser), albumIterator_(albumIterator), navigation_(navigation)
{}

TAlbumList& TFiltersAdapter::ShownAlbums()
{
    return upkeepHost_.ShownAlbums();
}

const TAlbumList& TFiltersAdapter::LibraryAlbums()
{
    // Hands out the library's own list, not a copy, and has no empty list to fall back on: the
    // library compilation and its Members must exist by the time a filter asks.
    return *gLibraryCompilation->Members;
}

TAlbum* TFiltersAdapter::BrowserCurrentAlbum()
{
    return upkeepHost_.BrowserCurrentAlbum();
}

void TFiltersAdapter::LocateBrowserAlbum(TAlbum* album)
{
    upkeepHost_.LocateBrowserCurrentAlbum(album);
}

void TFiltersAdapter::BrowserFirstValidAlbum()
{
    albumIterator_->First();
}

void TFiltersAdapter::BrowserSkipToValidAlbum()
{
    TAlbumListIterator& iterator = *albumIterator_;
    // A valid position stays where it is; only an invalid one moves forward.
    if (!iterator.IsValid())
        iterator.SkipInvalidForward();
    // Asked again because the forward skip can run out of albums and still be invalid; only then
    // does the browser go back to the first one.
    if (!iterator.IsValid())
        iterator.First();
}

void TFiltersAdapter::SetBrowserSearchMarker(int marker)
{
    // The marker is stored in ScrollLimit untranslated, so the filters' constants must equal the
    // browser's. Changing one side alone stops the build here.
    static_assert(kNoSearchMarker == TAlbumBrowser::kNoScrollLimit
                  && kSearchResultMarker == TAlbumBrowser::kSearchScrollLimit);
    if (browser_)
        browser_->ScrollLimit = marker;
}

void TFiltersAdapter::RecordHistoryChange()
{
    // With no navigation part the change is simply not recorded, and the filter goes on.
    if (navigation_)
        navigation_->History.RecordChange();
}

void TFiltersAdapter::RecordHistorySortChange()
{
    if (navigation_)
        navigation_->History.RecordSortChange();
}

void TFiltersAdapter::StepHistoryBack()
{
    if (navigation_)
        navigation_->History.StepBack();
}

void TFiltersAdapter::RedrawScreen()
{
    timersHost_.RedrawScreen();
}

void TFiltersAdapter::ShowHelpMessage(int helpId)
{
    // Without the help texts the box still opens, with an empty message under the window's title.
    const QString text = gHelpInfos ? gHelpInfos->GetHelpText(helpId) : QString();
    vcl::Prompt().MessageBox(text, gWindowTitle, vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

void TFiltersAdapter::SetWaitCursor(bool on)
{
    // Off sets the default cursor, not the one shown before. Calls therefore don't nest: the first
    // off ends the hourglass, however many times it was turned on.
    vcl::SetScreenCursor(on ? vcl::crHourGlass : vcl::crDefault);
}

bool TFiltersAdapter::CtrlHeld()
{
    // The key's down state is the sign bit of the result, so a held key reads as negative. The
    // toggle state sits in the lowest bit and doesn't make it so.
    return vcl::GetKeyState(vcl::VK_CONTROL) < 0;
}

bool TFiltersAdapter::LoadSimilarArtists(const QString& artist)
{
    return gSimilarArtists.LoadSimilarArtists(artist, &window_.Form(), false);
}

QString TFiltersAdapter::PlayingArtist()
{
    // No engine and no playing song both end in a null string, so the caller needs one test for
    // "no artist".
    TSong* song = audio_ ? audio_->GetPlayingSong() : nullptr;
    return song ? song->Artist() : QString();
}

void TFiltersAdapter::BuildChartAlbums()
{
    timersHost_.BuildChartAlbums();
}

int TFiltersAdapter::ChartPosition(const TAlbum* album)
{
    // Without a chart manager the answer is -1 for every album.
    return gChartManager ? gChartManager->GetChartPosition(album) : -1;
}

// Enabled and the keys change together here, while HideAlbumSearch takes only the keys. The text
// counts only when active: (false, "abc") leaves the box empty. Visibility is not touched.
void TFiltersAdapter::SetSearchBoxActive(bool active, const QString& text)
{
    searchBoxEnabled_ = active;
    searchBoxHasKeys_ = active;
    searchBoxText_ = active ? text : QString();
    // The selection covered the old text, so it can't outlive the replacement.
    searchBoxSelected_ = false;
}

void TFiltersAdapter::HideAlbumSearch()
{
    // The hidden box loses the keys to the window (its text and its search stay); a click on
    // it gives them back.
    searchBoxHasKeys_ = false;
    searchBoxSelected_ = false;
}

void TFiltersAdapter::HideSearchBoxForView()
{
    // A second hide would read the already cleared flag. With an enabled box the first call saves
    // true and clears it; without this return the next would save false, and the box would come
    // back disabled.
    if (!searchBoxVisible_)
        return;  // already hidden: what it remembered stays
    // Saved before the next line clears it, as this is the only record for the restore.
    searchBoxWasEnabled_ = searchBoxEnabled_;
    searchBoxEnabled_ = false;
    searchBoxVisible_ = false;
    HideAlbumSearch();
}

void TFiltersAdapter::RestoreSearchBoxAfterView()
{
    // Without a hide before it there is nothing fresh to give back, and the remembered value would
    // overwrite the live one.
    if (searchBoxVisible_)
        return;
    // The enabled state returns but the keys don't: hiding cleared them, and this leaves that flag
    // alone.
    searchBoxEnabled_ = searchBoxWasEnabled_;
    searchBoxVisible_ = true;
}

QStringList TFiltersAdapter::StartFolders()
{
    // Stays empty without a file manager; otherwise the folders keep the manager's own order.
    QStringList folders;
    if (fileManager_)
        for (int i = 0; i < fileManager_->GetStartDirectoryCount(); ++i)
            folders << fileManager_->GetStartDirectory(i);
    return folders;
}

void TFiltersAdapter::CancelFolderScan()
{
    if (fileManager_)
        fileManager_->CancelScan();
}

bool TFiltersAdapter::AskYesNo(const QString& text, const QString& caption)
{
    // Only an explicit Yes is true; any other answer from the box counts as no.
    return vcl::Prompt().MessageBox(text, caption, vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDYES;
}

void TFiltersAdapter::ShowMessage(const QString& text, const QString& caption)
{
    vcl::Prompt().MessageBox(text, caption, vcl::MB_OK | vcl::MB_ICONINFORMATION);
}
