// The theater window driven by real mouse events on its surface, offscreen, over a library of
// seven one-song albums (more than a browser row holds): what a click, a right click, a hover, a
// wheel turn and a drag change in the window's model, and the maxi window's limits and real full
// screen on its monitor.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "audio/bass_setup.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "covers/search/cover_search.h"
#include "drawing/behaviours.h"
#include "drawing/colors.h"
#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "online/http/web_access.h"
#include "online/lyrics/lyrics_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/drag.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/list_box.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/timer.h"
#include "tags/facade/mp3_tag.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/dialogs/batch_processing.h"
#include "theater/dialogs/edit_text_form.h"
#include "theater/dialogs/options_host.h"
#include "theater/dialogs/to_go.h"
#include "theater/dialogs/to_go_form.h"
#include "theater/dialogs/to_go_job.h"
#include "theater/views/album_browser.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/compilation_renderer.h"
#include "theater/window/filters/bars.h"
#include "theater/window/filters/filters.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/hover_highlight.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/input/popup.h"
#include "theater/window/input/sizing.h"
#include "theater/window/keys/key_input.h"
#include "theater/window/menus/display_modes.h"
#include "theater/window/menus/frame.h"
#include "theater/window/menus/menus.h"
#include "theater/window/menus/view_panels.h"
#include "theater/window/options/album_art_page.h"
#include "theater/window/options/panel.h"
#include "theater/window/picture/lyrics_search.h"
#include "theater/window/picture/painter.h"
#include "theater/window/playback/commands.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>

#include <gtest/gtest.h>

#include <set>

namespace {

using zv::test::pumpUntil;

constexpr int kAlbums = 9;

vcl::TPoint centreOf(const vcl::TRect& r)
{
    return vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

class FrmImagesMouseTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        drags.Detects = false;
        // Only the menu decides whether a cover search is queued, whatever the disk's free space.
        SetImagesDriveFreeSpaceProbe([] { return qint64(1) << 40; });
        root = zv::test::TempEnv::root() + QStringLiteral("/mouse-music");
        zv::test::WriteNumberedLibrary(root, kAlbums);
    }
    void TearDown() override
    {
        window.reset();
        SetImagesDriveFreeSpaceProbe({});
        gSettings->WriteSectionBool(QStringLiteral("DisplayModes"), QStringLiteral("RealFullscreen"), false);
        gSettings->WriteSectionBool(QStringLiteral("UI-Theater"), QStringLiteral("StandardFrame"), false);
        QDir(root).removeRecursively();
    }

    // A new window, shown, its library scanned and its browser row painted.
    TFrmImages& open(const QStringList& arguments = {QStringLiteral("/Theater")})
    {
        window = std::make_unique<TFrmImages>(arguments);
        window->Show();
        EXPECT_TRUE(pumpUntil([this] { return window->FirstShowDone(); }));
        const int before = window->ScanMerge()->FinishedCount();
        EXPECT_NE(gFileManager->ScanFolder(root, true), nullptr);
        EXPECT_TRUE(pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, 60000));
        // The whole library in the shown list, and the browser's row laid out from all of it.
        EXPECT_TRUE(pumpUntil([this] { return window->ShownAlbums().Members->Count() == kAlbums; }));
        window->RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
        EXPECT_TRUE(pumpUntil([this] { return !window->AlbumBrowser()->VisibleAlbums.empty(); }));
        return *window;
    }

    QWidget* surface() const { return &window->Surface(); }
    // A new window switched to the strip and painted: the region of its options square (null
    // when the strip is not shown).
    const TElem* openStripOptionsSquare()
    {
        open();
        window->TopMenuCommand(13, vcl::TRect());
        if (window->DisplayMode() != 1)
            return nullptr;
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        return gElemManager->FindElemById(14);
    }
    // An album menu item clicked as after a right click on the song of the album.
    void clickAlbumMenuItem(TSong* song, TAlbum* album, const char* name)
    {
        TPopupContext& popup = window->Parts().Mouse().Popup;
        popup = TPopupContext();
        popup.PopupSong = song;
        popup.PopupAlbum = album;
        vcl::TMenuItem* item = window->mnAlbumPopup()->Items()->FindByName(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        item->Click();
    }
    TAlbumBrowser& browser() const { return *window->AlbumBrowser(); }
    vcl::TPoint coverOf(int slot) const
    {
        return centreOf(browser().CoverRectOf(browser().VisibleAlbums.at(std::size_t(slot))));
    }
    bool previews(int slot) const
    {
        // The artist panel's focused album (its deck keeps the album it plays or holds).
        const TAlbum* shown = window->Renderer(TRendererId::Preview)->GetActiveInfoSet()->FocusedAlbum;
        return shown == browser().VisibleAlbums.at(std::size_t(slot));
    }

    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    // A press on a cover waits for a drag to begin: here the pointer never moves off.
    vcl::FakeDragSource drags;
    vcl::ScriptedPrompt prompt;
    QString root;
    std::unique_ptr<TFrmImages> window;
};

// The visible items of the menu and of its visible sub-menus, lines left out.
void visibleItems(vcl::TMenuItem* root, std::set<QString>& names)
{
    for (int i = 0; i < root->Count(); ++i) {
        vcl::TMenuItem* item = root->Items(i);
        if (!item->Visible() || item->IsLine())
            continue;
        names.insert(item->Name);
        visibleItems(item, names);
    }
}

std::set<QString> visibleItems(vcl::TMenuItem* root)
{
    std::set<QString> names;
    visibleItems(root, names);
    return names;
}

TEST_F(FrmImagesMouseTest, ACoverClickPreviewsARightClickOpensTheAlbumMenuAndTheClickClosingItIsSwallowed)
{
    open();
    // From here the clock stands still unless the test moves it.
    vcl::FakeClock clock(1000000);
    vcl::TPopupMenu& menu = *window->mnAlbumPopup();
    pump.Click(surface(), coverOf(0));
    EXPECT_TRUE(previews(0));

    pump.Click(surface(), coverOf(1), vcl::mbRight);
    EXPECT_TRUE(previews(0)) << "a right click previews nothing";
    ASSERT_FALSE(prompt.Asked().empty());
    EXPECT_EQ(prompt.Asked().back().kind, QStringLiteral("popup"));
    EXPECT_EQ(prompt.Asked().back().text, menu.Name);
    const TPopupContext& context = window->Parts().Mouse().Popup;
    EXPECT_EQ(context.PopupAlbum, browser().VisibleAlbums[1]);
    EXPECT_EQ(context.PopupKind, popup_kind::kBrowserAlbum | popup_kind::kAlbum | 0x100);
    // The table's row for a browser cover while the playlist panel's deck is idle.
    const std::set<QString> expected {"mnArtistShowSimilar",
                                      "mnAddToNewPlaylist",
                                      "mnAlbumAddToPlaylist",
                                      "mnInternetQueryArtist",
                                      "mnInternetQueryAlbum",
                                      "mnImage",
                                      "mnImageSearch",
                                      "mnImageGoogleSearch",
                                      "mnAutoArtSearch",
                                      "mnAutoArtBatchSearch",
                                      "mnImageRename",
                                      "mnImageRenameOptions",
                                      "mnMainImageRefresh",
                                      "mnFiles",
                                      "mnFilesBatchProcess",
                                      "mnFilesDeleteFromDisk",
                                      "mnToGo",
                                      "mnFilesRefresh",
                                      "mnFilesManageFolder",
                                      "mnFilesExplore",
                                      "mnStudioEditTags2",
                                      "mnStudioSearchInternet2"};
    EXPECT_EQ(visibleItems(menu.Items()), expected);
    EXPECT_FALSE(window->Parts().Popup().PopupOpen);

    // The click that closed the menu (within 100 ms) is not a click on the window.
    pump.Click(surface(), coverOf(1));
    EXPECT_TRUE(previews(0));
    EXPECT_FALSE(previews(1));
    clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
    pump.Click(surface(), coverOf(1));
    EXPECT_TRUE(previews(1));
}

