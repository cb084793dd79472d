/*
 * Drives a playlist panel through naming, adding, importing, saving, clearing and deleting, and
 * checks the outcome in the first tab's history, the playlist on show and the files on disk. Some
 * tests call the panel directly, others send a menu number through Command. Where a question or
 * dialog is expected, a ScriptedPrompt is given its answers before the call that asks. Each test
 * starts with a new panel and a reset counter, so unnamed playlists number from 1 unless files are
 * in the way.
 */
#include "theater/views/compilation_renderer.h"

#include "drawing/elem.h"
#include "foundation/process/environment.h"
#include "library/files/winamp_playlist.h"
#include "library/model/album_list.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "tests/theater/views/panel_fixture.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"

#include <gtest/gtest.h>

#include <QAction>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The panel is made after the folders are redirected and destroyed before they are removed, so it
// works on the private tree for its whole life.
class PlaylistManagementTest : public zv::test::PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        panel = MakePanel(0);
    }
    void TearDown() override
    {
        panel.reset();
        PanelTest::TearDown();
    }
    QString InPlaylists(const QString& name) const { return gPlaylistsDir + u'/' + name; }
    // Makes an empty file, enough where only its existence matters. A failed ASSERT ends this
    // helper, not the calling test.
    void Touch(const QString& path) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Passes a menu number in a bare element. The tests use 0 to open the menu, 1 to add a
    // playlist file, 2 to save a copy, 3 for a new playlist, 5 to delete the shown one from disk
    // and 7 to remove all songs.
    void Command(int value)
    {
        TElem element;
        element.Value = value;
        panel->PlaylistMenuCommand(&element);
    }
    // File names of the first tab's playlists, entry 0 first. Entries that are not compilations
    // are left out, so the list can be shorter than GetCount().
    QStringList TabFiles() const
    {
        QStringList files;
        const TAlbumHistory& tab = *panel->GetHistory(0);
        for (int i = 0; i < tab.GetCount(); ++i)
            if (const auto* playlist = dynamic_cast<const TCompilation*>(tab.GetEntry(i)))
                files << QFileInfo(playlist->PlaylistFile).fileName();
        return files;
    }

    std::unique_ptr<TCompilationRenderer> panel;
};

TEST_F(PlaylistManagementTest, UnnamedPlaylistsCountFromOne)
{
    TCompilation* first = panel->CreatePlaylist(QString(), false, -1, true);
    TCompilation* second = panel->CreatePlaylist(QString(), false, -1, true);
    EXPECT_EQ(first->PlaylistFile, InPlaylists(QStringLiteral("Playlist(1).m3u")));
    EXPECT_EQ(second->PlaylistFile, InPlaylists(QStringLiteral("Playlist(2).m3u")));
    EXPECT_FALSE(QFile::exists(first->PlaylistFile));  // nothing is written yet
}

// The search for a free number looks at the disk: with 1 and 2 taken, the first unnamed playlist
// gets 3.
TEST_F(PlaylistManagementTest, TheFirstUnnamedNumberSkipsExistingFiles)
{
    Touch(InPlaylists(QStringLiteral("Playlist(1).m3u")));
    Touch(InPlaylists(QStringLiteral("Playlist(2).m3u")));
    TCompilation* made = panel->CreatePlaylist(QString(), false, -1, true);
    EXPECT_EQ(made->PlaylistFile, InPlaylists(QStringLiteral("Playlist(3).m3u")));
}

struct NameCase {
    const char* name;
    const char* expected;
};

class PlaylistNames : public PlaylistManagementTest, public ::testing::WithParamInterface<NameCase> {};

