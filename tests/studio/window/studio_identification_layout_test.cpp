// The identification side's layout in the window at its usual size, offscreen on the fake
// clock: the lower tabs' guide and rename pages, the buttons at the tab row's right end, the
// lookup bar's widths, the file bar's bands with the copy text bar over the list's columns, and
// the layout options a window leaves to the next.

#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/mask_edit.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/scroll_box.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/tool_bars.h"
#include "platform/vcl/two_pane_splitter.h"
#include "studio/editing/focused_fields.h"
#include "studio/rows/file_row.h"
#include "studio/rows/studio_tabs.h"
#include "studio/window/studio_identification.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

class StudioIdentLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString name
            = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        settings = std::make_unique<TkxIniFile>(gRegistryRoot + QStringLiteral("\\StudioIdentLayoutTest\\")
                                                + name);
        folder = zv::test::TempEnv::root() + QStringLiteral("/lib/layout-") + name;
        QDir().mkpath(folder);
    }
    void TearDown() override { window.reset(); }

    // Four tagged songs of one album by "Kites" in the test's folder.
    void fillFolder()
    {
        for (int i = 1; i <= 4; ++i)
            zv::test::writeFile(
                QDir(zv::test::TempEnv::root()).relativeFilePath(folder)
                    + QStringLiteral("/%1.mp3").arg(i, 2, 10, QLatin1Char('0')),
                zv::test::smallMp3(QStringLiteral("Song %1").arg(i).toUtf8(), "Kites", "Harbour"));
    }

    // A new window at width x 700 on the folder, started and on the Edit Tags tab with every
    // row read.
    void start(int width = 1000)
    {
        window = std::make_unique<TfZorvane>(*settings, QStringList {folder});
        window->SetBounds(0, 0, width, 700);
        window->Show();
        clock.Advance(1000);
        ASSERT_TRUE(zv::test::pumpUntil([&] {
            clock.Advance(100);
            return window->Tab() == kTabEditTags && window->cFileView->Folder() == folder
                && !window->FillPending();
        }));
        ident = &window->Identification();
    }

    void resize(int width)
    {
        window->SetBounds(0, 0, width, 700);
        zv::test::pumpUntil([&] { return window->Widget()->width() == width; }, 2000);
        QCoreApplication::processEvents();
    }

    vcl::FakeClock clock;
    std::unique_ptr<TkxIniFile> settings;
    QString folder;
    std::unique_ptr<TfZorvane> window;
    TStudioIdentification* ident = nullptr;
};

