// The playlist panel's menu and the other panels' title menu, offscreen through the real window
// and its views over a library of two albums: each menu opened as the user opens it (a right
// click on the panel's tab or on the empty area below the tab's entries, a click on the title
// bar's menu button), its items' visibility and check marks then, and what each chosen item does
// to the playlists on disk and in the panel. The album menu's "Edit Name", "Show in Artist
// Playlist", "Play in Artist Playlist" and "Link" act on the album they were opened for, its
// "Select All" and "Clear Selection" on the song list; every item its rules name is built.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "audio/song_in_play.h"
#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/virtual_keys.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "theater/views/album_browser.h"
#include "theater/views/album_history.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/playback/commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <set>

// Named: the unity build joins this file with the other window tests.
namespace playlist_menus_test {

using zv::test::pumpUntil;

// The title bar's menu button of the playlist panel (its help id).
constexpr int kPlaylistMenuButton = 130;

vcl::TPoint rectMiddle(const vcl::TRect& r)
{
    return vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

QStringList visibleNames(vcl::TMenuItem* root)
{
    QStringList names;
    for (int i = 0; i < root->Count(); ++i)
        if (!root->Items(i)->IsLine() && root->Items(i)->Visible())
            names << root->Items(i)->Name;
    return names;
}

class FrmImagesPlaylistMenusTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/playlist-menus-music");
        QDir(root).removeRecursively();
        QDir(gPlaylistsDir).removeRecursively();
        QDir().mkpath(gPlaylistsDir);
        QFile::remove(TAlbumDiskCache::DefaultPath());
        for (const char* name : {"Amber - First", "Blue - Second"}) {
            const QString folder = root + QStringLiteral("/music/") + QLatin1String(name);
            QDir().mkpath(folder);
            zv::test::writeAll(folder + QStringLiteral("/01 One.wav"), zv::test::toneWav(22050));
        }
        mix = root + QStringLiteral("/Mix.m3u");
        zv::test::writeAll(mix, (root + QStringLiteral("/music/Amber - First/01 One.wav\r\n")).toUtf8());
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"),
                                      root + QStringLiteral("/music"));
    }
    void TearDown() override
    {
        window.reset();
        QDir(root).removeRecursively();
        QDir(gPlaylistsDir).removeRecursively();
    }

    void open()
    {
        ASSERT_TRUE(zv::test::OpenScannedWindow(window, root + QStringLiteral("/music"), 2));
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    }
    QWidget* surface() const { return &window->Surface(); }
    TCompilationRenderer& panel() const { return *window->Renderer(TRendererId::Playlist); }
    TAlbumHistory& tab() const { return *panel().GetHistory(panel().GetActiveHistory()); }
    TCompilation* shown() const { return panel().GetShownCompilation(); }
    TAlbum* album(const char* folder) const
    {
        for (TAlbum* a : window->AlbumBrowser()->VisibleAlbums)
            if (a->Folder.endsWith(QLatin1String(folder)))
                return a;
        return nullptr;
    }
    // The tab's entry bound to that file, null when none is.
    TCompilation* entryOf(const QString& file) const
    {
        for (int i = 0; i < tab().GetCount(); ++i)
            if (auto* playlist = dynamic_cast<TCompilation*>(tab().GetEntry(i));
                playlist && QDir::cleanPath(playlist->PlaylistFile) == QDir::cleanPath(file))
                return playlist;
        return nullptr;
    }
    int albumsOf(const TCompilation* playlist) const
    {
        return playlist && playlist->Members ? playlist->Members->Count() : 0;
    }
    // The playlist panel's active tab: the lowest tab above its entries' column.
    vcl::TPoint activeTabPoint() const
    {
        const vcl::TRect column = panel().TabRect;
        for (int y = column.Top - 1; y > column.Top - 40 && y > 0; --y) {
            const vcl::TPoint at((column.Left + column.Right) / 2, y);
            if (TElem* e = gElemManager->FindPopupElemAt(at);
                e && e->PopupMenu == window->Parts().mnPlaylist())
                return at;
        }
        return vcl::TPoint(-1, -1);
    }
    vcl::TPoint newPlaylistAreaPoint() const
    {
        const vcl::TRect column = panel().TabRect;
        return vcl::TPoint((column.Left + column.Right) / 2, column.Bottom - 3);
    }
    vcl::TPoint menuButtonPoint() const
    {
        const TElem* button = gElemManager->FindElemById(kPlaylistMenuButton);
        return button && panel().TitleRect.Contains(rectMiddle(button->Rect)) ? rectMiddle(button->Rect)
                                                                              : vcl::TPoint(-1, -1);
    }
    vcl::TPoint emptySpot() const
    {
        for (int y = window->ClientHeight() - 5; y > 0; y -= 7)
            for (int x = 5; x < window->ClientWidth(); x += 7)
                if (!gElemManager->HasElemAt(vcl::TPoint(x, y)))
                    return vcl::TPoint(x, y);
        return vcl::TPoint(-1, -1);
    }
    // The album menu opened by a right click at the point, the item chosen: the item, null when
    // the menu did not open or has no such item.
    vcl::TMenuItem* chooseInAlbumMenu(const vcl::TPoint& at, const char* choice, vcl::FakeClock& clock)
    {
        const std::size_t asked = prompt.Asked().size();
        prompt.PopupAnswers.push_back(QLatin1String(choice));
        clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
        pump.Click(surface(), at, vcl::mbRight);
        if (!menuAsked(asked, window->mnAlbumPopup()->Name))
            return nullptr;
        return window->mnAlbumPopup()->Items()->FindByName(QLatin1String(choice));
    }
    bool menuAsked(std::size_t asked, const QString& menu) const
    {
        for (std::size_t i = asked; i < prompt.Asked().size(); ++i)
            if (prompt.Asked()[i].kind == QStringLiteral("popup") && prompt.Asked()[i].text == menu)
                return true;
        return false;
    }

    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    vcl::ScriptedPrompt prompt;
    QString root;
    QString mix;  // a playlist outside the panel's folder, of the first album's song
    std::unique_ptr<TFrmImages> window;
};