// Listed names and files on disk lead to different endings. Road and Road - 0 are listed, so Road
// becomes Road - 1, and so does road, because the comparison ignores case but keeps the typed
// letters. Disk exists only as a file and becomes Disk(1). Slashes turn into spaces, so ../x stays
// in the folder, and a blank name falls back to the unnamed numbering.
TEST_P(PlaylistNames, StayInTheTabFolderAndAvoidListedNames)
{
    const NameCase c = GetParam();
    panel->GetHistory(0)->Insert(
        new TCompilation(QStringLiteral("Road"), InPlaylists(QStringLiteral("Road.m3u"))), nullptr, 0, true);
    panel->GetHistory(0)->Insert(
        new TCompilation(QStringLiteral("Road - 0"), InPlaylists(QStringLiteral("Road - 0.m3u"))), nullptr, 0,
        true);
    Touch(InPlaylists(QStringLiteral("Disk.m3u")));
    const QString name = panel->MakePlaylistFileName(QString::fromUtf8(c.name), -1);
    EXPECT_EQ(name, QString::fromUtf8(c.expected));

    TCompilation* made = panel->CreatePlaylist(QString::fromUtf8(c.name), false, -1, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(QFileInfo(made->PlaylistFile).absolutePath(), gPlaylistsDir);
    delete made;
}

INSTANTIATE_TEST_SUITE_P(Names, PlaylistNames,
                         ::testing::Values(NameCase {"Road", "Road - 1"}, NameCase {"road", "road - 1"},
                                           NameCase {"Disk", "Disk(1)"}, NameCase {"New", "New"},
                                           NameCase {"../x", ".. x"}, NameCase {"a/b", "a b"},
                                           NameCase {"  ", "Playlist(1)"}));

// The suffix counts from 0: with only Mix listed, the first free name is Mix - 0.
TEST_F(PlaylistManagementTest, ADuplicateNameEndsInDashZero)
{
    panel->GetHistory(0)->Insert(
        new TCompilation(QStringLiteral("Mix"), InPlaylists(QStringLiteral("Mix.m3u"))), nullptr, 0, true);
    EXPECT_EQ(panel->MakePlaylistFileName(QStringLiteral("Mix"), 0), QStringLiteral("Mix - 0"));
}

TEST_F(PlaylistManagementTest, NewPlaylistIsAddedAndShown)
{
    TCompilation* made = panel->NewPlaylist(QStringLiteral("Fresh"), 0, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(panel->GetShownCompilation(), made);
    EXPECT_EQ(panel->GetHistory(0)->GetEntry(0), made);
    EXPECT_EQ(made->PlaylistFile, InPlaylists(QStringLiteral("Fresh.m3u")));

    // A saved empty playlist on show gives way to the next new one.
    Touch(made->PlaylistFile);
    // Fresh used up no number, so its replacement gets 1 and the new playlist 2, placed in front.
    TCompilation* next = panel->NewPlaylist(QString(), 0, true);
    EXPECT_EQ(panel->GetShownCompilation(), next);
    // The removed one is replaced by an unnamed playlist, and then the new one is made.
    EXPECT_EQ(TabFiles(),
              (QStringList {QStringLiteral("Playlist(2).m3u"), QStringLiteral("Playlist(1).m3u")}));
}

TEST_F(PlaylistManagementTest, TheLastEmptyUnsavedPlaylistStays)
{
    TCompilation* only = panel->NewPlaylist(QString(), 0, true);
    // The call reports success but removes nothing, so the tab is not left empty.
    EXPECT_TRUE(panel->DeletePlaylist(only, true, false));
    EXPECT_EQ(panel->GetHistory(0)->GetCount(), 1);
    EXPECT_EQ(panel->GetShownCompilation(), only);
}

TEST_F(PlaylistManagementTest, DeletingTheShownPlaylistShowsTheFirstAndTheLastMakesANewOne)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 1);
    for (const char* name : {"one.m3u", "two.m3u"})
        WritePlaylist(InPlaylists(QString::fromUtf8(name)), {albums[0]->Songs->GetSong(0)});
    // Each added file goes to the front, so one.m3u ends up as entry 1.
    ASSERT_TRUE(panel->AddPlaylistFile(0, InPlaylists(QStringLiteral("one.m3u"))));
    ASSERT_TRUE(panel->AddPlaylistFile(0, InPlaylists(QStringLiteral("two.m3u"))));
    ASSERT_EQ(TabFiles(), (QStringList {QStringLiteral("two.m3u"), QStringLiteral("one.m3u")}));
    auto* one = dynamic_cast<TCompilation*>(panel->GetHistory(0)->GetEntry(1));
    ASSERT_TRUE(panel->ShowAlbum(one, false, true, false, nullptr));
    ASSERT_EQ(panel->GetShownCompilation(), one);

    panel->GetHistory(0)->FocusItem = one;
    // The second argument decides about the file: true removes it from disk, while false, as for
    // two.m3u below, only takes the playlist off the tab.
    EXPECT_TRUE(panel->DeletePlaylist(one, true, false));
    EXPECT_EQ(panel->GetHistory(0)->FocusItem, nullptr);  // the strip never points at a freed playlist
    EXPECT_FALSE(QFile::exists(InPlaylists(QStringLiteral("one.m3u"))));
    EXPECT_EQ(TabFiles(), QStringList {QStringLiteral("two.m3u")});
    auto* two = dynamic_cast<TCompilation*>(panel->GetHistory(0)->GetEntry(0));
    EXPECT_EQ(panel->GetShownCompilation(), two);

    EXPECT_TRUE(panel->DeletePlaylist(two, false, false));
    EXPECT_TRUE(QFile::exists(InPlaylists(QStringLiteral("two.m3u"))));  // kept on disk
    EXPECT_EQ(TabFiles(), QStringList {QStringLiteral("Playlist(1).m3u")});
    EXPECT_EQ(panel->GetShownCompilation(), panel->GetHistory(0)->GetEntry(0));

    // A playlist that is not in the tab is refused, even though its path lies in the tab's folder.
    TCompilation foreign(QStringLiteral("x"), InPlaylists(QStringLiteral("x.m3u")));
    EXPECT_FALSE(panel->DeletePlaylist(&foreign, true, false));
}

