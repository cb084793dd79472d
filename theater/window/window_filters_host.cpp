// The window's answers to the album filters and to "Delete from disk".

#include "audio/audio_manager.h"
#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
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
#include "theater/window/frm_images.h"
#include "theater/window/window_hosts.h"

// Answers the album filters' and the delete command's questions by reading the library, moving the
// browser's album iterator, showing message boxes and keeping the search box's text and state in
// this object. Audio, the file manager, the browser and the help texts are tested for null and get
// a neutral answer or no action. The library compilation, the iterator and the upkeep adapter are
// used untested, so they must exist before a filter calls in.
const TAlbumList& TWindowHosts::LibraryAlbums()
{
    return *gLibraryCompilation->Members;
}

void TWindowHosts::LocateBrowserAlbum(TAlbum* album)
{
    upkeepAdapter_->LocateBrowserCurrentAlbum(album);
}

void TWindowHosts::BrowserFirstValidAlbum()
{
    w_.albumIterator_->First();
}

void TWindowHosts::BrowserSkipToValidAlbum()
{
    TAlbumListIterator& iterator = *w_.albumIterator_;
    // A valid position stays where it is. Otherwise the search runs forward first, and only if
    // that still ends on no valid entry does it restart from First().
    if (!iterator.IsValid())
        iterator.SkipInvalidForward();
    if (!iterator.IsValid())
        iterator.First();
}

void TWindowHosts::ShowHelpMessage(int helpId)
{
    // Without a help table the box still opens, with empty text.
    const QString text = gHelpInfos ? gHelpInfos->GetHelpText(helpId) : QString();
    vcl::Prompt().MessageBox(text, gWindowTitle, vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

void TWindowHosts::SetWaitCursor(bool on)
{
    vcl::SetScreenCursor(on ? vcl::crHourGlass : vcl::crDefault);
}

bool TWindowHosts::CtrlHeld()
{
    // The key state's high bit means "down" and makes the value negative; a released key with its
    // toggle bit set gives 1, which must not count as held.
    return vcl::GetKeyState(vcl::VK_CONTROL) < 0;
}

bool TWindowHosts::LoadSimilarArtists(const QString& artist)
{
    return gSimilarArtists.LoadSimilarArtists(artist, &w_, false);
}

QString TWindowHosts::PlayingArtist()
{
    TSong* song = w_.audio_ ? w_.audio_->GetPlayingSong() : nullptr;
    return song ? song->Artist() : QString();
}

void TWindowHosts::SetSearchBoxActive(bool active, const QString& text)
{
    searchBoxEnabled_ = active;
    common_.SetSearchBoxHasKeys(active);
    // Deactivating drops the text even if the caller passed some, so SearchBoxText() is empty
    // afterwards.
    searchBoxText_ = active ? text : QString();
}

void TWindowHosts::SetBrowserSearchMarker(int marker)
{
    // The marker is stored as a plain number in ScrollLimit, so the filters' constants must equal
    // the browser's; the build stops if they drift apart.
    static_assert(kNoSearchMarker == TAlbumBrowser::kNoScrollLimit
                  && kSearchResultMarker == TAlbumBrowser::kSearchScrollLimit);
    if (w_.browser_)
        w_.browser_->ScrollLimit = marker;
}

QStringList TWindowHosts::StartFolders()
{
    QStringList folders;
    if (w_.fileManager_)
        for (int i = 0; i < w_.fileManager_->GetStartDirectoryCount(); ++i)
            folders << w_.fileManager_->GetStartDirectory(i);
    return folders;
}

void TWindowHosts::CancelFolderScan()
{
    if (w_.fileManager_)
        w_.fileManager_->CancelScan();
}

bool TWindowHosts::AskYesNo(const QString& text, const QString& caption)
{
    // Any answer other than IDYES counts as no.
    return vcl::Prompt().MessageBox(text, caption, vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDYES;
}

void TWindowHosts::ShowMessage(const QString& text, const QString& caption)
{
    vcl::Prompt().MessageBox(text, caption, vcl::MB_OK | vcl::MB_ICONINFORMATION);
}