TEST_F(FrmImagesMouseTest, WithTheStandardFrameTheTopMenuBarShowsItsTitlesAndEachOpensItsMenuBelowIt)
{
    gSettings->WriteSectionBool(QStringLiteral("UI-Theater"), QStringLiteral("StandardFrame"), true);
    open();
    EXPECT_TRUE(window->OwnFrame().isNull()) << "the window manager draws the frame";
    vcl::FakeClock clock(1000000);
    // The bar's titles as the window registered them: Files, Options, View, Help.
    std::vector<vcl::TRect> titles;
    for (int command : {3, 8, 20, 10}) {
        const TElem* elem = gElemManager->FindElemById(command);
        ASSERT_NE(elem, nullptr) << command;
        titles.push_back(elem->Rect);
    }
    const QColor band = vcl::ToQColor(window->Settings().Colors[clrTopMenuBar].Fill);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const vcl::TRect& title = titles[i];
        EXPECT_EQ(title.Top, titles[0].Top);
        if (i > 0) {
            EXPECT_EQ(title.Left, titles[i - 1].Right) << "the titles follow each other";
        }
        // The band's colour at the title's edge, where no letter is drawn.
        EXPECT_EQ(QColor(window->Surface().Front().pixel(title.Left + 1, title.Top + 1)), band) << i;
    }

    // "Files" opens its menu at the title's left - 1, bottom + 1, and its batch item opens the
    // batch window.
    prompt.PopupAnswers.push_back(QStringLiteral("mnMainFilesBatchProcess"));
    pump.Click(surface(), centreOf(titles[0]));
    ASSERT_FALSE(prompt.Asked().empty());
    EXPECT_EQ(prompt.Asked().back().text, QStringLiteral("mnMainFiles"));
    EXPECT_EQ(prompt.Asked().back().point,
              vcl::TPoint(surface()->mapToGlobal(QPoint(titles[0].Left - 1, titles[0].Bottom + 1))));
    ASSERT_NE(window->Parts().BatchWindow(), nullptr);
    EXPECT_TRUE(window->Parts().BatchWindow()->Showing());

    // "View": the auto-hide switch goes off, in the switches, the settings and its check mark.
    clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
    const bool before = window->Parts().ViewPanels()->Switches.AutoHidePanels;
    prompt.PopupAnswers.push_back(QStringLiteral("mnMainViewAutoHidePanel"));
    pump.Click(surface(), centreOf(titles[2]));
    EXPECT_EQ(prompt.Asked().back().text, QStringLiteral("mnMainView"));
    EXPECT_EQ(window->Parts().ViewPanels()->Switches.AutoHidePanels, !before);
    EXPECT_EQ(window->Settings().Gui.AutoHidePanels, !before);
    EXPECT_EQ(window->Parts()
                  .Menus()
                  ->mnMainView->Items()
                  ->FindByName(QStringLiteral("mnMainViewAutoHidePanel"))
                  ->Checked(),
              !before);
}

TEST_F(FrmImagesMouseTest, AnAlbumsMenuTakesItOutToTheToGoWindowAndDeletesItsFilesAfterTheQuestion)
{
    open();
    vcl::FakeClock clock(1000000);
    TAlbum* album = browser().VisibleAlbums.at(2);
    prompt.PopupAnswers.push_back(QStringLiteral("mnToGo"));
    pump.Click(surface(), coverOf(2), vcl::mbRight);
    EXPECT_EQ(prompt.Asked().back().text, window->mnAlbumPopup()->Name);
    TfrmToGo* toGo = ExistingToGoForm();
    ASSERT_NE(toGo, nullptr);
    EXPECT_TRUE(toGo->Showing());
    // One job: the album's one song, named after it.
    ASSERT_EQ(toGo->Model().JobCount(), 1);
    ASSERT_EQ(toGo->lbJobs->Items().size(), 1);
    EXPECT_TRUE(toGo->lbJobs->Items()[0].startsWith(QStringLiteral("P: ") + album->Artist))
        << toGo->lbJobs->Items()[0].toStdString();
    EXPECT_TRUE(toGo->Model().Job(0)->Sources.IndexOf(album->Songs->GetSong(0)->FullPath()) >= 0);

    // "Delete from disk" in the album's Files menu: after the question, its song goes; the other
    // albums keep theirs.
    clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
    const QString song = album->Songs->GetSong(0)->FullPath();
    const QString other = browser().VisibleAlbums.at(1)->Songs->GetSong(0)->FullPath();
    prompt.PopupAnswers.push_back(QStringLiteral("mnFilesDeleteFromDisk"));
    prompt.MessageAnswers.push_back(vcl::IDYES);
    pump.Click(surface(), coverOf(2), vcl::mbRight);
    EXPECT_EQ(prompt.Asked().back().kind, QStringLiteral("message"));
    EXPECT_TRUE(prompt.Asked().back().text.contains(QFileInfo(song).fileName()));
    EXPECT_FALSE(QFile::exists(song));
    EXPECT_TRUE(QFile::exists(other));
}

