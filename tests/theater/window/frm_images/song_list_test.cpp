// The song-list panels' menu mnSongList through the real theater window, offscreen, over three
// albums of two artists: the panel's menu button opens it, the items show the panel's switches
// as check marks and hide what the button's menu leaves out, and each item a user can choose
// acts on the panel that opened the menu.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/drag.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "theater/dialogs/power_selection.h"
#include "theater/views/album_browser.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/song_list_renderer.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/playback/commands.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

// Named: the unity build joins this file with the other window tests.
namespace song_list_menu_test {

using zv::test::pumpUntil;

// The menu buttons' element ids: the panel's help id 135 plus its kind.
constexpr int kPlaylistMenuButton = 135;
constexpr int kArtistMenuButton = 136;

QStringList songTitlesOf(const TAlbum& album)
{
    QStringList titles;
    for (int i = 0; i < album.Songs->Count(); ++i)
        titles.append(album.Songs->GetSong(i)->Title());
    return titles;
}

QStringList albumTitlesOf(const TCompilation& compilation)
{
    QStringList titles;
    for (int i = 0; i < compilation.Members->Count(); ++i)
        titles.append(compilation.Members->GetAlbum(i)->GetTitleText());
    return titles;
}

class FrmImagesSongListTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        drags.Detects = false;
        root = zv::test::TempEnv::root() + QStringLiteral("/song-list-music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        // Track order and title order differ on the first album.
        const struct {
            const char* folder;
            QStringList files;
        } albums[] = {
            {"Amber - First", {QStringLiteral("01 Zulu.wav"), QStringLiteral("02 Alpha.wav")}},
            {"Amber - Second", {QStringLiteral("01 Mike.wav")}},
            {"Blue - Third", {QStringLiteral("01 Kilo.wav")}},
        };
        for (const auto& album : albums) {
            const QString folder = root + QLatin1Char('/') + QLatin1String(album.folder);
            QDir().mkpath(folder);
            for (const QString& file : album.files)
                zv::test::writeAll(folder + QLatin1Char('/') + file, zv::test::toneWav(22050));
        }
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
    }
    void TearDown() override
    {
        window.reset();
        clock.reset();
        QDir(root).removeRecursively();
    }

    // A new window, shown, its library scanned, and the first album previewed in the artist
    // panel by a click on its cover.
    void open()
    {
        ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, 3));
        first = album("Amber - First");
        ASSERT_NE(first, nullptr);
        pump.Click(surface(), browser().CoverRectOf(first).ToQRect().center());
        ASSERT_EQ(artist().GetActiveInfoSet()->FocusedAlbum, first);
        // From here the clock stands still unless the test moves it.
        clock = std::make_unique<vcl::FakeClock>(1000000);
    }
    TAlbumBrowser& browser() const { return *window->AlbumBrowser(); }
    QWidget* surface() const { return &window->Surface(); }
    TCompilationRenderer& artist() const { return *window->Renderer(TRendererId::Preview); }
    TCompilationRenderer& playlist() const { return *window->Renderer(TRendererId::Playlist); }
    TAlbum* album(const char* folder) const
    {
        for (TAlbum* a : browser().VisibleAlbums)
            if (a->Folder.endsWith(QLatin1String(folder)))
                return a;
        return nullptr;
    }
    vcl::TMenuItem* item(const char* name) const
    {
        return window->Parts().mnSongList()->Items()->FindByName(QLatin1String(name));
    }
    // A click on the panel's menu button, the menu answered with the item (empty: dismissed);
    // false when the button is not on the screen or the menu did not open.
    bool clickMenuButton(int button, const QString& choice)
    {
        clock->Advance(TTheaterMouse::kPopupCloseSwallowMs);
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        const TElem* element = gElemManager->FindElemById(button);
        if (!element)
            return false;
        const std::size_t asked = prompt.Asked().size();
        prompt.PopupAnswers.push_back(choice);
        pump.Click(surface(), element->Rect.ToQRect().center());
        return prompt.Asked().size() > asked && prompt.Asked()[asked].kind == QStringLiteral("popup")
            && prompt.Asked()[asked].text == QStringLiteral("mnSongList");
    }

    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    // A press on a cover waits for a drag to begin: here the pointer never moves off.
    vcl::FakeDragSource drags;
    vcl::ScriptedPrompt prompt;
    std::unique_ptr<vcl::FakeClock> clock;
    QString root;
    std::unique_ptr<TFrmImages> window;
    TAlbum* first = nullptr;
};

