// The "Album Art" options page's reach into the window.

#include "theater/window/adapters/album_art_page_host.h"

#include "covers/manager/album_bitmaps.h"
#include "foundation/files/file_operations.h"
#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "library/model/album_list_iterator.h"
#include "platform/vcl/page_controls.h"
#include "theater/views/album_browser_window.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/window.h"
#include "theater/window/options/panel.h"

#include <QWidget>

// Keeps only references and part handles. The options panel and the bitmap store may be absent, so
// the methods that use them test them at each call.
TAlbumArtPageWindowHost::TAlbumArtPageWindowHost(TTheaterWindow& window, TTheaterViewServices& views,
                                                 TAlbumBrowserWindow& browserWindow,
                                                 TWindowPart<TOptionsPanel> options,
                                                 TWindowPart<TAlbumBitmaps> bitmaps)
    : window_(window), views_(views), browserWindow_(browserWindow), options_(options), bitmaps_(bitmaps)
{}

bool TAlbumArtPageWindowHost::Started() const
{
    return window_.FirstShowDone();
}

// False as long as the panel or the tab's widget is not there. Qt's isVisible also needs the
// ancestors to be shown, so a chosen tab in a hidden panel counts as not shown.
bool TAlbumArtPageWindowHost::AlbumArtTabShown() const
{
    const TOptionsPanel* panel = options_.get();
    return panel && panel->tabAlbumArt->Widget() && panel->tabAlbumArt->Widget()->isVisible();
}

std::int64_t TAlbumArtPageWindowHost::ImagesDriveFreeBytes()
{
    return GetImagesDriveFreeSpace(gImagesDir);
}

void TAlbumArtPageWindowHost::StartAlbumArtBatch(bool missingOnly)
{
    TAlbumListIterator* shown = browserWindow_.GetCurrentAlbumIterator();
    if (!bitmaps_ || !shown)
        return;
    // The search walks a clone, not the browser's own iterator. The clone is freed when this
    // method returns, so the pointer handed over holds for the call only.
    auto albums = shown->CloneAlbumIterator();
    // The last argument is the opposite of the option: missingOnly true passes false, missingOnly
    // false passes true.
    bitmaps_->SearchAlbums(QString(), true, albums.get(), !missingOnly);
}

void TAlbumArtPageWindowHost::RedrawScreen()
{
    views_.RedrawScreen(0, nullptr);
}

QString TAlbumArtPageWindowHost::HelpText(int id)
{
    // Without loaded help texts the page gets an empty string.
    return gHelpInfos ? gHelpInfos->GetHelpText(id) : QString();
}