// The album menu's cover-search items on a browser cover: "Auto" queues that album's search,
// "Batch search..." and the rename menu's "Options..." open the album-art options on their
// page, the hidden "Options..." shows the manual-search panel. Without a context album and
// with nothing played yet they do nothing.
TEST_F(FrmImagesMouseTest, TheAlbumMenusCoverSearchItemsSearchTheClickedAlbumOrOpenTheirOptionsPage)
{
    open();
    vcl::FakeClock clock(1000000);
    TOptionsPanel& panel = *window->Parts().OptionsPanel();
    ASSERT_NE(window->Parts().AlbumArtPage(), nullptr);
    TAlbumArtPage& page = *window->Parts().AlbumArtPage();
    page.ShowAlbumArtSearchPanel(false);
    ASSERT_EQ(window->Parts().Mouse().Popup.PopupAlbum, nullptr);
    ASSERT_EQ(window->GetLatestAlbum(), nullptr);
    for (auto command : {TAlbumArtMenuCommand::BatchSearch, TAlbumArtMenuCommand::SearchPanel})
        window->AlbumArtMenuCommand(command);
    EXPECT_FALSE(window->Parts().OptionsHost()->Showing()) << "no album: nothing";
    EXPECT_FALSE(page.pnlAlbumArtSearchManual->Visible()) << "no album: nothing";

    const struct {
        const char* item;
        vcl::TTabSheet* sheet;
    } pages[] = {{"mnAutoArtBatchSearch", panel.tabAlbumArtSearchNow},
                 {"mnImageRenameOptions", panel.tabAlbumArtFilenames}};
    for (const auto& p : pages) {
        window->Parts().OptionsHost()->Hide();
        panel.ctrlOptionsPage->SetActivePage(panel.tabGUI);
        panel.ctrlAlbumArtPages->SetActivePage(panel.tabAlbumArtSearchOptions);
        clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
        prompt.PopupAnswers.push_back(QLatin1String(p.item));
        pump.Click(surface(), coverOf(1), vcl::mbRight);
        EXPECT_TRUE(window->Parts().OptionsHost()->Showing()) << p.item;
        EXPECT_EQ(panel.ctrlOptionsPage->ActivePage(), panel.tabAlbumArt) << p.item;
        EXPECT_EQ(panel.ctrlAlbumArtPages->ActivePage(), p.sheet) << p.item;
    }
    clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
    prompt.PopupAnswers.push_back(QStringLiteral("mnAutoArtOptions"));
    pump.Click(surface(), coverOf(1), vcl::mbRight);
    EXPECT_TRUE(page.pnlAlbumArtSearchManual->Visible());
    EXPECT_EQ(panel.ctrlAlbumArtPages->ActivePage(), panel.tabAlbumArtSearchNow);

    // "Auto": the searches themselves do nothing here; what counts is the album queued.
    TAlbum* album = browser().VisibleAlbums.at(2);
    TAlbum* other = browser().VisibleAlbums.at(3);
    gAlbumBitmaps->Search().SearchProcedure = [](AutoArtSearchJob&) {};
    const int queued = gAlbumBitmaps->Search().SearchesQueued;
    clock.Advance(TTheaterMouse::kPopupCloseSwallowMs);
    prompt.PopupAnswers.push_back(QStringLiteral("mnAutoArtSearch"));
    pump.Click(surface(), coverOf(2), vcl::mbRight);
    EXPECT_EQ(gAlbumBitmaps->Search().SearchesQueued, queued + 1);
    const TPicInfo* cover = gAlbumBitmaps->FindRecord(album, pkCover);
    ASSERT_NE(cover, nullptr);
    EXPECT_NE(cover->SearchAlbum, nullptr) << "the clicked album's search";
    const TPicInfo* otherCover = gAlbumBitmaps->FindRecord(other, pkCover);
    EXPECT_TRUE(!otherCover || !otherCover->SearchAlbum) << "no other album's";
}

TEST_F(FrmImagesMouseTest, TheMiniModeIsAFramelessStripWithItsTopBarAndTheMaxiWindowComesBackWhereItWas)
{
    open();
    const QRect maxi(window->Left(), window->Top(), window->Width(), window->Height());
    window->TopMenuCommand(13, vcl::TRect());
    ASSERT_EQ(window->DisplayMode(), 1);
    EXPECT_TRUE(window->Widget()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->OwnFrame().isNull()) << "the strip has no frame";
    EXPECT_TRUE(window->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "\"Always On Top\"";
    EXPECT_EQ(window->Width(), 200);
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    // The top line: the options square's region, the theater's triangle, in the bar's colour
    // where nothing is drawn on it.
    const TElem* options = gElemManager->FindElemById(14);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->Rect.Left, 0);
    EXPECT_NE(gElemManager->FindElemById(40), nullptr);
    // Only the mini-player process has a close cross: here the drag area runs to the right edge.
    const TElem* right = gElemManager->FindTopElemAt(vcl::TPoint(window->ClientWidth() - 3, 3));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->Id, 41);
    const QColor bar = vcl::ToQColor(window->Settings().Colors[clrTopMenuBar].Fill);
    EXPECT_EQ(QColor(window->Surface().Front().pixel(100, 2)), bar);

    window->TopMenuCommand(13, vcl::TRect());
    EXPECT_EQ(window->DisplayMode(), 3);
    EXPECT_EQ(window->OwnFrame(), window->OwnFrameMargins()) << "the maxi window draws its frame again";
    EXPECT_FALSE(window->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(QRect(window->Left(), window->Top(), window->Width(), window->Height()), maxi);
}

// The album menu's lyrics items on the right-clicked song: "Paste" stores the clipboard's text
// as its lyrics, "Copy" puts the overlay's lines on the clipboard, "Clear" removes the lyrics,
// and "Song" under "Search" queues the song, whose search (the music file only, here) comes
// back without lyrics.
TEST_F(FrmImagesMouseTest, TheLyricsMenuPastesCopiesClearsAndSearchesForTheClickedSong)
{
    open();
    ASSERT_NE(gLyricsStore, nullptr);
    TLyricsOptions files;
    files.SearchWeb = false;
    window->Parts().LyricsSearch()->SetOptions(files);
    TAlbum* album = browser().VisibleAlbums.front();
    ASSERT_TRUE(album->Songs && album->Songs->Count() > 0);
    TSong* song = album->Songs->GetSong(0);
    const auto click = [&](const char* name) { clickAlbumMenuItem(song, album, name); };
    QClipboard* clipboard = QGuiApplication::clipboard();

    const QString pasted = QStringLiteral("Salt on the tide\nand lanterns low");
    clipboard->setText(pasted);
    click("mnLyricsPaste");
    EXPECT_EQ(gLyricsStore->GetLyrics(*song->Tag, true), pasted);
    EXPECT_EQ(song->LyricsState, 3);

    window->Parts().MainPicturePainter()->Overlay.SetLines(
        {QStringLiteral("Over"), QStringLiteral("the box")}, false);
    click("mnLyricsCopy");
    EXPECT_EQ(clipboard->text(), QStringLiteral("Over\nthe box"));

    click("mnLyricsClear");
    EXPECT_FALSE(gLyricsStore->HasLyrics(*song->Tag));
    EXPECT_EQ(song->LyricsState, 0);

    click("mnLyricsSearchAuto");
    EXPECT_EQ(song->LyricsState, 1) << "queued";
    EXPECT_TRUE(pumpUntil([song] { return song->LyricsState == 2; })) << "searched without result";
}

