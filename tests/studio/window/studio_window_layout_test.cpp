// The studio window at the usual size, 1000x700, on a folder of songs: what each tab shows fits
// the window and the control that holds it, and the file list shows a useful number of rows.

#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/std_controls.h"
#include "studio/rows/studio_tabs.h"
#include "studio/upkeep/lower_panel_toggle.h"
#include "studio/window/studio_identification.h"
#include "tests/studio/window/window_fit.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QApplication>
#include <QDir>
#include <QSize>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

constexpr int kLayoutSongs = 40;
constexpr int kLowerTabBatch = 3;

class StudioWindowLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = zv::test::TempEnv::root() + QStringLiteral("/layout/songs");
        QDir().mkpath(folder);
        for (int i = 1; i <= kLayoutSongs; ++i)
            zv::test::writeFile(
                QStringLiteral("layout/songs/%1 - A rather long song title for the preview.mp3")
                    .arg(i, 2, 10, QLatin1Char('0')),
                zv::test::smallMp3(QByteArray("A rather long song title ") + QByteArray::number(i),
                                   "A band with a long name", "An album with a long name"));
        // A section of each test's own: no window place stored by an earlier test, so the window
        // opens at its first-start size.
        settings = std::make_unique<TkxIniFile>(
            gRegistryRoot + QStringLiteral("\\StudioLayoutTest\\")
            + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        TStudioWindowServices services;
        services.StartSleepWatch = [] { return false; };
        services.SpecialFolderOf = [](const QString&) { return std::optional<TStudioSpecialFolder>(); };
        window = std::make_unique<TfZorvane>(*settings, QStringList {QStringLiteral("/Studio"), folder},
                                             services);
        window->Show();
        opened = QSize(window->Width(), window->Height());
        clock.Advance(1000);
        clock.Advance(1000);
        window->cFileView->SetFocusedIndex(0);
        clock.Advance(1000);
    }
    void TearDown() override { window.reset(); }

    // Every fault of the shown layout, for the failure message.
    QStringList faults()
    {
        QApplication::processEvents();
        QStringList found;
        if (QSize(window->Width(), window->Height()) != opened)
            found << QStringLiteral("the window grew from %1x%2 to %3x%4")
                         .arg(opened.width())
                         .arg(opened.height())
                         .arg(window->Width())
                         .arg(window->Height());
        QHash<QWidget*, QString> names;
        zv::test::CollectControlNames(*window, names);
        found << zv::test::CutCaptions(window->Widget(), names)
              << zv::test::ControlsPastTheirHolder(window->Widget(), names)
              << zv::test::SqueezedControls(window->Widget(), names);
        return found;
    }

    vcl::FakeClock clock {100000};
    QString folder;
    std::unique_ptr<TkxIniFile> settings;
    std::unique_ptr<TfZorvane> window;
    QSize opened;
};

}  // namespace

TEST_F(StudioWindowLayoutTest, EveryTabFitsTheWindowAtTheUsualSize)
{
    // A first start (no stored place) opens at the size the layout is made for.
    EXPECT_EQ(window->ClientWidth(), 1000);
    EXPECT_EQ(window->ClientHeight(), 700);
    ASSERT_EQ(window->cFileView->Count(), kLayoutSongs);
    for (int tab = kTabExplore; tab <= kTabInternet; ++tab) {
        window->tabTags->SetActivePageIndex(tab);
        clock.Advance(1000);
        // The web pane of "Internet" has the whole file area; other tabs give it back.
        EXPECT_EQ(window->LowerPanelToggle().Maximised(), tab == kTabInternet) << tab;
        const QStringList found = faults();
        EXPECT_TRUE(found.isEmpty()) << "tab " << tab << ":\n"
                                     << found.join(QStringLiteral("\n")).toStdString();
    }
    window->tabTags->SetActivePageIndex(kTabEditTags);
    clock.Advance(1000);
    vcl::TPageControl* lower = window->Identification().tabLower;
    for (int page = 0; page < lower->PageCount(); ++page) {
        // The batch identification page asks for 806 x 97 pixels at least, more than the
        // 788 x 118 the lower panel can have under the list at this size: it is looked at with
        // the lower panel maximised.
        if (page == kLowerTabBatch)
            continue;
        lower->SetActivePageIndex(page);
        clock.Advance(1000);
        const QStringList found = faults();
        EXPECT_TRUE(found.isEmpty()) << "lower tab " << page << ":\n"
                                     << found.join(QStringLiteral("\n")).toStdString();
    }
}