// Lower tab 0 reads the tagging guide from the help folder once the guide has room to show it
// (the first frame gives it none); lower tab 2 and the Rename/Move tab show the rename and move
// options, taken out of the tag pane, centred near the top of their page. The lower panel's
// toggle keeps the right end of the tab row at every width.
TEST_F(StudioIdentLayoutTest, TheLowerTabsShowTheGuideAndTheRenameOptions)
{
    const QString savedHelp = gHelpDir;
    gHelpDir = zv::test::TempEnv::root() + QStringLiteral("/Help");
    QDir().mkpath(gHelpDir);
    zv::test::writeFile(QStringLiteral("Help/TaggingGuide.htm"),
                        "<html><body><h2>Tagging guide</h2><p>One folder per album.</p></body></html>");
    fillFolder();
    start();
    gHelpDir = savedHelp;

    EXPECT_EQ(ident->tabLower->ActivePageIndex(), 0);
    EXPECT_TRUE(ident->pnlTagGuide->Widget()->isVisible());
    EXPECT_TRUE(ident->memTagGuide->viewport()->size().isEmpty());
    EXPECT_TRUE(ident->memTagGuide->document()->isEmpty());
    // Opening the lower panel gives the guide its room, and its text.
    window->btnCloseInternetPanel->Click();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return !ident->memTagGuide->viewport()->size().isEmpty(); }));
    EXPECT_TRUE(ident->memTagGuide->toPlainText().contains(QStringLiteral("One folder per album.")));
    window->btnCloseInternetPanel->Click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ident->pnlRenameOptions->Widget()->isVisible());

    // Both option lines left the tag pane whole.
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*> {
             window->cbRenameFiles, window->cbRenameTrack, window->eSeperatorText, window->eFileFormat,
             window->lblFileNewName, window->cbMoveFiles, window->cbMoveGenre, window->eSubfolderFormat,
             window->lblMovePath}) {
        EXPECT_EQ(c->Parent(), ident->pnlFormatFilenames) << c->Name.toStdString();
        EXPECT_FALSE(window->pnlTagEdit->Widget()->isAncestorOf(c->Widget())) << c->Name.toStdString();
    }

    ident->tabLower->SetActivePageIndex(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ident->pnlRenameOptions->Widget()->isVisible());
    EXPECT_FALSE(ident->pnlTagGuide->Widget()->isVisible());
    const QWidget* page = ident->pnlRenameOptions->Widget();
    const QRect box = ident->pnlFormatFilenames->Widget()->geometry();
    // The box is as large as its two lines need: every option shows whole.
    EXPECT_EQ(box.top(), 4);
    for (vcl::TControl* c :
         std::initializer_list<vcl::TControl*> {window->cbRenameFiles, window->cbMoveFiles}) {
        EXPECT_GE(c->Widget()->width(), c->Widget()->sizeHint().width()) << c->Name.toStdString();
        EXPECT_GE(c->Widget()->height(), c->Widget()->sizeHint().height()) << c->Name.toStdString();
        EXPECT_TRUE(box.contains(QRect(c->Widget()->mapTo(page, QPoint()), c->Widget()->size())))
            << c->Name.toStdString();
    }
    EXPECT_LE(std::abs(box.left() - (page->width() - box.width()) / 2), 1)
        << box.left() << " in " << page->width();
    // Still the tag pane's options: a click previews the focused row's new name.
    window->cFileView->SetFocusedIndex(0);
    window->cbRenameFiles->Box()->click();
    clock.Advance(600);
    EXPECT_TRUE(window->lblFileNewName->Caption().startsWith(QStringLiteral("Kites - Harbour - "))
                && window->lblFileNewName->Caption().endsWith(QStringLiteral(".mp3")))
        << window->lblFileNewName->Caption().toStdString();

    // The Rename/Move tab shows them too and leaves the lower tabs on them; Explore does not.
    ident->tabLower->SetActivePageIndex(3);
    window->tabTags->SetActivePageIndex(kTabRenameMove);
    QCoreApplication::processEvents();
    EXPECT_EQ(ident->tabLower->ActivePageIndex(), 2);
    EXPECT_TRUE(ident->pnlRenameOptions->Widget()->isVisible());
    window->tabTags->SetActivePageIndex(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ident->pnlRenameOptions->Widget()->isVisible());
    window->tabTags->SetActivePageIndex(kTabEditTags);
    QCoreApplication::processEvents();

    QWidget* lower = window->pnlLowerPanel->Widget();
    EXPECT_EQ(window->btnCloseInternetPanel->Parent(), ident->grpUpButton);
    EXPECT_FALSE(ident->grpUpButton->Widget()->isAncestorOf(ident->tabLower->Widget()));
    for (const int width : {1000, 1300, 800}) {
        resize(width);
        const QRect group(ident->grpUpButton->Widget()->mapTo(lower, QPoint()),
                          ident->grpUpButton->Widget()->size());
        EXPECT_EQ(group.right(), lower->width() - 1) << width;
        EXPECT_GE(window->btnCloseInternetPanel->Widget()->width(),
                  window->btnCloseInternetPanel->Widget()->sizeHint().width())
            << width;
        EXPECT_LE(ident->tabLower->Widget()->geometry().right(), group.left()) << width;
    }
}

// Where every control the window shows stands, in the window's coordinates.
std::map<const QWidget*, QRect> shownPlaces(const QWidget* window)
{
    std::map<const QWidget*, QRect> places;
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible())
            places[w] = QRect(w->mapTo(window, QPoint()), w->size());
    return places;
}