// The album's lyrics items on a two-song album: "All Instrumental" and "Clear All" reach every
// song (the other album is left alone), and "Edit..." shows the clicked song's stored text in
// the editor, half the picture box wide in the overlay's font, and stores only a saved text.
TEST_F(FrmImagesMouseTest, TheLyricsMenuMarksOrClearsAWholeAlbumAndEditsTheClickedSong)
{
    zv::test::writeAll(root + QStringLiteral("/Artist 0 - Album 0/02 Two.wav"), zv::test::toneWav(22050));
    open();
    ASSERT_NE(gLyricsStore, nullptr);
    TAlbum* album = nullptr;
    TAlbum* other = nullptr;
    for (TAlbum* shown : browser().VisibleAlbums)
        (shown->Songs && shown->Songs->Count() == 2 ? album : other) = shown;
    ASSERT_NE(album, nullptr);
    ASSERT_NE(other, nullptr);
    TSong* first = album->Songs->GetSong(0);
    TSong* second = album->Songs->GetSong(1);
    TSong* elsewhere = other->Songs->GetSong(0);
    gLyricsStore->SetLyrics(*elsewhere->Tag, QStringLiteral("kept"));
    const auto click = [&](const char* name) { clickAlbumMenuItem(first, album, name); };
    const auto lyricsOf = [](TSong* song) { return gLyricsStore->GetLyrics(*song->Tag, true); };

    struct Case {
        const char* item;
        const char* text;
        int state;
    };
    const Case cases[] = {{"mnLyricsAlbumInstrumental", "[Instrumental]", 4}, {"mnLyricsClearAll", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        click(c.item);
        for (TSong* song : {first, second}) {
            EXPECT_EQ(lyricsOf(song), QString::fromLatin1(c.text));
            EXPECT_EQ(song->LyricsState, c.state);
        }
        EXPECT_EQ(lyricsOf(elsewhere), QStringLiteral("kept"));
    }

    gLyricsStore->SetLyrics(*first->Tag, QStringLiteral("First verse"));
    const int boxWidth = window->Layout().MainImageRect.Width();
    const QFont overlayFont = window->Parts().MainPicturePainter()->OverlaySettings().Font.ToQFont();
    QString shown;
    int shownWidth = 0;
    QString shownFamily;
    prompt.ModalAnswers.push_back([&](vcl::TForm& form) {
        auto& editor = dynamic_cast<TfrmEditText&>(form);
        shown = editor.Text();
        shownWidth = editor.Width();
        shownFamily = editor.memText->Editor()->font().family();
        editor.SetText(QStringLiteral("Edited verse"));
        return vcl::mrCancel;
    });
    click("mnLyricsEdit");
    EXPECT_EQ(shown, QStringLiteral("First verse"));
    EXPECT_EQ(shownWidth, boxWidth / 2 + 30);
    EXPECT_EQ(shownFamily, overlayFont.family());
    EXPECT_EQ(lyricsOf(first), QStringLiteral("First verse")) << "cancelled";

    prompt.ModalAnswers.push_back([](vcl::TForm& form) {
        dynamic_cast<TfrmEditText&>(form).SetText(QStringLiteral("Edited verse"));
        return vcl::mrOk;
    });
    click("mnLyricsEdit");
    EXPECT_EQ(lyricsOf(first), QStringLiteral("Edited verse"));
    EXPECT_EQ(first->LyricsState, 3);
    EXPECT_EQ(lyricsOf(second), QString()) << "only the clicked song";
}

// A press on the mini strip's drag area and a drag move the frameless window with the cursor.
// The user's hand is followed in screen points: each step reaches the strip in the coordinates
// of where the strip then is, so a steady drag gives the strip the same point again and again.
// After the release the cursor moves alone, and the strip comes back from the maxi window
// where it was dragged to.
TEST_F(FrmImagesMouseTest, DraggingTheMiniStripsTopBarMovesTheWindowWithTheCursor)
{
    open();
    window->TopMenuCommand(13, vcl::TRect());
    ASSERT_EQ(window->DisplayMode(), 1);
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    const TElem* area = gElemManager->FindTopElemAt(vcl::TPoint(window->ClientWidth() - 3, 3));
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->Id, 41) << "the drag area";
    const auto placed = [this] { return QPoint(window->Left(), window->Top()); };
    const QPoint start = placed();
    QWidget* strip = surface();
    const QPoint pressed = strip->mapToGlobal(QPoint(area->Rect.Left + 10, 4));
    const auto handAt
        = [&](const QPoint& offset) { pump.MouseMove(strip, strip->mapFromGlobal(pressed + offset)); };
    pump.MouseDown(strip, strip->mapFromGlobal(pressed));
    struct Step {
        QPoint hand;  // from the press, on the screen
        QPoint window;  // the window's move from its start
    };
    const Step steps[] = {
        {{2, 1}, {0, 0}},  // within the drag threshold: a click may still come
        {{40, 25}, {40, 25}},
        {{80, 50}, {80, 50}},  // the same step again: the strip sees the point it saw before
        {{120, 75}, {120, 75}},
        {{100, 90}, {100, 90}},  // back left while going down
    };
    for (const Step& step : steps) {
        handAt(step.hand);
        EXPECT_EQ(placed(), start + step.window) << step.hand.x() << "," << step.hand.y();
    }
    pump.MouseUp(strip, strip->mapFromGlobal(pressed + QPoint(100, 90)));
    const QPoint dropped = start + QPoint(100, 90);
    EXPECT_EQ(window->Parts().Modes().MiniRect.topLeft(), dropped);
    handAt({30, 30});
    EXPECT_EQ(placed(), dropped) << "released: the window stays";

    window->TopMenuCommand(13, vcl::TRect());
    ASSERT_EQ(window->DisplayMode(), 3);
    window->TopMenuCommand(13, vcl::TRect());
    EXPECT_EQ(placed(), dropped);
}

// The options square's command opens the mini options menu at the cursor; "Always On Top"
// clicked there takes the strip off the top and is kept for the settings, and the menu opened
// again shows it unchecked.
TEST_F(FrmImagesMouseTest, TheMiniStripsOptionsSquareOpensItsOptionsAndAlwaysOnTopSwitchesOff)
{
    const TElem* square = openStripOptionsSquare();
    ASSERT_NE(square, nullptr);
    const vcl::TPoint at = centreOf(square->Rect);
    ASSERT_TRUE(window->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    vcl::TMenuItem* onTop
        = window->Parts().Menus()->mnSkins->Items()->FindByName(QStringLiteral("mnMiniAlwaysOnTop"));
    ASSERT_NE(onTop, nullptr);

    const std::size_t asked = prompt.Asked().size();  // the first-run wizard may have come
    prompt.PopupAnswers.push_back(QStringLiteral("mnMiniAlwaysOnTop"));
    pump.MouseMove(surface(), at);
    window->TopMenuCommand(int(square->Value), square->Rect);
    ASSERT_EQ(prompt.Asked().size(), asked + 1);
    EXPECT_EQ(prompt.Asked().back().text, QStringLiteral("mnSkins"));
    EXPECT_EQ(prompt.Asked().back().point, surface()->mapToGlobal(at)) << "at the cursor";
    EXPECT_FALSE(window->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window->Parts().Modes().Options.AlwaysOnTop);
    EXPECT_FALSE(window->Settings().MiniPlayer.AlwaysOnTop);
    EXPECT_TRUE(window->Parts().Modes().tmMouseOver->Enabled()) << "the mouse-over check runs again";

    prompt.PopupAnswers.push_back(QString());
    window->TopMenuCommand(14, vcl::TRect());
    ASSERT_EQ(prompt.Asked().size(), asked + 2);
    EXPECT_FALSE(onTop->Checked());
    EXPECT_TRUE(
        window->Parts().Menus()->mnSkins->Items()->FindByName(QStringLiteral("mnSkinFadeOut"))->Checked());
}

// A real click on the options square of a strip that was the maxi window before: the elements
// the maxi views left in their own lists (the song lists' tabs lie under the square) take no
// click in the strip, and the options menu opens.
TEST_F(FrmImagesMouseTest, AClickOnTheOptionsSquareOfTheStripOpensItsMenuWhateverTheMaxiViewsLeft)
{
    const TElem* square = openStripOptionsSquare();
    ASSERT_NE(square, nullptr);
    const vcl::TPoint at = centreOf(square->Rect);
    const TElem* top = gElemManager->FindTopElemAt(at);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Id, 14) << "found first: " << top->Rect.Left << "," << top->Rect.Top << "-"
                           << top->Rect.Right << "," << top->Rect.Bottom;

    const std::size_t asked = prompt.Asked().size();
    prompt.PopupAnswers.push_back(QString());
    pump.MouseMove(surface(), at);
    pump.Click(surface(), at);
    ASSERT_TRUE(pumpUntil([&] { return prompt.Asked().size() > asked; }));
    EXPECT_EQ(prompt.Asked().back().text, QStringLiteral("mnSkins"));

    // Back in the maxi window the views register their elements again.
    window->TopMenuCommand(13, vcl::TRect());
    ASSERT_EQ(window->DisplayMode(), 3);
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    const vcl::TRect cover = browser().CoverRectOf(browser().VisibleAlbums.at(1));
    const TElem* pressed = gElemManager->FindHighlightElemAt(coverOf(1), 0, nullptr);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->Rect, cover) << "a cover takes its click";
}

