// The studio window's smaller controls offscreen on a fake clock: the diagnostics list, the
// address box's drop-down, the play time the tag reader adds up, the close buttons of the
// folder trees and of the lookup group, and the picture commands the status timer enables.

#include "tests/studio/window/studio_window_fixture.h"

#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/text/formatting.h"
#include "platform/vcl/list_controls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "platform/vcl/two_pane_splitter.h"
#include "platform/vcl/web/recording_web_view.h"
#include "studio/pictures/folder_image_pane.h"
#include "studio/pictures/picture_commands.h"
#include "studio/rows/studio_tabs.h"
#include "studio/window/studio_identification.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

// The steps build on each other: the pointer is read while no list exists, DebugList() makes the
// list, showing it lets it take lines, and the double click clears what the second folder wrote.
// Asking for the list before the null check would make that check fail.
TEST_F(StudioWindowTest, TheDebugListIsMadeAtFirstUseTakesTheFillsLinesWhileItShowsAndADoubleClickEmptiesIt)
{
    const QString first = makeFolder(QStringLiteral("first"), 3);
    const QString second = makeFolder(QStringLiteral("second"), 3);
    open({root});
    select(first);
    // Nothing shows the list before this: the folder change above had none to write to.
    ASSERT_EQ(window->lbDebug, nullptr) << "made before anything shows it";
    vcl::TListView* debug = window->DebugList();
    ASSERT_EQ(window->lbDebug, debug);
    EXPECT_EQ(window->DebugList(), debug) << "made once";
    ASSERT_FALSE(debug->Visible());
    // The change to the first folder is not written into the list afterwards, so it starts empty.
    EXPECT_EQ(debug->ItemCount(), 0);

    // The list has to be visible before the second folder is selected, since it takes a fill's
    // lines while it shows; selected first, that fill would leave nothing to check.
    debug->SetVisible(true);
    settle();
    // It shows in the files column, below the status bar and as wide as it.
    const QWidget* status = window->lblNumFiles->Widget()->parentWidget();
    ASSERT_TRUE(debug->Widget()->isVisible());
    EXPECT_EQ(debug->Widget()->parentWidget(), status->parentWidget());
    EXPECT_GE(debug->Widget()->y(), status->geometry().bottom());
    EXPECT_EQ(debug->Widget()->width(), status->width());
    EXPECT_GT(debug->Widget()->height(), 0);
    select(second);
    waitForTags();
    QStringList lines;
    for (int i = 0; i < debug->ItemCount(); ++i)
        lines << debug->ItemCaption(i);
    // Fatal on purpose: first() must not be called on an empty list.
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("OnNewFolderSet")) << "a folder change starts a new list";
    EXPECT_TRUE(lines.contains(QStringLiteral("cFileViewFillStart"))) << qPrintable(lines.join(u','));
    // The 3 is the number of files put into the second folder, so it changes with the makeFolder()
    // call at the top.
    EXPECT_TRUE(lines.contains(QStringLiteral("cFileViewDInsert 3"))) << qPrintable(lines.join(u','));
    EXPECT_TRUE(lines.contains(QStringLiteral("FillComplete"))) << qPrintable(lines.join(u','));

    // A double click on a line, as the mouse gives it: press, release, double click.
    QTreeWidget* list = debug->Tree();
    // An item rectangle is given in viewport coordinates, and an item view gets its mouse events
    // through its viewport, so the position and the receiver below have to match.
    const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
    for (const QEvent::Type type :
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        // A mouse event carries both the button that caused it and the buttons still down after
        // it. On the release the left button is the cause but no longer down, hence the empty set.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &event);
    }
    EXPECT_EQ(debug->ItemCount(), 0);
}

TEST_F(StudioWindowTest, AnEntryChosenInTheAddressBoxGoesBackToItsFolder)
{
    const QString first = makeFolder(QStringLiteral("first"), 2);
    const QString second = makeFolder(QStringLiteral("second"), 2);
    open({root});
    select(first);
    select(second);
    // The newest folder comes first. The comparison stops after two entries, so that whatever
    // opening the root left behind them does not matter.
    ASSERT_EQ(window->ddAddress->Items().mid(0, 2), (QStringList {second, first}));
    ASSERT_EQ(window->ddAddress->ItemIndex(), 0);

    // Down in the box chooses the next entry, as the drop-down does.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Index 0 is the second folder, so one step down lands on index 1, the first folder, and the
    // tree, the list and the box's text must all follow it.
    QCoreApplication::sendEvent(window->ddAddress->Combo(), &down);
    settle();
    EXPECT_EQ(window->ActiveTree()->SelectedPath(), first);
    EXPECT_EQ(window->cFileView->Folder(), first);
    EXPECT_EQ(window->ddAddress->Text(), first);
    EXPECT_EQ(window->ddAddress->Items().mid(0, 2), (QStringList {second, first}))
        << "a known entry keeps its place";
}