// The batch panel is not built for the first frame: right after it (the deferred start) or at
// its first use, whichever comes first. Built, it shows nothing and moves nothing the first frame
// shows; a lower tab clicked before the deferred start shows its page. The web pane is there from
// the first frame (its web page is never freed before it has loaded), and the first folder's
// search picks reach it.
TEST_F(StudioIdentLayoutTest, TheLaterBatchPageMovesNothingThatShowsAndComesBeforeItIsNeeded)
{
    const auto firstFrame = [&] {
        window = std::make_unique<TfZorvane>(*settings, QStringList {folder});
        window->SetBounds(0, 0, 1000, 700);
        window->Show();
        ASSERT_TRUE(zv::test::pumpUntil([&] { return window->cFileView->Widget()->isVisible(); }));
        QCoreApplication::processEvents();
        ident = &window->Identification();
        ASSERT_FALSE(ident->BatchPageBuilt());
        ASSERT_EQ(ident->pnlBatchIdentification, nullptr);
    };

    firstFrame();
    ASSERT_TRUE(ident->tabLower->Widget()->isVisible());
    const std::map<const QWidget*, QRect> before = shownPlaces(window->Widget());
    ident->BuildBatchPage();
    QCoreApplication::processEvents();
    ASSERT_TRUE(ident->BatchPageBuilt());
    const std::map<const QWidget*, QRect> after = shownPlaces(window->Widget());
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [w, place] : before) {
        const auto now = after.find(w);
        EXPECT_TRUE(now != after.end() && now->second == place)
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    EXPECT_FALSE(ident->pnlBatchIdentification->Widget()->isVisible());
    EXPECT_FALSE(ident->WebPane().pnlIE->Widget()->isVisible());

    // Not asked for before: the deferred start builds it.
    firstFrame();
    clock.Advance(1000);
    EXPECT_TRUE(ident->BatchPageBuilt());

    // Lower tabs 3 and 5 clicked at the first frame: the batch panel, then the web pane show;
    // the pages stand in the order of the tabs.
    firstFrame();
    ident->tabLower->SetActivePageIndex(3);
    QCoreApplication::processEvents();
    ASSERT_TRUE(ident->BatchPageBuilt());
    EXPECT_TRUE(ident->pnlBatchIdentification->Widget()->isVisible());
    EXPECT_GT(ident->lvBatchIDOk->height(), 0);
    EXPECT_FALSE(ident->pnlTagGuide->Widget()->isVisible());
    ident->tabLower->SetActivePageIndex(5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ident->WebPane().pnlIE->Widget()->isVisible());
    EXPECT_FALSE(ident->pnlBatchIdentification->Widget()->isVisible());
    const auto* lower = window->pnlLowerPanel->Widget()->layout();
    EXPECT_LT(lower->indexOf(ident->pnlRenameOptions->Widget()),
              lower->indexOf(ident->pnlBatchIdentification->Widget()));
    EXPECT_LT(lower->indexOf(ident->pnlBatchIdentification->Widget()),
              lower->indexOf(ident->WebPane().pnlIE->Widget()));

    // A window closed at its first frame closes without it.
    firstFrame();
    window->Close();
    EXPECT_FALSE(ident->BatchPageBuilt());
    window.reset();

    // The first folder, listed by the deferred start, offers its artist and album to the pane.
    fillFolder();
    start();
    EXPECT_TRUE(ident->WebPane().cbIEArtists->Items().contains(QStringLiteral("Kites")));
    EXPECT_TRUE(ident->WebPane().cbIEAlbums->Items().contains(QStringLiteral("Harbour")));
}