// The own frame follows the window's active state: it is painted again on the change, in the
// scheme's frame colour while the window is active and lighter while another window is.
TEST_F(FrmImagesMouseTest, TheOwnFrameIsPaintedAgainWhenTheWindowGainsOrLosesTheFocus)
{
    open();
    QWidget* frame = window->Widget();
    ASSERT_EQ(window->OwnFrame(), window->OwnFrameMargins());
    const vcl::TColor fill = window->Settings().Colors[clrMainFrame].Fill;
    const QColor active = vcl::ToQColor(fill);
    const QColor inactive = vcl::ToQColor(LightenColor(fill, 30, false));
    ASSERT_NE(active, inactive);
    QColor caption;
    const auto paint = window->OnPaintFrame;
    window->OnPaintFrame = [&](vcl::TCanvas& canvas) {
        paint(canvas);
        caption = QColor(canvas.Image()->pixel(10, 8));
    };
    QWidget other;
    other.resize(120, 80);
    other.show();
    for (int round = 0; round < 2; ++round) {
        frame->activateWindow();
        ASSERT_TRUE(pumpUntil([&] { return frame->isActiveWindow(); }));
        EXPECT_TRUE(pumpUntil([&] { return caption == active; })) << "round " << round;
        other.activateWindow();
        ASSERT_TRUE(pumpUntil([&] { return other.isActiveWindow(); }));
        EXPECT_TRUE(pumpUntil([&] { return caption == inactive; })) << "round " << round;
    }
    window->OnPaintFrame = paint;
}

TEST_F(FrmImagesMouseTest, TheOwnFrameShowsItsCaptionButtonsAndTitleMenuAndAPressOnATitleOpensItsMenu)
{
    open();
    vcl::FakeClock clock(1000000);
    QWidget* frame = window->Widget();
    ASSERT_TRUE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
    ASSERT_EQ(window->OwnFrame(), window->OwnFrameMargins());
    EXPECT_EQ(window->ClientWidth(),
              window->Width() - window->OwnFrame().left() - window->OwnFrame().right());

    // The caption band in the scheme's frame colour (lighter while the window is inactive).
    const QImage shown = frame->grab().toImage();
    const vcl::TColor fill = window->Settings().Colors[clrMainFrame].Fill;
    const vcl::TColor back = frame->isActiveWindow() ? fill : LightenColor(fill, 30, false);
    EXPECT_EQ(QColor(shown.pixel(10, 8)), vcl::ToQColor(back));
    const auto titles = window->TitleMenuRects();
    ASSERT_FALSE(titles[0].isEmpty()) << "the title-bar menu was painted";
    EXPECT_EQ(titles[1].left(), titles[0].right() + 1);

    // The mouse over the close button makes it the hot zone, and it is drawn lighter.
    const TCaptionButtons buttons = GetCaptionButtonRects(window->FrameMetrics(), false);
    pump.MouseMove(frame, vcl::TPoint(buttons.Close.center()));
    EXPECT_EQ(window->HotZone(), NCZone::kClose);
    const QImage hot = frame->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(buttons.Close.left() + 1, buttons.Close.top() + 1)), vcl::ToQColor(back));
    EXPECT_EQ(QColor(hot.pixel(buttons.Close.left() + 1, buttons.Close.top() + 1)),
              vcl::ToQColor(LightenColor(back, 40, false)));

    // A press on "View" opens the View menu at the title's bottom-left corner.
    prompt.PopupAnswers.push_back(QString());
    pump.MouseMove(frame, vcl::TPoint(titles[2].center()));
    EXPECT_EQ(window->HotZone(), NCZone::kView);
    pump.MouseDown(frame, vcl::TPoint(titles[2].center()));
    ASSERT_FALSE(prompt.Asked().empty());
    EXPECT_EQ(prompt.Asked().back().text, QStringLiteral("mnMainView"));
    EXPECT_EQ(prompt.Asked().back().point,
              vcl::TPoint(window->Left() + titles[2].left(), window->Top() + titles[2].bottom() + 1));
    pump.MouseUp(frame, vcl::TPoint(titles[2].center()));
}