enum class TOpener { Tab, NewPlaylistArea, MenuButton };

const char* nameOf(TOpener opener)
{
    switch (opener) {
    case TOpener::Tab:
        return "right click on the tab";
    case TOpener::NewPlaylistArea:
        return "right click below the tab's entries";
    case TOpener::MenuButton:
        return "the title bar's menu button";
    }
    return "";
}

// One visit of the playlist menu per row, the rows in order (each acts on what the one before
// left): the items shown for the way it was opened, then the chosen item's effect.
TEST_F(FrmImagesPlaylistMenusTest, ThePlaylistMenuOpensWhereTheUserClicksAndEachItemActsOnThePanelsPlaylists)
{
    open();
    vcl::FakeClock clock(1000000);
    vcl::TPopupMenu* menu = window->Parts().mnPlaylist();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(window->FindMenu(QStringLiteral("mnPlaylist")), menu);
    vcl::TEdit* nameBox = window->FilenameEdit();
    ASSERT_NE(nameBox, nullptr);
    EXPECT_FALSE(nameBox->Visible());
    const QStringList listItems = {QStringLiteral("mnPlayListAdd"),    QStringLiteral("mnPlayListImport"),
                                   QStringLiteral("mnPlayListExport"), QStringLiteral("mnPlayListRename"),
                                   QStringLiteral("mnPlayListClear"),  QStringLiteral("mnPlayListRemove"),
                                   QStringLiteral("mnPlayListDelete")};
    const QStringList newAreaItems = {QStringLiteral("mnPlayListNew"), QStringLiteral("mnPlayListAdd"),
                                      QStringLiteral("mnPlayListImport")};
    const QString imported = gPlaylistsDir + QStringLiteral("/Mix.m3u");
    const QString renamed = gPlaylistsDir + QStringLiteral("/Road Trip.m3u");
    const QString exported = root + QStringLiteral("/Exported.m3u");
    TCompilation* before = nullptr;
    int countBefore = 0;

    const struct Row {
        TOpener opener;
        const char* choice;
        QString fileAnswer;  // the file dialog's answer, empty: no dialog
        int messageAnswer;  // the question's answer, 0: no question
        std::function<void()> effect;
    } rows[] = {
        {TOpener::NewPlaylistArea, "mnPlayListNew", QString(), 0,
         [&] {
             EXPECT_EQ(tab().GetCount(), countBefore + 1);
             EXPECT_NE(shown(), before) << "the new playlist shows";
             EXPECT_EQ(tab().IndexOf(shown()), 0);
         }},
        {TOpener::Tab, "mnPlayListAdd", mix, 0,
         [&] {
             EXPECT_NE(entryOf(mix), nullptr) << "the file joins the tab where it is";
             EXPECT_FALSE(QFile::exists(imported));
         }},
        {TOpener::MenuButton, "mnPlayListImport", mix, 0,
         [&] {
             EXPECT_TRUE(QFile::exists(imported)) << "a copy in the panel's folder";
             ASSERT_NE(entryOf(imported), nullptr);
             EXPECT_EQ(shown(), entryOf(imported));
             EXPECT_TRUE(pumpUntil([&] { return albumsOf(shown()) == 1; }));
         }},
        {TOpener::Tab, "mnPlayListRename", QString(), 0,
         [&] {
             ASSERT_TRUE(nameBox->Visible());
             EXPECT_EQ(nameBox->Text(), QStringLiteral("Mix"));
             nameBox->SetText(QStringLiteral("Road Trip"));
             pump.KeyUp(nameBox->Edit(), Qt::Key_Return);
             EXPECT_FALSE(nameBox->Visible());
             EXPECT_EQ(shown()->PlaylistFile, renamed);
             EXPECT_TRUE(QFile::exists(renamed));
             EXPECT_FALSE(QFile::exists(imported));
         }},
        {TOpener::Tab, "mnPlayListRename", QString(), 0,
         [&] {
             ASSERT_TRUE(nameBox->Visible());
             nameBox->SetText(QStringLiteral("Never Kept"));
             clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
             pump.Click(surface(), emptySpot());
             EXPECT_FALSE(nameBox->Visible()) << "a click beside the box closes it";
             EXPECT_EQ(shown()->PlaylistFile, renamed);
             // The next click on the window leaves the playlist alone.
             clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
             pump.Click(surface(), emptySpot());
             EXPECT_EQ(shown()->PlaylistFile, renamed);
         }},
        {TOpener::Tab, "mnPlayListExport", exported, 0,
         [&] {
             ASSERT_TRUE(QFile::exists(exported));
             const QString text = QString::fromUtf8(zv::test::readFile(exported));
             EXPECT_TRUE(text.startsWith(QStringLiteral("#EXTM3U"))) << qPrintable(text);
             EXPECT_TRUE(text.contains(QStringLiteral("01 One.wav"))) << qPrintable(text);
         }},
        {TOpener::MenuButton, "mnPlayListClear", QString(), 0,
         [&] {
             EXPECT_EQ(shown(), before) << "the playlist stays";
             EXPECT_EQ(albumsOf(shown()), 0);
         }},
        {TOpener::Tab, "mnPlayListDelete", QString(), vcl::IDYES,
         [&] {
             EXPECT_FALSE(QFile::exists(renamed));
             EXPECT_EQ(entryOf(renamed), nullptr);
             EXPECT_EQ(tab().GetCount(), countBefore - 1);
         }},
        {TOpener::Tab, "mnPlayListRemove", QString(), 0,
         [&] {
             EXPECT_EQ(tab().IndexOf(before), -1) << "the shown playlist left the tab";
             EXPECT_TRUE(QFile::exists(mix)) << "its file stays";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(nameOf(row.opener)) + ", " + row.choice);
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        before = shown();
        countBefore = tab().GetCount();
        if (!row.fileAnswer.isEmpty())
            prompt.FileAnswers.push_back(row.fileAnswer);
        if (row.messageAnswer)
            prompt.MessageAnswers.push_back(row.messageAnswer);
        const std::size_t asked = prompt.Asked().size();
        prompt.PopupAnswers.push_back(QLatin1String(row.choice));
        clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
        switch (row.opener) {
        case TOpener::Tab:
            ASSERT_GE(activeTabPoint().x(), 0) << "the tab pops up the menu";
            pump.Click(surface(), activeTabPoint(), vcl::mbRight);
            break;
        case TOpener::NewPlaylistArea:
            pump.Click(surface(), newPlaylistAreaPoint(), vcl::mbRight);
            break;
        case TOpener::MenuButton:
            ASSERT_GE(menuButtonPoint().x(), 0);
            pump.Click(surface(), menuButtonPoint());
            break;
        }
        ASSERT_TRUE(menuAsked(asked, QStringLiteral("mnPlaylist")));
        EXPECT_EQ(visibleNames(menu->Items()),
                  row.opener == TOpener::NewPlaylistArea ? newAreaItems : listItems);
        EXPECT_TRUE(prompt.FileAnswers.empty()) << "the dialog was asked";
        EXPECT_TRUE(prompt.MessageAnswers.empty()) << "the question was asked";
        row.effect();
    }
}

// The artist panel's title menu: each item carries its song-list command, is checked as the
// panel is set, and a choice turns that setting over on the artist panel alone.
TEST_F(FrmImagesPlaylistMenusTest, TheArtistPanelsTitleMenuIsCheckedAsThePanelIsSetAndTurnsItsSettingsOver)
{
    open();
    vcl::FakeClock clock(1000000);
    vcl::TPopupMenu* menu = window->Parts().mnPreviewHeader();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(window->FindMenu(QStringLiteral("mnPreviewHeader")), menu);
    TCompilationRenderer& artist = *window->Renderer(TRendererId::Preview);
    TCompilationRenderer& custom = panel();
    // The panel shows an album, and with it its title bar.
    ASSERT_TRUE(artist.ShowAlbum(album("Amber - First"), false, true, false, nullptr));
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);

    const struct Row {
        const char* item;
        std::function<bool(const TCompilationRenderer&)> setting;
    } rows[] = {
        {"mnHeaderRandom", [](const TCompilationRenderer& r) { return r.RandomPlay; }},
        {"mnHeaderRepeat", [](const TCompilationRenderer& r) { return r.RepeatAll; }},
        {"mnHeaderShowAlbum", [](const TCompilationRenderer& r) { return r.SongList->ShowAlbum; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        for (int turn = 0; turn < 2; ++turn) {
            window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
            const TElem* button = gElemManager->FindElemById(kPlaylistMenuButton + 1);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(artist.TitleRect.Contains(rectMiddle(button->Rect)));
            const bool was = row.setting(artist);
            const bool customWas = row.setting(custom);
            const std::size_t asked = prompt.Asked().size();
            prompt.PopupAnswers.push_back(QLatin1String(row.item));
            clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
            pump.Click(surface(), rectMiddle(button->Rect));
            ASSERT_TRUE(menuAsked(asked, QStringLiteral("mnPreviewHeader")));
            vcl::TMenuItem* item = menu->Items()->FindByName(QLatin1String(row.item));
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->Visible());
            EXPECT_FALSE(menu->Items()->FindByName(QStringLiteral("mnHeaderShowArtist"))->Visible())
                << "the artist panel's rows never name the artist";
            EXPECT_EQ(item->Checked(), was) << "checked as the panel was when it opened";
            EXPECT_EQ(row.setting(artist), !was);
            EXPECT_EQ(row.setting(custom), customWas) << "the playlist panel keeps its own";
        }
    }

    // "Export as Playlist..." writes the shown album's songs to the chosen file. The export
    // first offers the songs to a drag while the button is held, and the window system's menu
    // takes the button's release before the item is chosen: the item is chosen after the click.
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    const TElem* button = gElemManager->FindElemById(kPlaylistMenuButton + 1);
    ASSERT_NE(button, nullptr);
    const QString exported = root + QStringLiteral("/Album.m3u");
    const std::size_t asked = prompt.Asked().size();
    prompt.PopupAnswers.push_back(QString());
    clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
    pump.Click(surface(), rectMiddle(button->Rect));
    ASSERT_TRUE(menuAsked(asked, QStringLiteral("mnPreviewHeader")));
    prompt.FileAnswers.push_back(exported);
    menu->Items()->FindByName(QStringLiteral("mnHeaderExport"))->Click();
    EXPECT_TRUE(prompt.FileAnswers.empty());
    ASSERT_TRUE(QFile::exists(exported));
    EXPECT_TRUE(
        QString::fromUtf8(zv::test::readFile(exported)).contains(QStringLiteral("Amber - First/01 One.wav")));
}

// The album menu's playlist items, each opened where it acts: "Edit Name" on the playlist
// panel's shown playlist opens the name box on it; "Show in Artist Playlist", "Play in Artist
// Playlist" and "Link" on a browser cover put that album on the artist panel. The popup rules
// show none of them there (the playlist name's kind is not a playlist file's; the others are
// never shown, or hidden by default): the window's commands still act when chosen.
TEST_F(FrmImagesPlaylistMenusTest, TheAlbumMenusPlaylistItemsActOnWhatTheMenuWasOpenedFor)
{
    open();
    vcl::FakeClock clock(1000000);
    TCompilationRenderer& artist = *window->Renderer(TRendererId::Preview);
    TAlbum* amber = album("Amber - First");
    TAlbum* blue = album("Blue - Second");
    ASSERT_NE(amber, nullptr);
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(shown(), nullptr);
    const auto artistShows = [&](const TAlbum* a) { return artist.GetCurrentAlbum() == a; };
    // The artist playlist's deck plays a song of the album.
    const auto artistPlays = [&](const TAlbum* a) {
        const TSongInPlay* inPlay = window->GetSongInPlay(1);
        return inPlay && inPlay->Playing && inPlay->Song && inPlay->Song->Album == a;
    };
    const auto artistHolds = [&](const TAlbum* a) {
        const TCompilation* c = artist.GetDisplayedCompilation();
        return c && c->IndexOfAlbum(a) >= 0;
    };
    // The playlist's name in the playlist panel's title bar.
    const auto playlistName = [&] {
        const vcl::TRect name = panel().RenameRect;
        for (int x = name.Left + 1; x < name.Right; x += 3) {
            const vcl::TPoint at(x, (name.Top + name.Bottom) / 2);
            const TElem* e = gElemManager->FindPopupElemAt(at);
            if (e && e->PopupMenu == window->mnAlbumPopup())
                return at;
        }
        return vcl::TPoint(-1, -1);
    };
    const auto cover = [&](const TAlbum* a) {
        return [this, a] { return rectMiddle(window->AlbumBrowser()->CoverRectOf(a)); };
    };

    const struct Row {
        std::function<vcl::TPoint()> where;
        const char* choice;
        bool visible;
        std::function<bool()> effect;
    } rows[] = {
        {playlistName, "mnPlaylistEditFilename", false,
         [&] {
             return window->FilenameEdit()->Visible()
                 && window->FilenameEdit()->Text() == QFileInfo(shown()->PlaylistFile).completeBaseName();
         }},
        {cover(amber), "mnShowInArtistPlaylist", false,
         [&] { return artistShows(amber) && !artistPlays(amber); }},
        {cover(blue), "mnPlayInArtistPlaylist", false,
         [&] { return artistShows(blue) && artistPlays(blue); }},
        {cover(amber), "mnAlbumSetLink", false, [&] { return artistHolds(amber) && artistHolds(blue); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.choice);
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        const vcl::TPoint at = row.where();
        ASSERT_GE(at.x(), 0);
        vcl::TMenuItem* item = chooseInAlbumMenu(at, row.choice, clock);
        ASSERT_NE(item, nullptr) << "the album menu opened with the item";
        EXPECT_EQ(item->Visible(), row.visible);
        EXPECT_TRUE(pumpUntil(row.effect));
    }
}

// Every item the rules of the window's menus show, hide, enable, tag or caption, in every state
// of the kind bits and the facts, is an item of the menu the rule is applied to.
TEST_F(FrmImagesPlaylistMenusTest, EveryItemTheMenuRulesNameIsAnItemOfTheirMenu)
{
    open();
    using namespace popup_kind;
    // The bits the album menu's rules read.
    const int bits[] = {kAlbum,      kHistoryCell,  kPlaylistTab,   kQueueEntry,          kPlaylistFile,
                        kArtistInfo, kMainPicture,  kSong,          kPlaylistHistoryCell, kNoPictureMenu,
                        kInfoText,   kBrowserAlbum, kSelectedAlbums};
    std::map<vcl::TPopupMenu*, std::set<QString>> named;
    const auto check = [&](vcl::TPopupMenu* menu, const TAlbumPopupState& state) {
        const auto add = [&](const auto& map) {
            for (const auto& entry : map)
                named[menu].insert(entry.first);
        };
        add(state.Visible);
        add(state.Enabled);
        add(state.Tag);
        add(state.CaptionHelpId);
    };
    for (int subset = 0; subset < (1 << std::size(bits)); ++subset) {
        int kind = 0;
        for (std::size_t i = 0; i < std::size(bits); ++i)
            if (subset & (1 << i))
                kind |= bits[i];
        // The facts vary with the states: each is on in about half of them, in its own pattern.
        const auto on = [subset](int fact) { return ((unsigned(subset) * 2654435761u) >> (fact + 7)) & 1u; };
        TAlbumPopupFacts facts;
        facts.Kind = kind;
        bool* const flags[] = {&facts.HasSong,
                               &facts.HasAlbum,
                               &facts.HasCompilation,
                               &facts.HasItemOrOwner,
                               &facts.CustomRendererIdle,
                               &facts.CustomRendererQueueMode,
                               &facts.ContextIsArtistRenderer,
                               &facts.ExtPlayerPlayIn,
                               &facts.ExtPlayerEnqueue,
                               &facts.AlbumHasWebLinks,
                               &facts.ScrobblerUser,
                               &facts.MainPictureShowsLyrics,
                               &facts.PictureFileShown,
                               &facts.AlbumPictureModeShown,
                               &facts.PictureIsFront,
                               &facts.ImageOpenWithEntries,
                               &facts.FilesOpenWithEntries,
                               &facts.ClickedInCompilation};
        for (std::size_t i = 0; i < std::size(flags); ++i)
            *flags[i] = on(int(i));
        check(window->mnAlbumPopup(), AlbumPopupState(facts));
    }
    for (const int kind : {0, kNewPlaylistArea})
        check(window->Parts().mnPlaylist(), PlaylistPopupState(kind));
    for (const bool fact : {false, true}) {
        check(window->Parts().mnArtistInfo(), ArtistInfoPopupState(fact));
        check(window->Parts().mnStartDir(), StartDirPopupState(fact));
    }
    QStringList missing;
    for (const auto& [menu, names] : named)
        for (const QString& name : names)
            if (!menu->Items()->FindByName(name))
                missing << menu->Name + QLatin1Char(' ') + name;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

// A right click on a song row of the artist playlist offers "Select All" and "Clear Selection",
// which select every song of the panel and clear them again.
TEST_F(FrmImagesPlaylistMenusTest, SelectAllAndClearSelectionOfASongRowActOnItsSongList)
{
    open();
    vcl::FakeClock clock(1000000);
    TCompilationRenderer& artist = *window->Renderer(TRendererId::Preview);
    TAlbum* amber = album("Amber - First");
    ASSERT_NE(amber, nullptr);
    ASSERT_TRUE(artist.ShowAlbum(amber, false, false, false, nullptr));
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    const TFilterInExclude& selected = *artist.SongList->SelectedSongs;
    const auto songRow = [&] {
        for (int y = 0; y < window->ClientHeight(); y += 3)
            for (int x = 0; x < window->ClientWidth(); x += 5) {
                const vcl::TPoint at(x, y);
                const TElem* e = gElemManager->FindPopupElemAt(at);
                if (e && e->PopupMenu == window->mnAlbumPopup() && e->PopupOwner == artist.SongList.get()
                    && (e->PopupValue & popup_kind::kSong))
                    return at;
            }
        return vcl::TPoint(-1, -1);
    };
    const struct Row {
        const char* choice;
        int selectedAfter;
    } rows[] = {{"mnSelectAll", amber->Songs->Count()}, {"mnClearSelection", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.choice);
        const vcl::TPoint at = songRow();
        ASSERT_GE(at.x(), 0) << "a song row of the artist playlist";
        vcl::TMenuItem* item = chooseInAlbumMenu(at, row.choice, clock);
        ASSERT_NE(item, nullptr) << "the album menu opened with the item";
        EXPECT_TRUE(item->Visible());
        EXPECT_EQ(selected.GetCount(), row.selectedAfter);
    }
}

}  // namespace playlist_menus_test
