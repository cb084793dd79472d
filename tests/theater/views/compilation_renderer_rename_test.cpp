/*
 * Renames a playlist through the edit box that the window owns and the panel opens over the
 * playlist's name, and checks both the playlist's path and the files on disk. While the box is
 * open, window.editActive is set and the panel's own handler stands in window.clickOutside;
 * closing the box must undo both. Keys reach the panel through handlers that the rename box shares
 * with the window's album search box, so the sender decides what a key does. The last test covers
 * the title bar button, which pops up a different menu for each kind of panel.
 */
#include "theater/views/compilation_renderer.h"

#include "foundation/process/environment.h"
#include "library/model/compilation.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/virtual_keys.h"
#include "tests/theater/views/panel_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class PanelRenameTest : public zv::test::ShownPanelTest {
protected:
    // The box has to exist before a rename opens it. The playlist gets a real file, because the
    // tests look for the old and new names on disk. The counting click handler stands for the
    // window's own one, so that a test can see it being replaced and put back.
    void SetUp() override
    {
        ShownPanelTest::SetUp();
        window.filenameEdit = std::make_unique<vcl::TEdit>(nullptr);
        window.filenameEdit->SetVisible(false);
        panel = MakePanel(0);
        playlist = panel->NewPlaylist(QStringLiteral("Mix"), 0, true);
        Touch(playlist->PlaylistFile);
        window.clickOutside = [this] { ++windowClicksBeside; };
    }
    // The panel goes first, while the box and the window it works with still exist.
    void TearDown() override
    {
        panel.reset();
        window.filenameEdit.reset();
        ShownPanelTest::TearDown();
    }
    // Opening for writing creates the file or empties an existing one. A file that can't be opened
    // is passed over in silence, so a test notices only through its later checks.
    static void Touch(const QString& path)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("#EXTM3U\n");
    }
    vcl::TEdit& Box() { return *window.filenameEdit; }
    // Puts the whole text in at once and then sends a single key release, which is the event the
    // panel acts on.
    void TypeAndPress(const QString& text, int key)
    {
        Box().SetText(text);
        int k = key;
        panel->RenameBoxKeyUp(&Box(), k, 0);
    }
    QString File(const char* base) const { return Path(gPlaylistsDir, base); }

    vcl::ScriptedPrompt prompt;
    TCompilation* playlist = nullptr;
    int windowClicksBeside = 0;
};

TEST_F(PanelRenameTest, TheBoxOpensOverTheNameWithTheFilesBaseName)
{
    // This rectangle is 60 wide, from 30 to 90, so it is too narrow for the box and the minimum
    // width takes effect.
    panel->RenameRect = vcl::Rect(30, 10, 90, 30);
    TElem rename(6, 0);
    panel->PlaylistMenuCommand(&rename);
    EXPECT_TRUE(Box().Visible());
    EXPECT_TRUE(Box().Enabled());
    EXPECT_EQ(Box().Text(), QStringLiteral("Mix"));
    EXPECT_EQ(Box().Left(), 30);
    EXPECT_EQ(Box().Width(), 100);  // never narrower than 100
    EXPECT_GE(Box().Top(), 10);
    EXPECT_TRUE(window.editActive);

    // F-keys reach the window; a click beside the box ends the rename without renaming.
    int f5 = vcl::VK_F2 + 3;
    panel->RenameBoxKeyDown(&Box(), f5, 0);
    // The window notes a forwarded key press as a positive number and a key release as a negative
    // one. VK_F2 + 3 is F5.
    EXPECT_EQ(window.windowKeys, (std::vector<int> {vcl::VK_F2 + 3}));
    ASSERT_TRUE(window.clickOutside);
    window.clickOutside();
    EXPECT_FALSE(Box().Visible());
    EXPECT_FALSE(window.editActive);
    // While the box was open the click belonged to the rename alone, so the window's handler must
    // not have counted it.
    EXPECT_EQ(windowClicksBeside, 0);
    window.clickOutside();  // the window's own handler is back
    EXPECT_EQ(windowClicksBeside, 1);
    EXPECT_TRUE(QFile::exists(File("Mix.m3u")));
}

TEST_F(PanelRenameTest, EnterRenamesTheFileAndBadNamesLeaveTheBoxOpen)
{
    // Gives the name "Taken" an owner, so that renaming onto it would overwrite another playlist.
    Touch(File("Taken.m3u"));
    panel->BeginRename();
    // Refused: the box stays open and nothing moves.
    for (const QString& bad : {QStringLiteral(".."), QStringLiteral(" . "), QStringLiteral("x"),
                               QStringLiteral("Taken"), QStringLiteral("  ")}) {
        // The refused names are the two dot names, one of them padded with spaces, a single
        // letter, a name already in use and a blank one.
        SCOPED_TRACE(bad.toStdString());
        TypeAndPress(bad, vcl::VK_RETURN);
        EXPECT_TRUE(Box().Visible());
        EXPECT_TRUE(window.editActive);
        EXPECT_EQ(playlist->PlaylistFile, File("Mix.m3u"));
        EXPECT_TRUE(QFile::exists(File("Mix.m3u")));
    }
    // Other keys leave the box alone.
    TypeAndPress(QStringLiteral("Road"), vcl::VK_SPACE);
    EXPECT_TRUE(Box().Visible());

    const int focused = window.windowFocused;
    // The outer spaces are cut off and the inner one is kept, giving "Road Trip.m3u".
    TypeAndPress(QStringLiteral("  Road Trip "), vcl::VK_RETURN);
    EXPECT_FALSE(Box().Visible());
    EXPECT_FALSE(window.editActive);
    EXPECT_EQ(window.windowFocused, focused + 1);
    EXPECT_EQ(playlist->PlaylistFile, File("Road Trip.m3u"));
    EXPECT_TRUE(QFile::exists(File("Road Trip.m3u")));
    EXPECT_FALSE(QFile::exists(File("Mix.m3u")));
    EXPECT_TRUE(QFile::exists(File("Taken.m3u")));

    // Esc closes without renaming.
    panel->BeginRename();
    TypeAndPress(QStringLiteral("Other"), vcl::VK_ESCAPE);
    EXPECT_FALSE(Box().Visible());
    EXPECT_EQ(playlist->PlaylistFile, File("Road Trip.m3u"));
}