TEST_F(FrmImagesMouseTest, TheHoverHighlightBrightensTheElementUnderTheCursorAndLeavesWithIt)
{
    open();
    // A clickable element of the play bar that the window highlights itself (the covers draw
    // their own).
    vcl::TPoint at(-1, -1);
    const vcl::TRect bar = window->Layout().PlayBarRect;
    for (int y = bar.Top; y < bar.Bottom && at.x() < 0; y += 3)
        for (int x = bar.Left; x < bar.Right && at.x() < 0; x += 3)
            if (const TElem* e = gElemManager->FindHighlightElemAt(vcl::TPoint(x, y), 0, nullptr))
                if (!e->OnMouseEnter && !e->NoHighlight
                    && e->Rect.Width() * e->Rect.Height() < THoverHighlight::kMaxArea)
                    at = vcl::TPoint(x, y);
    ASSERT_GE(at.x(), 0) << "the play bar has a button";
    pump.MouseMove(surface(), at);
    const TElem* target = gElemManager->FindHighlightElemAt(at, 0, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_LT(target->Rect.Width() * target->Rect.Height(), THoverHighlight::kMaxArea);
    const THoverHighlight& hover = window->Parts().Hover();
    ASSERT_EQ(hover.HoverRect, target->Rect);
    const vcl::TRect r = hover.HoverRect;
    const QImage under = hover.HoverBackground;
    ASSERT_EQ(under.size(), QSize(r.Width(), r.Height()));
    // What the window shows there: the pixels it covered, each colour 30 brighter (or darker
    // on a light spot), clamped.
    const int amount = HighlightAmount(under, vcl::Rect(0, 0, r.Width(), r.Height()));
    const QImage& front = window->Surface().Front();
    const auto shifted = [amount](int v) { return std::clamp(v + amount, 0, 255); };
    for (const vcl::TPoint& p : {vcl::TPoint(0, 0), vcl::TPoint(r.Width() / 2, r.Height() / 2),
                                 vcl::TPoint(r.Width() - 1, r.Height() - 1)}) {
        const QRgb was = under.pixel(p);
        const QRgb shown = front.pixel(r.Left + p.x(), r.Top + p.y());
        EXPECT_EQ(qRed(shown), shifted(qRed(was))) << p.x() << "," << p.y();
        EXPECT_EQ(qGreen(shown), shifted(qGreen(was))) << p.x() << "," << p.y();
        EXPECT_EQ(qBlue(shown), shifted(qBlue(was))) << p.x() << "," << p.y();
    }

    // Over the main picture box no element is highlighted: the cover shows as it was.
    const vcl::TPoint empty = centreOf(window->Layout().MainImageRect);
    ASSERT_EQ(gElemManager->FindHighlightElemAt(empty, 0, nullptr), nullptr);
    pump.MouseMove(surface(), empty);
    EXPECT_EQ(window->Parts().Hover().HoverRect, vcl::Rect(-1, -1, -1, -1));
    EXPECT_EQ(window->Parts().Hover().HoverElem(), nullptr);
    EXPECT_EQ(front.copy(r.ToQRect()).convertToFormat(under.format()), under);
}

// An element's highlight handlers decide over the window's brightening: one whose enter handler
// answers true keeps its pixels (it draws its own look), one answering false is brightened; both
// handlers get the cursor in screen coordinates. The album browser's covers draw their own.
TEST_F(FrmImagesMouseTest, AnElementsHighlightHandlerSuppressesTheWindowsBrighteningOfIt)
{
    open();
    const vcl::TPoint centre = centreOf(window->Layout().MainImageRect);
    const vcl::TRect r = vcl::Rect(centre.x() - 20, centre.y() - 20, centre.x() + 20, centre.y() + 20);
    const vcl::TPoint inside = centreOf(r);
    const vcl::TPoint beside(r.Left - 15, r.Top - 15);
    ASSERT_EQ(gElemManager->FindHighlightElemAt(beside, 0, nullptr), nullptr);
    const QImage& front = window->Surface().Front();

    // Registered for the test only, and taken out again however it ends.
    struct RegisteredList {
        TElemList elems;
        RegisteredList() { gElemManager->RegisterElemList(&elems); }
        ~RegisteredList()
        {
            gElemManager->UnregisterElemList(&elems);
            elems.FreeElems();
        }
    } registered;
    TElemList& list = registered.elems;
    struct Call {
        bool enter;
        vcl::TPoint screen;
    };
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "draws its own" : "brightened by the window");
        std::vector<Call> calls;
        auto* elem = new TElem(7, 0);
        elem->Rect = r;
        elem->Layer = 60;
        elem->OnMouseDown = TElemEvent::From([](TElem*, int, int) {});
        elem->OnHighlightEnter = TElemHighlightEvent::From([&calls, own](TElem*, int x, int y) {
            calls.push_back({true, vcl::TPoint(x, y)});
            return own;
        });
        elem->OnHighlightLeave = TElemHighlightEvent::From([&calls](TElem*, int x, int y) {
            calls.push_back({false, vcl::TPoint(x, y)});
            return false;
        });
        list.AddElem(elem);
        pump.MouseMove(surface(), beside);
        const QImage before = front.copy(r.ToQRect());
        pump.MouseMove(surface(), inside);
        const vcl::TPoint screenInside = vcl::GetCursorPos();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].enter);
        EXPECT_EQ(calls[0].screen, screenInside);
        ASSERT_NE(window->Parts().Hover().HoverElem(), nullptr);
        EXPECT_EQ(window->Parts().Hover().HoverElem()->Value, 7);
        const QImage shown = front.copy(r.ToQRect());
        if (own) {
            EXPECT_EQ(shown, before);
        } else {
            const int amount = HighlightAmount(before, vcl::Rect(0, 0, r.Width(), r.Height()));
            const QRgb was = before.pixel(r.Width() / 2, r.Height() / 2);
            const QRgb now = shown.pixel(r.Width() / 2, r.Height() / 2);
            EXPECT_EQ(qRed(now), std::clamp(qRed(was) + amount, 0, 255));
            EXPECT_EQ(qBlue(now), std::clamp(qBlue(was) + amount, 0, 255));
        }
        pump.MouseMove(surface(), beside);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_FALSE(calls[1].enter);
        EXPECT_EQ(calls[1].screen, vcl::GetCursorPos());
        EXPECT_EQ(front.copy(r.ToQRect()), before) << "the leave restores the pixels";
        list.FreeElems();
    }

    // A browser cover under the cursor is the hovered element, and the window kept none of its
    // pixels to brighten: the last ones it kept are still the element's above.
    const vcl::TRect cover = browser().CoverRectOf(browser().VisibleAlbums.at(0));
    ASSERT_NE(QSize(cover.Width(), cover.Height()), QSize(r.Width(), r.Height()));
    ASSERT_LT(cover.Width() * cover.Height(), THoverHighlight::kMaxArea) << "small enough to brighten";
    pump.MouseMove(surface(), vcl::TPoint(cover.Left + 3, cover.Bottom - 3));
    ASSERT_NE(window->Parts().Hover().HoverElem(), nullptr);
    EXPECT_EQ(window->Parts().Hover().HoverElem()->Rect, cover);
    EXPECT_EQ(window->Parts().Hover().HoverBackground.size(), QSize(r.Width(), r.Height()));
}

TEST_F(FrmImagesMouseTest, TheWheelOverTheBrowserScrollsItAndADragOnTheVolumeKnobSetsTheVolume)
{
    open();
    ASSERT_GT(window->ShownAlbums().Members->Count(), browser().CoversPerRow);
    TAlbum* first = browser().VisibleAlbums.front();
    ASSERT_EQ(first, window->ShownAlbums().Members->GetAlbum(0));
    pump.Wheel(surface(), coverOf(0), false);
    ASSERT_TRUE(pumpUntil([&] { return browser().VisibleAlbums.front() != first; }));
    EXPECT_EQ(browser().VisibleAlbums.front(), window->ShownAlbums().Members->GetAlbum(1));

    window->SetVolume(50);
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    const TElem* knob = gElemManager->FindElemById(514);
    ASSERT_NE(knob, nullptr);
    const vcl::TPoint from = centreOf(knob->Rect);
    pump.MouseDown(surface(), from);
    const int pressed = gAudioManager.load()->GetVolume();
    pump.MouseMove(surface(), from + vcl::TPoint(4, 0));
    EXPECT_EQ(gAudioManager.load()->GetVolume(), pressed) << "no drag within 4 pixels";
    pump.MouseMove(surface(), from + vcl::TPoint(30, 0));
    pump.MouseUp(surface(), from + vcl::TPoint(30, 0));
    EXPECT_GT(gAudioManager.load()->GetVolume(), pressed);
    EXPECT_FALSE(gElemManager->DragAndDrop.IsDragging());
}

// Right held (the input state says so): the row steps one album at the press, at the arrow
// keys' step time (slid over the window's width against 1280 pixels), and the auto scroll
// repeats the step until the row reaches the end of the list, its first repeat slower (x 1.6,
// within the track bar's range) than the others. A press released at once steps once.
TEST_F(FrmImagesMouseTest, HoldingRightScrollsTheRowAtTheArrowSpeedUntilReleased)
{
    open();
    const TAlbumList& all = *window->ShownAlbums().Members;
    const auto front = [&] { return all.IndexOf(browser().VisibleAlbums.front()); };
    ASSERT_EQ(front(), 0);
    const int last = all.Count() - browser().CoversPerRow;
    ASSERT_GE(last, 3) << "room for three steps";
    const int speed = window->Settings().Keys.BrowserSpeedScroll;
    const auto slideMs = [&](int stepMs) { return window->ClientWidth() * stepMs / 1280; };
    std::vector<int> slides;
    const auto noteSlide = [&] {
        if (slides.empty() || slides.back() != browser().ScrollTime)
            slides.push_back(browser().ScrollTime);
    };

    input.SetKeyDown(vcl::VK_RIGHT, true);
    pump.KeyDown(window->Widget(), Qt::Key_Right);
    EXPECT_EQ(front(), 1);
    noteSlide();
    EXPECT_TRUE(pumpUntil([&] {
        noteSlide();
        return front() == last;
    }));
    input.SetKeyDown(vcl::VK_RIGHT, false);
    pump.KeyUp(window->Widget(), Qt::Key_Right);
    EXPECT_EQ(slides,
              (std::vector<int> {slideMs(speed), slideMs(std::min(speed * 16 / 10, 400)), slideMs(speed)}));

    input.SetKeyDown(vcl::VK_LEFT, true);
    pump.KeyDown(window->Widget(), Qt::Key_Left);
    input.SetKeyDown(vcl::VK_LEFT, false);
    pump.KeyUp(window->Widget(), Qt::Key_Left);
    EXPECT_EQ(front(), last - 1);
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(front(), last - 1) << "the auto scroll stopped with the key";
}

