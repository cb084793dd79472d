// The window's answers that block the mouse while the library manager runs, and that keep the
// album-browser options page's delayed-preview box current after a language change.

#include "foundation/process/languages.h"
#include "platform/vcl/std_controls.h"
#include "theater/window/album_browser_page.h"
#include "theater/window/frm_images.h"
#include "theater/window/options_pages.h"
#include "theater/window/window_hosts.h"

void TWindowHosts::BlockInput(bool block)
{
    common_.SetInputBlocked(block);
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
