// The window's options pages of the GUI, album browser, charts, audio and system, made on the
// options panel's sheets with the window's answers to them (adapters/options_pages_host.h), and the
// Options menu.

#include "audio/audio_manager.h"
#include "library/groups/compilation_list.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "platform/vcl/menus.h"
#include "theater/window/adapters/options_pages_host.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/options/menu.h"
#include "theater/window/options/pages.h"
#include "theater/window/options/panel.h"

// Builds the options pages on the sheets it is given, then the Options menu over the same host.
// createOptionsPages takes the sheets from the panel and leaves the building to
// CreateOptionsPages, which hands the pages references to parts the window owns. The equalizer and
// the sleep timer are among them, so createServiceParts has to run first. Library statistics are
// not gathered here: the pages get a function that counts them when called.
void TFrmImages::CreateOptionsPages(const TOptionsPageSheets& sheets)
{
    // The mini player leaves before equalizer_ is dereferenced, as createServiceParts makes none
    // for it. A second call keeps the pages already built.
    if (miniPlayer_ || parts_.optionsPages_)
        return;
    // The function reads firstShowDone_ when asked, so the answer changes once the first show is
    // done.
    parts_.audioOptions_ = std::make_unique<TAudioManagerOptions>(*audio_, [this] { return firstShowDone_; });
    TOptionsPagesWindowHost& host = *parts_.optionsPagesHost_;
    parts_.optionsPages_ = std::make_unique<TOptionsPages>(
        sheets,
        TOptionsPageServices {settings_, *parts_.audioOptions_, [&host] { host.WriteOptions(); },
                              *parts_.equalizer_, *parts_.sleepTimer_, host, host, host, host, *browser_,
                              [] {
                                  TStatsSource source;
                                  if (!gLibraryCompilation)
                                      return source;
                                  const TAlbumList& albums = *gLibraryCompilation->Members;
                                  // Null albums and songs and songs without a tag are skipped: two
                                  // albums of 10 and 12 songs, 3 of them untagged, give 19 tags.
                                  // The pointers are borrowed from the songs, so they must not be
                                  // used after the songs go.
                                  for (int i = 0; i < albums.Count(); ++i)
                                      if (const TAlbum* album = albums.GetAlbum(i))
                                          for (int j = 0; j < album->Songs->Count(); ++j)
                                              if (const TSong* song = album->Songs->GetSong(j);
                                                  song && song->Tag)
                                                  source.Tags.push_back(song->Tag.get());
                                  source.Albums = albums.Count();
                                  source.ArtistGroups
                                      = gArtistCompilations ? gArtistCompilations->Count() : 0;
                                  return source;
                              }});
    parts_.optionsPages_->Charts.ShowChartRange();
}

void TFrmImages::createOptionsPages()
{
    if (!parts_.options_)
        return;
    const TOptionsPanel& p = *parts_.options_;
    // The sheets are matched by position, so their order here must stay that of
    // TOptionsPageSheets.
    CreateOptionsPages({p.tabGUI, p.tabOptAlbumBrowser, p.tabOptCharts, p.tabSFXPlayback, p.tabEqualizer,
                        p.tabSleepTimer, p.tabSystemStats, p.tabOptSystemAutosave});
    p.tabSystemStats->OnShow = [this](vcl::TComponent*) { parts_.optionsPages_->Stats.tabSystemStatsShow(); };
    // The menu has no owner, so the unique_ptr alone frees it. createOptionExtras adds its hidden
    // items only if this menu exists, so it has to run later.
    parts_.mainOptionsMenu_ = std::make_unique<vcl::TPopupMenu>(nullptr);
    parts_.mainOptionsMenu_->Name = QStringLiteral("mnMainOptions");
    parts_.optionsMenu_ = std::make_unique<TOptionsMenu>(
        parts_.mainOptionsMenu_.get(), parts_.mainOptionsMenu_->Items(), *parts_.optionsPagesHost_);
}
