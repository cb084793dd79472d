/*
 * Drives a whole studio window over a temporary folder tree and compares rows, captions, trees,
 * prompts, stored settings and files on disk with what a user should find. A test usually lays out
 * its files, calls open with the command line's arguments, acts through the window's controls and
 * handlers, and then reads the state back. Work that runs through the event loop needs settle or
 * waitForTags before the check, and delayed work runs only when the fake clock is advanced. The
 * shared spy counts tag reads per file and can hold the background reader, which makes a
 * half-filled list observable. The settings outlive a window, so closing, resetting and opening
 * again shows what the next start finds.
 */
#include "studio/window/studio_window.h"

#include "audio/album_player.h"
#include "foundation/process/environment.h"
#include "online/identify/musicbrainz.h"

#include "foundation/files/shell_link.h"
#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "platform/vcl/two_pane_splitter.h"
#include "platform/win/power_broadcast.h"
#include "studio/window/studio_row_data.h"
#include "tests/studio/window/studio_window_fixture.h"
#include "tests/studio/window/window_fit.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QListView>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QStyle>
#include <QTabBar>
#include <QThread>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>

#include <sys/stat.h>
#include <sys/time.h>

// The studio window offscreen on a fake clock: folder changes and the list's fill, the tags
// read at once and in the background, the history, the settings kept between two windows, the
// name filter on a tab change, sleep and wake.

TEST_F(StudioWindowTest, TheStartOpensTheCommandLinesFolderWithItsTags)
{
    // The artists are numbered against the file names: of three files, 01.mp3 has "Artist 03" and
    // 03.mp3 has "Artist 01". An order by name therefore cannot be mistaken for an order by artist
    // in the checks below.
    const QString folder = makeFolder(QStringLiteral("Band - Record"), 3);
    open({QStringLiteral("/Studio"), folder});
    EXPECT_EQ(window->ClassName(), QStringLiteral("TfZorvane"));
    EXPECT_EQ(window->Caption(), QStringLiteral("Zorvane - Studio, go www.kestrune.com"));
    EXPECT_EQ(sleepWatchStarts, 1);
    EXPECT_EQ(window->cFileView->Folder(), folder);
    ASSERT_EQ(window->cFileView->Count(), 3);
    EXPECT_EQ(taggedRows(), 3);
    // Sorted by file name; the texts come from the tags.
    EXPECT_EQ(column(kColFileName), (QStringList {"01.mp3", "02.mp3", "03.mp3"}));
    EXPECT_EQ(column(kColTitle), (QStringList {"Title 1", "Title 2", "Title 3"}));
    EXPECT_EQ(column(kColArtist), (QStringList {"Artist 03", "Artist 02", "Artist 01"}));
    // The parts come from the folder's name "Band - Record", split at the dash, and not from the
    // tags, whose artists are "Artist 01" to "Artist 03".
    EXPECT_EQ(window->FolderName(), (TFolderNameParts {QStringLiteral("Band"), QStringLiteral("Record")}));
    EXPECT_EQ(window->AudioFileCount(), 3);
    // The label is brought up to date by a timer and not by the fill itself, so the fake clock has
    // to move before the caption can be read.
    clock.Advance(250);
    EXPECT_EQ(window->lblNumFiles->Caption(), QStringLiteral("3 Files"));
}

TEST_F(StudioWindowTest, EveryCaptionShownFitsItsButtonOrTabAtTheUsualSize)
{
    open({makeFolder(QStringLiteral("a"), 3)});
    window->SetBounds(0, 0, 1000, 700);
    // The layout has to run at the new size before widths are compared; without this the captions
    // would be measured against the old geometry.
    QCoreApplication::processEvents();
    // The controls' minimum widths can force the window wider than asked. The check for cut
    // captions would then pass at a size other than the one meant here, so the width is confirmed
    // first.
    EXPECT_EQ(window->Width(), 1000) << "the controls need a wider window";
    // A caption wider than the control that shows it is cut off on the screen.
    const QStringList cut = zv::test::CutCaptions(window->Widget());
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n")).toStdString();
}

// Two lifetimes are checked on one window. The global player appears with its first use and goes
// with the window, while the fingerprint records are loaded from the cache file at the start and
// written back at the end, old and new together.
TEST_F(StudioWindowTest, TheWindowOwnsThePlayerAndKeepsTheFingerprintsOfEarlierRuns)
{
    // Builds one record whose checksum is the key FindByKey looks up later. The two durations must
    // agree: 200 seconds are 200000 ms. The caller hands the record over to Put with its
    // ownership.
    const auto record = [](uint64_t checksum) {
        auto query = std::make_unique<TTrackFileInfoQuery>();
        query->AudioChecksum = checksum;
        query->SetFullPath(QStringLiteral("/music/%1.mp3").arg(checksum));
        query->Fingerprint = QStringLiteral("print %1").arg(checksum);
        query->Duration = 200;
        query->DurationMs = 200000;
        return query;
    };
    // The cache path is a global, so it is pointed into the temporary folder before anything is
    // saved and set back at the end for the tests that follow.
    const QString saved = gMusicDnsCacheFile;
    gMusicDnsCacheFile = zv::test::TempEnv::root() + QStringLiteral("/MusicDNS.mpc");
    {
        // Stands for an earlier run: record 41 reaches the window only through the file, because
        // this database is gone when the block ends, before the window opens.
        TTrackDNSInfoDB earlier;
        earlier.Put(record(41));
        ASSERT_TRUE(earlier.SaveToFile(gMusicDnsCacheFile));
    }
    EXPECT_EQ(gAlbumPlayer, nullptr);
    open({});
    // The player is the window's from its first use on (here Mute), not from its start.
    EXPECT_EQ(gAlbumPlayer, nullptr);
    window->btnMute->Click();
    EXPECT_NE(gAlbumPlayer, nullptr);
    EXPECT_NE(gTrackDNSInfoDB->FindByKey(41), nullptr);
    gTrackDNSInfoDB->Put(record(42));
    // The file is read only after both the close and the destruction, so the test does not fix
    // which of the two writes the records or frees the player.
    window->Close();
    window.reset();
    EXPECT_EQ(gAlbumPlayer, nullptr);
    // A fresh database reads the file, so finding 41 and 42 shows that the window's save added to
    // the earlier records and did not replace them.
    TTrackDNSInfoDB next;
    ASSERT_TRUE(next.LoadFromFile(gMusicDnsCacheFile));
    EXPECT_NE(next.FindByKey(41), nullptr);
    EXPECT_NE(next.FindByKey(42), nullptr);
    gMusicDnsCacheFile = saved;
}

