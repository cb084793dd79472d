#include "tests/tools/zv-view/shown_views.h"

#include "drawing/elems.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song_list.h"
#include "tests/support/view_host.h"
#include "theater/views/album_renderer.h"
#include "theater/views/list_metrics.h"
#include "theater/views/render_flags.h"
#include "theater/views/song_list_renderer.h"

namespace zv::view {
namespace {

// The views as the host shows them: each a theater view that the host's redraw paints.
class HostedView : public TTheaterView, public ShownView {
public:
    explicit HostedView(zv::test::ViewHost& host) : TTheaterView(host), host_(host) { host.AddView(*this); }
    // The registry's pressed, hovered and repeating copies of the view's elements call into
    // the view: they go with it.
    ~HostedView() override
    {
        host_.RemoveView(*this);
        if (gElemManager) {
            gElemManager->RepeatElem.reset();
            gElemManager->ClearPressed();
            gElemManager->ResetElems(false);
        }
    }

    void Paint(vcl::TCanvas& Canvas, const vcl::TRect& Rect) override { paint(Canvas, inset(Rect)); }

protected:
    virtual void paint(vcl::TCanvas& canvas, const vcl::TRect& rect) = 0;
    static vcl::TRect inset(const vcl::TRect& rect)
    {
        return vcl::Rect(rect.Left + gSpacing, rect.Top + gSpacing, rect.Right - gSpacing, rect.Bottom - gSpacing);
    }

    zv::test::ViewHost& host_;
};

// The album information card of the first album, in the song colours and font with the main
// text colour as highlight, as the theater window paints it.
class CardView final : public HostedView {
public:
    CardView(zv::test::ViewHost& host, TAlbum* album) : HostedView(host), renderer_(host), album_(album)
    {
        const TTheaterColorScheme& colors = host.ColorScheme();
        renderer_.Font = colors.clrSongs.Font;
        renderer_.SetColors(colors.clrSongs.Color, colors.clrSongs.Font.Color, colors.clrMain.Font.Color);
    }

    QString State() const override
    {
        return album_ != nullptr ? QStringLiteral("album=\"%1\"").arg(album_->Title) : QStringLiteral("album=none");
    }

private:
    void paint(vcl::TCanvas& canvas, const vcl::TRect& rect) override { renderer_.Paint(album_, canvas, rect); }

    TAlbumRenderer renderer_;
    TAlbum* album_;
};

// Every song of the library in one list with numbers, times, speaker, rating and lyrics
// columns, scrolled by its navigation bar; the stars go to the window's rating handler.
class SongsView final : public HostedView {
public:
    SongsView(zv::test::ViewHost& host, const std::vector<TAlbum*>& albums, bool slides)
        : HostedView(host), source_(QStringLiteral("songs"), QString()),
          list_(host, nullptr, TRenderFlags {10, 13, 14, 17, 18})
    {
        for (TAlbum* album : albums)
            source_.AddAlbum(album);
        const TTheaterColorScheme& colors = host.ColorScheme();
        list_.SongSource = &source_;
        list_.Deck = 1;
        list_.AnimateScroll = slides;
        list_.BackColor = colors.clrSongs.Color;
        list_.SongBackColor = colors.clrSongs.Color;
        list_.TextColor = colors.clrSongs.Font.Color;
        list_.HeaderBackColor = colors.clrSongHeader.Color;
        list_.HeaderTextColor = colors.clrSongHeader.Font.Color;
        list_.AlbumTextColor = colors.clrSongHeader.Font.Color;
        list_.HighlightColor = colors.clrRating.Font.Color;
        list_.OnScrollClick = TElemEvent::Of<&TSongListRenderer::ScrollClick>(&list_);
        list_.OnRatingClick
            = TElemEvent::Of<&TTheaterViewServices::RatingClick>(static_cast<TTheaterViewServices*>(&host));
    }
    ~SongsView() override
    {
        // The albums are the library's.
        source_.Members->Clear();
        source_.Songs->Clear();
    }

    QString State() const override
    {
        return QStringLiteral("top=%1 rows=%2 count=%3")
            .arg(list_.TopIndex)
            .arg(list_.RowsPainted)
            .arg(list_.SongRows + list_.HeaderRows);
    }

private:
    void paint(vcl::TCanvas& canvas, const vcl::TRect& rect) override
    {
        vcl::TRect painted;
        list_.DrawSongs(canvas, &source_, nullptr, rect, TRenderFlags {0}, true, painted);
    }

    TCompilation source_;
    TSongListRenderer list_;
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

std::unique_ptr<ShownView> MakeView(const QString& name, zv::test::ViewHost& host, const std::vector<TAlbum*>& albums,
                                    bool slides)
{
    if (name == QLatin1String("card"))
        return std::make_unique<CardView>(host, albums.empty() ? nullptr : albums.front());
    if (name == QLatin1String("songs"))
        return std::make_unique<SongsView>(host, albums, slides);
    return nullptr;
}

}  // namespace zv::view
