#include "theater/views/theater_view_services.h"

#include "platform/vcl/bitmap.h"
#include "theater/views/album_browser_window.h"

TMouseFocusChange* gHoverTracker = nullptr;

vcl::TRect TTheaterViewServices::GetClientRect()
{
    return vcl::Rect(0, 0, OffscreenBitmap().Width(), OffscreenBitmap().Height());
}

TAlbumBrowserWindow& TTheaterViewServices::BrowserWindow()
{
    static TAlbumBrowserWindow none;
    return none;
}
