#include "theater/views/theater_view_services.h"

#include "platform/vcl/bitmap.h"

TMouseFocusChange* gHoverTracker = nullptr;

vcl::TRect TTheaterViewServices::GetClientRect()
{
    return vcl::Rect(0, 0, OffscreenBitmap().Width(), OffscreenBitmap().Height());
}
