// The window's answers to the "Lyrics" options page.

#include "theater/window/adapters/lyrics_page_host.h"

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/picture/painter.h"

TLyricsPageWindowHost::TLyricsPageWindowHost(TTheaterWindow& window, TTheaterViewServices& views,
                                             TTheaterSettings& settings,
                                             TWindowPart<TMainPicturePainter> mainPainter,
                                             TWindowPart<TWindowMenuHost> menuHost)
    : window_(window), views_(views), settings_(settings), mainPainter_(mainPainter), menuHost_(menuHost)
{}

// The latest album may be null, which QueueMissingLyrics tests for itself. Passing false leaves
// the songs that were searched before without result out of the retry.
void TLyricsPageWindowHost::QueueLatestAlbumLyrics()
{
    if (menuHost_)
        menuHost_->QueueMissingLyrics(views_.GetLatestAlbum(), false);
}

bool TLyricsPageWindowHost::Started() const
{
    return window_.FirstShowDone();
}

void TLyricsPageWindowHost::ApplyLyricsSettings()
{
    window_.ApplyLyricsSettings();
}

// Mode 1 alone is not enough: the painter can be in lyrics mode while ShowLyrics is off. Without a
// painter the answer is false.
bool TLyricsPageWindowHost::LyricsOverlayShown() const
{
    const TMainPicturePainter* painter = mainPainter_.get();
    return painter && painter->Mode() == 1 && painter->ShowLyrics;
}

void TLyricsPageWindowHost::RedrawMainPicture(int flags)
{
    views_.RedrawScreen(flags, nullptr);
}

// The whole settings record is handed over, not just the font, with the moment that stands for a
// changed option. The settings store must exist by then, since gSettings is dereferenced without a
// test.
void TLyricsPageWindowHost::SaveLyricsFont()
{
    WriteTheaterSettings(*gSettings, TSettingsMoment::Option, window_.SettingsContext(), settings_);
}
