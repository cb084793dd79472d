// The window's adapters, made before the parts whose hosts they answer. Each is handed
// references to what it uses: the window's own side, the views' and dialogs' seams, the parts
// (as references to the window's holders, filled as the parts are made) and the adapters it
// asks in turn, which are made before it. The results adapter and the sizing adapter reach the
// upkeep and filters adapters made after them through the window's holders.

#include "theater/window/adapters/album_art_adapter.h"
#include "theater/window/adapters/auto_full_image_host.h"
#include "theater/window/adapters/bars_adapter.h"
#include "theater/window/adapters/caches_adapter.h"
#include "theater/window/adapters/command_adapter.h"
#include "theater/window/adapters/drop_host.h"
#include "theater/window/adapters/exports_adapter.h"
#include "theater/window/adapters/filters_adapter.h"
#include "theater/window/adapters/filters_page_host.h"
#include "theater/window/adapters/key_input_host.h"
#include "theater/window/adapters/keys_adapter.h"
#include "theater/window/adapters/lyrics_page_host.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/adapters/mouse_adapter.h"
#include "theater/window/adapters/new_user_adapter.h"
#include "theater/window/adapters/options_adapter.h"
#include "theater/window/adapters/options_pages_host.h"
#include "theater/window/adapters/picture_adapter.h"
#include "theater/window/adapters/play_adapter.h"
#include "theater/window/adapters/play_bar_popup_host.h"
#include "theater/window/adapters/playlist_commands_host.h"
#include "theater/window/adapters/power_adapter.h"
#include "theater/window/adapters/results_adapter.h"
#include "theater/window/adapters/sizing_adapter.h"
#include "theater/window/adapters/top_menu_adapter.h"
#include "theater/window/adapters/upkeep_adapter.h"
#include "theater/window/frm_images/frm_images.h"