// The window's album search box shares the key handler: its keys restart the delayed search,
// Esc ends the search, and the rename box is left alone.
TEST_F(PanelRenameTest, TheSearchBoxsKeysRestartOrEndTheSearch)
{
    window.searchEdit = std::make_unique<vcl::TEdit>(nullptr);
    vcl::TEdit& search = *window.searchEdit;
    search.SetVisible(true);
    search.SetEnabled(true);
    search.Tag = 1;
    window.searchActive = true;
    window.editActive = true;
    auto press = [&](int key) {
        int k = key;
        panel->RenameBoxKeyUp(&search, k, 0);
    };
    press(int('A'));
    press(vcl::VK_RETURN);
    // Both the letter and Enter restart the delay. Enter has no renaming meaning when it comes
    // from this box.
    EXPECT_EQ(window.delayedSearches, 2);
    EXPECT_EQ(window.searchesEnded, 0);
    EXPECT_TRUE(window.editActive);
    press(vcl::VK_F2 + 1);
    EXPECT_EQ(window.windowKeys, (std::vector<int> {-(vcl::VK_F2 + 1)}));

    const int focused = window.windowFocused;
    const int redraws = window.redraws;
    press(vcl::VK_ESCAPE);
    EXPECT_EQ(search.Tag, 0);
    EXPECT_FALSE(search.Enabled());
    EXPECT_EQ(window.searchesEnded, 1);
    EXPECT_EQ(window.windowFocused, focused + 1);
    EXPECT_FALSE(window.editActive);
    // Still two: neither the forwarded F3 nor Esc started another delayed search.
    EXPECT_EQ(window.delayedSearches, 2);
    EXPECT_EQ(window.redraws, redraws);
    EXPECT_FALSE(Box().Visible());
    EXPECT_EQ(playlist->PlaylistFile, File("Mix.m3u"));

    // Without a search under way there is none to end.
    window.searchActive = false;
    // Restores what the first Esc changed, so that searchActive is the only difference and must be
    // the reason why no second end is counted.
    search.SetEnabled(true);
    search.Tag = 1;
    press(vcl::VK_ESCAPE);
    EXPECT_EQ(window.searchesEnded, 1);
    window.searchEdit.reset();
}

TEST_F(PanelRenameTest, NamesWithSlashesStayInTheTabsFolder)
{
    for (const QString& name : {QStringLiteral("../x"), QStringLiteral("a/b")}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(panel->RenamePlaylist(name));
        EXPECT_EQ(QFileInfo(playlist->PlaylistFile).absolutePath(), QDir(gPlaylistsDir).absolutePath());
        EXPECT_TRUE(QFile::exists(playlist->PlaylistFile));
    }
    // This lists only files directly in root, without subfolders, so a playlist found here would
    // have left its own folder.
    EXPECT_EQ(QDir(root).entryList(QStringList {QStringLiteral("*.m3u")}, QDir::Files), QStringList());
    // The same name again is no change.
    EXPECT_TRUE(panel->RenamePlaylist(QFileInfo(playlist->PlaylistFile).completeBaseName()));
}

TEST_F(PanelRenameTest, TheTitleBarMenuButtonPopsThePanelsMenu)
{
    vcl::TPopupMenu playlistMenu(nullptr);
    playlistMenu.Name = QStringLiteral("mnPlaylist");
    vcl::TPopupMenu previewMenu(nullptr);
    previewMenu.Name = QStringLiteral("mnPreviewHeader");
    // The menu is the item's owner, so the item is not deleted here.
    auto* item = new vcl::TMenuItem(&playlistMenu);
    item->Name = QStringLiteral("mnNewPlaylist");
    playlistMenu.Items()->Add(item);
    int clicked = 0;
    item->OnClick = [&clicked](vcl::TComponent*) { ++clicked; };
    // The panel gets its menus from the window by name, so both must be registered before the
    // button is pressed.
    window.menus[playlistMenu.Name] = &playlistMenu;
    window.menus[previewMenu.Name] = &previewMenu;
    // Only one choice is scripted, and the first popup uses it. The second popup is there to show
    // which menu is opened.
    prompt.PopupAnswers.push_back(QStringLiteral("mnNewPlaylist"));

    TElem button(0, 0);
    panel->PlaylistMenuCommand(&button);
    EXPECT_EQ(clicked, 1);
    std::unique_ptr<TCompilationRenderer> artist = MakePanel(1);
    // A value that is no panel kind, so the 1 found afterwards must have been written by the
    // command.
    previewMenu.Tag = -1;
    artist->PlaylistMenuCommand(&button);
    ASSERT_EQ(prompt.Asked().size(), 2u);
    EXPECT_EQ(prompt.Asked()[0].text, QStringLiteral("mnPlaylist"));
    EXPECT_EQ(prompt.Asked()[1].text, QStringLiteral("mnPreviewHeader"));
    EXPECT_EQ(previewMenu.Tag, 1);  // prepared as the artist panel's
}

}  // namespace