// The lookup bar's boxes take the widths LayoutLookupBar gives for the group's width and the
// boxes' places, whatever width the splitter beside the list leaves it, and in the compact bar.
TEST_F(StudioIdentLayoutTest, TheLookupBarsBoxesFollowTheGroupsWidth)
{
    start();
    QWidget* group = ident->grpBrainzTracks->Widget();
    const auto expected = [&] {
        TLookupBarMetrics m;
        m.GroupWidth = group->width();
        m.AlbumBoxInAlbumsPanel = ident->Panel().State.ShowArtistAlbum;
        m.VariousArtistsWidth = ident->btnBrainzVA->Widget()->sizeHint().width();
        m.AlbumEditLeft = ident->edtBrainzAlbum->Widget()->x();
        m.AlbumsPanelLeft = ident->cbFreeDB->Widget()->x();
        m.GenreBoxLeft = ident->cbBrainzGenre->Widget()->x();
        m.AlbumSearchButtonWidth = ident->btnBrainzSearchAlbum->Widget()->width();
        m.RememberButtonWidth = ident->btnBrainzRemember->Widget()->width();
        return LayoutLookupBar(m);
    };
    // The buttons take room of their own: the edits and the genre give way to them.
    EXPECT_GT(ident->btnBrainzSearchAlbum->Widget()->width(), 0);
    EXPECT_GT(ident->btnBrainzRemember->Widget()->width(), 0);
    const auto setGroupWidth = [&](int width) {
        vcl::SetSplitterPos(*window->spFiles, width);
        zv::test::pumpUntil([&] { return std::abs(group->width() - width) < 8; }, 2000);
        QCoreApplication::processEvents();
    };
    for (const int width : {760, 420, 560}) {
        setGroupWidth(width);
        SCOPED_TRACE(group->width());
        const TLookupBarLayout l = expected();
        EXPECT_EQ(ident->edtBrainzArtist->Widget()->width(), l.ArtistEditWidth);
        EXPECT_EQ(ident->edtBrainzTitle->Widget()->width(), l.TitleEditWidth);
        EXPECT_EQ(ident->edtBrainzAlbum->Widget()->width(), l.AlbumEditWidth);
        EXPECT_EQ(ident->cbFreeDB->Widget()->width(), l.AlbumBoxWidth);
        EXPECT_EQ(ident->cbBrainzGenre->Widget()->width(), l.GenreBoxWidth);
        EXPECT_EQ(ident->btnBrainzRemember->Widget()->x(), l.RememberButtonLeft);
        // Every box and button ends inside the group; the album search follows the album edit.
        EXPECT_EQ(ident->btnBrainzSearchAlbum->Widget()->x(),
                  ident->edtBrainzAlbum->Widget()->geometry().right() + 5);
        for (vcl::TControl* c : std::initializer_list<vcl::TControl*> {
                 ident->edtBrainzTitle, ident->btnBrainzSearchTitle, ident->btnBrainzSearchAlbum,
                 ident->lblBrainzYear, ident->cbBrainzGenre, ident->btnBrainzRemember})
            EXPECT_LT(c->Widget()->geometry().right(), group->width()) << c->Name.toStdString();
        // Wide, the boxes reach their largest widths; narrow, they share what there is.
        EXPECT_EQ(l.TitleEditWidth == 250 && l.GenreBoxWidth == 200, width != 420);
    }

    // Without artist and album: the releases from the left edge over half the width, the
    // genre 4 pixels right of the middle; the lookup pane is shorter by the two lines that went.
    const int releasesTop = ident->cbFreeDB->Widget()->y();
    const int pane = ident->spBrainzFiles->Position();
    ident->Panel().LayoutItemClick(TLayoutItem::ArtistAlbum);
    QCoreApplication::processEvents();
    EXPECT_EQ(ident->spBrainzFiles->Position(), pane - releasesTop);
    EXPECT_EQ(ident->cbFreeDB->Widget()->y(), 0);
    EXPECT_FALSE(ident->edtBrainzArtist->Widget()->isVisible());
    EXPECT_FALSE(ident->edtBrainzAlbum->Widget()->isVisible());
    const int w = group->width();
    EXPECT_EQ(ident->cbFreeDB->Widget()->x(), 0);
    EXPECT_EQ(ident->cbFreeDB->Widget()->width(), std::clamp(w / 2 - 12, 50, 250));
    EXPECT_EQ(ident->cbBrainzGenre->Widget()->x(), w / 2 - 4);
    EXPECT_EQ(ident->cbBrainzGenre->Widget()->width(), expected().GenreBoxWidth);
    EXPECT_EQ(ident->btnBrainzRemember->Widget()->x(), expected().RememberButtonLeft);
    EXPECT_FALSE(ident->btnBrainzSearchAlbum->Widget()->isVisible());

    ident->Panel().LayoutItemClick(TLayoutItem::ArtistAlbum);
    QCoreApplication::processEvents();
    EXPECT_EQ(ident->spBrainzFiles->Position(), pane);
    EXPECT_EQ(ident->cbFreeDB->Widget()->y(), releasesTop);
}

