// The artist popup (mnArtistInfo): the ticked sites' artist searches, which BuildQueryMenus
// lists at its top; behind a separator the popup's own items for an artist of the library
// (browse to, load, play and shuffle its albums, its similar artists, its best songs); behind
// another the four artist web pages.
// An artist link of the information text opens it for a name the library does not know.

#include "drawing/elem.h"
#include "drawing/elems.h"
#include "foundation/gui/window_helpers.h"
#include "library/groups/compilation_list.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "platform/vcl/menus.h"
#include "theater/window/filters/filters.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/menus/artist_web_pages.h"
#include "theater/window/menus/playlist_commands.h"

void TFrmImages::createArtistInfoPopup()
{
    parts_.artistInfoPopup_ = std::make_unique<vcl::TPopupMenu>(this);
    parts_.artistInfoPopup_->Name = QStringLiteral("mnArtistInfo");
    vcl::TMenuItem* root = parts_.artistInfoPopup_->Items();
    AddMenuItem(root, QStringLiteral("-"), 0, nullptr);
    // Each shows only for an artist of the library (the menu's preparation); "Load Albums" never
    // shows in this menu.
    const auto playMore = [this](int type) {
        return [this, type](vcl::TComponent*) {
            if (parts_.playlistCommands_ && parts_.mouse_)
                parts_.playlistCommands_->mnArtistShuffleSimilarClick(type, parts_.mouse_->Popup);
        };
    };
    const struct {
        const char* name;
        const char* caption;
        vcl::TNotifyEvent click;
    } own[]
        = {{"mnArtistBrowseTo", "Browse To", [this](vcl::TComponent*) { mnArtistBrowseToClick(); }},
           {"mnArtistLoadAlbums2", "Load Albums", [this](vcl::TComponent*) { mnArtistLoadAlbumsClick(); }},
           {"mnArtistPlay2", "Play", playMore(3)},
           {"mnArtistShuffle2", "Shuffle", playMore(4)},
           {"mnArtistShuffleSimilar2", "Shuffle Similar", playMore(5)},
           {"mnArtistPlayBest2", "Play Best", playMore(8)},
           {"mnArtistShuffleBest2", "Shuffle Best", playMore(9)}};
    for (const auto& item : own) {
        vcl::TMenuItem* made = AddMenuItem(root, QString::fromLatin1(item.caption), 0, item.click);
        made->Name = QLatin1String(item.name);
        made->SetVisible(false);
    }
    AddMenuItem(root, QStringLiteral("-"), 0, nullptr);
    const struct {
        const char* name;
        const char* caption;
        TArtistSite site;
    } pages[] = {{"mnArtistBrowseToAllmusic", "Allmusic", TArtistSite::Allmusic},
                 {"mnArtistBrowseToLastFM", "lastFM", TArtistSite::LastFm},
                 {"mnArtistBrowseToEMusic", "eMusic", TArtistSite::EMusic},
                 {"mnArtistBrowseToAmazon", "Amazon", TArtistSite::Amazon}};
    for (const auto& page : pages)
        AddMenuItem(root, QString::fromLatin1(page.caption), 0,
                    [this, site = page.site](vcl::TComponent*) { mnArtistBrowseToAmazonClick(site); })
            ->Name
            = QLatin1String(page.name);
}

void TFrmImages::prepareArtistInfoPopup(const TPopupContext& context)
{
    const bool hasItem = context.Elem && context.Elem->PopupItem;
    ApplyPopupState(parts_.artistInfoPopup_->Items(), ArtistInfoPopupState(hasItem));
}

void TFrmImages::mnArtistBrowseToClick()
{
    if (!parts_.mouse_ || !albumIterator_)
        return;
    const TPopupContext& context = parts_.mouse_->Popup;
    std::vector<TAlbum*> albums;
    if (context.PopupCompilation && context.PopupCompilation->Members) {
        const TAlbumList& members = *context.PopupCompilation->Members;
        for (int i = 0; i < members.Count(); ++i)
            albums.push_back(members.GetAlbum(i));
    } else if (context.PopupAlbum) {
        albums.push_back(context.PopupAlbum);
    }
    // The first of them the browser lists; the browser stays where it is when it lists none.
    TModelItem* before = albumIterator_->Current();
    for (TAlbum* album : albums) {
        if (albumIterator_->Locate(album)) {
            RedrawScreen(TTheaterViewServices::kRedrawNormal);
            return;
        }
    }
    albumIterator_->Locate(before);
}

void TFrmImages::mnArtistLoadAlbumsClick()
{
    if (!parts_.mouse_ || !parts_.filters_)
        return;
    const TPopupContext& context = parts_.mouse_->Popup;
    const QString artist = context.PopupSong ? context.PopupSong->Artist()
        : context.PopupAlbum                 ? context.PopupAlbum->GetArtistText()
                                             : QString();
    if (!artist.isEmpty())
        parts_.filters_->BeginSearch(artist, true, false, true);
}