// The first 25 rows get their tags within the folder change and the others go to the reader
// thread. The progress bar has a limit of its own: one queued file does not show it, five do.
TEST_F(StudioWindowTest, ANewFolderReads25RowsAtOnceAndQueuesTheRest)
{
    struct Case {
        int files;
        int queued;
        bool progressShown;
    };
    // Files, files left to the reader, and whether the bar shows. 25 files leave 25 - 25 = 0, 26
    // leave 1 and 30 leave 5, so the cases stand on both sides of the limit.
    const Case cases[] = {{25, 0, false}, {26, 1, false}, {30, 5, true}};
    open({});
    for (const Case& c : cases) {
        const QString folder = makeFolder(QStringLiteral("n%1").arg(c.files), c.files);
        // The folder was made after the window opened, so the tree is rooted afresh before the
        // folder is selected in it.
        window->cFileTree->SetRoot(root);
        // The spy counts over the whole test, so later passes need the count from before their own
        // folder: the reads of 25 files are already in it when the second case starts.
        const int readsBefore = spy.Total();
        // Holding the spy stops only the reader thread; the reads made at once still finish,
        // otherwise select could not return. The half-filled state then stays still while it is
        // checked.
        spy.Hold();
        select(folder);
        ASSERT_EQ(window->cFileView->Count(), c.files);
        EXPECT_EQ(taggedRows(), c.files - c.queued) << c.files;
        EXPECT_EQ(window->cFileProgress->Visible(), c.progressShown) << c.files;
        EXPECT_EQ(window->FillPending(), c.queued > 0) << c.files;
        // Nothing here calls Release, so the wait itself has to let the held reader go before all
        // rows can have their tags.
        waitForTags();
        EXPECT_EQ(taggedRows(), c.files) << c.files;
        EXPECT_EQ(window->AudioFileCount(), c.files) << "each row counted once, read at once or not";
        // A file read both at once and by the reader would show up here as a difference greater
        // than the number of files.
        EXPECT_EQ(spy.Total() - readsBefore, c.files) << "every file read once";
        EXPECT_FALSE(window->cFileProgress->Visible());
        // The rows the reader filled show their tags and the list is sorted once all are in.
        EXPECT_EQ(window->RowAt(c.files - 1)->Texts[kColTitle], QStringLiteral("Title %1").arg(c.files));
        // The product is right only because the files made for a folder all play for the same
        // time; files of mixed length would need a real sum.
        EXPECT_EQ(window->TotalPlayTime(), c.files * int(window->RowAt(0)->Tag->Duration));
    }
}

// Tags survive a folder change, so coming back costs no reads for unchanged files. With four
// files, below the 25 read at once, no wait for the reader is needed before the counts are
// checked.
TEST_F(StudioWindowTest, AReturnToAFolderReadsOnlyTheFilesThatChanged)
{
    const QString a = makeFolder(QStringLiteral("a"), 4);
    const QString b = makeFolder(QStringLiteral("b"), 2);
    open({root});
    select(a);
    select(b);
    select(a);
    EXPECT_EQ(spy.Reads(a + QStringLiteral("/01.mp3")), 1);
    EXPECT_EQ(spy.Reads(a + QStringLiteral("/02.mp3")), 1);
    EXPECT_EQ(taggedRows(), 4);
    // A file written meanwhile (another size) is read again, the others not.
    const QString changed
        = zv::test::writeFile(QStringLiteral("lib/a/02.mp3"), zv::test::smallMp3("New", "Other"));
    select(b);
    select(a);
    EXPECT_EQ(spy.Reads(a + QStringLiteral("/01.mp3")), 1);
    // One read from the first visit and one after the rewrite; the visit in between, with the file
    // unchanged, added none.
    EXPECT_EQ(spy.Reads(changed), 2);
    // Row 1 is 02.mp3, since the list is sorted by file name; its title shows that the new tags
    // reached the row and not only the cache.
    EXPECT_EQ(window->RowAt(1)->Texts[kColTitle], QStringLiteral("New"));
    // Refresh All reads every file again.
    window->RefreshAll(false);
    EXPECT_EQ(spy.Reads(a + QStringLiteral("/01.mp3")), 2);
}

// The history is a list with a position in it. With a, b and c visited, two steps back and one
// forward stand on b; selecting a then cuts off c and appends, which leaves a, b, a. A folder may
// therefore occur more than once.
TEST_F(StudioWindowTest, BackAndForwardReturnToTheFoldersShown)
{
    const QString a = makeFolder(QStringLiteral("a"), 1);
    const QString b = makeFolder(QStringLiteral("b"), 1);
    const QString c = makeFolder(QStringLiteral("c"), 1);
    open({root});
    select(a);
    select(b);
    select(c);
    // The first entry comes from the window's start and not from a selection, so it is skipped.
    EXPECT_EQ(window->BackList().mid(1), (QStringList {a, b, c}));
    EXPECT_TRUE(window->btnBackward->Enabled());
    EXPECT_FALSE(window->btnForward->Enabled());
    window->btnBackwardClick();
    // The click only starts the folder change; the list has its new folder once the pending events
    // have run.
    settle();
    EXPECT_EQ(window->cFileView->Folder(), b);
    window->btnBackwardClick();
    settle();
    EXPECT_EQ(window->cFileView->Folder(), a);
    EXPECT_TRUE(window->btnForward->Enabled());
    window->btnForwardClick();
    settle();
    EXPECT_EQ(window->cFileView->Folder(), b);
    // A new folder drops the way forward.
    select(a);
    EXPECT_FALSE(window->btnForward->Enabled());
    EXPECT_EQ(window->BackList().mid(1), (QStringList {a, b, a}));
}

// The typed path leads outside the tree's root, and its trailing slash is dropped: both the list's
// folder and the first entry of the box hold the path without it.
TEST_F(StudioWindowTest, TheAddressBoxOpensATypedFolder)
{
    const QString a = makeFolder(QStringLiteral("a"), 2);
    const QString elsewhere = zv::test::TempEnv::root() + QStringLiteral("/elsewhere");
    zv::test::writeFile(QStringLiteral("elsewhere/x.mp3"), zv::test::smallMp3("X", "Y"));
    open({a});
    window->ddAddress->SetText(elsewhere + QLatin1Char('/'));
    window->ddAddressEnter();
    settle();
    EXPECT_EQ(window->cFileView->Folder(), elsewhere);
    EXPECT_EQ(window->ddAddress->Items().first(), elsewhere);
    // A folder that does not exist changes nothing.
    window->ddAddress->SetText(elsewhere + QStringLiteral("/missing"));
    window->ddAddressEnter();
    settle();
    EXPECT_EQ(window->cFileView->Folder(), elsewhere);
}

// Where the tree is rooted depends on where the folder lies. A folder inside Music opens below its
// parent, one on the desktop opens the desktop itself, and one outside these places becomes the
// root.
TEST_F(StudioWindowTest, AFolderInsideAPlaceOpensBelowItsParentOrAsTheDesktop)
{
    const QString music = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
    const QString desktop
        = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    ASSERT_TRUE(music.startsWith(QDir::cleanPath(QDir::homePath()) + QLatin1Char('/')));  // the private home
    const QString record = music + QStringLiteral("/Band/Record");
    const QString mixes = desktop + QStringLiteral("/Mixes");
    const QString plain = makeFolder(QStringLiteral("plain"), 1);
    ASSERT_TRUE(QDir().mkpath(record));
    ASSERT_TRUE(QDir().mkpath(mixes));
    // This has to be set before open, because the window is built and picks its root in there.
    systemPlaces = true;
    const struct {
        QStringList arguments;
        QString root;
        QString shown;
    } cases[] = {
        {{QStringLiteral("/Studio"), record}, music + QStringLiteral("/Band"), record},
        {{QStringLiteral("/Studio"), root, mixes}, desktop, desktop},
        {{QStringLiteral("/Studio"), plain}, plain, plain},
    };
    // In the second case two folders are given, and the last one decides: the expected root is the
    // desktop that holds Mixes, not the library folder named before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // The previous window is destroyed before the next one is built, so two studio windows
        // never exist together. On the first pass there is nothing to destroy and the reset does
        // nothing.
        window.reset();
        open(c.arguments);
        EXPECT_EQ(window->ActiveTree()->Root(), c.root);
        EXPECT_EQ(window->cFileView->Folder(), c.shown);
    }
}

