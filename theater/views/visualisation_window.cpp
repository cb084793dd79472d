/*
 * Switches the visualisation panel between two sizes with one call that acts as a toggle. Two
 * flags of the file carry the state from the call that goes full to the one that comes back, so
 * the state is shared by the process, not kept per window.
 */
#include "theater/views/visualisation_window.h"

#include "platform/vcl/bitmap.h"
#include "theater/views/theater_view_services.h"

namespace {

bool gFullWindow = false;
bool gSearchBoxWasEnabled = false;

}  // namespace

void ToggleVisualisationFullWindow(TTheaterViewServices& Window)
{
    if (gFullWindow) {
        const vcl::TRect box = Window.GetMainImageBox();
        Window.SetVisualisationBounds(
            vcl::Rect(box.Left, box.Top, box.Left + box.Width(), box.Top + box.Width()));
        // Cleared before the redraw, so code that asks during it already hears that the panel is
        // back.
        gFullWindow = false;
        Window.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
        Window.MarkWindowActive();
        Window.SetAlbumSearchBox(gSearchBoxWasEnabled, true);
        return;
    }
    gSearchBoxWasEnabled = Window.IsAlbumSearchBoxEnabled();
    Window.SetAlbumSearchBox(false, false);
    gFullWindow = true;
    const vcl::TBitmap& client = Window.OffscreenBitmap();
    Window.SetVisualisationBounds(vcl::Rect(0, 0, client.Width() + 1, client.Height() + 1));
}

bool IsVisualisationFullWindow()
{
    return gFullWindow;
}
