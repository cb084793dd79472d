// TWindowHosts as the worker results' host for the lyrics search: a finished request (kind 5)
// goes back to the search, which stores its text on the window thread.

#include "theater/window/frm_images.h"
#include "theater/window/lyrics_search.h"
#include "theater/window/window_hosts.h"

void TWindowHosts::LyricsResult(std::unique_ptr<TLyricsRequest> request)
{
    if (w_.lyricsSearch_)
        w_.lyricsSearch_->thLyricsResultProcessItem(std::move(request));
}
