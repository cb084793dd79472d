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

void TFrmImages::createAdapters()
{
    // Playback, its commands and what it exports.
    playAdapter_ = std::make_unique<TPlayAdapter>(
        *this, common_, *this, settings_, renderers_, audio_, playerControls_, nowPlaying_, protocol_,
        timers_, mainPainter_, scrobSub_, scrobbler_, cdArt_, pauseFade_, lyricsSearch_);
    commandAdapter_ = std::make_unique<TCommandAdapter>(*this, *this, settings_, *playAdapter_, audio_,
                                                        playerControls_, nowPlaying_, miniSnapshot_,
                                                        mainPicture_, mainPainter_, playlistCommands_);
    exportsAdapter_
        = std::make_unique<TExportsAdapter>(*this, common_, *this, settings_, audio_, scrobblerPage_);
    // The library: worker results, the shown list's upkeep, the filters and their bars.
    resultsAdapter_ = std::make_unique<TResultsAdapter>(
        *this, common_, *this, upkeepAdapter_, audio_, fileManager_, scanMerge_, scanStatus_, bitmaps_,
        mainPicture_, mainBox_, browser_, upkeep_, workers_, filters_, power_, lyricsSearch_, scrobbleWorker_,
        albumArtPage_);
    upkeepAdapter_ = std::make_unique<TUpkeepAdapter>(
        *this, common_, *this, *exportsAdapter_, *resultsAdapter_, shownAlbums_, albumIterator_, audio_,
        fileManager_, organizer_, bitmaps_, mainPicture_, browser_, filters_, cdArt_, upkeep_);
    filtersAdapter_ = std::make_unique<TFiltersAdapter>(*this, *upkeepAdapter_, *resultsAdapter_, audio_,
                                                        fileManager_, browser_, albumIterator_, navigation_);
    barsAdapter_
        = std::make_unique<TBarsAdapter>(*this, *this, *upkeepAdapter_, *filtersAdapter_, shownAlbums_,
                                         browser_, filters_, navigation_, bitmaps_, browserMouse_);
    // Sleep and language.
    powerAdapter_ = std::make_unique<TPowerAdapter>(
        *this, common_, *this, *commandAdapter_, *barsAdapter_, audio_, tmDirtyCheck, mousePosCheck_,
        miniSnapshot_, displayModes_, imageCacheFlush_, optionsPages_, optionsHost_);
    // The main picture, the mouse, the window's size and the keys.
    pictureAdapter_
        = std::make_unique<TPictureAdapter>(*this, common_, *this, *commandAdapter_, *playAdapter_,
                                            *filtersAdapter_, audio_, mainPainter_, quickHelp_);
    mouseAdapter_ = std::make_unique<TMouseAdapter>(
        *this, common_, *this, *this, *pictureAdapter_, renderers_, audio_, browser_, albumIterator_,
        filters_, bars_, popup_, hover_, windowSizing_, mousePosCheck_, autoFullImage_, mainBox_, menus_,
        menuHost_, albumPopup_, artistInfoPopup_, hintPanel_);
    sizingAdapter_ = std::make_unique<TSizingAdapter>(*this, filtersAdapter_, *this, *pictureAdapter_,
                                                      mainBox_, mainPainter_);
    keysAdapter_
        = std::make_unique<TKeysAdapter>(*this, *this, *commandAdapter_, *playAdapter_, *mouseAdapter_,
                                         *exportsAdapter_, protocol_, playback_, audio_, mainPainter_, keys_);
    // A new user's way in and the top menu.
    newUserAdapter_ = std::make_unique<TNewUserAdapter>(
        *this, common_, *this, *this, *playAdapter_, *playAdapter_, *filtersAdapter_, hello_, folderBrowser_,
        timers_, fileManager_, organizer_, albumIterator_, filters_, bars_, navigation_);
    topMenuAdapter_ = std::make_unique<TTopMenuAdapter>(
        *this, *this, *this, settings_, *commandAdapter_, *playAdapter_, *filtersAdapter_, popup_, menus_,
        displayModes_, menuHost_, fileManager_, albumArtPage_, options_, optionsHost_);
    // The options' engines, the caches and the album picture written into the tags.
    optionsAdapter_
        = std::make_unique<TOptionsAdapter>(*this, *this, settings_, colors_, audio_, colorManager_, browser_,
                                            colorSchemePage_, playerControls_, menuHost_);
    cachesAdapter_
        = std::make_unique<TCachesAdapter>(*this, common_, *this, imageCacheManual_, bitmaps_, options_);
    albumArtAdapter_ = std::make_unique<TAlbumArtAdapter>(common_, audio_);

    // The hosts of single parts: menus, drops, options pages, keys and the play bar's menu.
    menuHost_ = std::make_unique<TWindowMenuHost>(
        *this, common_, *this, settings_, layout_, *mouseAdapter_, *playAdapter_, language_, mouse_, browser_,
        menus_, viewPanels_, displayModes_, windowSizing_, bitmaps_, mainPicture_, mainPainter_,
        lyricsSearch_, querySites_, scrobbler_);
    dropHost_ = std::make_unique<TWindowDropHost>(*this, *this, hover_, bitmaps_);
    optionsPagesHost_ = std::make_unique<TOptionsPagesWindowHost>(*this, *this, settings_, *optionsAdapter_,
                                                                  renderers_, shownAlbums_, options_,
                                                                  optionsPages_, lyricsSearch_, fileManager_);
    keyInputHost_ = std::make_unique<TKeyInputWindowHost>(
        *this, *this, *mouseAdapter_, *mouseAdapter_, *mouseAdapter_, *filtersAdapter_, browser_,
        albumIterator_, shownAlbums_, filters_, browserMouse_, keys_, mainPainter_, quickHelp_, menus_);
    playlistCommandsHost_ = std::make_unique<TPlaylistCommandsWindowHost>(*this, *this, filters_,
                                                                          albumIterator_, bitmaps_, browser_);
    filtersPageHost_ = std::make_unique<TFiltersPageWindowHost>(*this, *this, browser_);
    playBarPopupHost_ = std::make_unique<TPlayBarPopupWindowHost>(*this, *this, settings_, audio_,
                                                                  sleepTimer_, extPlayerPage_);
    lyricsPageHost_
        = std::make_unique<TLyricsPageWindowHost>(*this, *this, settings_, mainPainter_, menuHost_);
    autoFullImageHost_ = std::make_unique<TAutoFullImageWindowHost>(*this, common_, settings_,
                                                                    *commandAdapter_, audio_, mainPainter_);
}
