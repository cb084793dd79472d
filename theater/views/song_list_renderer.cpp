/*
 * Builds the song-list renderer with its filters and helpers, and answers small questions about
 * state, row sizes and options. The state methods work as a pair around a paint: RestoreState
 * loads what StateMap holds for an item, and StoreState writes the result back. Without a map or
 * an item both do nothing, and the renderer keeps a single state for everything it paints.
 */
#include "theater/views/song_list_renderer.h"

#include "drawing/elems.h"
#include "drawing/mouse_focus.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/song_list.h"
#include "theater/views/list_metrics.h"
#include "theater/views/rating_symbols.h"
#include "theater/views/theater_view_services.h"

#include <cmath>

// The icon sizes follow the line height: 21 gives (42 - 6) / 3 = 12 and a width of 18. IconWidth
// reads IconSize, so IconSize must stay declared before it.
TSongListRenderer::TSongListRenderer(TTheaterViewServices& services, TSongListOwner* owner,
                                     TRenderFlags defaultOptions)
    : IconSize((gLineHeight * 2 - 6) / 3), IconWidth(int(std::lround(IconSize * 1.5))),
      RowTable(kRowTableStart), RowPitch(gLineHeight - 1),
      RatingSymbol(std::make_unique<TRatingSymbol>(services)),
      ScratchList(std::make_unique<TCompilation>(QString(), QString())), Owner(owner),
      DefaultOptions(defaultOptions), ExcludedSongs(std::make_unique<TFilterInExclude>(true, false)),
      MarkedSongs(std::make_unique<TFilterInExcludeSongs>(false, false)),
      SelectedSongs(std::make_unique<TFilterInExcludeSongs>(false, false)),
      // The window's delays: covers are entered after 600 ms of rest, moved between after
      // 300 ms and left after 1200 ms; the owner sets the handlers later.
      FocusTracker(std::make_unique<TMouseFocusChange>(gElemManager ? gElemManager->Form : nullptr, 600, 300,
                                                       1200, TElemEvent(), TElemEvent(), TElemEvent())),
      services_(services)
{
    // The handler captures this, which holds because the renderer owns the symbol and cannot be
    // copied.
    RatingSymbol->OnLeft = [this] { services_.SongRatingLeft(); };
}

TSongListRenderer::~TSongListRenderer()
{
    // The scratch list lists library songs: they are not its to free.
    ScratchList->Songs->Clear();
}

void TSongListRenderer::RestoreState(TModelItem* Item)
{
    if (!StateMap || !Item)
        return;
    // An item without an entry leaves the current state as it was.
    const auto found = StateMap->constFind(Item);
    if (found != StateMap->constEnd())
        Assign(found.value());
}

void TSongListRenderer::StoreState(TModelItem* Item)
{
    if (!StateMap || !Item)
        return;
    (*StateMap)[Item].Assign(*this);
}

int TSongListRenderer::GetRowPitch() const
{
    return gLineHeight - 1;
}

int TSongListRenderer::GetAlbumRowHeight() const
{
    return RenderMode == 3 ? gCaptionHeight * 5 : gLineHeight;
}

bool TSongListRenderer::IsLatestAlbum(TModelItem* Item, bool MatchTitles) const
{
    TAlbum* latest = services_.GetLatestAlbum();
    if (!latest || !Item)
        return false;
    auto* album = dynamic_cast<TAlbum*>(Item);
    // Title comparison applies only to various-artists albums; everything else must be the very
    // same object.
    if (!MatchTitles || !album || !album->VariousArtists)
        return Item == latest;
    return album->Title.compare(latest->Title, Qt::CaseInsensitive) == 0;
}

TRenderFlags TSongListRenderer::EffectiveOptions(TRenderFlags Options) const
{
    return Options.Has(render_flag::kDefaults) ? DefaultOptions : Options;
}