TEST_F(StudioWindowTest, TheTrackTotalAddsTheReadersRowsAndStartsAgainWithTheNextFill)
{
    const QString big = makeFolder(QStringLiteral("big"), 30);
    const QString small = makeFolder(QStringLiteral("small"), 3);
    open({root});
    spy.Hold();
    select(big);
    EXPECT_TRUE(window->lblTrackTotal->Caption().isEmpty()) << "the first 25 rows are read at once";
    waitForTags();
    // One row's length stands for the length of the five rows the reader adds, which holds because
    // the folder's files are made alike. The assertion keeps a zero length from turning the total
    // below into a trivial match.
    const int seconds = int(window->RowAt(0)->Tag->Duration);
    ASSERT_GT(seconds, 0);
    // Rows 26 to 30 came from the reader.
    EXPECT_EQ(window->lblTrackTotal->Caption(), FormatDuration(5 * seconds, true, true, false));

    // Three rows stay under the 25 that are read at once, so the reader adds nothing and the
    // caption has to be empty again instead of keeping the total of the big folder.
    select(small);
    waitForTags();
    EXPECT_TRUE(window->lblTrackTotal->Caption().isEmpty());
}

TEST_F(StudioWindowTest, TheCloseButtonsCloseTheFolderTreesAndTheLookupGroup)
{
    open({makeFolder(QStringLiteral("panes"), 2)});
    ASSERT_TRUE(window->splitMain->PaneVisible(1));
    ASSERT_TRUE(window->btnTreePane->Down());
    window->btnCloseTreePanel->Click();
    EXPECT_FALSE(window->splitMain->PaneVisible(1));
    EXPECT_TRUE(window->splitMain->PaneVisible(2));
    // The close button hides the pane, but the Folders button is brought into line by the status
    // timer, so its state is looked at after a tick and before it is clicked to bring the pane
    // back.
    clock.Advance(250);
    EXPECT_FALSE(window->btnTreePane->Down()) << "Folders follows the pane at the next tick";
    window->btnTreePane->Click();
    EXPECT_TRUE(window->splitMain->PaneVisible(1));

    vcl::TTwoPaneSplitter& lookup = *window->Identification().spBrainzFiles;
    ASSERT_TRUE(lookup.PaneVisible(1));
    ASSERT_TRUE(window->Identification().grpBrainzTracks->Widget()->isVisible());
    window->btnCloseBrainzPanel->Click();
    EXPECT_FALSE(window->Identification().grpBrainzTracks->Widget()->isVisible());
    EXPECT_TRUE(window->cFileView->Widget()->isVisible()) << "the list stays";
}

TEST_F(StudioWindowTest, ThePictureCommandsFollowThePictureAndTheWebPanesArtistAndAlbum)
{
    const QString plain = makeFolder(QStringLiteral("plain"), 1);
    const QString covers = makeFolder(QStringLiteral("covers"), 1);
    // The content cannot be decoded as a picture, which shows that the commands checked below
    // depend on a picture file being chosen and not on its being drawn.
    zv::test::writeFile(QStringLiteral("lib/covers/front.jpg"), QByteArray("not really a picture"));
    open({root});
    select(plain);
    window->cFileView->SetFocusedIndex(0);
    clock.Advance(250);
    TPictureCommands& commands = *window->PictureCommands;
    EXPECT_FALSE(commands.btnConvertImageFile->Enabled());
    EXPECT_FALSE(commands.btnImageRename->Enabled());
    EXPECT_FALSE(window->pnlPicture->btnIrfanview->Enabled());

    select(covers);
    waitForTags();
    window->cFileView->SetFocusedIndex(0);
    clock.Advance(1000);
    ASSERT_EQ(window->pnlPicture->cbImages->Text(), QStringLiteral("front.jpg"));
    // Both boxes are emptied after the row is focused, because focusing may fill them from the
    // row's tag; the next tick then sees a picture with nothing to name it after.
    window->cbArtists->SetText(QString());
    window->cbAlbums->SetText(QString());
    clock.Advance(250);
    EXPECT_TRUE(commands.btnConvertImageFile->Enabled());
    EXPECT_TRUE(window->pnlPicture->btnIrfanview->Enabled());
    EXPECT_FALSE(commands.btnImageRename->Enabled()) << "no artist and album to name the picture after";

    // With an artist and an album chosen, Rename and its "Rename as" items follow.
    window->cbArtists->SetText(QStringLiteral("Band"));
    window->cbAlbums->SetText(QStringLiteral("Record"));
    clock.Advance(250);
    EXPECT_TRUE(commands.btnImageRename->Enabled());
    // The loop starts at 1, so the menu's first item, index 0, is left out of the check.
    for (int item = 1; item <= 3; ++item)
        EXPECT_TRUE(commands.mnImageRename->Items()->Items(item)->Enabled()) << item;
}

