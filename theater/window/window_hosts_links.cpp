// The window's answers that hand a part's step to another part of the window: the sleep timer
// closing the options, the language renaming the navigation history's entries, the library's
// changes reaching the genre list.

#include "theater/dialogs/options_host.h"
#include "theater/views/nav_history.h"
#include "theater/window/frm_images.h"
#include "theater/window/window_bars_adapter.h"
#include "theater/window/window_hosts.h"

void TWindowHosts::HideOptionsWindow()
{
    if (w_.optionsHost_ && w_.optionsHost_->Showing())
        w_.optionsHost_->Hide();
}

void TWindowHosts::RebuildHistoryCaptions()
{
    if (TNavHistory* history = w_.barsAdapter_->History())
        history->RebuildCaptions();
}

void TWindowHosts::RebuildGenreList()
{
    if (w_.filters_)
        w_.filters_->RebuildGenreList();
}
