#include "tests/tools/zv-view/shown_views.h"

#include "drawing/elems.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/timer.h"
#include "tests/support/view_host.h"
#include "tests/tools/zv-view/browser_history.h"
#include "tests/tools/zv-view/commands.h"
#include "theater/views/album_browser.h"
#include "theater/views/album_browser_window.h"
#include "theater/views/album_card_view.h"
#include "theater/views/song_list_view.h"
#include "theater/views/view_elems.h"

#include <QMouseEvent>

#include <algorithm>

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

// Hands every mouse move over the surface to a callback before the host's own handling, as
// the theater window tells its album browser of each move.
class BrowserMouseMoves final : public QObject {
public:
    BrowserMouseMoves(QWidget* surface, std::function<void(const vcl::TPoint&)> onMove)
        : onMove_(std::move(onMove))
    {
        surface->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove)
            onMove_(static_cast<QMouseEvent*>(event)->position().toPoint());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const vcl::TPoint&)> onMove_;
};

// The album browser over the library's albums shown through the window's filters and order,
// with its navigation history (BrowserHistory, whose commands it takes). The page buttons and
// the badges are on; the wheel scrolls by one album; resting on a cover previews its songs over
// it after the window's hover delay; the resize handle lies just above the browser, as the
// window registers it, and with the mirror off steps through the caption rows into song lists;
// what the browser adds to the playlist is printed and kept.
class BrowserView final : public ShownView, private TAlbumBrowserWindow {
public:
    BrowserView(zv::test::ViewHost& host, const std::vector<TAlbum*>& albums)
        : host_(host), history_(albums), albumInfo_(nullptr), painter_(host, *this)
    {
        host.BrowserPart = this;
        browser_ = std::make_unique<TAlbumBrowser>(host);
        browser_->AlbumCount = history_.ShownCount();
        browser_->PreviewTracksOnCover = true;
        // Without the mirror the resize handle steps through the caption rows into song lists.
        browser_->Mirror = false;
        const TTheaterColorScheme& scheme = host.ColorScheme();
        browser_->BackColor = scheme.clrMain.Color;
        browser_->TextColor = scheme.clrMain.Font.Color;
        browser_->BandColor = scheme.clrMain.Color;
        browser_->BandTextColor = scheme.clrMain.Font.Color;
        browser_->MirrorTextColor = scheme.clrMain.Font.Color;
        browser_->ScrollControlsColor = scheme.clrMain.Font.Color;
        moves_ = std::make_unique<BrowserMouseMoves>(
            &host.Surface(), [this](const vcl::TPoint& p) { browser_->MouseMoved(p.x(), p.y()); });
        host.AddView(painter_);
    }
    ~BrowserView() override
    {
        moves_.reset();
        albumInfo_.SetEnabled(false);
        hide(host_, painter_);
        browser_.reset();
        host_.BrowserPart = nullptr;
    }

    bool Command(const QString& Name, const QString& Argument) override
    {
        if (!history_.Command(Name, Argument))
            return false;
        browser_->AlbumCount = history_.ShownCount();
        return true;
    }

    QString State() const override
    {
        const TAlbum* first = history_.Iterator()->CurrentAlbum();
        const TAlbumBrowser& b = *browser_;
        return QStringLiteral("first=\"%1\" index=%2 loop=%3 visible=%4 playlist=%5 playlistsongs=%6 "
                              "preview=%7 songs=%8 artistrow=%9 albumrow=%10 cysongs=%11 handle=%12 "
                              "customalbums=%13 customsongs=%14")
            .arg(first ? first->Title : QString())
            .arg(history_.Iterator()->GetIndex())
            .arg(int(b.InScrollLoop))
            .arg(b.VisibleAlbums.size())
            .arg(playlist_.size())
            .arg(playlistSongs_)
            .arg(b.SlotIndexOf(b.PreviewAlbum))
            .arg(int(b.ShowSongs))
            .arg(int(b.ShowArtistInfo))
            .arg(int(b.ShowAlbumInfo))
            .arg(b.CYSongs)
            .arg(handleRect().Top)
            .arg(customAlbums_.size())
            .arg(customSongs_.size());
    }

private:
    // Paints the browser in the host's redraws, and the resize handle above it.
    class Painter final : public TTheaterView {
    public:
        Painter(zv::test::ViewHost& host, BrowserView& owner) : TTheaterView(host), owner_(owner) {}
        void Paint(vcl::TCanvas& Canvas, const vcl::TRect&) override
        {
            int amount = 0;
            TAlbumBrowser& browser = *owner_.browser_;
            browser.Paint(Canvas, Services.OffscreenBitmap(), amount);
            if (gElemManager)
                gElemManager->AddPressElem(owner_.handleRect(), QString(), kResizeHandleId,
                                           TElemEvent::Of<&TAlbumBrowser::DragHandleBegin>(&browser), 0, 0,
                                           vcl::crSizeNS);
        }