// The first click on a caption sorts upwards and the second on the same one turns the order round.
// By file name the artists start out as 05 to 01, so the first click has visible work to do.
TEST_F(StudioWindowTest, AClickOnAColumnCaptionSortsByIt)
{
    const QString a = makeFolder(QStringLiteral("a"), 5);
    open({a});
    // The header's signal is emitted directly, which takes the place of a mouse click at a
    // computed position.
    Q_EMIT window->cFileView->ReportView()->header()->sectionClicked(kColArtist);
    EXPECT_EQ(column(kColArtist),
              (QStringList {"Artist 01", "Artist 02", "Artist 03", "Artist 04", "Artist 05"}));
    Q_EMIT window->cFileView->ReportView()->header()->sectionClicked(kColArtist);
    EXPECT_EQ(column(kColArtist).first(), QStringLiteral("Artist 05"));
}

TEST_F(StudioWindowTest, TheNextStartFindsTheWindowAsItWasLeft)
{
    const QString a = makeFolder(QStringLiteral("a"), 2);
    open({root});
    select(a);
    window->cFileView->SetColumnWidth(kColArtist, 155);
    window->SetBounds(40, 30, 700, 500);
    window->Close();
    // The settings are read while the window object still exists, so it is Close and not the
    // destructor that must have written them.
    const TStudioWindowSettings saved = ReadStudioWindowSettings(*settings);
    EXPECT_EQ(saved.LastSelected, a);
    EXPECT_EQ(saved.LastBase, root);
    // Widths are stored by tab first and by column second; the window closed on the tag editing
    // tab, so that row has the changed width.
    EXPECT_EQ(saved.Columns[kTabEditTags][kColArtist], 155);
    // The tab hides the size column; its width is kept, not taken as 0.
    EXPECT_EQ(saved.Columns[kTabEditTags][kColSize], kDefaultColumnWidths[kColSize]);
    EXPECT_EQ(saved.Width, 700);
    EXPECT_TRUE(saved.FileFilter);
    EXPECT_EQ(StudioState, 4);
    window.reset();

    // This argument asks for the stored folders: the tree gets the stored base as its root, and
    // the stored selection below it is shown in the list.
    open({QStringLiteral("*last*")});
    EXPECT_EQ(window->cFileView->Folder(), a);
    EXPECT_EQ(window->ActiveTree()->Root(), root);
    EXPECT_EQ(window->cFileView->ColumnWidth(kColArtist), 155);
    EXPECT_EQ(window->Width(), 700);
}

// A window that has shown no folder has nothing worth storing, so its close must leave the earlier
// values alone. Otherwise a start that is broken off at once would lose the user's last folder.
TEST_F(StudioWindowTest, AWindowClosedBeforeItShowedAFolderKeepsTheLastOne)
{
    const QString a = makeFolder(QStringLiteral("a"), 1);
    open({a});
    window->Close();
    window.reset();
    // The window is built directly and not through open, and no event is served before Close, so
    // the deferred start cannot run in between.
    window = std::make_unique<TfZorvane>(*settings, QStringList {QStringLiteral("*last*")});
    window->Close();  // before its deferred start opened the folder
    window.reset();
    EXPECT_EQ(ReadStudioWindowSettings(*settings).LastSelected, a);
    EXPECT_EQ(ReadStudioWindowSettings(*settings).LastBase, a);
}

// The second move starts the one-second wait again. The moves come at 0 and 600 ms, so nothing is
// stored at 1599 ms and 250 is stored at 1600 ms; the position 150 does not reach the settings.
TEST_F(StudioWindowTest, ASplitterMovedTwiceInASecondIsWrittenOnce)
{
    open({});
    // The default of -1 cannot be a splitter position, so it tells "not written yet" from a stored
    // value.
    const auto stored = [this] { return ReadSplitterSetting(*settings, QStringLiteral("splitMain"), -1); };
    window->splitMain->SetPosition(150);
    window->StoreSplitterPos(window->splitMain);
    clock.Advance(600);
    window->splitMain->SetPosition(250);
    window->StoreSplitterPos(window->splitMain);
    clock.Advance(999);
    EXPECT_EQ(stored(), -1);
    clock.Advance(1);
    EXPECT_EQ(stored(), 250);
}

// Whether typed values survive depends on the name filter of the tab being opened. The same filter
// keeps the row objects as they are, while another one refills the list and takes the texts from
// the tags again.
TEST_F(StudioWindowTest, ATabChangeThatKeepsTheRowsKeepsTypedValues)
{
    const QString a = makeFolder(QStringLiteral("a"), 2);
    open({a});
    ASSERT_EQ(window->Tab(), kTabEditTags);
    // The reference is good only as long as the rows are kept. After each tab change the test
    // fetches the row again with RowAt and does not go through this reference.
    TFileRow& row = *window->RowAt(0);
    const uint64_t id = row.Id;
    row.Texts[kColArtist] = QStringLiteral("Typed");
    // Imitates what typing leaves behind: the text alone is not enough, the bits mark the artist
    // as fixed by the user, which IsFixed reports below.
    row.State |= FixedBit(TRowField::Artist) | SummaryBit(TRowField::Artist);
    window->tabTags->SetActivePageIndex(kTabRenameMove);  // same name filter: the rows stay
    ASSERT_EQ(window->Tab(), kTabRenameMove);
    // An unchanged id shows that this is the same row and not a new one built for the same file.
    EXPECT_EQ(window->RowAt(0)->Id, id);
    EXPECT_EQ(window->RowAt(0)->Texts[kColArtist], QStringLiteral("Typed"));
    EXPECT_TRUE(window->RowAt(0)->IsFixed(TRowField::Artist));
    window->tabTags->SetActivePageIndex(kTabAlbumArt);  // pictures too: the list refills
    EXPECT_EQ(window->cFileView->Mask(), QStringLiteral("*.mp3;*.wma;*.ogg;*.jpg;*.gif;*.bmp;*.png"));
    // The typed text is gone and the tag's own artist is back; of two files the first has "Artist
    // 02".
    EXPECT_EQ(window->RowAt(0)->Texts[kColArtist], QStringLiteral("Artist 02"));
    // Columns are kept per tab.
    EXPECT_TRUE(window->cFileView->ColumnHidden(kColBitrate));
    window->tabTags->SetActivePageIndex(kTabEditTags);
    EXPECT_FALSE(window->cFileView->ColumnHidden(kColBitrate));
    EXPECT_TRUE(window->cFileView->ColumnHidden(kColSize));
}

// The folder has six entries. The filter lets through the two songs and the link to a song, which
// makes 3; without it the picture and the text file join them, which makes 5, and the link to the
// text file stays out in both cases.
TEST_F(StudioWindowTest, TheNameFilterButtonListsEveryFileOrOnlyAudio)
{
    const QString a = makeFolder(QStringLiteral("a"), 2);
    zv::test::writeFile(QStringLiteral("lib/a/cover.jpg"), "jpeg");
    const QString notes = zv::test::writeFile(QStringLiteral("lib/a/notes.txt"), "text");
    // Links to files are listed only when they name audio files.
    QFile::link(notes, a + QStringLiteral("/notes link.txt"));
    QFile::link(a + QStringLiteral("/01.mp3"), a + QStringLiteral("/song link.mp3"));
    open({a});
    EXPECT_EQ(window->cFileView->Count(), 3);
    EXPECT_EQ(window->btnFileFilter->Hint(), QStringLiteral("Turn off filename filter (*.mp3;*.wma;*.ogg)"));
    window->btnFileFilterClick();
    // Audio rows first, then pictures, then the rest.
    EXPECT_EQ(column(kColFileName),
              (QStringList {"01.mp3", "02.mp3", "song link.mp3", "cover.jpg", "notes.txt"}));
    window->Close();
    EXPECT_FALSE(ReadStudioWindowSettings(*settings).FileFilter);
}

