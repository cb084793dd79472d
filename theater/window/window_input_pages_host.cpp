// The window's answers that keep two options pages current: the scrobbler page after each
// submission result, and the album-browser page's delayed-preview box after a language change.

#include "foundation/process/languages.h"
#include "platform/vcl/std_controls.h"
#include "theater/window/album_browser_page.h"
#include "theater/window/frm_images.h"
#include "theater/window/options_pages.h"
#include "theater/window/scrobbler_page.h"
#include "theater/window/window_hosts.h"

// A result shows on the page at once, not only at its next second.
void TWindowHosts::RefreshScrobblerPage()
{
    if (w_.scrobblerPage_)
        w_.scrobblerPage_->tmScrobblerUpdateTimer();
}

// The box reads as the delay label beside it; the language gives that label's text only.
void TWindowHosts::CopyRolloverCaption()
{
    if (!w_.optionsPages_ || !gControlTextChanger)
        return;
    const QStringList texts = gControlTextChanger->TextsOf(QStringLiteral("lblABRolloverDelay"));
    if (!texts.isEmpty() && !texts.front().isEmpty())
        w_.optionsPages_->AlbumBrowser.cbABPreviewTracksOnCover->SetCaption(texts.front());
}