// The order of these statements matters. An argument written with a star is an adapter that must
// already exist, since dereferencing an empty holder is undefined; an argument passed as the
// holder itself may be filled later, but must not be used before then. Before moving a statement,
// check that each starred adapter is still made above it. Making an adapter again later would
// leave those that were given the old object with a dangling reference, while those given the
// holder would see the new one.
void TFrmImages::createAdapters()
{
    // Playback, its commands and what it exports.
    parts_.playAdapter_ = std::make_unique<TPlayAdapter>(
        *this, common_, *this, settings_, renderers_, audio_, playerControls_, parts_.nowPlaying_,
        parts_.protocol_, parts_.timers_, parts_.mainPainter_, parts_.scrobSub_, scrobbler_, parts_.cdArt_,
        parts_.pauseFade_, parts_.lyricsSearch_);
    // Needs the play adapter as an object, so it follows it directly. The playlist commands come
    // as a holder and may be made later.
    parts_.commandAdapter_ = std::make_unique<TCommandAdapter>(
        *this, *this, settings_, *parts_.playAdapter_, audio_, playerControls_, parts_.nowPlaying_,
        parts_.miniSnapshot_, mainPicture_, parts_.mainPainter_, parts_.playlistCommands_);
    // Asks no other adapter, but must stand above the upkeep and keys adapters, which take it as
    // an object.
    parts_.exportsAdapter_
        = std::make_unique<TExportsAdapter>(*this, common_, *this, settings_, audio_, parts_.scrobblerPage_);
    // The library: worker results, the shown list's upkeep, the filters and their bars.
    parts_.resultsAdapter_ = std::make_unique<TResultsAdapter>(
        *this, common_, *this, parts_.upkeepAdapter_, audio_, fileManager_, scanMerge_, parts_.scanStatus_,
        bitmaps_, mainPicture_, parts_.mainBox_, browser_, parts_.upkeep_, parts_.workers_, parts_.filters_,
        parts_.power_, parts_.lyricsSearch_, parts_.scrobbleWorker_, parts_.albumArtPage_);
    // The results and upkeep adapters need each other. The results adapter is made first with the
    // still empty upkeepAdapter_ holder, and this one then takes the finished results adapter;
    // assigning it here fills the holder and closes the circle.
    parts_.upkeepAdapter_ = std::make_unique<TUpkeepAdapter>(
        *this, common_, *this, *parts_.exportsAdapter_, *parts_.resultsAdapter_, shownAlbums_, albumIterator_,
        audio_, fileManager_, organizer_, bitmaps_, mainPicture_, browser_, parts_.filters_, parts_.cdArt_,
        parts_.upkeep_);
    // Takes both halves of that pair as objects, so it can only follow them.
    parts_.filtersAdapter_
        = std::make_unique<TFiltersAdapter>(*this, *parts_.upkeepAdapter_, *parts_.resultsAdapter_, audio_,
                                            fileManager_, browser_, albumIterator_, parts_.navigation_);
    // The end of a chain: exports and results, then upkeep, then filters, then bars. The power
    // adapter below needs this one and the command adapter.
    parts_.barsAdapter_ = std::make_unique<TBarsAdapter>(
        *this, *this, *parts_.upkeepAdapter_, *parts_.filtersAdapter_, shownAlbums_, browser_,
        parts_.filters_, parts_.navigation_, bitmaps_, parts_.browserMouse_);
    // Sleep and language.
    parts_.powerAdapter_ = std::make_unique<TPowerAdapter>(
        *this, common_, *this, *parts_.commandAdapter_, *parts_.barsAdapter_, audio_, tmDirtyCheck,
        parts_.mousePosCheck_, parts_.miniSnapshot_, parts_.displayModes_, parts_.imageCacheFlush_,
        parts_.optionsPages_, parts_.optionsHost_);
    // The main picture, the mouse, the window's size and the keys.
    parts_.pictureAdapter_ = std::make_unique<TPictureAdapter>(
        *this, common_, *this, *parts_.commandAdapter_, *parts_.playAdapter_, *parts_.filtersAdapter_, audio_,
        parts_.mainPainter_, parts_.quickHelp_);
    // Stands on the picture adapter, which in turn needs the command, play and filters adapters.
    // menuHost_ is still empty here: the menu host is made further down and takes this adapter as
    // an object, so this side of the pair has to hold the holder.
    parts_.mouseAdapter_ = std::make_unique<TMouseAdapter>(
        *this, common_, *this, *this, *parts_.pictureAdapter_, renderers_, audio_, browser_, albumIterator_,
        parts_.filters_, parts_.bars_, parts_.popup_, parts_.hover_, parts_.windowSizing_,
        parts_.mousePosCheck_, parts_.autoFullImage_, parts_.mainBox_, parts_.menus_, parts_.menuHost_,
        albumPopup_, parts_.artistInfoPopup_, parts_.hintPanel_);
    // Only the picture adapter is dereferenced here and so fixes the place of this statement; the
    // filters adapter is reached through its holder.
    parts_.sizingAdapter_ = std::make_unique<TSizingAdapter>(
        *this, parts_.filtersAdapter_, *this, *parts_.pictureAdapter_, parts_.mainBox_, parts_.mainPainter_);
    // Joins four adapters made above: command, play, mouse and exports. The mouse adapter is the
    // latest of them and sets the earliest place for this one.
    parts_.keysAdapter_
        = std::make_unique<TKeysAdapter>(*this, *this, *parts_.commandAdapter_, *parts_.playAdapter_,
                                         *parts_.mouseAdapter_, *parts_.exportsAdapter_, parts_.protocol_,
                                         parts_.playback_, audio_, parts_.mainPainter_, parts_.keys_);
    // A new user's way in and the top menu.
    parts_.newUserAdapter_ = std::make_unique<TNewUserAdapter>(
        *this, common_, *this, *this, *parts_.playAdapter_, *parts_.playAdapter_, *parts_.filtersAdapter_,
        parts_.hello_, parts_.folderBrowser_, parts_.timers_, fileManager_, organizer_, albumIterator_,
        parts_.filters_, parts_.bars_, parts_.navigation_);
    // Like the mouse and options adapters, it receives menuHost_ before the menu host is made, so
    // the menus can be reached only once this function has got that far.
    parts_.topMenuAdapter_ = std::make_unique<TTopMenuAdapter>(
        *this, *this, *this, settings_, *parts_.commandAdapter_, *parts_.playAdapter_,
        *parts_.filtersAdapter_, parts_.popup_, parts_.menus_, parts_.displayModes_, parts_.menuHost_,
        fileManager_, parts_.albumArtPage_, parts_.options_, parts_.optionsHost_);
    // The options' engines, the caches and the album picture written into the tags.
    parts_.optionsAdapter_ = std::make_unique<TOptionsAdapter>(
        *this, *this, settings_, colors_, audio_, parts_.colorManager_, browser_, parts_.colorSchemePage_,
        playerControls_, parts_.menuHost_);
    // Takes no adapter as an object, so its place among the statements is free; the options come
    // as a holder.
    parts_.cachesAdapter_ = std::make_unique<TCachesAdapter>(*this, common_, *this, imageCacheManual_,
                                                             bitmaps_, parts_.options_);
    // The one adapter here that is not given the window itself: it works from common_ and audio_
    // alone and depends on nothing made in this function.
    parts_.albumArtAdapter_ = std::make_unique<TAlbumArtAdapter>(common_, audio_);

    // The hosts of single parts: menus, drops, options pages, keys and the play bar's menu.
    parts_.menuHost_ = std::make_unique<TWindowMenuHost>(
        *this, common_, *this, settings_, layout_, *parts_.mouseAdapter_, *parts_.playAdapter_,
        parts_.language_, parts_.mouse_, browser_, parts_.menus_, parts_.viewPanels_, parts_.displayModes_,
        parts_.windowSizing_, bitmaps_, mainPicture_, parts_.mainPainter_, parts_.lyricsSearch_,
        parts_.querySites_, scrobbler_);
    // The hover part comes as a holder and no adapter is involved, so its place is free as well.
    parts_.dropHost_ = std::make_unique<TWindowDropHost>(*this, *this, parts_.hover_, bitmaps_);
    // Needs the options adapter made above; the options and their pages are reached through
    // holders.
    parts_.optionsPagesHost_ = std::make_unique<TOptionsPagesWindowHost>(
        *this, *this, settings_, *parts_.optionsAdapter_, renderers_, shownAlbums_, parts_.options_,
        parts_.optionsPages_, parts_.lyricsSearch_, fileManager_);
    // The same mouse adapter is passed three times because it fills three separate parameters; the
    // filters adapter fills the fourth. Both must exist by now, while the keys, painter, quick
    // help and menus come as holders.
    parts_.keyInputHost_ = std::make_unique<TKeyInputWindowHost>(
        *this, *this, *parts_.mouseAdapter_, *parts_.mouseAdapter_, *parts_.mouseAdapter_,
        *parts_.filtersAdapter_, browser_, albumIterator_, shownAlbums_, parts_.filters_,
        parts_.browserMouse_, parts_.keys_, parts_.mainPainter_, parts_.quickHelp_, parts_.menus_);
    // Serves the playlist commands, whose own holder the command adapter was given near the top.
    parts_.playlistCommandsHost_ = std::make_unique<TPlaylistCommandsWindowHost>(
        *this, *this, parts_.filters_, albumIterator_, bitmaps_, browser_);
    // Uses only the window and the browser, with neither an adapter nor a holder from parts_.
    parts_.filtersPageHost_ = std::make_unique<TFiltersPageWindowHost>(*this, *this, browser_);
    // The sleep timer and the external player page are holders, looked at when the menu needs
    // them.
    parts_.playBarPopupHost_ = std::make_unique<TPlayBarPopupWindowHost>(
        *this, *this, settings_, audio_, parts_.sleepTimer_, parts_.extPlayerPage_);
    // menuHost_ is already filled at this point, but is still passed as the holder, as for the
    // adapters above.
    parts_.lyricsPageHost_ = std::make_unique<TLyricsPageWindowHost>(*this, *this, settings_,
                                                                     parts_.mainPainter_, parts_.menuHost_);
    // Needs the command adapter as an object. This fills autoFullImageHost_, a different holder
    // from the autoFullImage_ the mouse adapter was given.
    parts_.autoFullImageHost_ = std::make_unique<TAutoFullImageWindowHost>(
        *this, common_, settings_, *parts_.commandAdapter_, audio_, parts_.mainPainter_);
}
