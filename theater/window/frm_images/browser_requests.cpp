// What the album browser and the song lists' edit boxes ask of the window: the user's columns,
// the option boxes and badges it draws by (the popular and forgotten badges by the filters'
// own measures, the caption's extra text by the sort order), the hover delay, the page step, the
// filters behind an empty browser, the album adds of the covers and of their track lists, the
// index bar after a slide, the keys an edit box passes on and the end of a search it closes.

#include "theater/window/frm_images/frm_images.h"

#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/song_list_renderer.h"
#include "theater/window/base/timer.h"
#include "theater/window/filters/filters.h"
#include "theater/window/keys/key_input.h"
#include "theater/window/menus/playlist_commands.h"
#include "theater/window/options/pages.h"
#include "theater/window/playback/commands.h"

#include <algorithm>
#include <utility>

namespace {
// AddAlbumToDeck's deck of the playlist panel.
constexpr int kPlaylistDeck = 0;
// The browser gives the timer its handler and interval before each start.
constexpr int kUnsetInterval = 1000;
}  // namespace

bool TFrmImages::IsPopular(TAlbum* Album)
{
    return parts_.filters_ && Album && parts_.filters_->Popular.Accepts(*Album);
}

bool TFrmImages::IsForgotten(TAlbum* Album)
{
    return parts_.filters_ && Album && parts_.filters_->Forgotten.Accepts(*Album);
}

bool TFrmImages::IsInPlaylist(TAlbum* Album)
{
    const TCompilationRenderer* playlist = Renderer(TRendererId::Playlist);
    const TCompilation* shown = playlist ? playlist->GetShownCompilation() : nullptr;
    return shown && Album && shown->IndexOfAlbum(Album) >= 0;
}

int TFrmImages::GetSortIndex()
{
    return parts_.filters_ ? parts_.filters_->GetSortIndex() : -1;
}

void TFrmImages::EndSearch()
{
    if (parts_.filters_)
        parts_.filters_->EndSearch(true, false, true);
}

int TFrmImages::GetCoversPerRowCorrection()
{
    return miniPlayer_ ? 0 : std::clamp(settings_.Layout.AlbumCountUserCorrection, -2, 2);
}

bool TFrmImages::IsOptionOn(const QString& optionName)
{
    using TBars = decltype(TTheaterSettings::BrowserBars);
    static constexpr std::pair<const char*, bool TBars::*> kBadges[] = {
        {"SymbolNewVisible", &TBars::SymbolNewVisible},
        {"SymbolGreatVisible", &TBars::SymbolGreatVisible},
        {"SymbolUnratedVisible", &TBars::SymbolUnratedVisible},
        {"SymbolForgottenVisible", &TBars::SymbolForgottenVisible},
        {"SymbolPopularVisible", &TBars::SymbolPopularVisible},
    };
    for (const auto& [key, member] : kBadges)
        if (optionName == QLatin1String(key))
            return settings_.BrowserBars.*member;
    if (!parts_.optionsPages_)
        return false;
    // The browser asks by the boxes' names; the album-browser page holds them.
    const TAlbumBrowserPage& page = parts_.optionsPages_->AlbumBrowser;
    for (const vcl::TCheckBox* box :
         {page.cbABViewShortAlbumsSmallerImage, page.cbABViewShortAlbumsDisplayTime, page.cbABScrollingOneWay,
          page.cbABScrollingShowPageButtons})
        if (box->Name.compare(optionName, Qt::CaseInsensitive) == 0)
            return box->Checked();
    return false;
}

void TFrmImages::WindowKeyDown(int& Key, vcl::TShiftState Shift)
{
    FormKeyDown(Key, Shift);
}

void TFrmImages::WindowKeyUp(int& Key, vcl::TShiftState Shift)
{
    if (parts_.keyInput_)
        parts_.keyInput_->FormKeyUp(Key, Shift);
}

bool TFrmImages::AnyAlbumFilterOn()
{
    // The empty browser's link clears these filters: the genre and folder bars show their own.
    return parts_.filters_ && parts_.filters_->AnyMainFilterActive();
}

int TFrmImages::GetHoverDelay()
{
    return settings_.AlbumAnim.XInfoDelay;
}

int TFrmImages::GetPageScrollTime()
{
    return settings_.Keys.BrowserSpeedPageScroll;
}

vcl::TTimer* TFrmImages::tmAlbumInfo()
{
    if (!albumInfoTimer_)
        albumInfoTimer_ = NewStoppedTimer(this, kUnsetInterval, nullptr);
    return albumInfoTimer_;
}

// As the album menu's "Add to playlist": a new playlist, shown and started, while the panel's
// history has none to add to.
void TFrmImages::AddAlbumToPlaylist(TAlbum* Album)
{
    if (parts_.playlistCommands_ && Album)
        parts_.playlistCommands_->AddToPlaylist({Album}, nullptr, nullptr, true, QString(), false, false,
                                                true);
}

void TFrmImages::AddAlbumToCustomPlaylist(TAlbum* Album)
{
    if (parts_.playlistCommands_)
        parts_.playlistCommands_->AddAlbumToDeck(Album, kPlaylistDeck);
}

void TFrmImages::RedrawAlbumIndexBar()
{
    // The bars register their elements as they paint: the whole window is painted again, so the
    // bands' visible-range box and its drag element follow the row together.
    RedrawScreen(kRedrawNormal);
}

// The track lists under the covers seek and add as the artist panel's own rows do.
TElemWheelEvent TFrmImages::GetSeekWheelHandler()
{
    const TCompilationRenderer* artist = renderers_[std::size_t(TRendererId::Preview)].get();
    return artist ? artist->SongList->OnPlayingWheel : TElemWheelEvent();
}

TElemEvent TFrmImages::GetSongPlaylistButtonHandler()
{
    const TCompilationRenderer* artist = renderers_[std::size_t(TRendererId::Preview)].get();
    return artist ? artist->SongList->OnPlaylistButtonClick : TElemEvent();
}