// With an album selected the arrow keys move the selection instead of the row, one album a
// press, and the row follows only when the selection leaves it; it stops at the list's ends.
TEST_F(FrmImagesMouseTest, WithASelectedAlbumTheArrowsMoveTheSelectionAndTheRowFollowsIt)
{
    open();
    const TAlbumList& all = *window->ShownAlbums().Members;
    const std::vector<TAlbum*> row = browser().VisibleAlbums;
    ASSERT_LT(int(row.size()), all.Count());
    TSelection& selection = *browser().Selection;
    selection.Albums = {row.back()};
    selection.FocusedAlbum = row.back();
    const auto press = [&](int virtualKey, Qt::Key key) {
        input.SetKeyDown(virtualKey, true);
        pump.KeyDown(window->Widget(), key);
        input.SetKeyDown(virtualKey, false);
        pump.KeyUp(window->Widget(), key);
    };
    const auto selected
        = [&] { return std::vector<const TAlbum*>(selection.Albums.begin(), selection.Albums.end()); };

    const int last = all.IndexOf(row.back());
    press(vcl::VK_RIGHT, Qt::Key_Right);
    EXPECT_EQ(selected(), std::vector<const TAlbum*> {all.GetAlbum(last + 1)});
    EXPECT_EQ(selection.FocusedAlbum, all.GetAlbum(last + 1));
    EXPECT_EQ(browser().VisibleAlbums.back(), all.GetAlbum(last + 1)) << "the row follows the selection";
    EXPECT_EQ(browser().VisibleAlbums.front(), all.GetAlbum(1));

    press(vcl::VK_LEFT, Qt::Key_Left);
    EXPECT_EQ(selected(), std::vector<const TAlbum*> {all.GetAlbum(last)});
    EXPECT_EQ(browser().VisibleAlbums.front(), all.GetAlbum(1)) << "still in the row: it stays";

    selection.Albums = {all.GetAlbum(all.Count() - 1)};
    selection.FocusedAlbum = all.GetAlbum(all.Count() - 1);
    press(vcl::VK_RIGHT, Qt::Key_Right);
    EXPECT_EQ(selected(), std::vector<const TAlbum*> {all.GetAlbum(all.Count() - 1)}) << "at the end";
}

// A drag on the preview bands' box of the visible albums scrolls the row by one album for each
// album's width of the bands the cursor crosses.
TEST_F(FrmImagesMouseTest, DraggingThePreviewBandsBoxScrollsTheRowByTheAlbumsItCrosses)
{
    open();
    const TAlbumList& all = *window->ShownAlbums().Members;
    ASSERT_EQ(all.IndexOf(browser().VisibleAlbums.front()), 0);
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    const TElem* box = gElemManager->FindElemById(kBandWindowElemId);
    ASSERT_NE(box, nullptr);
    const double scale = window->Parts().Bars()->BandScale();
    ASSERT_GT(scale, 4.0);
    const vcl::TPoint from = centreOf(box->Rect);
    pump.MouseDown(surface(), from);
    pump.MouseMove(surface(), from + vcl::TPoint(int(scale / 2), 0));
    pump.MouseMove(surface(), from + vcl::TPoint(int(2.5 * scale), 0));
    pump.MouseUp(surface(), from + vcl::TPoint(int(2.5 * scale), 0));
    EXPECT_TRUE(pumpUntil([&] { return all.IndexOf(browser().VisibleAlbums.front()) == 2; }));
    EXPECT_FALSE(gElemManager->DragAndDrop.IsDragging());
}

// A search typed into the box marks the browser as showing a search result, whose first albums
// its scrolling keeps to; Esc ends the search and the mark with it.
TEST_F(FrmImagesMouseTest, ASearchMarksTheBrowsersScrollingLimitUntilEscEndsIt)
{
    open();
    ASSERT_EQ(browser().ScrollLimit, TAlbumBrowser::kNoScrollLimit);
    vcl::FakeClock clock(1000000);
    TTheaterFilters& filters = *window->Parts().Filters();
    pump.Click(surface(), centreOf(gElemManager->FindElemById(kHelpSearchBox)->Rect));
    for (Qt::Key key : {Qt::Key_A, Qt::Key_L, Qt::Key_B, Qt::Key_U, Qt::Key_M}) {
        pump.KeyDown(window->Widget(), key);
        pump.KeyUp(window->Widget(), key);
    }
    clock.Advance(TTheaterFilters::kDelayedSearchMs);
    ASSERT_TRUE(filters.IsSearchActive());
    EXPECT_EQ(browser().ScrollLimit, TAlbumBrowser::kSearchScrollLimit);

    input.SetKeyDown(vcl::VK_ESCAPE, true);
    pump.KeyDown(window->Widget(), Qt::Key_Escape);
    input.SetKeyDown(vcl::VK_ESCAPE, false);
    pump.KeyUp(window->Widget(), Qt::Key_Escape);
    EXPECT_FALSE(filters.IsSearchActive());
    EXPECT_EQ(browser().ScrollLimit, TAlbumBrowser::kNoScrollLimit);
}

// The search box takes the typed letters after a click on it; a resize hides it, and the next
// letters go to the window (type-ahead) until the box is clicked again. The text typed so far
// stays in it.
TEST_F(FrmImagesMouseTest, AResizeTakesTheKeysFromTheSearchBoxUntilItIsClickedAgain)
{
    open();
    vcl::FakeClock clock(1000000);  // the delayed search waits
    TTheaterFilters& filters = *window->Parts().Filters();
    const auto type = [&](Qt::Key key) {
        pump.KeyDown(window->Widget(), key);
        pump.KeyUp(window->Widget(), key);
    };
    const auto clickBox
        = [&] { pump.Click(surface(), centreOf(gElemManager->FindElemById(kHelpSearchBox)->Rect)); };
    clickBox();
    type(Qt::Key_A);
    type(Qt::Key_R);
    ASSERT_EQ(filters.SearchBoxText(), QStringLiteral("ar"));

    window->SetBounds(window->Left(), window->Top(), window->Width() - 20, window->Height() - 20);
    type(Qt::Key_T);
    EXPECT_EQ(filters.SearchBoxText(), QStringLiteral("t")) << "type-ahead shows its own text";
    clickBox();
    type(Qt::Key_I);
    EXPECT_EQ(filters.SearchBoxText(), QStringLiteral("ti"));
}

TEST_F(FrmImagesMouseTest, ADoubleClickOnEmptySpaceTogglesTheMaximisedState)
{
    open();
    const vcl::TPoint empty = centreOf(window->Layout().MainImageRect);
    ASSERT_FALSE(gElemManager->HasElemAt(empty));
    pump.DoubleClick(surface(), empty);
    EXPECT_TRUE(pumpUntil([&] { return window->WindowState() == vcl::TWindowState::wsMaximized; }));
    pump.DoubleClick(surface(), centreOf(window->Layout().MainImageRect));
    EXPECT_TRUE(pumpUntil([&] { return window->WindowState() == vcl::TWindowState::wsNormal; }));
}