// A suspend must leave no tag read running and no automatic refresh on. Refreshing starts again
// 5000 ms after the resume, and the rows that lost their reads then get them after all.
TEST_F(StudioWindowTest, SleepCancelsTheReaderAndWakingGivesTheRefreshBackAfterFiveSeconds)
{
    const QString a = makeFolder(QStringLiteral("a"), 30);
    open({root});
    // The second tree does not exist until it is first shown, and the checks below use its
    // pointer.
    window->ShowSecondTree(true);
    spy.Hold();
    select(a);
    // Of the 30 files, 25 are read at once and 5 belong to the reader. How many of the 5 are still
    // queued and how many are counted as reads depends on the thread's progress, so only the sum
    // is checked.
    ASSERT_GT(window->TagReader().ReaderQueueCount() + spy.Total(), 25);
    // The suspend waits for the reader: let the held read finish.
    spy.Release();
    win::BroadcastPowerEvent(win::PBT_APMSUSPEND);
    EXPECT_EQ(window->TagReader().ReaderQueueCount(), 0);
    EXPECT_FALSE(window->cFileTree->DynamicRefresh());
    EXPECT_FALSE(window->cFileTree2->DynamicRefresh());
    EXPECT_FALSE(window->cFileView->DynamicRefresh());
    win::BroadcastPowerEvent(win::PBT_APMRESUMESUSPEND);
    clock.Advance(4999);
    EXPECT_FALSE(window->cFileTree->DynamicRefresh());
    clock.Advance(1);
    EXPECT_TRUE(window->cFileTree->DynamicRefresh());
    EXPECT_TRUE(window->cFileTree2->DynamicRefresh());
    EXPECT_TRUE(window->cFileView->DynamicRefresh());
    // The rows whose reads the suspend dropped are read after waking.
    waitForTags();
    EXPECT_EQ(taggedRows(), 30);
}

