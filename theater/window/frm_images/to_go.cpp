// The theater window's commands that open the to-go and the batch windows, and their end with
// the window.

#include "theater/window/frm_images/frm_images.h"

#include "foundation/text/log.h"
#include "library/model/compilation.h"
#include "library/model/song_iterators.h"
#include "theater/dialogs/batch_processing.h"
#include "theater/dialogs/to_go_form.h"
#include "theater/views/album_browser.h"
#include "theater/window/menus/take_out.h"

void TFrmImages::ShowToGoWindow()
{
    ShowToGo(*this);
}

// The browser's selection is passed along with the menu's context, or null when there is no
// browser; the iterator that comes back is owned here and freed on return.
void TFrmImages::mnToGoClick(const TPopupContext& context)
{
    const std::unique_ptr<TSongListIterator> songs
        = TakeOutSongs(context, browser_ ? browser_->GetSelectedSongs() : nullptr);
    // Without songs the command ends here, so the selection stays and nothing is repainted.
    if (!songs)
        return;
    AddJobFromSongs(*this, *songs, TakeOutName(context, *songs));
    if (browser_)
        browser_->ClearSongSelection();
    RedrawScreen(kRedrawNormal);
}

void TFrmImages::mnFilesBatchProcessClick()
{
    ShowBatchProcessing(parts_.batch_, *this);
}

void TFrmImages::closeToGoWindows()
{
    // With no to-go window, nothing is logged or freed here.
    if (ExistingToGoForm() != nullptr) {
        LogLine(QStringLiteral("Closing ToGo dialog"));
        LogLine(QStringLiteral("Exiting ToGo threads"));
        LogLine(QStringLiteral("Freeing ToGo"));
        FreeToGoForm();
    }
    // Runs whether or not a to-go window existed, and does nothing if no batch window was made.
    parts_.batch_.reset();
}