// The file bar over the list: the file filter bar (band 0) and the copy text bar (band 3) show
// with their layout items; the copy panels stand over their fields' columns while the column
// timer runs; their buttons copy a field to all rows and release it again; with the tag fields
// in the bottom panel the copy text bar and the timer stop.
TEST_F(StudioIdentLayoutTest, TheFileBarsBandsFollowTheLayoutAndTheCopyBarTheColumns)
{
    fillFolder();
    start();
    QWidget* list = window->cFileView->Widget();
    EXPECT_TRUE(ident->barFiles->Widget()->isAncestorOf(window->cbArtists->Widget()));
    EXPECT_TRUE(ident->barFiles->Widget()->isAncestorOf(ident->ToolBar6->Widget()));
    EXPECT_LE(ident->barFiles->Widget()->geometry().bottom(), list->geometry().top());
    EXPECT_FALSE(ident->pnlFileFilterBar->Widget()->isVisible());
    EXPECT_FALSE(ident->pnlCopyText->Widget()->isVisible());

    ident->Panel().LayoutItemClick(TLayoutItem::FileFilter);
    ident->Panel().LayoutItemClick(TLayoutItem::CopyText);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->cbArtists->Widget()->isVisible());
    EXPECT_TRUE(ident->pnlCopyText->Widget()->isVisible());

    // The columns change; at the next tick every copy panel is over its field's columns.
    window->cFileView->SetColumnWidth(kColTitle, 200);
    window->cFileView->SetColumnWidth(kColArtist, 150);
    clock.Advance(200);
    QHeaderView* header = window->cFileView->ReportView()->header();
    const int columns[] = {kColTrack, kColTitle, kColArtist, kColAlbum, kColYear, kColGenre};
    for (size_t f = 0; f < std::size(columns); ++f) {
        const int column = columns[f];
        // The track's panel starts at the list's left edge, the hidden first column included.
        const int left = column == kColTrack ? 0 : header->sectionViewportPosition(column);
        EXPECT_EQ(ident->CopyPanels[f]->Widget()->x(), left) << f;
    }
    EXPECT_EQ(ident->CopyPanels[0]->Widget()->width(), header->sectionSize(kColTrack));
    EXPECT_EQ(ident->CopyPanels[2]->Widget()->width(), 150);
    EXPECT_EQ(ident->pnlCopyOptions->Widget()->geometry().right() + 1,
              header->sectionViewportPosition(kColArtist));
    EXPECT_GE(ident->btnCopyTextOptions->Widget()->width(),
              ident->btnCopyTextOptions->Widget()->sizeHint().width());
    EXPECT_EQ(ident->pnlCopyOptions->Widget()->width(), ident->btnCopyTextOptions->Widget()->width());

    // "Use for all" of the artist: every row takes the artist field's text and keeps it.
    window->eArtist->SetText(QStringLiteral("Nova Lanterns"));
    EXPECT_EQ(ident->UseForAllButtons[0], nullptr);  // a track is not the same on every row
    ASSERT_NE(ident->UseForAllButtons[2], nullptr);
    EXPECT_TRUE(ident->CopyPanels[2]->Widget()->isAncestorOf(ident->UseForAllButtons[2]->Widget()));
    ident->UseForAllButtons[2]->Click();
    for (int i = 0; i < window->cFileView->Count(); ++i) {
        EXPECT_EQ(window->RowAt(i)->Texts[kColArtist], QStringLiteral("Nova Lanterns")) << i;
        EXPECT_TRUE(window->RowAt(i)->IsFixed(TRowField::Artist)) << i;
    }
    // "Remove User Info" of the artist, with "All" chosen: every row has its tag's artist again.
    EXPECT_EQ(ident->btnCopyTextOptions->Caption(), QStringLiteral("Similar"));
    ident->mnCopyTextOptions->Items()->Items(0)->Click();
    EXPECT_EQ(ident->btnCopyTextOptions->Caption(), QStringLiteral("All"));
    EXPECT_TRUE(ident->mnCopyTextOptions->Items()->Items(0)->Checked());
    ident->RemoveUserInfoButtons[2]->Click();
    for (int i = 0; i < window->cFileView->Count(); ++i) {
        EXPECT_EQ(window->RowAt(i)->Texts[kColArtist], QStringLiteral("Kites")) << i;
        EXPECT_FALSE(window->RowAt(i)->IsFixed(TRowField::Artist)) << i;
    }

    // The fields in the bottom panel: no copy text bar, no column timer.
    ident->btnEditsBottom->Click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ident->pnlCopyText->Widget()->isVisible());
    EXPECT_FALSE(ident->tmColAdjust->Enabled());
    ident->btnEditsBottom->Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ident->pnlCopyText->Widget()->isVisible());
    EXPECT_TRUE(ident->tmColAdjust->Enabled());
}

// The layout options and the case rule a window leaves are the next window's; "Expert Mode" is
// down there exactly when all five layout items are checked.
TEST_F(StudioIdentLayoutTest, TheNextWindowStartsWithTheLayoutOptionsLeft)
{
    start();
    EXPECT_FALSE(ident->btnUseExpertMode->Down());
    for (const TLayoutItem item : {TLayoutItem::Submission, TLayoutItem::FileFilter, TLayoutItem::ExpertInfo})
        ident->Panel().LayoutItemClick(item);
    ident->Panel().CaseClick(false);  // "Case Sensitive"
    window->Close();
    window.reset();

    start();
    TSourcePanelState& s = ident->Panel().State;
    EXPECT_TRUE(s.ShowSubmission && s.ShowFileFilter && s.ExpertInfoBar && s.ShowArtistAlbum);
    EXPECT_FALSE(s.ShowCopyText);
    EXPECT_FALSE(s.ExpertMode);
    EXPECT_FALSE(s.CaseInsensitive);
    EXPECT_TRUE(ident->pnlFileFilterBar->Widget()->isVisible());
    EXPECT_FALSE(ident->btnBestGuess->Widget()->isVisible());  // the expert info bar's buttons

    ident->Panel().LayoutItemClick(TLayoutItem::CopyText);
    EXPECT_TRUE(ident->btnUseExpertMode->Down());
    window->Close();
    window.reset();
    start();
    EXPECT_TRUE(ident->Panel().State.ExpertMode);
    EXPECT_TRUE(ident->btnUseExpertMode->Down());
    EXPECT_TRUE(ident->pnlCopyText->Widget()->isVisible());
}

