// The album menu's outside programs and folder commands, offscreen through the real window over
// one album of two songs: a right click on its browser cover, then "Play in external player",
// "Enqueue in external player", the files' "Open with" program, "Explore...", "Edit Tags...",
// "Search Internet...", "Scan for Changes" and a link of "Album URLs", each shown or hidden as the moment allows and each doing its work: the player and
// the "Open with" program are small scripts that write down the arguments they got and the
// playlist they were handed, as is the main program the studio starts as; the file manager is
// the recording folder opener and the browser the recording browser opener.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "online/http/url_helpers.h"
#include "online/services/web_browser.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/xdg/file_manager.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "theater/views/album_browser.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/options/ext_player_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

// Named: the unity build joins this file with the other window tests.
namespace files_menu_test {

using zv::test::pumpUntil;

vcl::TPoint coverCentreOf(const vcl::TRect& r)
{
    return vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// A program that writes "arg <argument>" for each argument, then "line <line>" for each line of
// every argument that is a file, and adds them to "<itself>.log" at once when done (one small
// write: a reader finds the log empty for a moment, never with half a run).
QString writeRecordingProgram(const QString& path)
{
    zv::test::writeAll(path,
                       "#!/bin/sh\nlog=\"$0.log\"\n{\nfor a in \"$@\"; do printf 'arg %s\\n' \"$a\"; done\n"
                       "for a in \"$@\"; do if [ -f \"$a\" ]; then sed 's/^/line /' \"$a\"; fi; done\n"
                       "} > \"$log.$$\"\ncat \"$log.$$\" >> \"$log\"\nrm \"$log.$$\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

class FrmImagesFilesMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        const QString temp = zv::test::TempEnv::root();
        root = temp + QStringLiteral("/files-menu-music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        folder = root + QStringLiteral("/Amber - First");
        QDir().mkpath(folder);
        for (const char* name : {"01 One.wav", "02 Two.wav"}) {
            songs << folder + QLatin1Char('/') + QLatin1String(name);
            zv::test::writeAll(songs.back(), zv::test::toneWav(22050));
        }
        // The album after it in the browser, of one song.
        QDir().mkpath(root + QStringLiteral("/Blue - Second"));
        nextSong = root + QStringLiteral("/Blue - Second/01 Blue.wav");
        zv::test::writeAll(nextSong, zv::test::toneWav(22050));
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);

        // The player the user browsed to, chosen and switched on.
        const QString programs = temp + QStringLiteral("/files-menu-programs");
        QDir().mkpath(programs);
        player = writeRecordingProgram(programs + QStringLiteral("/zv-player"));
        gSettings->SetSection(QStringLiteral("ExtPlayer"));
        gSettings->WriteStringValue(QStringLiteral("CustomExe"), player);
        gSettings->WriteStringValue(QStringLiteral("ExtPlayerName"), QStringLiteral("zv-player"));
        gSettings->WriteBoolValue(QStringLiteral("ExtPlayerEnabled"), true);
        // A desktop program for playlists, the one "Open with" lists.
        opener = writeRecordingProgram(programs + QStringLiteral("/zv-open-with"));
        desktopFile
            = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/zv-open-with.desktop");
        QDir().mkpath(QFileInfo(desktopFile).path());
        zv::test::writeAll(desktopFile,
                           "[Desktop Entry]\nType=Application\nName=ZV Open With\nExec=" + opener.toUtf8()
                               + " %f\nMimeType=audio/x-mpegurl;\n");
        // The main program the studio starts as, when no studio runs.
        mainProgram = gMainExePath;
        studio = writeRecordingProgram(programs + QStringLiteral("/zv-studio"));
        gMainExePath = studio;
        SetBrowserOpener([this](const QString& address) {
            browsed << address;
            return true;
        });
        SetFolderOpener([this](const QString& opened) {
            explored << opened;
            return true;
        });
    }
    void TearDown() override
    {
        window.reset();
        gMainExePath = mainProgram;
        SetFolderOpener({});
        SetBrowserOpener({});
        gSettings->SetSection(QStringLiteral("ExtPlayer"));
        gSettings->WriteStringValue(QStringLiteral("CustomExe"), QString());
        gSettings->WriteStringValue(QStringLiteral("ExtPlayerName"), QString());
        gSettings->WriteBoolValue(QStringLiteral("ExtPlayerEnabled"), false);
        gSettings->WriteBoolValue(QStringLiteral("ExtPlayerDefSongs"), false);
        QFile::remove(desktopFile);
        QDir(root).removeRecursively();
    }

    void open() { ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, 2)); }
    TAlbum* album(const char* name = "Amber - First") const
    {
        for (TAlbum* a : window->AlbumBrowser()->VisibleAlbums)
            if (a->Folder.endsWith(QLatin1String(name)))
                return a;
        return nullptr;
    }
    int songCount() const
    {
        const TAlbum* a = album();
        return a && a->Songs ? a->Songs->Count() : 0;
    }
    // What the program wrote down, once it ran.
    QStringList ranWith(const QString& program) const
    {
        const QString log = program + QStringLiteral(".log");
        if (!pumpUntil([&] { return QFileInfo(log).size() > 0; }, 60000))
            return {};
        return zv::test::readLines(log);
    }
    // The name of the files' "Open with" item of the program, empty when it is not listed.
    QString openWithItem(const QString& caption) const
    {
        vcl::TMenuItem* menu = window->mnAlbumPopup()->Items()->FindByName(QStringLiteral("mnFilesOpenWith"));
        for (int i = 0; menu && i < menu->Count(); ++i)
            if (menu->Items(i)->Caption() == caption)
                return menu->Items(i)->Name;
        return QString();
    }
    bool shown(const char* name) const
    {
        vcl::TMenuItem* item = window->mnAlbumPopup()->Items()->FindByName(QLatin1String(name));
        return item && item->Visible();
    }

    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    vcl::ScriptedPrompt prompt;
    QString root, folder, nextSong, player, opener, studio, mainProgram, desktopFile;
    QStringList songs, explored, browsed;
    std::unique_ptr<TFrmImages> window;
};