TEST_F(PlaylistManagementTest, ImportAsksBeforeReplacingAndMakesPathsAbsolute)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 1);
    const QString outside = root + QStringLiteral("/outside");
    QDir().mkpath(outside);
    QStringList sources;
    for (const char* name : {"a.m3u", "b.m3u", "c.m3u"}) {
        sources << outside + u'/' + QString::fromUtf8(name);
        QFile file(sources.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The path is relative to the source's folder: from root/outside it leads to
        // root/music/Ann/Album 0/1.mp3, the first song made above.
        file.write("#EXTM3U\r\n../music/Ann/Album 0/1.mp3\r\n");
    }
    // This b.m3u names the second song and the imported one the first, so the content shows which
    // of them is on disk.
    WritePlaylist(InPlaylists(QStringLiteral("b.m3u")), {albums[0]->Songs->GetSong(1)});

    vcl::ScriptedPrompt prompt;
    prompt.MessageAnswers = {vcl::IDNO};
    // No skips just b.m3u; a.m3u and c.m3u have no namesake yet, so they are imported without a
    // question.
    panel->ImportPlaylists(sources);
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked()[0].text,
              QStringLiteral("Playlist already exists:\n\rb.m3u\n\r\n\rDo you want to overwrite it ?"));
    EXPECT_EQ(TabFiles(), (QStringList {QStringLiteral("a.m3u"), QStringLiteral("c.m3u")}));
    bool relative = false;
    const QStringList lines
        = TWinampPlaylist::LoadPlaylist(InPlaylists(QStringLiteral("a.m3u")), relative, true);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("#EXTM3U"));
    // Playlists and outside are sibling folders, so ../music leads to the same file from both. The
    // path alone would not show that the stored line was made absolute, hence the check of
    // relative.
    EXPECT_EQ(QDir::cleanPath(lines[1]), albums[0]->Songs->GetSong(0)->FullPath());
    EXPECT_FALSE(relative);
    const QStringList kept
        = TWinampPlaylist::LoadPlaylist(InPlaylists(QStringLiteral("b.m3u")), relative, false);
    EXPECT_EQ(kept, QStringList {albums[0]->Songs->GetSong(1)->FullPath()});

    // Cancel ends the import at once; Yes replaces.
    prompt.MessageAnswers = {vcl::IDCANCEL};
    // a.m3u now exists from the first import, so it raises the first question, and Cancel there
    // stops the rest as well.
    panel->ImportPlaylists(sources);
    EXPECT_EQ(TabFiles(), (QStringList {QStringLiteral("a.m3u"), QStringLiteral("c.m3u")}));
    prompt.MessageAnswers = {vcl::IDYES};
    panel->ImportPlaylists({sources[1]});
    EXPECT_EQ(TWinampPlaylist::LoadPlaylist(InPlaylists(QStringLiteral("b.m3u")), relative, false),
              QStringList {albums[0]->Songs->GetSong(0)->FullPath()});
}

TEST_F(PlaylistManagementTest, MenuDeleteFromDiskAsksWithThePlaylistName)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 1);
    WritePlaylist(InPlaylists(QStringLiteral("keep.m3u")), {albums[0]->Songs->GetSong(0)});
    WritePlaylist(InPlaylists(QStringLiteral("gone.m3u")), {albums[0]->Songs->GetSong(0)});
    panel->AddPlaylistFile(0, InPlaylists(QStringLiteral("keep.m3u")));
    panel->AddPlaylistFile(0, InPlaylists(QStringLiteral("gone.m3u")));
    // gone.m3u was added last and so is entry 0; the delete command works on the playlist on show.
    panel->ShowHistoryEntry(0);

    vcl::ScriptedPrompt prompt;
    prompt.MessageAnswers = {vcl::IDNO};
    Command(5);
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_TRUE(prompt.Asked()[0].text.contains(QStringLiteral("\"gone\"")));
    EXPECT_EQ(prompt.Asked()[0].caption, QStringLiteral("Delete Playlist"));
    EXPECT_TRUE(QFile::exists(InPlaylists(QStringLiteral("gone.m3u"))));

    prompt.MessageAnswers = {vcl::IDYES};
    Command(5);
    EXPECT_FALSE(QFile::exists(InPlaylists(QStringLiteral("gone.m3u"))));
    EXPECT_EQ(TabFiles(), QStringList {QStringLiteral("keep.m3u")});
    EXPECT_GT(window.redraws, 0);
}

