/*
 * Prepares the library's lyrics, shows the batch window and pumps events until it closes, then
 * prints its rows. The lyrics go in before the window opens, so songs with a tag already have a
 * stored text by then. Remote commands are served by the same event loop that keeps the window
 * alive.
 */
#include "tests/tools/zv-dialog/batch_dialog.h"

#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "online/lyrics/lyrics_store.h"
#include "platform/vcl/list_controls.h"
#include "tags/facade/mp3_tag.h"
#include "theater/dialogs/batch_processing.h"

#include "tests/tools/zv-dialog/remote.h"

#include <QCoreApplication>

#include <memory>

namespace zv::dialog {

namespace {

void storeMissingLyrics()
{
    // A store that already exists is kept, along with the lyrics it holds.
    if (!gLyricsStore)
        gLyricsStore = std::make_unique<TLyrics>(true);
    const TAlbumList& library = *gLibraryCompilation->Members;
    for (int a = 0; a < library.Count(); ++a) {
        const TAlbum* album = library.GetAlbum(a);
        // A null album ends the loop before its Songs is read.
        for (int s = 0; album && s < album->Songs->Count(); ++s) {
            const TSong* song = album->Songs->GetSong(s);
            if (song && song->Tag && !gLyricsStore->HasLyrics(*song->Tag))
                gLyricsStore->SetLyrics(*song->Tag, QStringLiteral("Lyrics of ") + song->Tag->Title());
        }
    }
}

// The rows whose image and lyrics columns both hold a text.
int reportedRows(const vcl::TListView& list)
{
    int reported = 0;
    for (int i = 0; i < list.ItemCount(); ++i) {
        const QStringList statuses = list.SubItems(i);
        // The size test comes first, so both indexes are valid: a row with "a" and "" adds 0, one
        // with "a" and "b" adds 1.
        reported += statuses.size() == 2 && !statuses[0].isEmpty() && !statuses[1].isEmpty() ? 1 : 0;
    }
    return reported;
}

}  // namespace

int BatchDialog(TTheaterDialogServices& services, Remote* remote)
{
    storeMissingLyrics();
    std::unique_ptr<TfBatchProcessing> window;
    ShowBatchProcessing(window, services);
    if (remote) {
        // The handler refers to the local window, so it must be removed before this function
        // returns.
        remote->AddCommand(QStringLiteral("rows"), [&window](const QString&) {
            Print(QStringLiteral("rows %1 %2")
                      .arg(window->lvBatchID->ItemCount())
                      .arg(reportedRows(*window->lvBatchID)));
        });
        remote->Watch(window.get(), QStringLiteral("batch"));
    }
    // Each pass sleeps until an event arrives, then tests again whether the window is showing.
    while (window->Showing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (remote)
        remote->AddCommand(QStringLiteral("rows"), nullptr);
    // The closed window still exists here, so its list can be read.
    for (int i = 0; i < window->lvBatchID->ItemCount(); ++i)
        Print(QStringLiteral("row %1 %2")
                  .arg(window->lvBatchID->ItemCaption(i),
                       window->lvBatchID->SubItems(i).join(QLatin1Char('|'))));
    return 0;
}

}  // namespace zv::dialog