// The playlist a program was handed: its one argument after the given ones, the private
// "OpenWithPlaylist.m3u", whose lines hold the album's songs in order.
void expectPlaylist(const QStringList& log, const QStringList& leading, const QStringList& songs)
{
    ASSERT_GE(log.size(), leading.size() + 1);
    EXPECT_EQ(log.mid(0, leading.size()), leading);
    const QString playlist = log[leading.size()];
    EXPECT_TRUE(playlist.startsWith(QStringLiteral("arg /"))) << playlist.toStdString();
    EXPECT_TRUE(playlist.endsWith(QStringLiteral("/OpenWithPlaylist.m3u"))) << playlist.toStdString();
    // The playlist's lines end in CR LF, as the players of the format expect.
    QStringList listed;
    for (const QString& line : log)
        if (line.startsWith(QStringLiteral("line /")))
            listed << (line.endsWith(QLatin1Char('\r')) ? line.mid(5).chopped(1) : line.mid(5));
    EXPECT_EQ(listed, songs);
}

// A right click on the album's cover, each row's item chosen: the outside player's items show
// while it is switched on, the files' items always, "Open with" with the desktop's program; each
// item does its work on the album's songs or folder.
TEST_F(FrmImagesFilesMenuTest, TheAlbumMenusOutsideProgramsAndFolderCommandsActOnTheAlbum)
{
    open();
    vcl::FakeClock clock(1000000);
    TExtPlayerPage& page = *window->Parts().ExtPlayerPage();
    ASSERT_TRUE(page.IsExtPlayerActive()) << "the browsed-to player is chosen and switched on";
    vcl::TMenuItem* menu = window->mnAlbumPopup()->Items();
    vcl::TMenuItem* playIn = menu->FindByName(QStringLiteral("mnExtPlayerPlayIn"));
    vcl::TMenuItem* enqueue = menu->FindByName(QStringLiteral("mnExtPlayerEnqueue"));
    ASSERT_NE(playIn, nullptr);
    ASSERT_NE(enqueue, nullptr);
    EXPECT_EQ(playIn->Caption(), QStringLiteral("Play in external player"));
    EXPECT_EQ(enqueue->Caption(), QStringLiteral("Enqueue in external player"));
    EXPECT_EQ(menu->FindByName(QStringLiteral("mnFilesRefresh"))->Caption(),
              QStringLiteral("Scan for Changes"));
    EXPECT_EQ(menu->FindByName(QStringLiteral("mnFilesExplore"))->Caption(), QStringLiteral("Explore..."));
    EXPECT_EQ(menu->FindByName(QStringLiteral("mnFilesOpenWith"))->Caption(), QStringLiteral("Open with"));
    EXPECT_EQ(menu->FindByName(QStringLiteral("mnStudioEditTags2"))->Caption(),
              QStringLiteral("Edit Tags..."));
    const vcl::TMenuItem* searchInternet = menu->FindByName(QStringLiteral("mnStudioSearchInternet2"));
    ASSERT_NE(searchInternet, nullptr);
    EXPECT_EQ(searchInternet->Caption(), QStringLiteral("Search Internet..."));

    // A link the user dropped on the album earlier.
    const QString link = QStringLiteral("http://www.example.org/amber");
    const QString store = album()->GetImageStoreFolder();
    ASSERT_TRUE(QDir().mkpath(store));
    ASSERT_TRUE(CreateUrlShortcut(store + QStringLiteral("/example.org - amber.url"), link));
    const QString added = folder + QStringLiteral("/03 Three.wav");
    const auto studioGotTheAlbum = [&] {
        const QStringList expected {QStringLiteral("arg ") + root, QStringLiteral("arg ") + folder,
                                    QStringLiteral("arg ") + songs[0]};
        EXPECT_EQ(ranWith(studio).mid(0, 3), expected);
    };
    const struct Row {
        const char* what;
        bool playerOn;  // "Send files to external player"
        const char* choice;  // nullptr: the "Open with" item of the desktop's program
        std::function<void()> effect;
    } rows[] = {
        {"play in", true, "mnExtPlayerPlayIn", [&] { expectPlaylist(ranWith(player), {}, songs); }},
        {"enqueue in", true, "mnExtPlayerEnqueue",
         [&] { expectPlaylist(ranWith(player), {QStringLiteral("arg /ADD")}, songs); }},
        {"open with, the player off", false, nullptr, [&] { expectPlaylist(ranWith(opener), {}, songs); }},
        {"explore", false, "mnFilesExplore",
         [&] { EXPECT_TRUE(pumpUntil([&] { return explored == QStringList {folder}; })); }},
        {"album url", false, "mnInternetAlbumURLs0", [&] { EXPECT_EQ(browsed, QStringList {link}); }},
        {"edit tags in the studio", false, "mnStudioEditTags2", studioGotTheAlbum},
        {"search the internet in the studio", false, "mnStudioSearchInternet2", studioGotTheAlbum},
        {"scan for changes", false, "mnFilesRefresh",
         [&] { EXPECT_TRUE(pumpUntil([&] { return songCount() == 3; }, 30000)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The user's click on the options page's box.
        if (page.cbExtPlayerEnabled->Checked() != row.playerOn)
            page.cbExtPlayerEnabled->Box()->click();
        ASSERT_EQ(window->IsExtPlayerActive(), row.playerOn);
        QFile::remove(player + QStringLiteral(".log"));
        QFile::remove(opener + QStringLiteral(".log"));
        QFile::remove(studio + QStringLiteral(".log"));
        if (QLatin1String(row.choice ? row.choice : "") == QLatin1String("mnFilesRefresh"))
            zv::test::writeAll(added, zv::test::toneWav(22050));
        ASSERT_EQ(songCount(), 2);

        // The menu opened once to see what it offers, then again to choose.
        clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
        prompt.PopupAnswers.push_back(QString());
        pump.Click(&window->Surface(), coverCentreOf(window->AlbumBrowser()->CoverRectOf(album())),
                   vcl::mbRight);
        ASSERT_FALSE(prompt.Asked().empty());
        EXPECT_EQ(prompt.Asked().back().text, window->mnAlbumPopup()->Name);
        EXPECT_EQ(shown("mnExtPlayerPlayIn"), row.playerOn);
        EXPECT_EQ(shown("mnExtPlayerEnqueue"), row.playerOn);
        for (const char* item : {"mnFiles", "mnFilesRefresh", "mnFilesExplore", "mnStudioEditTags2",
                                 "mnStudioSearchInternet2", "mnFilesOpenWith", "mnInternetAlbumURLs"})
            EXPECT_TRUE(shown(item)) << item;
        vcl::TMenuItem* links = menu->FindByName(QStringLiteral("mnInternetAlbumURLs"));
        ASSERT_EQ(links->Count(), 1);
        EXPECT_EQ(links->Items(0)->Caption(), QStringLiteral("example.org - amber"));
        const QString choice
            = row.choice ? QLatin1String(row.choice) : openWithItem(QStringLiteral("ZV Open With"));
        ASSERT_FALSE(choice.isEmpty()) << "the desktop's program is listed under \"Open with\"";

        clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
        prompt.PopupAnswers.push_back(choice);
        pump.Click(&window->Surface(), coverCentreOf(window->AlbumBrowser()->CoverRectOf(album())),
                   vcl::mbRight);
        row.effect();
    }
    // The file manager and the browser were asked once, by their own items alone.
    EXPECT_EQ(explored, QStringList {folder});
    EXPECT_EQ(browsed, QStringList {link});
}

// The player the user browsed to leads the files' "Open with": the one kept from last time at
// once, a new one browsed to on the "External Player" page in its place; chosen, it gets the
// album's songs as one playlist.
TEST_F(FrmImagesFilesMenuTest, ThePlayerBrowsedToOnTheExternalPlayerPageOpensTheAlbumsFiles)
{
    open();
    vcl::FakeClock clock(1000000);
    const QString browsedTo = writeRecordingProgram(QFileInfo(player).path() + QStringLiteral("/zv-browsed"));
    const auto openWithNames = [&] {
        clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
        prompt.PopupAnswers.push_back(QString());
        pump.Click(&window->Surface(), coverCentreOf(window->AlbumBrowser()->CoverRectOf(album())),
                   vcl::mbRight);
        QStringList names;
        vcl::TMenuItem* menu = window->mnAlbumPopup()->Items()->FindByName(QStringLiteral("mnFilesOpenWith"));
        for (int i = 0; menu && i < menu->Count(); ++i)
            names << menu->Items(i)->Caption();
        return names;
    };
    QStringList names = openWithNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.front(), QStringLiteral("zv-player")) << "the player kept from last time";
    EXPECT_TRUE(names.contains(QStringLiteral("ZV Open With")));

    prompt.FileAnswers.push_back(browsedTo);
    window->Parts().ExtPlayerPage()->btnBrowseForExtPlayer->Click();
    names = openWithNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.front(), QStringLiteral("zv-browsed"));
    EXPECT_FALSE(names.contains(QStringLiteral("zv-player"))) << "one browsed-to player at a time";
    EXPECT_TRUE(shown("mnFilesOpenWith"));

    clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
    prompt.PopupAnswers.push_back(openWithItem(QStringLiteral("zv-browsed")));
    pump.Click(&window->Surface(), coverCentreOf(window->AlbumBrowser()->CoverRectOf(album())), vcl::mbRight);
    expectPlaylist(ranWith(browsedTo), {}, songs);
}

// The navigation strip's "play the next album" while the outside player is on and takes songs:
// the player gets the next album's song.
TEST_F(FrmImagesFilesMenuTest, TheNextAlbumOfTheNavigationStripGoesToTheOutsidePlayer)
{
    gSettings->SetSection(QStringLiteral("ExtPlayer"));
    gSettings->WriteBoolValue(QStringLiteral("ExtPlayerDefSongs"), true);
    open();
    ASSERT_TRUE(window->IsExtPlayerActive());
    // Behind the strip's caption box and shuffle button (help 850) comes the play-next-album
    // graphic, 18 pixels wide and without a help id of its own.
    const TElem* caption = gElemManager->FindElemById(850);
    ASSERT_NE(caption, nullptr);
    const int y = (caption->Rect.Top + caption->Rect.Bottom) / 2;
    const TElem* next = nullptr;
    for (int x = caption->Rect.Right; x < window->ClientWidth() && !next; ++x)
        if (const TElem* e = gElemManager->FindTopElemAt(vcl::TPoint(x, y));
            e && e->Id == 0 && e->Rect.Right - e->Rect.Left == 18)
            next = e;
    ASSERT_NE(next, nullptr);
    pump.Click(&window->Surface(), coverCentreOf(next->Rect));
    const QString played = QStringLiteral("arg ") + nextSong;
    EXPECT_TRUE(pumpUntil([&] { return ranWith(player).contains(played); }));
}

}  // namespace files_menu_test