// The case rule is chosen from the "Case" button's menu: the two items are one choice, the rows
// compare by it, "Don't correct upper/lowercase mismatch" follows it, and the next window keeps it.
TEST_F(StudioIdentLayoutTest, TheCaseButtonsMenuChoosesTheCaseRule)
{
    vcl::ScriptedPrompt prompt;
    start();
    ident->Panel().LayoutItemClick(TLayoutItem::ExpertInfo);
    QCoreApplication::processEvents();
    ASSERT_TRUE(ident->btnShowOptions->Widget()->isVisible());
    const auto checks = [&] {
        return std::pair(ident->mnShowOptions->Items()->Items(0)->Checked(),
                         ident->mnShowOptions->Items()->Items(1)->Checked());
    };
    ASSERT_TRUE(ident->Panel().State.CaseInsensitive) << "insensitive at a first start";
    EXPECT_EQ(checks(), std::pair(true, false));

    prompt.PopupAnswers = {QStringLiteral("mnShowCaseSensitive")};
    ident->btnShowOptions->Click();
    ASSERT_EQ(prompt.Asked().back().kind, QStringLiteral("popup"));
    EXPECT_EQ(checks(), std::pair(false, true));
    EXPECT_FALSE(ident->Panel().State.CaseInsensitive);
    EXPECT_FALSE(ident->Panel().State.DontCorrectCase);

    window->Close();
    window.reset();
    start();
    EXPECT_EQ(checks(), std::pair(false, true));
    EXPECT_FALSE(ident->Panel().State.CaseInsensitive);

    prompt.PopupAnswers = {QStringLiteral("mnShowCaseInsensitive")};
    ident->btnShowOptions->Click();
    EXPECT_EQ(checks(), std::pair(true, false));
    EXPECT_TRUE(ident->Panel().State.CaseInsensitive);
    EXPECT_TRUE(ident->Panel().State.DontCorrectCase);
}