// Damaged, unreadable and oddly named files must still give rows, and looking at them must not
// write to them. The files' sizes and write times are taken before and after a round of browsing
// and compared.
TEST_F(StudioWindowTest, BadInputGivesRowsAndBrowsingChangesNoFile)
{
    const QString good
        = zv::test::writeFile(QStringLiteral("lib/bad/good.mp3"), zv::test::smallMp3("Song", "Band"));
    zv::test::writeFile(QStringLiteral("lib/bad/damaged.mp3"), QByteArray(3000, '\x5A'));
    // The name has bytes that are not valid UTF-8, so the copy is made by bytes; a QString could
    // not carry this name unchanged.
    zv::test::copyToByteName(good, QByteArray("caf\xE9 \xFF.mp3"));
    const QString locked
        = zv::test::writeFile(QStringLiteral("lib/bad/locked.mp3"), zv::test::smallMp3("L", "B"));
    const QString folder = QFileInfo(good).path();
    // Sizes and write times by the names' bytes (Qt cannot list a name that is not UTF-8).
    const auto stamps = [&folder] {
        // Keyed by the raw name, so two snapshots compare equal whatever order the directory
        // returns its entries in.
        std::map<std::string, std::pair<off_t, int64_t>> found;
        for (const auto& entry :
             std::filesystem::directory_iterator(QFile::encodeName(folder).toStdString())) {
            struct stat info {};
            ::stat(entry.path().c_str(), &info);
            // Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005.
            // Whole seconds alone would miss a rewrite within the same second.
            found[entry.path().filename().string()]
                = {info.st_size, int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
        }
        return found;
    };
    // Taken before the permissions change. Changing a file's mode touches neither its size nor its
    // write time, so it does not disturb the comparison at the end.
    const auto before = stamps();
    // Confirms that all four files exist, the one with the undecodable name too; two empty
    // snapshots would also compare equal.
    ASSERT_EQ(before.size(), 4u);

    ::chmod(QFile::encodeName(locked).constData(), 0);
    open({QStringLiteral("/missing/folder")});
    EXPECT_EQ(window->cFileView->Count(), 0);
    // The start with a missing folder showed no rows, so the tree is pointed at the library before
    // a folder can be selected.
    window->cFileTree->SetRoot(root);
    select(folder);
    EXPECT_EQ(window->cFileView->Count(), 4);
    EXPECT_EQ(taggedRows(), 4);  // every audio file gets a record, readable or not
    EXPECT_EQ(window->RowAt(window->RowIndexByFileName(QStringLiteral("good.mp3")))->Texts[kColTitle],
              QStringLiteral("Song"));
    // Refreshing, changing the tab and closing each handle the loaded rows, so they are the
    // moments at which an unwanted write would happen.
    window->RefreshAll(false);
    window->tabTags->SetActivePageIndex(kTabRenameMove);
    window->Close();
    ::chmod(QFile::encodeName(locked).constData(), 0600);
    EXPECT_EQ(stamps(), before);
}

// The search ignores case and takes the first match: "coldplay" fits rows 2 and 3 and focuses 2. A
// search without a match leaves focus and selection where they were.
TEST_F(StudioWindowTest, AJumpFocusesTheFirstRowOfTheRun)
{
    const char* const artists[] = {"Abba", "Blur", "Coldplay", "Coldplay", "Doors", "Eels"};
    for (int i = 0; i < 6; ++i)
        zv::test::writeFile(QStringLiteral("lib/j/%1.mp3").arg(i), zv::test::smallMp3("Song", artists[i]));
    open({root + QStringLiteral("/j")});
    window->JumpToRows(QStringLiteral("coldplay"), QString(), QString());
    EXPECT_EQ(window->cFileView->FocusedIndex(), 2);
    EXPECT_TRUE(window->cFileView->Selected(2));
    window->JumpToRows(QStringLiteral("nobody at all"), QString(), QString());
    EXPECT_EQ(window->cFileView->FocusedIndex(), 2);
    // A letter typed into the list jumps by the artist.
    QChar key(QLatin1Char('E'));
    window->cFileView->OnKeyPress(window->cFileView, key);
    EXPECT_EQ(window->cFileView->FocusedIndex(), 5);
    // The jump moves the selection along with the focus and does not add the new row to it.
    EXPECT_FALSE(window->cFileView->Selected(2));
}

// The filter works in two ways, by removing rows already listed and by choosing rows during a
// fill, and both must agree. Of the six files, 1.mp3 and 3.mp3 stay for their artist and "Blur
// Album.jpg" for its name; cover.jpg goes.
TEST_F(StudioWindowTest, TheArtistFilterShowsTheSameRowsWhetherListedOrNew)
{
    for (int i = 1; i <= 4; ++i)
        zv::test::writeFile(QStringLiteral("lib/v/%1.mp3").arg(i),
                            zv::test::smallMp3("Song", i % 2 ? "Blur" : "Oasis"));
    zv::test::writeFile(QStringLiteral("lib/v/Blur Album.jpg"), "jpeg");
    zv::test::writeFile(QStringLiteral("lib/v/cover.jpg"), "jpeg");
    open({root + QStringLiteral("/v")});
    window->btnFileFilterClick();  // every file, pictures too
    ASSERT_EQ(window->cFileView->Count(), 6);
    window->cbArtists->SetText(QStringLiteral("Blur"));
    // The songs' own album: a focused row's tick of the status timer sets the album box to it.
    window->cbAlbums->SetText(QStringLiteral("Album"));
    // The rows listed already leave by the filter's rule...
    window->btnFilterArtistClick();
    QStringList listed = column(kColFileName);
    // Only the set of names matters here, so both lists are sorted before they are compared.
    listed.sort();
    EXPECT_EQ(listed, (QStringList {"1.mp3", "3.mp3", "Blur Album.jpg"}));
    // ...and a refill lists again exactly those.
    window->cFileView->Refill();
    QStringList refilled = column(kColFileName);
    refilled.sort();
    EXPECT_EQ(refilled, listed);
}

TEST_F(StudioWindowTest, FavouritesOpenTheirFoldersAndAtMostFourteenShowAsButtons)
{
    const QString saved = gMyShortcutsDir;
    gMyShortcutsDir = zv::test::TempEnv::root() + QStringLiteral("/Shortcuts");
    QDir().mkpath(gMyShortcutsDir);
    for (int i = 1; i <= 20; ++i) {
        // The number is padded to two digits, so the order by name is also the order by number:
        // f02 comes before f10. The checks on the first and third button depend on that.
        const QString folder = makeFolder(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')), 1);
        ASSERT_FALSE(
            CreateShellLink(gMyShortcutsDir + QStringLiteral("/f%1.lnk").arg(i, 2, 10, QLatin1Char('0')),
                            folder, QString())
                .isEmpty());
    }
    // A favourite whose folder is gone changes nothing.
    CreateShellLink(gMyShortcutsDir + QStringLiteral("/gone.lnk"), root + QStringLiteral("/f01"), QString());
    // With this folder gone, gone.lnk and f01.lnk both point to nothing, yet they still count as
    // favourites: 20 + 1 = 21.
    QDir(root + QStringLiteral("/f01")).removeRecursively();
    open({root});
    const auto shownButtons = [this] {
        QStringList hints;
        for (vcl::TToolButton* button : window->FavoriteButtons)
            if (button->Visible())
                hints << button->Hint();
        return hints;
    };
    ASSERT_EQ(window->Favorites().size(), 21);
    EXPECT_EQ(shownButtons().size(), TfZorvane::kFavoriteButtons);
    EXPECT_EQ(shownButtons().first(), QStringLiteral("f01"));
    EXPECT_FALSE(window->btnShortcutPanel->Down());  // closed at the first start

    // Buttons count from 0, so this is the third favourite, f03.
    window->FavoriteButtons[2]->Click();
    EXPECT_EQ(window->ActiveTree()->Root(), root + QStringLiteral("/f03"));
    // The menu handler takes a position in the favourites, so it is looked up by the link's path.
    // The root stays at f03 from the click before.
    window->mnFavoritesClick(int(window->Favorites().indexOf(gMyShortcutsDir + QStringLiteral("/gone.lnk"))));
    EXPECT_EQ(window->ActiveTree()->Root(), root + QStringLiteral("/f03"));

    // Deleting favourites hides the buttons beyond the new count.
    while (window->Favorites().size() > 5) {
        // The mouse press tells the menu which button it was opened on, and the delete command
        // then acts on that one. Each pass removes the first favourite, so going from 21 to 5
        // takes 16 passes.
        window->ToolButton9MouseDown(0);
        window->mnDelShortcutClick();
    }
    EXPECT_EQ(shownButtons().size(), 5);
    EXPECT_FALSE(QFileInfo::exists(gMyShortcutsDir + QStringLiteral("/f01.lnk")));

    // The selected folder becomes a favourite named after it.
    const QString band = makeFolder(QStringLiteral("Band"), 1);
    window->cFileTree->SetRoot(root);
    select(band);
    window->btnAddToFavorites2Click();
    EXPECT_TRUE(window->Favorites().contains(gMyShortcutsDir + QStringLiteral("/Band.lnk")));
    EXPECT_TRUE(shownButtons().contains(QStringLiteral("Band")));

    // The pane opens with the favourites as icons, and opens again at the next start. The list
    // never makes the report view it does not show.
    window->btnShortcutPanelClick();
    EXPECT_TRUE(window->btnShortcutPanel->Down());
    QListView* icons = window->cShortcutView->IconView();
    // The icon view is shown through the event loop, so its visibility is waited for and not read
    // at once.
    ASSERT_TRUE(zv::test::pumpUntil([&] { return icons->isVisible(); }));
    EXPECT_EQ(icons->model()->rowCount(), window->Favorites().size());
    EXPECT_TRUE(window->cShortcutView->Widget()->findChildren<QTreeView*>().isEmpty());
    window->Close();
    window.reset();
    open({root});
    EXPECT_TRUE(window->btnShortcutPanel->Down());
    gMyShortcutsDir = saved;
}

// Each favourite button shows its favourite's own icon: the picture its link names, else its
// folder's icon.
TEST_F(StudioWindowTest, FavouriteButtonsShowTheirFavouritesOwnIcons)
{
    const QString saved = gMyShortcutsDir;
    gMyShortcutsDir = zv::test::TempEnv::root() + QStringLiteral("/Shortcuts");
    QDir().mkpath(gMyShortcutsDir);
    const QString red = zv::test::TempEnv::root() + QStringLiteral("/red.png");
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(Qt::red);
    ASSERT_TRUE(square.save(red));
    const QString painted = makeFolder(QStringLiteral("Painted"), 1);
    // The link is written by hand because it has to name a picture in its Icon line. The folder's
    // path is percent-encoded, as a URL requires.
    zv::test::writeFile(QStringLiteral("Shortcuts/a.lnk"),
                        QByteArrayLiteral("[Desktop Entry]\nType=Link\nName=Painted\nURL=file://")
                            + QUrl::fromLocalFile(painted).path(QUrl::FullyEncoded).toUtf8()
                            + QByteArrayLiteral("\nIcon=") + red.toUtf8() + '\n');
    ASSERT_FALSE(CreateShellLink(gMyShortcutsDir + QStringLiteral("/b.lnk"),
                                 makeFolder(QStringLiteral("Plain"), 1), QString())
                     .isEmpty());
    open({root});
    ASSERT_EQ(window->Favorites().size(), 2);
    // Both sides of the comparison are brought to the same size and pixel format; images that look
    // alike but differ in format would not compare equal.
    const auto shown = [this](int button) {
        return window->FavoriteButtons[size_t(button)]
            ->Button()
            ->icon()
            .pixmap(16, 16)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    // A pixel in the middle is taken, so smoothing or a border at the icon's edge has no
    // influence.
    EXPECT_EQ(shown(0).pixel(8, 8), QColor(Qt::red).rgba());
    const QImage folder = QFileIconProvider()
                              .icon(QFileInfo(root + QStringLiteral("/Plain")))
                              .pixmap(16, 16)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
    // Two null images compare equal, so without this check a missing folder icon on both sides
    // would pass for the right one.
    EXPECT_FALSE(folder.isNull());
    EXPECT_EQ(shown(1), folder);
    gMyShortcutsDir = saved;
}

// The commands of a tree's folder menu take their target from the other tree: its root is the
// first one offered. The steps build on each other, since the last one needs the copy made
// earlier.
TEST_F(StudioWindowTest, FoldersBecomeFavoritesAndCopyOrMoveIntoTheOtherTreesFolders)
{
    const QString savedShortcuts = gMyShortcutsDir;
    gMyShortcutsDir = zv::test::TempEnv::root() + QStringLiteral("/Shortcuts");
    const QString band = makeFolder(QStringLiteral("Band"), 1);
    const QString live = makeFolder(QStringLiteral("Live"), 1);
    const QString old = makeFolder(QStringLiteral("Shelf/Old"), 1);
    open({root});
    window->cFileTree->SetRoot(root);
    select(band);

    // "Add to Favorites" of the tree's menu.
    window->FolderTreeCommand(window->cFileTree, 32776);
    EXPECT_EQ(window->Favorites(), QStringList {gMyShortcutsDir + QStringLiteral("/Band.lnk")});

    // "Import": the library's start folders that are no favourites yet.
    std::unique_ptr<TkxIniFile> savedSettings = std::move(gSettings);
    // The import reads the global settings, so they are replaced by a private set with two start
    // folders and put back right after the click. Band is a favourite already and only Old is
    // added, which gives 2.
    gSettings = std::make_unique<TkxIniFile>(gRegistryRoot + QStringLiteral("\\StudioImportFavorites"));
    gSettings->SetSection(QStringLiteral("Start Directories"));
    gSettings->WriteIntegerValue(QStringLiteral("Count"), 2);
    gSettings->WriteStringValue(QStringLiteral("0"), band);
    gSettings->WriteStringValue(QStringLiteral("1"), old);
    window->btnImportFavoritesClick();
    gSettings = std::move(savedSettings);
    EXPECT_EQ(window->Favorites().size(), 2);
    EXPECT_TRUE(window->Favorites().contains(gMyShortcutsDir + QStringLiteral("/Old.lnk")));

    // The other tree's root is the first target: "Copy to" keeps the folder, "Move to" does not.
    window->btn2ndTreePaneVert2Click();
    // The target folder is Shelf, so copying Live there gives Shelf/Live with its file.
    window->cFileTree2->SetRoot(root + QStringLiteral("/Shelf"));
    select(live);
    window->FolderTreeCommand(window->cFileTree, 32900);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/Shelf/Live/01.mp3")));
    EXPECT_TRUE(QFileInfo::exists(live + QStringLiteral("/01.mp3")));
    select(band);
    window->FolderTreeCommand(window->cFileTree, 33000);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/Shelf/Band/01.mp3")));
    EXPECT_FALSE(QFileInfo::exists(band));
    // A folder of that name there already: nothing moves.
    select(live);
    // Shelf/Live exists from the copy above, so this move is refused and the source keeps its
    // file.
    window->FolderTreeCommand(window->cFileTree, 33000);
    EXPECT_TRUE(QFileInfo::exists(live + QStringLiteral("/01.mp3")));
    gMyShortcutsDir = savedShortcuts;
}

// One button works both ways. If the selected folder is not the root it becomes the root; if it is
// the root already, the tree goes up to its parent. The selection stays on the folder in both
// directions.
TEST_F(StudioWindowTest, TheRootMovesToTheSelectedFolderAndBackToItsParent)
{
    const QString a = makeFolder(QStringLiteral("a"), 1);
    open({root});
    select(a);
    window->btnSetBaseFolder2Click();
    EXPECT_EQ(window->ActiveTree()->Root(), a);
    EXPECT_EQ(window->ActiveTree()->SelectedPath(), a);
    window->btnSetBaseFolder2Click();
    EXPECT_EQ(window->ActiveTree()->Root(), root);
    EXPECT_EQ(window->ActiveTree()->SelectedPath(), a);
    // The places the buttons root the tree at.
    window->btnComputerClick();
    EXPECT_EQ(window->ActiveTree()->RootPlace(), TPlaceKind::Computer);
    window->btnGotoDesktopClick();
    EXPECT_EQ(window->ActiveTree()->RootPlace(), TPlaceKind::Desktop);
    window->btnNetworkClick();
    EXPECT_EQ(window->ActiveTree()->RootPlace(), TPlaceKind::Network);
    // A new folder under the selected one.
    window->cFileTree->SetRoot(root);
    select(a);
    window->btnCreateTreeFolder();
    EXPECT_TRUE(QFileInfo(a + QStringLiteral("/New Folder")).isDir());
}

// No first frame shows the second tree: it is made when first shown, and then works as the
// first one does.
TEST_F(StudioWindowTest, TheSecondTreeIsMadeWhenFirstShownAndTheListFollowsIt)
{
    const QString a = makeFolder(QStringLiteral("a"), 2);
    open({root});
    ASSERT_EQ(window->cFileTree2, nullptr);
    ASSERT_EQ(window->pnlFileTree2, nullptr);
    window->ShowSecondTree(false);
    ASSERT_EQ(window->cFileTree2, nullptr) << "hiding it makes nothing";

    window->btn2ndTreePaneVert2Click();
    ASSERT_NE(window->cFileTree2, nullptr);
    // SecondTree hands out the tree that exists; a second call that made another one would leave
    // two trees behind.
    EXPECT_EQ(window->SecondTree(), window->cFileTree2) << "made once";
    TShellTree* second = window->cFileTree2;
    EXPECT_TRUE(second->Widget()->isVisible());
    // Checks the nesting from the inside out: the tree lies in its panel, and the panel in the
    // splitter's second pane. A tree made late could otherwise end up outside the layout.
    EXPECT_TRUE(window->pnlFileTree2->Widget()->isAncestorOf(second->Widget()));
    EXPECT_TRUE(window->splitTreeViews->Pane2()->Widget()->isAncestorOf(window->pnlFileTree2->Widget()));
    EXPECT_GT(second->Widget()->width(), 0);
    EXPECT_EQ(second->Widget()->contextMenuPolicy(), Qt::CustomContextMenu) << "it has the folder menu";

    // Focused, it is the tree the list follows; its selection fills the list.
    window->Widget()->activateWindow();
    // Qt gives keyboard focus only within the active window, and offscreen no window manager
    // activates one, so it is set by hand. Without it setFocus would not make this tree the active
    // one.
    QApplication::setActiveWindow(window->Widget());
    second->SetRoot(root);
    second->Tree()->setFocus(Qt::OtherFocusReason);
    settle();
    ASSERT_EQ(window->ActiveTree(), second);
    // The lowered bevel marks the panel of the tree the list currently follows.
    EXPECT_EQ(window->pnlFileTree2->BevelOuter(), vcl::TPanel::bvLowered);
    ASSERT_TRUE(second->SelectPath(a));
    settle();
    EXPECT_EQ(window->cFileView->Folder(), a);
    EXPECT_EQ(window->cFileView->Count(), 2);
}

// The two buttons exclude each other and share one tree. A press on the button that is up shows
// the tree in that direction, and a press on the one that is down hides it.
TEST_F(StudioWindowTest, TheSecondTreeShowsBesideOrBelowTheFirst)
{
    open({root});
    EXPECT_FALSE(window->splitTreeViews->PaneVisible(2));
    window->btn2ndTreePaneVert2Click();
    EXPECT_TRUE(window->splitTreeViews->PaneVisible(2));
    EXPECT_EQ(window->splitTreeViews->Orientation(), vcl::soVertical);
    EXPECT_FALSE(window->cFileTree2->ListedPaths().isEmpty());
    // The other button takes over: the first one pops up, the tree stays and turns.
    window->btn2ndTreePaneHorz2Click();
    EXPECT_FALSE(window->btn2ndTreePaneVert2->Down());
    EXPECT_TRUE(window->splitTreeViews->PaneVisible(2));
    EXPECT_EQ(window->splitTreeViews->Orientation(), vcl::soHorizontal);
    window->Close();
    // The default of -1 tells a missing entry from a stored 0, so the check below proves that the
    // released button is written as well.
    EXPECT_EQ(settings->ReadSectionInteger(QStringLiteral("Panels"), QStringLiteral("Folders2Horz"), -1), 1);
    EXPECT_EQ(settings->ReadSectionInteger(QStringLiteral("Panels"), QStringLiteral("Folders2Vert"), -1), 0);
    // The button is down from before, so this press hides the pane. The window object can still be
    // used after Close; only its destruction ends that.
    window->btn2ndTreePaneHorz2Click();
    EXPECT_FALSE(window->splitTreeViews->PaneVisible(2));
}

// The filter goes by the write times of the files in a folder. The folder named old has only just
// been made itself, but its one file is 30 days old, so one week hides it and three months let it
// back in.
TEST_F(StudioWindowTest, TheDateFilterMenuKeepsOnlyFoldersWithRecentFiles)
{
    const QString fresh = makeFolder(QStringLiteral("fresh"), 1);
    const QString old = makeFolder(QStringLiteral("old"), 1);
    const qint64 monthAgo = QDateTime::currentSecsSinceEpoch() - 30 * 86400;
    // The first entry is the access time and the second the write time; both are set to a month
    // ago, which is 30 * 86400 = 2592000 seconds.
    const timeval times[2] = {{time_t(monthAgo), 0}, {time_t(monthAgo), 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(old + QStringLiteral("/01.mp3")).constData(), times), 0);
    open({root});
    window->cFileTree->Expand(root);
    EXPECT_TRUE(window->cFileTree->ListedPaths().contains(old));
    window->N10years1Click(5);  // "1 week"
    window->cFileTree->Expand(root);
    EXPECT_EQ(window->btnDateFilter->Caption(), QStringLiteral("1 week"));
    // The menu's marks follow the choice like radio buttons: the new period gets the check and the
    // entry for "All" loses it.
    EXPECT_TRUE(window->mnDateFilter->Items()->Items(5)->Checked());
    EXPECT_FALSE(window->mnDateFilter->Items()->Items(0)->Checked());
    EXPECT_TRUE(window->cFileTree->ListedPaths().contains(fresh));
    EXPECT_FALSE(window->cFileTree->ListedPaths().contains(old));
    window->N10years1Click(10);  // "3 months"
    window->cFileTree->Expand(root);
    EXPECT_TRUE(window->cFileTree->ListedPaths().contains(old));
    window->N10years1Click(0);
    EXPECT_EQ(window->btnDateFilter->Caption(), QStringLiteral("All"));
}

// The search goes by the tags and not by the folder names: misc is found for "Blur" although
// nothing in its path says so. Case is ignored, and a search without a result gives exactly one
// message.
TEST_F(StudioWindowTest, TheFolderSearchesSelectTheFolderOfTheFirstMatchingFile)
{
    // The library reads no tags of files below 30,000 bytes: five times the frames.
    const auto song = [](const QByteArray& title, const QByteArray& artist, const QByteArray& album) {
        const QByteArray small = zv::test::smallMp3(title, artist, album);
        // The last 128 bytes are the ID3v1 tag, which must stand once at the very end, so only the
        // part before it is repeated. To reach 30,000 bytes that part needs at least 5,975: 5 *
        // 5975 + 128 = 30003.
        return small.left(small.size() - 128).repeated(5) + small.right(128);
    };
    zv::test::writeFile(QStringLiteral("lib/misc/x.mp3"), song("X", "Blur", "Parklife"));
    zv::test::writeFile(QStringLiteral("lib/Radiohead/OK Computer/01.mp3"),
                        song("Airbag", "Radiohead", "OK Computer"));
    // A folder named like the artist without the artist's files is not chosen.
    zv::test::writeFile(QStringLiteral("lib/Radiohead Covers/01.mp3"), song("Creep", "Someone", "Album"));
    vcl::ScriptedPrompt prompt;
    open({root});
    struct Case {
        const char* text;
        bool album;
        const char* selected;  // below lib/; empty: the not-found message
    };
    const Case cases[] = {
        {"radiohead", false, "Radiohead/OK Computer"},
        {"Blur", false, "misc"},
        {"parklife", true, "misc"},
        {"ok computer", true, "Radiohead/OK Computer"},
        {"Nobody Known Here", false, ""},
        {"Nothing Like It", true, ""},
    };
    for (const Case& c : cases) {
        // Going back to the root drops the selection of the previous case, which could otherwise
        // pass for the result of this one.
        window->cFileTree->SetRoot(root);
        window->ddSearchArtist->SetText(QString::fromUtf8(c.text));
        // The prompt keeps its messages over all cases, so each case compares with the count from
        // just before its own search.
        const size_t asked = prompt.Asked().size();
        if (c.album)
            window->btnSearchAlbumClick();
        else
            window->btnSearchArtistClick();
        // An empty text marks the cases in which nothing may be found, and then the message is
        // checked in place of the selection.
        if (*c.selected) {
            EXPECT_EQ(window->ActiveTree()->SelectedPath(),
                      root + QLatin1Char('/') + QString::fromUtf8(c.selected))
                << c.text;
            EXPECT_EQ(prompt.Asked().size(), asked) << c.text;
        } else {
            ASSERT_EQ(prompt.Asked().size(), asked + 1) << c.text;
            EXPECT_EQ(prompt.Asked().back().text,
                      c.album ? QStringLiteral("Sorry, album not found!")
                              : QStringLiteral("Sorry, artist not found!"));
        }
    }
    // An empty search box does nothing and asks nothing.
    const size_t asked = prompt.Asked().size();
    window->ddSearchArtist->SetText(QString());
    window->btnSearchArtistClick();
    EXPECT_EQ(prompt.Asked().size(), asked);
}

TEST_F(StudioWindowTest, TheNameFilterBoxTurnsTheFilterOnAfterADelay)
{
    const QString a = makeFolder(QStringLiteral("a"), 1);
    zv::test::writeFile(QStringLiteral("lib/a/notes.txt"), "text");
    open({a});
    // The filter starts switched on, so this click turns it off and the text file joins the song
    // in the list.
    window->btnFileFilterClick();
    ASSERT_EQ(window->cFileView->Count(), 2);
    // Typing waits a second, a choice from the list a tenth.
    window->cbbFileFilterChange();
    clock.Advance(999);
    EXPECT_FALSE(window->btnFileFilter->Down());
    clock.Advance(1);
    EXPECT_TRUE(window->btnFileFilter->Down());
    EXPECT_EQ(window->cFileView->Count(), 1);
    // Switched off once more, so the filter being on 100 ms later can only come from the choice in
    // the box.
    window->btnFileFilterClick();
    window->cbbFileFilterCloseUp();
    clock.Advance(100);
    EXPECT_TRUE(window->btnFileFilter->Down());
}

// After a refill the window puts the focus back with a delay, and a mouse click in the list
// cancels that. Otherwise the delayed step would take the focus away from the row the user has
// just picked.
TEST_F(StudioWindowTest, ARefillGivesTheFocusBackToTheRowThatHadItUnlessTheUserClicks)
{
    const QString a = makeFolder(QStringLiteral("a"), 5);
    open({a});
    // The refocus waits for the application to be the active one.
    window->Widget()->activateWindow();
    ASSERT_TRUE(
        zv::test::pumpUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
    window->cFileView->SetFocusedIndex(3);
    window->cFileView->Refill();
    clock.Advance(300);
    EXPECT_EQ(window->cFileView->FocusedIndex(), 3);
    EXPECT_TRUE(window->cFileView->Selected(3));
    // A click in the list before the refocus leaves the focus where the user put it.
    window->cFileView->Refill();
    // Moving the focus by code does not count as a click; the release sent below is what calls off
    // the pending refocus. Without it the focus would return to row 3.
    window->cFileView->SetFocusedIndex(1);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Mouse events of an item view arrive at its viewport and not at the view itself, so the event
    // is sent there. It is handled before sendEvent returns, so an event on the stack is enough.
    QCoreApplication::sendEvent(window->cFileView->ReportView()->viewport(), &release);
    clock.Advance(300);
    EXPECT_EQ(window->cFileView->FocusedIndex(), 1);
}

TEST_F(StudioWindowTest, HintsShowAfterFourHundredMilliseconds)
{
    open({makeFolder(QStringLiteral("a"), 1)});
    EXPECT_EQ(vcl::Application().HintPause(), 400);
}

// The switch and the chosen period are kept apart. Turning the switch off shows all folders but
// leaves "1 week" chosen, so turning it on again brings back the same filter without a new choice.
TEST_F(StudioWindowTest, TheFilterSwitchTurnsTheActiveTreesDateFilterOffAndOn)
{
    makeFolder(QStringLiteral("fresh"), 1);
    const QString old = makeFolder(QStringLiteral("old"), 1);
    const qint64 monthAgo = QDateTime::currentSecsSinceEpoch() - 30 * 86400;
    const timeval times[2] = {{time_t(monthAgo), 0}, {time_t(monthAgo), 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(old + QStringLiteral("/01.mp3")).constData(), times), 0);
    open({root});
    // With no period chosen yet the switch is already down but hidden, so a first choice in the
    // menu takes effect without a click on it.
    EXPECT_TRUE(window->btnFilter->Down());
    EXPECT_FALSE(window->btnFilter->Visible());
    window->N10years1Click(5);  // "1 week"
    window->cFileTree->Expand(root);
    ASSERT_FALSE(window->cFileTree->ListedPaths().contains(old));
    window->btnFilterClick();
    EXPECT_FALSE(window->btnFilter->Down());
    EXPECT_FALSE(window->GetTreeFilter(window->cFileTree));
    window->cFileTree->Expand(root);
    EXPECT_TRUE(window->cFileTree->ListedPaths().contains(old));
    // The period stays chosen: the switch on again hides the old folder again.
    window->btnFilterClick();
    window->cFileTree->Expand(root);
    EXPECT_TRUE(window->btnFilter->Down());
    EXPECT_FALSE(window->cFileTree->ListedPaths().contains(old));
    EXPECT_EQ(window->btnDateFilter->Caption(), QStringLiteral("1 week"));
}

TEST_F(StudioWindowTest, AFolderIsNamedAfterItsTagsOrTheUserIsToldWhyNot)
{
    zv::test::writeFile(QStringLiteral("lib/rip/01.mp3"), zv::test::smallMp3("One", "Blur", "Parklife"));
    // This folder has the same artist and album as the first, so the pattern gives the same name
    // for both and the second rename meets a name already taken.
    zv::test::writeFile(QStringLiteral("lib/rip2/01.mp3"), zv::test::smallMp3("Two", "Blur", "Parklife"));
    settings->SetSection(QStringLiteral("Rename"));
    // The pattern takes the artist and the album from the tags, here "Blur - Parklife". It is
    // stored before the window opens.
    settings->WriteStringValue(QStringLiteral("RenameFolder"), QStringLiteral("%A - %B"));
    vcl::ScriptedPrompt prompt;
    open({root + QStringLiteral("/rip")});
    ASSERT_EQ(window->cFileView->Folder(), root + QStringLiteral("/rip"));
    window->btnRenameFolder2Click();
    const QString renamed = root + QStringLiteral("/Blur - Parklife");
    EXPECT_TRUE(QFileInfo(renamed + QStringLiteral("/01.mp3")).isFile());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/rip")));
    // The tree has the new path as soon as the click returns, while the list follows through the
    // event loop and is checked after settle.
    EXPECT_EQ(window->ActiveTree()->SelectedPath(), renamed);
    settle();
    EXPECT_EQ(window->cFileView->Folder(), renamed);
    ASSERT_EQ(window->cFileView->Count(), 1);
    // The row must have the new path too; one left with the old path would point to a file that is
    // no longer there.
    EXPECT_EQ(window->RowAt(0)->FullPath, renamed + QStringLiteral("/01.mp3"));
    EXPECT_TRUE(prompt.Asked().empty());

    // The name is taken: the folder keeps its own and the user is told.
    window->cFileTree->SetRoot(root);
    select(root + QStringLiteral("/rip2"));
    window->btnRenameFolder2Click();
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/rip2/01.mp3")).isFile());
    EXPECT_EQ(window->ActiveTree()->SelectedPath(), root + QStringLiteral("/rip2"));
    // The count is for the whole test, so exactly one message also confirms that the successful
    // rename asked nothing.
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked().back().caption, QStringLiteral("Renaming Folder"));
    EXPECT_TRUE(prompt.Asked().back().text.startsWith(QStringLiteral("Unable to rename folder!")));
}

// A timer copies the focused row's artist into the box, but only when that artist differs from the
// one copied last. A typed text therefore survives any tick until the focus moves to a row with
// another artist.
TEST_F(StudioWindowTest, TheJumpBoxesFollowTheFocusedRow)
{
    const char* const artists[] = {"Abba", "Blur", "Coldplay"};
    for (int i = 0; i < 3; ++i)
        zv::test::writeFile(QStringLiteral("lib/f/%1.mp3").arg(i), zv::test::smallMp3("Song", artists[i]));
    open({root + QStringLiteral("/f")});
    ASSERT_EQ(window->cbArtists->Items().size(), 3);
    window->cFileView->SetFocusedIndex(1);
    clock.Advance(250);
    EXPECT_EQ(window->cbArtists->Text(), window->RowAt(1)->Texts[kColArtist]);
    EXPECT_EQ(window->FindArtistItem(window->RowAt(1)->Texts[kColArtist]), window->cbArtists->ItemIndex());
    EXPECT_EQ(window->cbAlbums->Text(), QStringLiteral("Album"));
    // A text the user typed stays while the focused row's artist is the one followed.
    window->cbArtists->SetText(QStringLiteral("typed"));
    clock.Advance(250);
    EXPECT_EQ(window->cbArtists->Text(), QStringLiteral("typed"));
    window->cFileView->SetFocusedIndex(2);
    clock.Advance(250);
    EXPECT_EQ(window->cbArtists->Text(), window->RowAt(2)->Texts[kColArtist]);
    EXPECT_EQ(window->FindArtistItem(QStringLiteral("nobody like this")), -1);
}

// The search for a box entry accepts similar names, so with "Artist 1" at position 0 a plain first
// match would give 0 for "Artist 11" as well. An entry that is equal apart from case has to win,
// which gives 1.
TEST_F(StudioWindowTest, AJumpBoxShowsTheFocusedRowsOwnArtistBeforeASimilarOne)
{
    // "Artist 1" and "Artist 11" pass for the same name; the box must still show the row's own.
    const char* const artists[] = {"Artist 1", "Artist 11"};
    for (int i = 0; i < 2; ++i)
        zv::test::writeFile(QStringLiteral("lib/f/%1.mp3").arg(i), zv::test::smallMp3("Song", artists[i]));
    open({root + QStringLiteral("/f")});
    ASSERT_EQ(window->cbArtists->Items(), (QStringList {"Artist 1", "Artist 11"}));
    EXPECT_EQ(window->FindArtistItem(QStringLiteral("Artist 11")), 1);
    EXPECT_EQ(window->FindArtistItem(QStringLiteral("artist 11")), 1);
    // Looks up which of the two rows has "Artist 11" and focuses that one, so the test does not
    // depend on the order of the list.
    window->cFileView->SetFocusedIndex(
        window->RowAt(0)->Texts[kColArtist] == QStringLiteral("Artist 11") ? 0 : 1);
    clock.Advance(250);
    EXPECT_EQ(window->cbArtists->Text(), QStringLiteral("Artist 11"));
}
