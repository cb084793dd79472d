#include "tests/tools/zv-view/shown_views.h"

#include "drawing/elems.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song_list.h"
#include "tests/support/view_host.h"
#include "theater/views/album_card_view.h"
#include "theater/views/song_list_view.h"

namespace zv::view {
namespace {

// Takes a view out of the host's redraws, with the registry's pressed, hovered and repeating
// copies of its elements, which call into the view.
void hide(zv::test::ViewHost& host, TTheaterView& view)
{
    host.RemoveView(view);
    if (gElemManager) {
        gElemManager->RepeatElem.reset();
        gElemManager->ClearPressed();
        gElemManager->ResetElems(false);
    }
}

// The album information card of the first album, as the theater window shows it.
class CardView final : public ShownView {
public:
    CardView(zv::test::ViewHost& host, TAlbum* album) : host_(host), card_(host)
    {
        card_.Album = album;
        host.AddView(card_);
    }
    ~CardView() override { hide(host_, card_); }

    QString State() const override
    {
        return card_.Album != nullptr ? QStringLiteral("album=\"%1\"").arg(card_.Album->Title)
                                      : QStringLiteral("album=none");
    }

private:
    zv::test::ViewHost& host_;
    TAlbumCardView card_;
};

// Every song of the library in one song-list view: numbers, times, speaker, rating and lyrics
// columns, scrolled by its navigation bar and the wheel; the stars go to the window.
class SongsView final : public ShownView {
public:
    SongsView(zv::test::ViewHost& host, const std::vector<TAlbum*>& albums)
        : host_(host), source_(QStringLiteral("songs"), QString()), list_(host, &source_, 1)
    {
        for (TAlbum* album : albums)
            source_.AddAlbum(album);
        host.AddView(list_);
    }
    ~SongsView() override
    {
        hide(host_, list_);
        // The albums are the library's.
        source_.Members->Clear();
        source_.Songs->Clear();
    }

    QString State() const override
    {
        const TSongListRenderer& list = list_.List;
        return QStringLiteral("top=%1 rows=%2 count=%3")
            .arg(list.TopIndex)
            .arg(list.RowsPainted)
            .arg(list.SongRows + list.HeaderRows);
    }

private:
    zv::test::ViewHost& host_;
    TCompilation source_;
    TSongListView list_;
};

}  // namespace

QStringList KnownViews()
{
    return {QStringLiteral("card"), QStringLiteral("songs")};
}

bool IsKnownView(const QString& name)
{
    return KnownViews().contains(name);
}

std::unique_ptr<ShownView> MakeView(const QString& name, zv::test::ViewHost& host,
                                    const std::vector<TAlbum*>& albums)
{
    if (name == QLatin1String("card"))
        return std::make_unique<CardView>(host, albums.empty() ? nullptr : albums.front());
    if (name == QLatin1String("songs"))
        return std::make_unique<SongsView>(host, albums);
    return nullptr;
}

}  // namespace zv::view