// Band 2: each edit stands over its field's list columns after the column timer's tick, also
// with the list scrolled sideways; "Edit fields in bottom panel" takes the edits (and the edit
// mode button) into the bottom panel and hides the band, and back up they stand over their
// columns at once. Wherever they stand, a typed artist reaches the rows.
TEST_F(StudioIdentLayoutTest, TheEditsStandOverTheirColumnsAndMoveToTheBottomAndBack)
{
    fillFolder();
    start();
    ASSERT_GE(window->cFileView->Count(), 2);
    QWidget* top = window->Widget();
    QHeaderView* header = window->cFileView->ReportView()->header();
    // A column's left edge and an edit's, in the window.
    const auto columnX = [&](int column) {
        return header->mapTo(top, QPoint(header->sectionViewportPosition(column), 0)).x();
    };
    const auto x = [&](vcl::TControl* c) { return c->Widget()->mapTo(top, QPoint()).x(); };
    const auto width = [&](vcl::TControl* c) { return c->Widget()->width(); };

    EXPECT_TRUE(ident->pnlEdits->Widget()->isVisible());
    EXPECT_EQ(window->eArtist->Parent(), ident->pnlEArtist);
    EXPECT_EQ(window->cbMyGenres->Parent(), ident->pnlEGenre);
    EXPECT_FALSE(window->pnlTagEdit->Widget()->isAncestorOf(window->eTitle->Widget()));
    // The comment has no column of its own here: it stays in the tag pane.
    EXPECT_TRUE(window->pnlTagEdit->Widget()->isAncestorOf(window->eComment->Widget()));
    EXPECT_EQ(ident->btnEditMode->Caption(), QStringLiteral("Edit Album"));

    const auto expectOverColumns = [&](const char* when) {
        SCOPED_TRACE(when);
        const int w[] = {header->sectionSize(kColTitle), header->sectionSize(3), header->sectionSize(4),
                         header->sectionSize(5)};
        EXPECT_EQ(x(window->eTrack), columnX(kColTrack) + 2);
        EXPECT_EQ(x(window->eTitle), columnX(kColTitle) + 2);
        EXPECT_EQ(width(window->eTitle), w[0] + w[1] + w[2] + w[3] - width(ident->btnEditMode) - 5);
        EXPECT_EQ(x(ident->btnEditMode) + width(ident->btnEditMode), columnX(kColArtist));
        EXPECT_EQ(x(window->eArtist), columnX(kColArtist) + 2);
        EXPECT_EQ(width(window->eArtist), header->sectionSize(kColArtist) - 2);
        EXPECT_EQ(x(window->eAlbum), columnX(kColAlbum) + 2);
        EXPECT_EQ(width(window->eAlbum), header->sectionSize(kColAlbum) - 2);
        EXPECT_EQ(x(window->eYear), columnX(kColYear) + 2);
        EXPECT_EQ(x(window->eGenre), columnX(kColGenre));
        EXPECT_EQ(x(window->cbMyGenres), columnX(kColGenre));
        // "E" ends the genre panel, 50 pixels past the genre column.
        EXPECT_EQ(x(window->btnEditMyGenres) + width(window->btnEditMyGenres),
                  columnX(kColGenre) + header->sectionSize(kColGenre) + 50);
        EXPECT_EQ(width(window->cbGenre), width(window->cbMyGenres) - 16);
        EXPECT_EQ(width(window->eGenre), width(window->cbGenre) - 16);
    };
    window->cFileView->SetColumnWidth(kColTitle, 260);
    window->cFileView->SetColumnWidth(kColArtist, 150);
    clock.Advance(200);
    expectOverColumns("columns resized");

    // The list scrolled sideways: the edits follow at the next tick.
    QScrollBar* sideways = window->cFileView->ReportView()->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 60);
    sideways->setValue(60);
    ASSERT_EQ(header->offset(), 60);
    clock.Advance(200);
    expectOverColumns("list scrolled");
    sideways->setValue(0);
    clock.Advance(200);

    const auto typeArtist = [&](const QString& artist) {
        window->cFileView->ClearSelection();
        window->cFileView->SetSelected(0, true);
        window->cFileView->SetFocusedIndex(0);
        clock.Advance(TfZorvane::kFocusedDataChangeMs);
        window->eArtist->SetText(artist);
        clock.Advance(TFieldEditor::kEditDelayMs);
        EXPECT_EQ(window->RowAt(0)->Texts[kColArtist], artist);
        EXPECT_TRUE(window->RowAt(0)->IsFixed(TRowField::Artist));
    };
    typeArtist(QStringLiteral("Nova Lanterns"));

    ident->tabLower->SetActivePageIndex(1);
    ident->btnEditsBottom->Click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ident->pnlEdits->Widget()->isVisible());
    EXPECT_EQ(window->eArtist->Parent(), ident->pnlEArtist2);
    EXPECT_EQ(ident->btnEditMode->Parent(), ident->pnlETitle2);
    EXPECT_TRUE(window->eArtist->Widget()->isVisible());
    typeArtist(QStringLiteral("Paper Moths"));
    // In a wide window the bottom fields' box keeps to the middle of its panel.
    resize(1600);
    const int panelWidth = ident->pnlEdits2->Widget()->width();
    const QRect box = ident->pnlBottomEditsDim->Widget()->geometry();
    ASSERT_GT(panelWidth, box.width());
    EXPECT_LE(std::abs(box.left() - (panelWidth - box.right() - 1)), 1);
    resize(1000);

    ident->btnEditsBottom->Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ident->pnlEdits->Widget()->isVisible());
    EXPECT_EQ(window->eArtist->Parent(), ident->pnlEArtist);
    EXPECT_EQ(ident->btnEditMode->Parent(), ident->pnlEdits);
    expectOverColumns("back at the top");
    typeArtist(QStringLiteral("Glass Harbour"));
}

