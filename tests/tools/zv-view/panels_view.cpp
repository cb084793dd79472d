/*
 * Shows a playlist panel and an artist panel side by side in the test host's window and reports on
 * them as text. The constructor groups the albums, restores the panels' settings and tabs, gives
 * an empty panel something to show, and registers painters, menu and key handler with the host. On
 * each redraw the painters ask the view for their panel's place, so the layout follows the window.
 * State and Command read the panels for the driving test. The destructor withdraws what the host
 * was given before it saves and frees the panels.
 */
#include "tests/tools/zv-view/panels_view.h"

#include "audio/song_in_play.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/files/winamp_playlist.h"
#include "library/filters/set_filters.h"
#include "library/groups/compilation_list.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "tests/support/view_host.h"
#include "tests/tools/zv-view/commands.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/list_metrics.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"

#include <QDir>
#include <QLineEdit>

namespace zv::view {
namespace {

// The gap between the panels and the edges of the client area.
constexpr int kPanelsMargin = 10;
// A panel's number: it goes to the renderer, ends the panel's keys in State and is the argument of
// commands that ask about one panel.
constexpr int kPlaylistKind = 0;
constexpr int kArtistKind = 1;

// The same hexadecimal form as the value and param of the "elem" lines, so that a test can compare
// the two as text.
QString panelPointerText(const void* p)
{
    return QStringLiteral("0x%1").arg(quintptr(p), 0, 16);
}

QString panelRectText(const vcl::TRect& r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

// One panel painted in the host's redraws, with its tab column and body, registering its
// elements; its rectangle comes from the view's layout at each paint.
class PanelPainter final : public TTheaterView {
public:
    // The panel is held by reference, so this view must leave the host's redraws before the panel
    // is freed.
    PanelPainter(zv::test::ViewHost& host, TCompilationRenderer& panel, std::function<vcl::TRect()> place)
        : TTheaterView(host), panel_(panel), place_(std::move(place))
    {}
    void Paint(vcl::TCanvas&, const vcl::TRect& Rect) override
    {
        vcl::TRect painted;
        panel_.Paint(Services.OffscreenBitmap(), true, Rect, place_(),
                     TRenderFlags {TCompilationRenderer::kPaintTabs, TCompilationRenderer::kPaintBody}, true,
                     painted);
    }

private:
    TCompilationRenderer& panel_;
    std::function<vcl::TRect()> place_;
};

// The window's "mnPlaylist" items by their Tags, which the playlist panel takes as its commands.
struct PlaylistMenuItem {
    const char* name;
    const char* caption;
    // Becomes the Value of the element given to PlaylistMenuCommand: a click on "Rename Playlist"
    // arrives there as 6.
    int tag;
    // Whether the item starts out visible; of the table's items only "Save" starts hidden.
    bool visible;
};
constexpr PlaylistMenuItem kPlaylistMenuItems[] = {
    {"mnAddPlaylist", "Add Playlist..", 1, true},
    {"mnImportPlaylist", "Import Playlist...", 9, true},
    {"mnSavePlaylist", "Save", 2, false},
    {"mnNewPlaylist", "New Playlist", 3, true},
    {"mnRemovePlaylist", "Remove Playlist", 4, true},
    {"mnDeletePlaylist", "Delete Playlist from Disk", 5, true},
    {"mnRenamePlaylist", "Rename Playlist", 6, true},
    {"mnClearPlaylist", "Remove all Songs", 7, true},
    {"mnExportPlaylist", "Export Playlist...", 8, true},
};

class PanelsView final : public ShownView {
public:
    PanelsView(zv::test::ViewHost& host, const std::vector<TAlbum*>& albums) : host_(host), albums_(albums)
    {
        // The panels' folders; the queue folder gives the playlist panel its second tab.
        for (const QString& folder : {gMyFolder, gPlaylistsDir, gQueueDir, gQuickPlaylistsDir, gDataDir})
            QDir().mkpath(folder);
        // An album that already has an artist group is passed over, so that it is not grouped
        // twice.
        for (TAlbum* album : albums_)
            if (!album->ArtistGroup)
                gArtistCompilations->AddAlbum(album);
        // Playlists are read and written as M3U files, as in the theater.
        ConnectPlaylistFiles();

        playlist_ = std::make_unique<TCompilationRenderer>(host, kPlaylistKind, QStringLiteral("Playlist"),
                                                           TRenderFlags {1, 10, 12, 18}, 5);
        artist_ = std::make_unique<TCompilationRenderer>(host, kArtistKind, QStringLiteral("Preview"),
                                                         TRenderFlags {1, 10, 11, 18}, 4);
        // Each panel has its own settings name and tab file, so that the two do not overwrite each
        // other's state.
        playlist_->LoadSettings(*gSettings, QStringLiteral("Playlist"), tabFile(kPlaylistKind), QString(),
                                true);
        artist_->LoadSettings(*gSettings, QStringLiteral("Preview"), tabFile(kArtistKind), QString(), false);
        playlist_->UpdateDimming();
        artist_->UpdateDimming();
        // When the first tab holds no entry, an unnamed playlist is made in the active tab.
        if (playlist_->GetHistory(0)->GetCount() == 0)
            playlist_->NewPlaylist(QString(), playlist_->GetActiveHistory(), true);
        // The artist panel opens on the first album unless its restored tab already shows a
        // compilation with members; without any albums it stays as it was loaded.
        const TCompilation* shown = artist_->GetShownCompilation();
        if ((!shown || shown->Members->Count() == 0) && !albums_.empty())
            artist_->ShowAlbum(albums_.front(), false, true, false, nullptr);
        // The host gets a plain pointer and no ownership; the destructor sets it back to null
        // before the panel goes.
        host.PlaylistRenderer = playlist_.get();
        makePlaylistMenu();
        // The window's album search box shares the playlist panel's key handler.
        host.AlbumSearchEdit()->OnKeyUp = [this](vcl::TComponent* sender, int& key, vcl::TShiftState shift) {
            playlist_->RenameBoxKeyUp(sender, key, shift);
        };

        playlistPainter_
            = std::make_unique<PanelPainter>(host, *playlist_, [this] { return placeOf(kPlaylistKind); });
        artistPainter_
            = std::make_unique<PanelPainter>(host, *artist_, [this] { return placeOf(kArtistKind); });
        // The views are added last, once the panels have their content and the menu exists, as any
        // redraw from here on paints them.
        host.AddView(*playlistPainter_);
        host.AddView(*artistPainter_);
    }

    // The order matters: first no redraw may reach the panels, then their elements and the host's
    // pointers and handler go, then the settings are saved while the panels still exist, and only
    // then are the panels freed.
    ~PanelsView() override
    {
        host_.RemoveView(*playlistPainter_);
        host_.RemoveView(*artistPainter_);
        // Elements that the panels registered, a pressed or repeating one included, are dropped
        // here so that none outlives its panel. The manager is a global and is tested for null
        // first.
        if (gElemManager) {
            gElemManager->RepeatElem.reset();
            gElemManager->ClearPressed();
            gElemManager->ResetElems(false);
        }
        host_.PlaylistRenderer = nullptr;
        // The host's map holds a plain pointer to the menu, so the entry is erased before the menu
        // is freed.
        host_.Menus.erase(QStringLiteral("mnPlaylist"));
        playlistMenu_.reset();
        host_.AlbumSearchEdit()->OnKeyUp = nullptr;
        playlist_->SaveSettings(*gSettings, false);
        artist_->SaveSettings(*gSettings, false);
        artist_.reset();
        playlist_.reset();
    }

    // Builds the "key=value" words that "await" searches. Keys of a panel end in its number:
    // "await focus1 3" waits until the artist panel's focus index is 3. The keys of the search and
    // rename boxes have no number. Values must not contain blanks, as a blank ends a value there.
    QString State() const override
    {
        QStringList parts;
        for (const int kind : {kPlaylistKind, kArtistKind}) {
            const TCompilationRenderer& p = panel(kind);
            const TCompilation* shown = p.GetShownCompilation();
            const TAlbumHistory* tab = p.GetHistory(p.GetActiveHistory());
            const auto add = [&](const char* name, long long value) {
                parts << QStringLiteral("%1%2=%3").arg(QLatin1String(name)).arg(kind).arg(value);
            };
            add("tabs", p.GetHistoryCount());
            add("tab", p.GetActiveHistory());
            add("entries", tab ? tab->GetCount() : 0);
            add("albums", shown ? shown->Members->Count() : 0);
            add("songs", shown ? shown->Songs->Count() : 0);
            add("focus", p.PrimaryInfo->GetFocusIndex());
            add("selected", p.PrimaryInfo->SelectedAlbums->GetCount());
            add("mode", p.GetRenderMode());
            add("rating", p.Options.Has(TCompilationRenderer::kOptionRating) ? 1 : 0);
            add("speaker", p.Options.Has(TCompilationRenderer::kOptionSpeaker) ? 1 : 0);
            add("excluded", p.SongList->ExcludedSongs->GetCount());
            add("rows", p.AlbumRowsPainted);
            add("first", p.FirstVisibleAlbumRow);
            // The position among all library songs, counted as the "library" command lists them,
            // not the position in the panel.
            add("play", libraryIndex(host_.GetSongInPlay(kind)));
        }
        const vcl::TEdit* search = host_.AlbumSearchEdit();
        // "search" tells the box's own switches, while "searchshown" asks the Qt widget, which
        // counts as visible only when its parents are shown too.
        parts << QStringLiteral("search=%1").arg(search->Enabled() && search->Visible() ? 1 : 0)
              << QStringLiteral("searchtag=%1").arg(search->Tag)
              << QStringLiteral("searchshown=%1").arg(search->Edit()->isVisible() ? 1 : 0);
        const vcl::TEdit* rename = host_.FilenameEdit();
        parts << QStringLiteral("rename=%1").arg(rename->Enabled() && rename->Visible() ? 1 : 0);
        return parts.join(QLatin1Char(' '));
    }

    // Each known command prints one line and answers true, upon which the serving loop redraws the
    // window, even after a mere query.
    bool Command(const QString& Name, const QString& Argument) override
    {
        // Text that is no number gives 0, so a missing argument means the playlist panel.
        const int kind = Argument.toInt();
        if (Name == QLatin1String("where")) {
            const TCompilationRenderer& p = panel(kind);
            // The tab column's rectangle is put together from two: its sides and bottom are those
            // of TabRect, its top is that of the panel. Both come from the panel's painting, which
            // Run has done once before it serves commands.
            const vcl::TRect tabs {p.TabRect.Left, p.LastPanelRect.Top, p.TabRect.Right, p.TabRect.Bottom};
            Print(QStringLiteral("where %1 panel=%2 tabs=%3")
                      .arg(kind)
                      .arg(panelRectText(p.LastPaintedRect), panelRectText(tabs)));
        } else if (Name == QLatin1String("songs")) {
            QStringList line {QStringLiteral("songs %1").arg(kind)};
            // The song is added before the test for a next one, so the last song is listed too and
            // the iterator is not moved past it. Without an iterator the answer is just "songs"
            // and the panel's number.
            if (auto songs = panel(kind).CreateSongIterator())
                for (TSong* song = songs->CurrentSong(); song; song = songs->NextSong(1)->CurrentSong()) {
                    line << panelPointerText(song);
                    if (songs->HasNoNext())
                        break;
                }
            Print(line.join(QLatin1Char(' ')));
        } else if (Name == QLatin1String("albums")) {
            QStringList line {QStringLiteral("albums %1").arg(kind)};
            // With no compilation shown the line ends after the panel's number.
            if (const TCompilation* shown = panel(kind).GetShownCompilation())
                for (int i = 0; i < shown->Members->Count(); ++i)
                    line << panelPointerText(shown->Members->GetAlbum(i));
            Print(line.join(QLatin1Char(' ')));
        } else if (Name == QLatin1String("library")) {
            // Songs come album by album in the order libraryIndex counts them, so the first
            // pointer belongs to index 0.
            QStringList line {QStringLiteral("library")};
            for (const TAlbum* album : albums_)
                for (int i = 0; i < album->Songs->Count(); ++i)
                    line << panelPointerText(album->Songs->GetSong(i));
            Print(line.join(QLatin1Char(' ')));
        } else if (Name == QLatin1String("namebox")) {
            // The rectangle is printed whether or not the box is open; "rename" in State tells
            // that.
            const vcl::TEdit* box = host_.FilenameEdit();
            Print(QStringLiteral("namebox ")
                  + panelRectText(vcl::Rect(box->Left(), box->Top(), box->Left() + box->Width(),
                                            box->Top() + box->Height())));
        } else if (Name == QLatin1String("playlist")) {
            // Nothing follows the word when no compilation is shown or it has no playlist file.
            const TCompilation* shown = playlist_->GetShownCompilation();
            Print(QStringLiteral("playlist ") + (shown ? shown->PlaylistFile : QString()));
        } else if (Name == QLatin1String("search")) {
            // As the window opens its album search box for typing: shown, enabled, focused.
            vcl::TEdit* box = host_.AlbumSearchEdit();
            // The same Tag that State reports as "searchtag".
            box->Tag = 1;
            box->SetEnabled(true);
            box->SetVisible(true);
            box->Edit()->setFocus();
            Print(QStringLiteral("search ")
                  + panelRectText(vcl::Rect(box->Left(), box->Top(), box->Left() + box->Width(),
                                            box->Top() + box->Height())));
        } else {
            return false;
        }
        return true;
    }

private:
    static QString tabFile(int kind)
    {
        return QDir(gMyFolder).filePath(kind == kPlaylistKind ? QStringLiteral("Playlist.mph")
                                                              : QStringLiteral("Preview.mph"));
    }

    // Every number other than the artist panel's selects the playlist panel, so an unknown one
    // still gets an answer.
    TCompilationRenderer& panel(int kind) const { return kind == kArtistKind ? *artist_ : *playlist_; }

    // The place of the song in play of the deck among the library's songs, -1 for none.
    long long libraryIndex(const TSongInPlay* inPlay) const
    {
        // The index runs on across albums: with albums of 3 and 4 songs, the second song of the
        // second album has index 4. A song in play that is not in the library, or no song at all,
        // ends at -1.
        long long index = 0;
        for (const TAlbum* album : albums_)
            for (int i = 0; i < album->Songs->Count(); ++i, ++index)
                if (inPlay && album->Songs->GetSong(i) == inPlay->Song)
                    return index;
        return -1;
    }

    // The window's playlist menu, which the playlist panel's title bar and tabs pop up.
    void makePlaylistMenu()
    {
        playlistMenu_ = std::make_unique<vcl::TPopupMenu>(&host_.Form());
        playlistMenu_->Name = QStringLiteral("mnPlaylist");
        for (const PlaylistMenuItem& entry : kPlaylistMenuItems) {
            // As usual in the VCL, the item is made with the menu as its owner, so it is not
            // deleted here.
            auto* item = new vcl::TMenuItem(playlistMenu_.get());
            item->Name = QLatin1String(entry.name);
            item->SetCaption(QLatin1String(entry.caption));
            item->Tag = entry.tag;
            item->SetVisible(entry.visible);
            // The panel takes its commands as an element, so the clicked item's Tag is wrapped in
            // a temporary one that lives only for the call. The handler uses playlist_, so the
            // menu must go before the panel, as the destructor sees to.
            item->OnClick = [this](vcl::TComponent* sender) {
                TElem command;
                command.Value = static_cast<vcl::TMenuItem*>(sender)->Tag;
                playlist_->PlaylistMenuCommand(&command);
            };
            playlistMenu_->Items()->Add(item);
        }
        host_.Menus[playlistMenu_->Name] = playlistMenu_.get();
    }

    // The playlist panel on the left with its tab column to its right, the artist panel on the
    // right with its tab column to its left, each column W wide and 2M from its panel.
    vcl::TRect placeOf(int kind) const
    {
        const vcl::TRect client = host_.GetClientRect();
        const int middle = client.Width() / 2;
        // How far each panel stays from the middle: a gap of two spacings, the tab column, and
        // half a spacing. With a client 800 wide, a spacing of 8 and a column of 40, reach is 16 +
        // 40 + 4 = 60: the playlist panel spans 10 to 340, the artist panel 460 to 790, and the
        // two columns end 8 apart around 400.
        const int reach = 2 * gSpacing + gColumnWidth + gSpacing / 2;
        if (kind == kPlaylistKind)
            return vcl::Rect(client.Left + kPanelsMargin, client.Top + kPanelsMargin, middle - reach,
                             client.Bottom - kPanelsMargin);
        return vcl::Rect(middle + reach, client.Top + kPanelsMargin, client.Right - kPanelsMargin,
                         client.Bottom - kPanelsMargin);
    }

    // Not owned; it must outlive this view, whose destructor still uses it.
    zv::test::ViewHost& host_;
    // A copy of the list, but the albums themselves belong to the library and must stay alive as
    // long as the view.
    std::vector<TAlbum*> albums_;
    std::unique_ptr<TCompilationRenderer> playlist_;
    std::unique_ptr<TCompilationRenderer> artist_;
    // The painters are still there when the destructor's body frees the panels they refer to; this
    // is harmless only because they have left the host by then.
    std::unique_ptr<PanelPainter> playlistPainter_;
    std::unique_ptr<PanelPainter> artistPainter_;
    // The host's Menus map points to this menu under its name.
    std::unique_ptr<vcl::TPopupMenu> playlistMenu_;
};

}  // namespace

// The caller owns the view and must destroy it before the host and the albums.
std::unique_ptr<ShownView> MakePanelsView(zv::test::ViewHost& host, const std::vector<TAlbum*>& albums)
{
    return std::make_unique<PanelsView>(host, albums);
}

}  // namespace zv::view