TEST_F(FrmImagesMouseTest, TheMaxiWindowKeepsItsLimitsAndRealFullScreenTakesItsMonitorAndGivesItBack)
{
    open();
    const QSize screen = window->Widget()->screen()->size();
    EXPECT_EQ(window->Widget()->minimumSize(), QSize(600, 550));
    EXPECT_EQ(window->Widget()->maximumSize(), screen + QSize(50, 100));
    window->SetBounds(20, 20, 300, 200);
    EXPECT_GE(window->Widget()->width(), 600);
    EXPECT_GE(window->Widget()->height(), 550);

    window->SetBounds(30, 40, 640, 560);
    const QRect normal = window->Widget()->geometry();
    window->Parts().Sizing().ToggleRealFullscreen();
    EXPECT_TRUE(window->Parts().Sizing().RealFullscreen);
    ASSERT_TRUE(pumpUntil([&] { return window->Widget()->geometry() == QRect(QPoint(0, 0), screen); }))
        << window->Widget()->geometry().width() << "x" << window->Widget()->geometry().height();
    EXPECT_TRUE(window->Widget()->isFullScreen());
    // The picture every view paints on follows the new size.
    EXPECT_TRUE(pumpUntil([&] {
        return window->Offscreen.Width() == window->ClientWidth()
            && window->Offscreen.Height() == window->ClientHeight();
    }));

    window->Parts().Sizing().ToggleRealFullscreen();
    EXPECT_FALSE(window->Parts().Sizing().RealFullscreen);
    EXPECT_TRUE(pumpUntil([&] { return window->Widget()->geometry() == normal; }));
    EXPECT_FALSE(window->Widget()->isFullScreen());
}

TEST_F(FrmImagesMouseTest, FullscreenOnTheCommandLineStartsInRealFullScreenAndTheNormalBoundsAreKept)
{
    open({QStringLiteral("/Theater"), QStringLiteral("/Fullscreen")});
    EXPECT_TRUE(window->Parts().Sizing().RealFullscreen);
    EXPECT_TRUE(window->Widget()->isFullScreen());
    const QSize screen = window->Widget()->screen()->size();
    window->Close();
    window.reset();
    EXPECT_EQ(
        gSettings->ReadSectionInteger(QStringLiteral("DisplayModes"), QStringLiteral("RealFullscreen"), 0),
        1);
    const int width
        = gSettings->ReadSectionInteger(QStringLiteral("DisplayModes"), QStringLiteral("MaxiRight"), 0)
        - gSettings->ReadSectionInteger(QStringLiteral("DisplayModes"), QStringLiteral("MaxiLeft"), 0);
    EXPECT_LT(width, screen.width()) << "the bounds of the normal window";

    // The next window goes back to real full screen by the setting alone.
    open();
    EXPECT_TRUE(window->Parts().Sizing().RealFullscreen);
}

// The window at its default size: each song-list panel's tab column is drawn inside the
// window, beside its list, as wide as the layout's history cells.
class FrmImagesLayoutTest : public FrmImagesMouseTest {};

TEST_F(FrmImagesLayoutTest, AtTheDefaultSizeTheTabColumnsLieInsideTheWindowBesideTheirLists)
{
    open();
    window->SetBounds(40, 20, 680,
                      std::min(window->Widget()->screen()->availableGeometry().height() - 30, 630));
    ASSERT_TRUE(pumpUntil([&] { return window->Offscreen.Width() == window->ClientWidth(); }));
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    const TTheaterLayout& layout = window->Layout();
    const struct {
        TRendererId panel;
        vcl::TRect list;
        bool left;
    } panels[] = {{TRendererId::Preview, layout.LeftListRect, true},
                  {TRendererId::Playlist, layout.RightListRect, false}};
    for (const auto& p : panels) {
        const vcl::TRect tabs = window->Renderer(p.panel)->TabRect;
        EXPECT_EQ(tabs.Width(), layout.HistoryCellSize) << int(p.panel);
        EXPECT_GE(tabs.Left, 0) << int(p.panel);
        EXPECT_LE(tabs.Right, window->ClientWidth()) << int(p.panel);
        if (p.left)
            EXPECT_LE(tabs.Right, p.list.Left);
        else
            EXPECT_GE(tabs.Left, p.list.Right);
    }
}

}  // namespace

namespace {

// Each history column's cells are as wide as the column: a cover cell wider than the column ran
// under the list beside it.
TEST_F(FrmImagesLayoutTest, AtTheDefaultSizeHistoryCellsFitTheirColumnAndCoversEndAboveTheBottom)
{
    open();
    window->SetBounds(40, 20, 680,
                      std::min(window->Widget()->screen()->availableGeometry().height() - 30, 630));
    ASSERT_TRUE(pumpUntil([&] { return window->Offscreen.Width() == window->ClientWidth(); }));
    // A previewed album enters the artist panel's history column.
    pump.Click(surface(), coverOf(0));
    ASSERT_TRUE(pumpUntil([&] { return previews(0); }));
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    TCompilationRenderer& artist = *window->Renderer(TRendererId::Preview);
    const TAlbumHistory* history = artist.GetHistory(artist.GetActiveHistory());
    ASSERT_NE(history, nullptr);
    // One square cell, from the column's top.
    ASSERT_EQ(history->VisibleCount, 1);
    EXPECT_EQ(history->PaintRect.Bottom - history->PaintRect.Top, window->Layout().HistoryCellSize);
    EXPECT_EQ(artist.TabRect.Width(), window->Layout().HistoryCellSize);
    for (const TAlbum* album : browser().VisibleAlbums)
        EXPECT_LE(browser().CoverRectOf(album).Bottom, window->ClientHeight()) << qPrintable(album->Folder);
}

// A filter that no album passes leaves the browser empty with a note and a link under it; a
// click on the link switches the filters off and the albums come back.
TEST_F(FrmImagesMouseTest, TheEmptyBrowsersLinkSwitchesTheAlbumFiltersOff)
{
    open();
    TTheaterFilters& filters = *window->Parts().Filters();
    // "Best" (5 stars): the library's albums are unrated.
    constexpr int kBestEntry = 25;
    filters.FilterEntryClick(kBestEntry);
    ASSERT_TRUE(filters.AnyMainFilterActive());
    ASSERT_TRUE(filters.VisibleAlbums().empty());
    const TElem* link = nullptr;
    const auto findLink = [&] {
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        for (const TElem* elem : zv::test::RegisteredElems())
            if (elem->Id == TAlbumBrowser::kFilterLinkId && elem->Cursor == vcl::crHandPoint)
                link = elem;
        return link != nullptr;
    };
    ASSERT_TRUE(pumpUntil(findLink)) << "the empty browser shows no link";

    pump.Click(surface(), centreOf(link->Rect));
    EXPECT_FALSE(filters.AnyMainFilterActive());
    EXPECT_EQ(filters.VisibleAlbums().size(), std::size_t(kAlbums));
    EXPECT_NE(window->GetCurrentAlbumIterator()->CurrentAlbum(), nullptr);
}

}  // namespace