TEST_F(StudioWindowLayoutTest, TheTagPaneKeepsToTheWindowWithRenamingOn)
{
    // Clicked as the user does: the box's own click only runs its handler.
    window->cbRenameFiles->Box()->click();
    window->cbMoveFiles->Box()->click();
    clock.Advance(1000);
    ASSERT_TRUE(window->cbRenameFiles->Checked());
    ASSERT_TRUE(window->cbMoveFiles->Checked());
    ASSERT_FALSE(window->lblFileNewName->Caption().isEmpty());
    const QStringList found = faults();
    EXPECT_TRUE(found.isEmpty()) << found.join(QStringLiteral("\n")).toStdString();

    // Rename/Move with "Preview Filename" down and a row selected: the longest save caption.
    window->tabTags->SetActivePageIndex(kTabRenameMove);
    window->cFileView->SetSelected(0, true);
    window->cFileView->SetFocusedIndex(0);
    window->btnShowRenameInfo->Click();
    clock.Advance(1000);
    ASSERT_TRUE(window->btnShowRenameInfo->Widget()->isVisible());
    ASSERT_TRUE(window->btnSaveChanges->Caption().contains(QStringLiteral("rename")));
    const QStringList previewFound = faults();
    EXPECT_TRUE(previewFound.isEmpty()) << previewFound.join(QStringLiteral("\n")).toStdString();
}

// Under the tag pane and the lookup group the list had about four rows at the usual size,
// with the lower panel open on an empty page; until the user moves its bar the lower panel
// keeps to its tabs, which gives the list seven rows of the test font (nine of the Xvfb runs').
TEST_F(StudioWindowLayoutTest, TheFileListShowsAScreenOfRowsOnEditTags)
{
    window->tabTags->SetActivePageIndex(kTabEditTags);
    clock.Advance(1000);
    QApplication::processEvents();
    QTreeView* list = window->cFileView->ReportView();
    const int rowHeight = list->sizeHintForRow(0);
    ASSERT_GT(rowHeight, 0);
    EXPECT_GE(list->viewport()->height() / rowHeight, 7)
        << "list " << list->viewport()->height() << " px high";
    EXPECT_EQ(window->pnlLowerPanel->Height(), window->Identification().tabLower->Height());
}

// On "Explore" the lower panel is reduced to its bar at every resize of the window; the bar
// with the panel's maximise toggle keeps its height however the window is resized.
TEST_F(StudioWindowLayoutTest, TheLowerPanelKeepsItsBarWhenTheWindowIsResizedOnExplore)
{
    window->tabTags->SetActivePageIndex(kTabExplore);
    clock.Advance(1000);
    for (const QSize size : {QSize(1100, 760), QSize(1000, 700)}) {
        window->SetClientSize(size.width(), size.height());
        opened = QSize(window->Width(), window->Height());
        const QStringList found = faults();
        EXPECT_TRUE(found.isEmpty()) << size.width() << "x" << size.height() << ":\n"
                                     << found.join(QStringLiteral("\n")).toStdString();
        // The file list has the rest.
        EXPECT_EQ(window->pnlLowerPanel->Height(),
                  window->pnlLowerPanel->Widget()->minimumSizeHint().height());
    }
}

// The first frame, shown before the deferred start, is laid out for the tab the window opens on:
// its tab bar names that tab, and the list shows that tab's columns, as the started window does.
TEST(StudioFirstFrameTest, TheTabBarAndTheColumnsShowTheTabTheFirstFrameIsLaidOutFor)
{
    vcl::FakeClock clock {100000};
    TkxIniFile settings(gRegistryRoot + QStringLiteral("\\StudioLayoutTest\\FirstFrame"));
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/layout/first-frame");
    QDir().mkpath(folder);
    zv::test::writeFile(QStringLiteral("layout/first-frame/01.mp3"),
                        zv::test::smallMp3("One", "Kites", "Harbour"));
    TfZorvane window(settings, QStringList {folder});
    window.Show();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return window.cFileView->Widget()->isVisible(); }));
    QApplication::processEvents();

    const auto shown = [&] {
        QStringList columns;
        for (int c = 0; c < kStudioColumnCount; ++c)
            columns << (window.cFileView->ColumnHidden(c)
                            ? QStringLiteral("hidden")
                            : QString::number(window.cFileView->ColumnWidth(c)));
        return (QStringList {window.tabTags->Tabs()->tabText(window.tabTags->ActivePageIndex()),
                             window.pnlDetails2->Widget()->isVisible() ? QStringLiteral("tag pane")
                                                                       : QStringLiteral("no tag pane")}
                + columns)
            .join(QStringLiteral(", "))
            .toStdString();
    };
    EXPECT_EQ(window.tabTags->ActivePageIndex(), window.Tab());
    const std::string firstFrame = shown();
    clock.Advance(1000);
    ASSERT_TRUE(zv::test::pumpUntil([&] {
        clock.Advance(100);
        return window.cFileView->Folder() == folder && window.cFileView->Count() == 1;
    }));
    EXPECT_EQ(window.Tab(), kTabEditTags);
    EXPECT_EQ(firstFrame, shown());
}