TEST_F(PlaylistManagementTest, RemoveAllSongsAsksOnlyOnTheQueues)
{
    QDir().mkpath(gQueueDir);
    // PanelTest::SetUp makes no queue folder, so the panel is made again now that the folder
    // exists.
    panel = MakePanel(0);
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 2);
    TCompilation* list = panel->NewPlaylist(QStringLiteral("Mix"), 0, true);
    list->AddAlbum(albums[0]);
    list->AddAlbum(albums[1]);
    panel->PrimaryInfo->FocusedAlbum = albums[1];

    vcl::ScriptedPrompt prompt;
    // Mix stays the playlist being cleared; the active tab decides whether the question comes.
    panel->SetActiveHistory(1);
    prompt.MessageAnswers = {vcl::IDNO};
    Command(7);
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(list->Members->Count(), 2);

    panel->SetActiveHistory(0);
    // The count of questions stays at 1, so tab 0 clears without asking. The focused album must be
    // dropped too, as it is no longer in the list.
    Command(7);
    EXPECT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(list->Members->Count(), 0);
    EXPECT_EQ(list->Songs->Count(), 0);
    EXPECT_EQ(panel->PrimaryInfo->FocusedAlbum, nullptr);
}

TEST_F(PlaylistManagementTest, AddAndSaveThroughTheDialogs)
{
    const auto albums = MakeAlbums(QStringLiteral("Ann"), 1);
    const QString elsewhere = root + QStringLiteral("/elsewhere.m3u");
    WritePlaylist(elsewhere, {albums[0]->Songs->GetSong(1)});

    vcl::ScriptedPrompt prompt;
    Command(1);  // cancelled: nothing
    EXPECT_EQ(panel->GetHistory(0)->GetCount(), 0);
    prompt.FileAnswers = {elsewhere};
    // A file from outside the playlists folder is listed under its own path.
    Command(1);
    EXPECT_EQ(TabFiles(), QStringList {QStringLiteral("elsewhere.m3u")});
    EXPECT_EQ(panel->GetShownCompilation()->PlaylistFile, elsewhere);

    // The name has no extension; saving adds it, so the copy is read back from copy.m3u.
    prompt.FileAnswers = {root + QStringLiteral("/copy")};
    Command(2);
    bool relative = false;
    EXPECT_EQ(TWinampPlaylist::LoadPlaylist(root + QStringLiteral("/copy.m3u"), relative, false),
              QStringList {albums[0]->Songs->GetSong(1)->FullPath()});
}

TEST_F(PlaylistManagementTest, TheTitleBarMenuRunsTheChosenItemOnce)
{
    vcl::TPopupMenu menu(nullptr);
    menu.Name = QStringLiteral("mnPlaylist");
    auto* item = new vcl::TMenuItem(&menu);
    item->Name = QStringLiteral("mnNewPlaylist");
    item->SetCaption(QStringLiteral("New Playlist"));
    item->Tag = 3;
    // The action sends the item's Tag, 3, back through Command while Command(0) is still running.
    // If the panel also ran the chosen item itself, two playlists would be made.
    item->OnClick = [this](vcl::TComponent* sender) { Command(static_cast<vcl::TMenuItem*>(sender)->Tag); };
    menu.Items()->Add(item);
    window.menus.insert(QStringLiteral("mnPlaylist"), &menu);
    panel->NewPlaylist(QStringLiteral("Mix"), 0, true);
    const int before = panel->GetHistory(0)->GetCount();

    // The scripted menu fires the chosen item's action as the window system's menu does.
    vcl::ScriptedPrompt prompt;
    prompt.PopupAnswers = {QStringLiteral("mnNewPlaylist")};
    Command(0);
    EXPECT_EQ(panel->GetHistory(0)->GetCount(), before + 1) << "one click, one new playlist";
}

}  // namespace
