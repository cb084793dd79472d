/*
 * Writes a rating to a song or album and, when a ratings store exists, to that store as well.
 * Deleting a rating takes the same path with the value for none.
 */
#include "theater/window/menus/item_rating.h"

#include "library/model/album.h"
#include "library/model/ratings_store.h"
#include "library/model/song.h"
#include "theater/window/input/mouse_input.h"

namespace {
constexpr int kNoRating = -2;
}  // namespace

bool RateItem(TModelItem* item, int rating)
{
    // A null item fails both casts and ends in the false below.
    if (auto* song = dynamic_cast<TSong*>(item)) {
        song->SetRating(rating);
        if (gRatings)
            gRatings->SetSongRating(song, rating);
        return true;
    }
    if (auto* album = dynamic_cast<TAlbum*>(item)) {
        album->SetRating(rating);
        if (gRatings)
            gRatings->SetAlbumRating(album, rating);
        return true;
    }
    return false;
}

TModelItem* DeleteRating(const TPopupContext& context)
{
    // A song wins over an album when the context holds both.
    TModelItem* item = context.PopupSong ? static_cast<TModelItem*>(context.PopupSong)
                                         : static_cast<TModelItem*>(context.PopupAlbum);
    return RateItem(item, kNoRating) ? item : nullptr;
}