// The edit mode button: its menu's choice decides which rows a typed artist reaches, and the
// button names the choice ("Edit Album/Similar" as "Edit Album").
TEST_F(StudioIdentLayoutTest, TheEditModeButtonChoosesWhichRowsAnEditReaches)
{
    fillFolder();
    start();
    const int count = window->cFileView->Count();
    ASSERT_GE(count, 2);
    vcl::TMenuItem* editTrack = ident->mnEditMode->Items()->Items(0);
    vcl::TMenuItem* editAlbum = ident->mnEditMode->Items()->Items(1);
    vcl::TMenuItem* editAll = ident->mnEditMode->Items()->Items(2);
    EXPECT_TRUE(editAlbum->Checked());

    const auto rowsWithArtist = [&](const QString& artist) {
        window->cFileView->ClearSelection();
        window->cFileView->SetSelected(0, true);
        window->cFileView->SetFocusedIndex(0);
        clock.Advance(TfZorvane::kFocusedDataChangeMs);
        window->eArtist->SetText(artist);
        clock.Advance(TFieldEditor::kEditDelayMs);
        int reached = 0;
        for (int i = 0; i < count; ++i)
            reached += window->RowAt(i)->Texts[kColArtist] == artist ? 1 : 0;
        return reached;
    };
    struct TCase {
        vcl::TMenuItem* Item;
        const char* Caption;
        const char* Artist;
        int Reached;
    };
    for (const TCase& c : {TCase {editAll, "Edit All", "Nova Lanterns", count},
                           TCase {editTrack, "Edit Track", "Paper Moths", 1},
                           TCase {editAlbum, "Edit Album", "Glass Harbour", 1}}) {
        c.Item->Click();
        EXPECT_EQ(ident->btnEditMode->Caption(), QLatin1String(c.Caption));
        EXPECT_TRUE(c.Item->Checked());
        for (vcl::TMenuItem* other : {editTrack, editAlbum, editAll})
            EXPECT_EQ(other->Checked(), other == c.Item) << c.Caption;
        EXPECT_EQ(rowsWithArtist(QLatin1String(c.Artist)), c.Reached) << c.Caption;
    }
    // The chosen item again changes nothing.
    editAlbum->Click();
    EXPECT_TRUE(editAlbum->Checked());
    EXPECT_EQ(ident->btnEditMode->Caption(), QStringLiteral("Edit Album"));
}

// The all-fields copy bar, hidden at first: either button gives the artist, album, year and
// genre fields' texts to every row, or to the selected rows when more than one is selected;
// the track and title stay each row's own.
TEST_F(StudioIdentLayoutTest, TheAllFieldsButtonsGiveTheFourFieldsToTheRows)
{
    fillFolder();
    start();
    const int count = window->cFileView->Count();
    ASSERT_EQ(count, 4);
    ident->Panel().LayoutItemClick(TLayoutItem::CopyText);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ident->pnlCopyText->Widget()->isVisible());
    EXPECT_FALSE(ident->btnUseAllFieldsForAll->Widget()->isVisible());
    EXPECT_FALSE(ident->btnUseAllFieldsForSelected->Widget()->isVisible());

    struct TCase {
        vcl::TSpeedButton* Button;
        std::vector<int> Selected;
        std::vector<bool> Reached;
    };
    int round = 0;
    for (const TCase& c : {TCase {ident->btnUseAllFieldsForSelected, {1, 3}, {false, true, false, true}},
                           TCase {ident->btnUseAllFieldsForAll, {1, 2}, {false, true, true, false}},
                           TCase {ident->btnUseAllFieldsForSelected, {2}, {true, true, true, true}},
                           TCase {ident->btnUseAllFieldsForAll, {0}, {true, true, true, true}}}) {
        SCOPED_TRACE(round);
        window->cFileView->ClearSelection();
        for (const int r : c.Selected)
            window->cFileView->SetSelected(r, true);
        window->cFileView->SetFocusedIndex(c.Selected.front());
        clock.Advance(TfZorvane::kFocusedDataChangeMs);
        // Texts of this round only, so a row that is not reached still shows another.
        ++round;
        const QString artist = QStringLiteral("Nova Lanterns %1").arg(round);
        const QString album = QStringLiteral("Tides %1").arg(round);
        const QString year = QString::number(1990 + round);
        const QString genre = QStringLiteral("Ambient %1").arg(round);
        window->eArtist->SetText(artist);
        window->eAlbum->SetText(album);
        window->eYear->SetText(year);
        window->eGenre->SetText(genre);
        std::vector<QString> titles;
        for (int i = 0; i < count; ++i)
            titles.push_back(window->RowAt(i)->Texts[kColTitle]);
        c.Button->Click();
        for (int i = 0; i < count; ++i) {
            const TFileRow& row = *window->RowAt(i);
            const bool reached = c.Reached[size_t(i)];
            EXPECT_EQ(row.Texts[kColArtist] == artist, reached) << i;
            EXPECT_EQ(row.Texts[kColAlbum] == album, reached) << i;
            EXPECT_EQ(row.Texts[kColYear] == year, reached) << i;
            EXPECT_EQ(row.Texts[kColGenre] == genre, reached) << i;
            for (const TRowField field :
                 {TRowField::Artist, TRowField::Album, TRowField::Year, TRowField::Genre}) {
                if (reached) {
                    EXPECT_TRUE(row.IsFixed(field)) << i;
                }
            }
            EXPECT_EQ(row.Texts[kColTitle], titles[size_t(i)]) << i;
        }
    }
}

}  // namespace