TEST_F(StudioWindowTest, TheSoundOutputIsMadeAtTheFirstPlayNotWithTheWindow)
{
    int made = 0;
    // Put in place before open(), so that a player made along with the window would be counted
    // too. The factory hands back null, and the count still has to stay at one after the second
    // Enter: the window does not ask again because it got none.
    createPlayer = [&made](win::HWND) {
        ++made;
        return std::unique_ptr<TAlbumPlayer>();
    };
    open({makeFolder(QStringLiteral("play"), 2)});
    waitForTags();
    // The status timer asks the player's volume and state meanwhile.
    clock.Advance(1000);
    EXPECT_EQ(made, 0);

    window->cFileView->SetFocusedIndex(0);
    for (int press = 0; press < 2; ++press) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(window->cFileView->ReportView(), &enter);
    }
    EXPECT_EQ(made, 1) << "made once, at the first play";
}

TEST_F(StudioWindowTest, AShortcutRowPointedAtOnTheInternetTabOpensInTheWebPane)
{
    std::vector<vcl::web::TRecordingWebView*> views;
    webViews = [&views](vcl::web::TWebViewEvents& events) {
        // The raw pointer is noted before the view is moved out. The window owns the view from
        // then on, so the pointers in the vector may be used while the window keeps its views.
        auto view = std::make_unique<vcl::web::TRecordingWebView>(events);
        views.push_back(view.get());
        return std::unique_ptr<vcl::web::TWebView>(std::move(view));
    };
    const QString folder = makeFolder(QStringLiteral("links"), 1);
    zv::test::writeFile(QStringLiteral("lib/links/site.url"),
                        QByteArray("[InternetShortcut]\r\nURL=https://music.example/band\r\n"));
    open({folder});
    waitForTags();
    window->tabTags->SetActivePageIndex(kTabInternet);
    settle();
    // All files: the tab's own name filter lists no shortcuts.
    window->btnFileFilter->Click();
    settle();
    waitForTags();
    const int shortcut = window->RowIndexByFileName(QStringLiteral("site.url"));
    const int song = window->RowIndexByFileName(QStringLiteral("01.mp3"));
    ASSERT_GE(shortcut, 0);
    ASSERT_GE(song, 0);
    const auto navigated = [&views] {
        QStringList addresses;
        for (const vcl::web::TRecordingWebView* view : views)
            for (const auto& navigation : view->Navigations)
                if (navigation.Url.startsWith(QLatin1String("https://")))
                    addresses << navigation.Url;
        return addresses;
    };
    // The full delay has to pass after each focus, as the window acts on a focused row once that
    // time is over.
    const auto focus = [this](int row) {
        window->cFileView->SetFocusedIndex(row);
        clock.Advance(TfZorvane::kFocusedDataChangeMs);
    };

    // The pointer elsewhere: a focus that moved by itself opens nothing.
    QCursor::setPos(window->Widget()->mapToGlobal(QPoint(-50, -50)));
    focus(song);
    focus(shortcut);
    EXPECT_TRUE(navigated().isEmpty());

    QWidget* list = window->cFileView->Widget();
    QCursor::setPos(list->mapToGlobal(list->rect().center()));
    // The shortcut row still has the focus from the first round, so the song is focused in between
    // to make the next move a real change of row.
    focus(song);
    focus(shortcut);
    EXPECT_EQ(navigated(), QStringList {QStringLiteral("https://music.example/band")});
}

TEST_F(StudioWindowTest, TheLookupsReleaseBoxWantsTwoReleasesAndItsTrackListATrack)
{
    open({makeFolder(QStringLiteral("lookup"), 1)});
    TStudioIdentification& ident = window->Identification();
    clock.Advance(250);
    // Neither control has content yet, and the first tick must leave both disabled.
    EXPECT_FALSE(ident.cbFreeDB->Enabled());
    EXPECT_FALSE(ident.lvFreeDBTracks->isEnabled());

    // What a lookup leaves in them: one release is no choice, two are; a track opens the list.
    ident.cbFreeDB->SetItems({QStringLiteral("Band - Record")});
    // Passing the tree as parent inserts the item and gives the tree its ownership. The first
    // column stays empty, with the number and the title in the next two.
    new QTreeWidgetItem(ident.lvFreeDBTracks,
                        QStringList {QString(), QStringLiteral("1"), QStringLiteral("Song")});
    clock.Advance(250);
    EXPECT_FALSE(ident.cbFreeDB->Enabled());
    EXPECT_TRUE(ident.lvFreeDBTracks->isEnabled());
    ident.cbFreeDB->SetItems({QStringLiteral("Band - Record"), QStringLiteral("Band - Record (Live)")});
    clock.Advance(250);
    EXPECT_TRUE(ident.cbFreeDB->Enabled());
}