    private:
        BrowserView& owner_;
    };

    static constexpr int kResizeHandleId = 0;
    static constexpr int kResizeHandleHeight = 6;
    // The window's hover delay before a cover's songs show (its spin box's first value).
    static constexpr int kHoverDelayMs = 1500;

    vcl::TRect handleRect() const
    {
        const vcl::TRect& b = browser_->BrowserRect;
        return vcl::Rect(b.Left, b.Top - kResizeHandleHeight, b.Right, b.Top);
    }

    TAlbumListIterator* GetCurrentAlbumIterator() override { return history_.Iterator(); }
    int GetSortIndex() override { return history_.SortIndex(); }
    TNavHistory* GetNavHistory() override { return history_.History(); }
    bool IsOptionOn(const QString& Name) override { return Name != QLatin1String("cbABScrollingOneWay"); }
    int GetStartDirectoryCount() override { return 1; }
    int GetHoverDelay() override { return kHoverDelayMs; }
    vcl::TTimer* tmAlbumInfo() override { return &albumInfo_; }
    // Each step of the row's slide, by its albums: a held scroll button's loop takes no command
    // until the button is up, so a run counts its steps in what the view prints.
    void SetAutoScrollAmount(int Amount) override { Print(QStringLiteral("scroll step %1").arg(Amount)); }
    void AddAlbumToPlaylist(TAlbum* Album) override
    {
        playlist_.push_back(Album);
        const int songs = Album->Songs ? Album->Songs->Count() : 0;
        playlistSongs_ += songs;
        Print(QStringLiteral("playlist add \"%1\" songs=%2").arg(Album->Title).arg(songs));
    }
    // The artist panel's stand-ins until the theater window joins the browser to the panel: its
    // compilation takes the albums of the album rows' playlist buttons, a song's playlist button
    // adds the song to it or takes it out again, and a wheel turn over the playing row, which
    // seeks there, is only told (the viewer plays nothing).
    void AddAlbumToCustomPlaylist(TAlbum* Album) override
    {
        customAlbums_.push_back(Album);
        Print(QStringLiteral("custom playlist add \"%1\"").arg(Album->Title));
    }
    TElemEvent GetSongPlaylistButtonHandler() override
    {
        return TElemEvent::Of<&BrowserView::songPlaylistButton>(this);
    }
    TElemWheelEvent GetSeekWheelHandler() override
    {
        return TElemWheelEvent::Of<&BrowserView::seekWheel>(this);
    }
    void songPlaylistButton(TElem* Elem, int, int)
    {
        TSong* song = ElemObject<TSong>(Elem->Value);
        if (!song)
            return;
        const auto found = std::find(customSongs_.begin(), customSongs_.end(), song);
        const bool adding = found == customSongs_.end();
        if (adding)
            customSongs_.push_back(song);
        else
            customSongs_.erase(found);
        Print(QStringLiteral("custom playlist %1 song \"%2\"")
                  .arg(adding ? QStringLiteral("add") : QStringLiteral("remove"), song->Title()));
    }
    void seekWheel(TElem* Elem, bool Up, unsigned, const vcl::TPoint&)
    {
        const TSong* song = ElemObject<TSong>(Elem->Value);
        Print(QStringLiteral("seek %1 \"%2\"")
                  .arg(Up ? QStringLiteral("back") : QStringLiteral("forward"),
                       song ? song->Title() : QString()));
    }
    void PreviewAlbum(TElem*, TAlbum* Album, int SongIndex) override
    {
        Print(QStringLiteral("preview \"%1\" from %2").arg(Album->Title).arg(SongIndex));
    }
    TElemWheelEvent GetBrowserWheelHandler() override
    {
        return TElemWheelEvent::Of<&BrowserView::wheel>(this);
    }
    void wheel(TElem*, bool Up, unsigned, const vcl::TPoint&)
    {
        browser_->ScrollBy(history_.Iterator(), Up ? -1 : 1, 0);
    }

    zv::test::ViewHost& host_;
    BrowserHistory history_;
    // Made before the browser, which sets its handler.
    vcl::TTimer albumInfo_;
    std::unique_ptr<TAlbumBrowser> browser_;
    Painter painter_;
    std::unique_ptr<BrowserMouseMoves> moves_;
    std::vector<TAlbum*> playlist_;
    int playlistSongs_ = 0;
    std::vector<TAlbum*> customAlbums_;
    std::vector<TSong*> customSongs_;
};

}  // namespace

QStringList KnownViews()
{
    return {QStringLiteral("card"), QStringLiteral("songs"), QStringLiteral("browser")};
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
    if (name == QLatin1String("browser"))
        return std::make_unique<BrowserView>(host, albums);
    return nullptr;
}

}  // namespace zv::view
