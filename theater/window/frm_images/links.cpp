// The links of the artist-information text over the main picture: what a left click on each
// kind of link does, the hand cursor over the links that open an address, and the menu a right
// click on an artist link opens (the album menu for an artist of the library, with the artist's
// albums as its subject; the artist-information menu for any other name).

#include "drawing/elem.h"
#include "drawing/elem_events.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/groups/compilation_list.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "online/http/url_helpers.h"
#include "online/services/web_browser.h"
#include "platform/vcl/controls.h"
#include "theater/window/filters/filters.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/menus/artist_web_pages.h"
#include "theater/window/picture/lyrics_overlay.h"

namespace {
const QString kSimilarCommand = QStringLiteral("FilterSimilarSelect:");
}  // namespace

void TFrmImages::configureArtistLinks(TElemList& list)
{
    const int count = list.Count();
    for (int i = 0; i < count; ++i) {
        auto* link = dynamic_cast<TTextElem*>(list.GetElem(i));
        if (!link || link->Value != TLyricsOverlay::kLinkValue)
            continue;
        const auto kind = TOverlayLinkKind(link->Param);
        link->OnMouseDown = TElemEvent::From(
            [this, kind, target = link->Text](TElem*, int, int) { overlayLinkClick(kind, target); });
        if (kind == TOverlayLinkKind::Url || kind == TOverlayLinkKind::ArtistUrl)
            list.AddCursorElem(*link, vcl::crHandPoint, this);
        if (kind != TOverlayLinkKind::Artist && kind != TOverlayLinkKind::ArtistUrl)
            continue;
        // The artist link's name is its text; the address link's name is what it shows.
        QString artist = kind == TOverlayLinkKind::Artist ? link->Text : link->Caption;
        if (artist.startsWith(QLatin1Char('*')))
            artist.remove(0, 1);
        TCompilation* group = gArtistCompilations ? gArtistCompilations->FindArtist(artist, true) : nullptr;
        if (group && group->Members && group->Members->Count() > 0)
            link->SetPopupMenu(albumPopup_.get(), group, popup_kind::kArtistLink | popup_kind::kArtistInfo);
        else if (parts_.artistInfoPopup_)
            link->SetPopupMenu(parts_.artistInfoPopup_.get(), nullptr,
                               popup_kind::kArtistLink | popup_kind::kArtistInfo);
    }
}

void TFrmImages::overlayLinkClick(TOverlayLinkKind kind, const QString& target)
{
    switch (kind) {
    case TOverlayLinkKind::Url:
    case TOverlayLinkKind::ArtistUrl:
        OpenOverlayUrl(target);
        return;
    case TOverlayLinkKind::Command:
        if (parts_.filters_ && target.startsWith(kSimilarCommand, Qt::CaseInsensitive))
            parts_.filters_->SelectSimilarArtistAlone(target.mid(kSimilarCommand.size()));
        return;
    case TOverlayLinkKind::Artist:
        BeginSearch(target, false);
        return;
    case TOverlayLinkKind::Tag:
        if (parts_.filters_ && parts_.filters_->SelectGenreAlone(target))
            return;
        OpenUrlInBrowser(ReadArtistWebPages(*gSettings).LastFm + QStringLiteral("/tag/")
                         + UrlEncode(target, QStringLiteral("%20"), true));
        return;
    case TOverlayLinkKind::None:
        return;
    }
}

void TFrmImages::BeginSearch(const QString& text, bool searchPlus)
{
    if (!parts_.filters_ || text.trimmed().isEmpty())
        return;
    parts_.filters_->SearchPlus = searchPlus;
    parts_.filters_->BeginSearch(text, true, false, true);
}