using PanelFlag = std::function<bool(TCompilationRenderer&)>;

// The switches of the menu as the artist panel's button opens it: which show, each check mark
// the panel's switch, and a click on a shown one turns that switch of the artist panel over and
// leaves the playlist panel's alone.
TEST_F(FrmImagesSongListTest, TheArtistPanelsMenuButtonShowsItsSwitchesAndEachItemTurnsOneOver)
{
    open();
    const PanelFlag rating
        = [](TCompilationRenderer& p) { return p.Options.Has(TCompilationRenderer::kOptionRating); };
    const PanelFlag speaker
        = [](TCompilationRenderer& p) { return p.Options.Has(TCompilationRenderer::kOptionSpeaker); };
    const PanelFlag lyrics
        = [](TCompilationRenderer& p) { return p.Options.Has(TCompilationRenderer::kOptionLyrics); };
    const struct Row {
        const char* name;
        const char* caption;
        bool visible;
        PanelFlag flag;
    } rows[] = {
        {"mnRandomPlay", "Random Play", true, [](TCompilationRenderer& p) { return p.RandomPlay; }},
        {"mnRepeatAll", "Repeat All", true, [](TCompilationRenderer& p) { return p.RepeatAll; }},
        {"mnShowSpeaker", "Show Speaker", true, speaker},
        // What the menu button leaves out (the title bar's menu shows them).
        {"mnShowArtist", "Show Artist", false,
         [](TCompilationRenderer& p) { return p.SongList->ShowArtist; }},
        {"mnShowAlbum", "Show Album", false, [](TCompilationRenderer& p) { return p.SongList->ShowAlbum; }},
        {"mnShowRatings", "Show Rating", false, rating},
        {"mnShowLyrics", "Show Lyrics", false, lyrics},
        {"mnShowPlaylistButton", "Show Playlist Button", false,
         [](TCompilationRenderer& p) { return p.SongList->ShowPlaylistButton; }},
        {"mnAutoShowAlbumName", "Auto Display Album", false,
         [](TCompilationRenderer& p) { return p.SongList->AutoDisplayAlbum; }},
        {"mnAutoShowArtistName", "Auto Display Artist", false,
         [](TCompilationRenderer& p) { return p.SongList->AutoDisplayArtist; }},
        // Only the playlist panel numbers its songs as their files do.
        {"mnShowOriginaltracknumbers", "Use Original Track Numbers", false,
         [](TCompilationRenderer& p) { return p.SongList->UseOrgTrackNums; }},
        {"mnShowAlbumList", "Show Album List", false,
         [](TCompilationRenderer& p) { return p.GetRenderMode() != 0; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool before = row.flag(artist());
        const bool playlistBefore = row.flag(playlist());
        ASSERT_TRUE(clickMenuButton(kArtistMenuButton, row.visible ? QLatin1String(row.name) : QString()));
        vcl::TMenuItem* shown = item(row.name);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Caption(), QLatin1String(row.caption));
        EXPECT_EQ(shown->Visible(), row.visible);
        EXPECT_EQ(shown->Checked(), before);
        EXPECT_EQ(row.flag(artist()), row.visible ? !before : before);
        EXPECT_EQ(row.flag(playlist()), playlistBefore);
    }
}

// The commands of the menu from the artist panel's button: a song order, the two resorts, the
// track selection and the artists' power selection, each shown and doing what it says; the album
// selection items are left out there.
TEST_F(FrmImagesSongListTest, TheArtistPanelsMenuSortsSelectsAndShowsTheArtists)
{
    open();
    TCompilation* group = artist().GetDisplayedCompilation();
    ASSERT_NE(group, nullptr);
    const QStringList groupOrder = albumTitlesOf(*group);
    ASSERT_EQ(groupOrder.size(), 2) << "the artist's two albums";
    ASSERT_EQ(songTitlesOf(*first), (QStringList {QStringLiteral("Zulu"), QStringLiteral("Alpha")}));

    const struct Row {
        const char* name;
        const char* caption;
        bool visible;
        std::function<void()> before;  // sets up what the item undoes
        std::function<void()> check;  // none for an item the user cannot reach here
    } rows[] = {
        {"mnSortSongTitle", "Song Title", true, nullptr,
         [&] {
             EXPECT_EQ(songTitlesOf(*first), (QStringList {QStringLiteral("Alpha"), QStringLiteral("Zulu")}));
             ASSERT_TRUE(clickMenuButton(kArtistMenuButton, QString()));
             EXPECT_TRUE(item("mnSortSongTitle")->Checked());
             EXPECT_FALSE(item("mnSortTrackFilename")->Checked());
         }},
        // The playlist panel shows no songs: the artist panel's album is sorted again by its order.
        {"mnResortSongs", "Resort", true, [&] { first->Songs->Move(0, 1); },
         [&] {
             EXPECT_EQ(songTitlesOf(*first), (QStringList {QStringLiteral("Alpha"), QStringLiteral("Zulu")}));
         }},
        {"mnResort", "Resort", true, [&] { group->Members->Move(0, 1); },
         [&] { EXPECT_EQ(albumTitlesOf(*group), groupOrder); }},
        // The songs the panel lists: the focused album's.
        {"mnSelectAllTracks", "Select All Tracks", true, nullptr,
         [&] {
             EXPECT_EQ(artist().SongList->SelectedSongs->GetCount(), first->Songs->Count());
             for (int i = 0; i < first->Songs->Count(); ++i)
                 EXPECT_TRUE(artist().SongList->SelectedSongs->ContainsObject(first->Songs->GetSong(i)));
         }},
        {"mnDeselectAllTracks", "Deselect All Tracks", true, nullptr,
         [&] { EXPECT_EQ(artist().SongList->SelectedSongs->GetCount(), 0); }},
        {"mnSelectAllAlbums", "Select All Albums", false, nullptr, nullptr},
        {"mnDeselectAllAlbums", "Deselect All Albums", false, nullptr, nullptr},
        {"mnPowerSelect", "Select...", true, nullptr,
         [&] {
             ASSERT_NE(window->Parts().PowerSelection(), nullptr);
             EXPECT_EQ(prompt.Asked().back().kind, QStringLiteral("modal"));
             EXPECT_EQ(prompt.Asked().back().text, window->Parts().PowerSelection()->Name);
             EXPECT_EQ(window->Parts().PowerSelection()->Names(),
                       (QStringList {QStringLiteral("Amber"), QStringLiteral("Blue")}));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.before)
            row.before();
        ASSERT_TRUE(clickMenuButton(kArtistMenuButton, row.visible ? QLatin1String(row.name) : QString()));
        vcl::TMenuItem* shown = item(row.name);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Caption(), QLatin1String(row.caption));
        EXPECT_EQ(shown->Visible(), row.visible);
        if (row.check)
            row.check();
    }
}

// The playlist panel's own button opens the same menu for that panel: its track numbers item
// shows, the artist panel's resort of its album does not, and a switch acts on the playlist
// panel alone.
TEST_F(FrmImagesSongListTest, ThePlaylistPanelsMenuButtonActsOnThePlaylistPanel)
{
    open();
    // A queue of the other artist's album fills the playlist panel.
    TAlbum* third = album("Blue - Third");
    ASSERT_NE(third, nullptr);
    clock->Advance(TTheaterMouse::kPopupCloseSwallowMs);
    prompt.PopupAnswers.push_back(QStringLiteral("mnPlayInQueue"));
    pump.Click(surface(), browser().CoverRectOf(third).ToQRect().center(), vcl::mbRight);
    ASSERT_NE(playlist().GetDisplayedCompilation(), nullptr);
    ASSERT_GT(playlist().GetDisplayedCompilation()->Songs->Count(), 0);
    const struct Row {
        const char* name;
        bool visible;
        PanelFlag flag;
    } rows[] = {
        {"mnShowOriginaltracknumbers", true,
         [](TCompilationRenderer& p) { return p.SongList->UseOrgTrackNums; }},
        {"mnRepeatAll", true, [](TCompilationRenderer& p) { return p.RepeatAll; }},
        {"mnResortSongs", false, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool before = row.flag ? row.flag(playlist()) : false;
        const bool artistBefore = row.flag ? row.flag(artist()) : false;
        ASSERT_TRUE(clickMenuButton(kPlaylistMenuButton, row.visible ? QLatin1String(row.name) : QString()));
        EXPECT_EQ(item(row.name)->Visible(), row.visible);
        if (!row.flag)
            continue;
        EXPECT_EQ(item(row.name)->Checked(), before);
        EXPECT_EQ(row.flag(playlist()), !before);
        EXPECT_EQ(row.flag(artist()), artistBefore);
    }
}

}  // namespace song_list_menu_test
