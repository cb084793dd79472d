// The window's album lookup end to end, offscreen, with the services on the loopback fake: a
// folder of generated files with partial tags, "Search Brainz Album", the release matched to the
// rows, the proposed values shown (and nothing written until Save All writes them); a folder
// change or a close while the fake holds the request leaves no late answer behind. The lookup
// group, the lower tabs and the web pane in their places at the default size.
#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "online/services/web_browser.h"
#include "platform/vcl/mask_edit.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/tool_bars.h"
#include "platform/vcl/two_pane_splitter.h"
#include "studio/editing/tag_saver.h"
#include "studio/rows/cell_draw.h"
#include "studio/rows/file_row.h"
#include "studio/templates/tag_templates.h"
#include "studio/web/web_pane.h"
#include "studio/window/studio_identification.h"
#include "tags/facade/mp3_tag.h"
#include "tests/online/online_fixture.h"
#include "tests/studio/window/lookup_album_fixture.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeView>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

#include <gtest/gtest.h>

namespace {

using zv::test::kLookupDetailPath;
using zv::test::kLookupSearchPath;
using zv::test::kLookupSongs;
using zv::test::lookupReleaseList;

// Holds the lookup's requests until the test runs them, on the test's thread; it outlives the
// window, so a request can be answered after a folder change or a close.
struct TLookupJobs {
    std::deque<std::pair<std::function<TLookupAnswer()>, std::function<void(TLookupAnswer)>>> jobs;
    void RunAll()
    {
        while (!jobs.empty()) {
            auto [work, done] = std::move(jobs.front());
            jobs.pop_front();
            done(work());
        }
    }
};

class THeldLookupRunner final : public TLookupRunner {
public:
    explicit THeldLookupRunner(std::shared_ptr<TLookupJobs> jobs) : jobs_(std::move(jobs)) {}
    void Run(std::function<TLookupAnswer()> work, std::function<void(TLookupAnswer)> done) override
    {
        jobs_->jobs.push_back({std::move(work), std::move(done)});
    }

private:
    std::shared_ptr<TLookupJobs> jobs_;
};

class StudioLookupTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        zv::test::serveLookupAlbum(server_);
        settings = std::make_unique<TkxIniFile>(gRegistryRoot + QStringLiteral("\\StudioLookupTest"));
        // The data folder (the tag templates' file) is the test's own: the test programs run
        // side by side, and each closed window writes its templates.
        savedDataDir = gDataDir;
        gDataDir = zv::test::TempEnv::root() + QStringLiteral("/data");
    }
    void TearDown() override
    {
        server_.releaseStalls();
        window.reset();
        gDataDir = savedDataDir;
        OnlineTest::TearDown();
    }

    QString makeAlbumFolder()
    {
        const QString folder = zv::test::TempEnv::root() + QStringLiteral("/lib/harbour");
        return zv::test::makeLookupAlbumFolder(folder) ? folder : QString();
    }

    void open(const QString& folder, std::shared_ptr<TLookupJobs> held = nullptr,
              TStudioWindowServices services = {})
    {
        if (held)
            services.MakeLookupRunner = [held] { return std::make_unique<THeldLookupRunner>(held); };
        window = std::make_unique<TfZorvane>(*settings, QStringList {folder}, services);
        window->Show();
        ASSERT_TRUE(zv::test::pumpUntil(
            [&] { return window->cFileView->Folder() == folder && !window->FillPending(); }));
    }

    void select(const QString& folder)
    {
        ASSERT_TRUE(window->cFileTree->SelectPath(folder));
        ASSERT_TRUE(zv::test::pumpUntil(
            [&] { return window->cFileView->Folder() == folder && !window->FillPending(); }));
    }

    // The files' bytes, to show that nothing was written.
    QByteArray folderDigest(const QString& folder) const
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
            hash.addData(zv::test::readFile(folder + QLatin1Char('/') + name));
        return hash.result();
    }

    int matchedRows() const
    {
        int matched = 0;
        for (int i = 0; i < window->cFileView->Count(); ++i)
            matched += window->RowAt(i)->HasBits(kLookupMatchedBit) ? 1 : 0;
        return matched;
    }

    // A new window at 1000x700 on the folder; whether it came to the Edit Tags tab with the
    // folder filled.
    bool StartOn(const QString& folder)
    {
        window = std::make_unique<TfZorvane>(*settings, QStringList {folder});
        window->SetBounds(0, 0, 1000, 700);
        window->Show();
        return zv::test::pumpUntil([&] {
            return window->Tab() == kTabEditTags && window->cFileView->Folder() == folder
                && !window->FillPending();
        });
    }

    std::unique_ptr<TkxIniFile> settings;
    QString savedDataDir;
    std::unique_ptr<TfZorvane> window;
};

TEST_F(StudioLookupTest, SearchBrainzAlbumMatchesTheRowsAndProposesTheReleasesValues)
{
    server_.serve(kLookupSearchPath, lookupReleaseList());
    const QString folder = makeAlbumFolder();
    ASSERT_FALSE(folder.isEmpty()) << "ffmpeg could not make the songs";
    open(folder);
    ASSERT_EQ(window->cFileView->Count(), kLookupSongs);
    const QByteArray before = folderDigest(folder);
    TStudioIdentification& ident = window->Identification();
    EXPECT_EQ(ident.edtBrainzArtist->Text(), QStringLiteral("Nova Lanterns"));
    EXPECT_EQ(ident.edtBrainzAlbum->Text(), QStringLiteral("Harbour Songs"));

    ident.btnBrainzAutoQuery->Click();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return matchedRows() == kLookupSongs; }))
        << matchedRows()
        << " matched; releases: " << ident.cbFreeDB->Items().join(QLatin1Char('|')).toStdString()
        << "; requests: " << server_.requestCount() << "; tracks "
        << ident.lvFreeDBTracks->topLevelItemCount();
    EXPECT_EQ(ident.cbFreeDB->Items(), QStringList({QStringLiteral("Harbour Songs")}));
    EXPECT_EQ(ident.lblBrainzYear->Caption(), QStringLiteral("2004"));
    EXPECT_EQ(ident.lvFreeDBTracks->topLevelItemCount(), kLookupSongs);

    for (int i = 0; i < window->cFileView->Count(); ++i) {
        const TFileRow& row = *window->RowAt(i);
        const int number = row.FileName().left(2).toInt();
        SCOPED_TRACE(row.FileName().toStdString());
        EXPECT_EQ(row.Texts[kColTitle], QStringLiteral("Song %1").arg(number));
        EXPECT_EQ(FileCellStyle(row, kColArtist, {}).Background,
                  std::optional<vcl::TColor>(kMatchedBackground));
        // The files without a title get it from the release, shown in the lookup's colour.
        const TCellStyle title = FileCellStyle(row, kColTitle, {});
        if (number > 6)
            EXPECT_EQ(title.Colour, kLookupColour);
        else
            EXPECT_NE(title.Colour, kLookupColour);
    }
    EXPECT_EQ(folderDigest(folder), before);
}

// Save All writes what the lookup proposed, also after the list's focus moved: the untitled
// files get the release's titles, the titled ones keep theirs.
TEST_F(StudioLookupTest, SaveAllWritesTheReleasesValues)
{
    server_.serve(kLookupSearchPath, lookupReleaseList());
    const QString folder = makeAlbumFolder();
    ASSERT_FALSE(folder.isEmpty()) << "ffmpeg could not make the songs";
    open(folder);
    window->Identification().btnBrainzAutoQuery->Click();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return matchedRows() == kLookupSongs; }));
    // A focus change shows the row once the list is still; that refresh keeps the lookup's values.
    window->cFileView->SetFocusedIndex(8);
    ASSERT_TRUE(window->tmDelayedFocusedDataChange->Running());
    ASSERT_TRUE(zv::test::pumpUntil([&] { return !window->tmDelayedFocusedDataChange->Running(); }));
    EXPECT_EQ(window->RowAt(window->RowIndexByFileName(QStringLiteral("09.mp3")))->Texts[kColTitle],
              QStringLiteral("Song 9"));
    for (int i = 0; i < window->cFileView->Count(); ++i)
        window->cFileView->SetSelected(i, true);
    ASSERT_TRUE(window->btnSaveAllClick());
    ASSERT_TRUE(zv::test::pumpUntil([&] { return window->Saver().PendingCount() == 0; }));
    for (int i = 1; i <= kLookupSongs; ++i) {
        const QString name = QStringLiteral("%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
        TMP3Tag saved;
        saved.LoadFromFile(folder + QLatin1Char('/') + name);
        EXPECT_EQ(saved.Title(), QStringLiteral("Song %1").arg(i)) << name.toStdString();
        EXPECT_EQ(saved.Artist(), QStringLiteral("Nova Lanterns")) << name.toStdString();
        EXPECT_EQ(saved.Album(), QStringLiteral("Harbour Songs")) << name.toStdString();
    }
}

TEST_F(StudioLookupTest, AnAnswerThatComesAfterAFolderChangeOrACloseIsDropped)
{
    server_.serve(kLookupSearchPath, lookupReleaseList());
    const QString folder = makeAlbumFolder();
    ASSERT_FALSE(folder.isEmpty()) << "ffmpeg could not make the songs";
    const QString other = folder + QStringLiteral("/other");
    zv::test::writeFile(QStringLiteral("lib/harbour/other/01.mp3"),
                        zv::test::smallMp3("Song 1", "Nova Lanterns", "Harbour Songs"));
    auto held = std::make_shared<TLookupJobs>();
    open(folder, held);
    TStudioIdentification& ident = window->Identification();
    ident.btnBrainzAutoQuery->Click();
    ASSERT_EQ(held->jobs.size(), 1u);
    EXPECT_FALSE(ident.cbFreeDB->Enabled());

    ASSERT_TRUE(window->cFileTree->SelectPath(other));
    ASSERT_TRUE(
        zv::test::pumpUntil([&] { return window->cFileView->Folder() == other && !window->FillPending(); }));
    const int asked = server_.requestCount();
    held->RunAll();
    EXPECT_GT(server_.requestCount(), asked);
    EXPECT_TRUE(ident.cbFreeDB->Items().isEmpty());
    EXPECT_EQ(ident.lvFreeDBTracks->topLevelItemCount(), 0);
    EXPECT_EQ(matchedRows(), 0);
    EXPECT_EQ(window->RowAt(0)->Texts[kColTitle], QStringLiteral("Song 1"));

    // A close while a request is on the way: its answer finds nothing to change.
    select(folder);
    ident.edtBrainzTitle->SetText(QStringLiteral("Song 1"));
    ident.edtBrainzAlbum->SetText(QString());
    ident.btnBrainzAutoQuery->Click();
    ASSERT_EQ(held->jobs.size(), 1u);
    window.reset();
    const int before = server_.requestCount();
    held->RunAll();
    EXPECT_GT(server_.requestCount(), before);
}

// A new folder's search reads only the caches, unless "Auto-Search when selecting new folder"
// is checked: then it asks the service and the album is matched without a click.
TEST_F(StudioLookupTest, ANewFoldersSearchAsksTheServiceOnlyWithAutoSearch)
{
    server_.serve(kLookupSearchPath, lookupReleaseList());
    const QString folder = makeAlbumFolder();
    ASSERT_FALSE(folder.isEmpty()) << "ffmpeg could not make the songs";
    const QString other = folder + QStringLiteral("/other");
    zv::test::writeFile(QStringLiteral("lib/harbour/other/01.mp3"),
                        zv::test::smallMp3("Song 1", "Grey Orchard", "Fields"));
    open(folder);
    TStudioIdentification& ident = window->Identification();
    EXPECT_FALSE(ident.mnAutoSearchNewFolder->Checked());
    QCoreApplication::processEvents();
    EXPECT_EQ(server_.requestCount(), 0);
    EXPECT_EQ(matchedRows(), 0);

    select(other);
    ident.mnAutoSearchNewFolder->Click();
    EXPECT_TRUE(ident.mnAutoSearchNewFolder->Checked());
    select(folder);
    EXPECT_TRUE(zv::test::pumpUntil([&] { return matchedRows() == kLookupSongs; })) << matchedRows();
}

// A genre chosen in the lookup's genre list reaches every matched row; "Remember" keeps it as
// the album artist's genre in the tag templates, and the next window's lookup of the album
// preselects it among the offered genres.
TEST_F(StudioLookupTest, AChosenGenreReachesTheRowsAndRememberKeepsItForTheNextLookup)
{
    server_.serve(kLookupSearchPath, lookupReleaseList());
    server_.serve(
        "/1.0/artist/Nova+Lanterns/toptags.xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><toptags artist="Nova Lanterns">)"
        R"(<tag><name>folk</name><count>80</count></tag><tag><name>indie</name><count>30</count></tag>)"
        R"(</toptags>)");
    const QString folder = makeAlbumFolder();
    ASSERT_FALSE(folder.isEmpty()) << "ffmpeg could not make the songs";
    const auto rowGenres = [&] {
        QStringList genres;
        for (int i = 0; i < window->cFileView->Count(); ++i)
            genres << window->RowAt(i)->Texts[kColGenre];
        genres.removeDuplicates();
        return genres;
    };
    const auto lookUp = [&] {
        TStudioIdentification& ident = window->Identification();
        ident.btnBrainzAutoQuery->Click();
        return zv::test::pumpUntil(
            [&] { return matchedRows() == kLookupSongs && ident.cbBrainzGenre->Items().size() == 2; });
    };
    open(folder);
    ASSERT_TRUE(lookUp());
    TStudioIdentification& ident = window->Identification();
    EXPECT_EQ(ident.cbBrainzGenre->ItemIndex(), 0);
    EXPECT_EQ(rowGenres(), QStringList {QStringLiteral("Folk")});  // as a tag writes "folk"

    ident.cbBrainzGenre->SetItemIndex(1);
    Q_EMIT ident.cbBrainzGenre->Combo()->activated(1);
    EXPECT_EQ(rowGenres(), QStringList {QStringLiteral("indie")});
    EXPECT_EQ(matchedRows(), kLookupSongs);
    EXPECT_TRUE(window->TagTemplates().StoredGenre(QStringLiteral("Nova Lanterns")).isEmpty());
    ident.btnBrainzRemember->Click();
    EXPECT_EQ(window->TagTemplates().StoredGenre(QStringLiteral("Nova Lanterns")), QStringLiteral("indie"));

    window->Close();  // the templates are saved at the close
    window.reset();
    open(folder);
    ASSERT_TRUE(lookUp());
    EXPECT_EQ(window->Identification().cbBrainzGenre->ItemIndex(), 1);
    EXPECT_EQ(rowGenres(), QStringList {QStringLiteral("indie")});
    window.reset();
}

// The lookup bar's searches, by button and by key, each ask the service what it searches for;
// the album found is loaded and matched to the rows.
TEST_F(StudioLookupTest, TheLookupBarsSearchesAskForWhatTheySearch)
{
    server_.serve(kLookupSearchPath, lookupReleaseList());
    const QString folder = makeAlbumFolder();
    ASSERT_FALSE(folder.isEmpty()) << "ffmpeg could not make the songs";
    open(folder);
    TStudioIdentification& ident = window->Identification();
    window->cFileView->SetFocusedIndex(0);
    const auto key = [](vcl::TEdit* edit, int code, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QCoreApplication::sendEvent(edit->Edit(), &press);
    };
    const QByteArray artistAlbums = "/ws/1/release/?type=xml&limit=50&artist=Nova+Lanterns";
    const QByteArray artistTitle
        = "/ws/1/track/?type=xml&limit=50&artist=Nova+Lanterns&title=Song+1&duration=8000&inc=releases";
    struct TCase {
        const char* Search;
        std::function<void()> Run;
        QByteArray Path;
    };
    const TCase cases[] = {
        {"Search for Artist and Album", [&] { ident.btnBrainzSearchAlbum->Click(); }, kLookupSearchPath},
        {"Enter in the artist edit", [&] { key(ident.edtBrainzArtist, Qt::Key_Return, Qt::NoModifier); },
         artistAlbums},
        {"Search for Artist+Title",
         [&] {
             ident.edtBrainzTitle->SetText(QStringLiteral("Song 1"));
             ident.btnBrainzSearchTitle->Click();
         },
         artistTitle},
        {"Ctrl+S in the title edit",
         [&] {
             ident.edtBrainzAlbum->SetText(QStringLiteral("Harbour Songs Live"));
             key(ident.edtBrainzTitle, Qt::Key_S, Qt::ControlModifier);
         },
         "/ws/1/release/?type=xml&limit=50&title=Harbour+Songs+Live&artist=Nova+Lanterns"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Search);
        ident.Lookup().Clear();  // the same query twice would ask nothing
        const qsizetype before = server_.requests().size();
        const auto asked = [&] {
            const QList<zv::test::LoggedRequest> requests = server_.requests();
            for (qsizetype i = before; i < requests.size(); ++i)
                if (requests[i].path == c.Path)
                    return true;
            return false;
        };
        c.Run();
        EXPECT_TRUE(zv::test::pumpUntil(asked, 3000));
    }
    // The first search found the album: its tracks are matched to the rows.
    ident.Lookup().Clear();
    ident.edtBrainzAlbum->SetText(QStringLiteral("Harbour Songs"));
    ident.btnBrainzSearchAlbum->Click();
    EXPECT_TRUE(zv::test::pumpUntil([&] { return matchedRows() == kLookupSongs; }));
    // Tab goes from the artist to the album, and from the title back to the artist.
    window->Widget()->activateWindow();
    ident.edtBrainzArtist->Edit()->setFocus();
    key(ident.edtBrainzArtist, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), ident.edtBrainzAlbum->Edit());
    key(ident.edtBrainzTitle, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), ident.edtBrainzArtist->Edit());
}

// "Identify File(s)" (the toolbar) and "Identify (fingerprint)" (the file list's menu) on three
// selected rows of ten: each goes through the chain (here with a fingerprint that always works and
// a service that knows two of the three), the results are listed, and no row stays pending.
TEST_F(StudioLookupTest, IdentifyFilesWorksTheSelectedRowsAndListsTheResults)
{
    for (const bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "the file list's menu" : "the toolbar");
        window.reset();
        QDir(zv::test::TempEnv::root() + QStringLiteral("/lib/batch")).removeRecursively();
        for (int i = 1; i <= 10; ++i)
            zv::test::writeFile(QStringLiteral("lib/batch/%1.mp3").arg(i, 2, 10, QLatin1Char('0')),
                                zv::test::smallMp3("", "", ""));
        const QString folder = zv::test::TempEnv::root() + QStringLiteral("/lib/batch");
        TStudioWindowServices services;
        services.BatchServices = [] {
            TBatchServices batch;
            batch.Fingerprint = [](TTrackFileInfoQuery& record) {
                record.Fingerprint = QStringLiteral("print of ") + record.FullPath();
                return true;
            };
            batch.Identify = [](TTrackFileInfoQuery& record) {
                if (record.FullPath().endsWith(QLatin1String("05.mp3")))
                    return false;
                record.Identified = true;
                record.SetArtist(QStringLiteral("Nova Lanterns"));
                record.SetTitle(QStringLiteral("Found ") + QFileInfo(record.FullPath()).baseName());
                return true;
            };
            return batch;
        };
        open(folder, nullptr, services);
        TStudioIdentification& ident = window->Identification();
        for (const char* name : {"03.mp3", "05.mp3", "09.mp3"})
            window->cFileView->SetSelected(window->RowIndexByFileName(QLatin1String(name)), true);
        if (fromMenu) {
            window->cFileView->SetFocusedIndex(window->RowIndexByFileName(QStringLiteral("03.mp3")));
            vcl::ScriptedPrompt prompt;
            prompt.PopupAnswers = {QStringLiteral("mnStudio32904")};
            QTreeView* view = window->cFileView->ReportView();
            const int row = window->RowIndexByFileName(QStringLiteral("03.mp3"));
            const QPoint cell = view->viewport()->mapToGlobal(
                view->visualRect(view->model()->index(row, kColArtist)).center());
            QCursor::setPos(cell);
            window->cFileView->PopupContextMenu(cell.x(), cell.y());
            ASSERT_FALSE(prompt.Asked().empty());
        } else {
            ident.btnIdentify->Click();
        }
        ASSERT_TRUE(zv::test::pumpUntil([&] {
            return ident.lvBatchIDOk->topLevelItemCount() + ident.lvBatchIDFailed->topLevelItemCount() == 3;
        }));
        QStringList identified;
        for (int i = 0; i < ident.lvBatchIDOk->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = ident.lvBatchIDOk->topLevelItem(i);
            identified << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|')
                    + QFileInfo(item->text(3)).fileName();
        }
        identified.sort();
        EXPECT_EQ(identified,
                  QStringList({QStringLiteral("Found 03|Nova Lanterns|03.mp3"),
                               QStringLiteral("Found 09|Nova Lanterns|09.mp3")}));
        ASSERT_EQ(ident.lvBatchIDFailed->topLevelItemCount(), 1);
        EXPECT_EQ(ident.lvBatchIDFailed->topLevelItem(0)->text(0), folder + QStringLiteral("/05.mp3"));
        for (int i = 0; i < window->cFileView->Count(); ++i)
            EXPECT_FALSE(window->RowAt(i)->HasBits(kFingerprintPendingBit)) << i;
        EXPECT_EQ(ident.lblBatchStatistics->Caption(), ident.Batch().StatisticsText());
        EXPECT_EQ(ident.Batch().Counters().Queued.load(), 3);
    }
}

// While the chain works the statistics follow it without waiting for a result: the files
// fingerprinted while the service still holds them back; once all workers are idle the
// statistics timer stops.
TEST_F(StudioLookupTest, TheBatchStatisticsFollowTheChainWhileItWorks)
{
    for (int i = 1; i <= 2; ++i)
        zv::test::writeFile(QStringLiteral("lib/held/%1.mp3").arg(i, 2, 10, QLatin1Char('0')),
                            zv::test::smallMp3("", "", ""));
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/lib/held");
    auto release = std::make_shared<std::atomic<bool>>(false);
    TStudioWindowServices services;
    services.BatchServices = [release] {
        TBatchServices batch;
        batch.Fingerprint = [](TTrackFileInfoQuery& record) {
            record.Fingerprint = QStringLiteral("print");
            return true;
        };
        batch.Identify = [release](TTrackFileInfoQuery&) {
            while (!release->load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return false;
        };
        return batch;
    };
    open(folder, nullptr, services);
    TStudioIdentification& ident = window->Identification();
    for (int i = 0; i < window->cFileView->Count(); ++i)
        window->cFileView->SetSelected(i, true);
    ident.btnIdentify->Click();
    EXPECT_TRUE(ident.tmBatchIDUpdateStats->Enabled());
    EXPECT_TRUE(zv::test::pumpUntil([&] {
        return ident.lblBatchStatistics->Caption().contains(QLatin1String("Fingerprinted: 2"));
    })) << ident.lblBatchStatistics->Caption().toStdString();
    EXPECT_TRUE(ident.lblBatchTime->Caption().startsWith(QLatin1String("Av. Time: ")));
    EXPECT_EQ(ident.lvBatchIDFailed->topLevelItemCount(), 0);
    release->store(true);
    EXPECT_TRUE(zv::test::pumpUntil([&] { return !ident.tmBatchIDUpdateStats->Enabled(); }));
    EXPECT_EQ(ident.lvBatchIDFailed->topLevelItemCount(), 2);
    EXPECT_TRUE(ident.lblBatchStatistics->Caption().contains(QLatin1String("Unknown: 2")));
    // The wake timer, always running, leaves an idle chain's statistics off.
    EXPECT_TRUE(ident.tmBatchUpdateWake->Running());

    // A double click on a result goes to its file's folder, from wherever the tree is.
    window->ActiveTree()->SelectPath(zv::test::TempEnv::root() + QStringLiteral("/lib"));
    QTreeWidgetItem* result = ident.lvBatchIDFailed->topLevelItem(0);
    ident.lvBatchIDFailed->setCurrentItem(result);
    Q_EMIT ident.lvBatchIDFailed->itemDoubleClicked(result, 0);
    EXPECT_TRUE(zv::test::pumpUntil([&] { return window->cFileView->Folder() == folder; }));
}

// At the window's default size the lookup group sits above the list in a splitter of its own,
// the source bar over the list, and the lower tabs with what they show in the lower panel; the
// list keeps the rest of the upper area, and off the Edit Tags tab it has the lookup's height too.
TEST_F(StudioLookupTest, TheLookupGroupIsOverTheListAndTheLowerTabsInTheLowerPanel)
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/lib/empty");
    ASSERT_TRUE(QDir().mkpath(folder));
    window = std::make_unique<TfZorvane>(*settings, QStringList {folder});
    window->SetBounds(0, 0, 1000, 700);
    window->Show();
    // The deferred start lists the folder on the Edit Tags tab.
    ASSERT_TRUE(zv::test::pumpUntil([&] {
        return window->Tab() == kTabEditTags && window->cFileView->Folder() == folder
            && !window->FillPending();
    }));
    TStudioIdentification& ident = window->Identification();
    QWidget* form = window->Widget();
    QWidget* list = window->cFileView->Widget();
    const auto placed = [form](QWidget* w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
    zv::test::pumpUntil([&] { return list->height() > 0 && ident.grpBrainzTracks->Widget()->height() > 0; });

    const QRect lookup = placed(ident.grpBrainzTracks->Widget());
    const QRect bar = placed(ident.ToolBar6->Widget());
    const QRect rows = placed(list);
    EXPECT_TRUE(ident.spBrainzFiles->Pane1()->Widget()->isAncestorOf(ident.grpBrainzTracks->Widget()));
    EXPECT_TRUE(ident.spBrainzFiles->Pane2()->Widget()->isAncestorOf(list));
    EXPECT_TRUE(window->spFiles->Pane1()->Widget()->isAncestorOf(ident.spBrainzFiles->Widget()));
    EXPECT_LE(lookup.bottom(), bar.top());
    EXPECT_LE(bar.bottom(), rows.top());
    EXPECT_EQ(lookup.left(), rows.left());
    // The list shows more than the lookup's track list, which has the room its bar leaves.
    EXPECT_GT(rows.height(), ident.lvFreeDBTracks->height());

    QWidget* lower = window->pnlLowerPanel->Widget();
    for (QWidget* w :
         {ident.tabLower->Widget(), ident.pnlBatchIdentification->Widget(), ident.WebPane().pnlIE->Widget()})
        EXPECT_TRUE(lower->isAncestorOf(w)) << w->objectName().toStdString();

    // Lower tab 3 shows the batch panel below the tab bar, tab 5 the web pane.
    ident.tabLower->SetActivePageIndex(3);
    zv::test::pumpUntil([&] { return ident.pnlBatchIdentification->Widget()->isVisible(); }, 2000);
    EXPECT_TRUE(ident.pnlBatchIdentification->Widget()->isVisible());
    EXPECT_FALSE(ident.WebPane().pnlIE->Widget()->isVisible());
    EXPECT_GE(placed(ident.pnlBatchIdentification->Widget()).top(),
              placed(ident.tabLower->Widget()).bottom());
    ident.tabLower->SetActivePageIndex(5);
    zv::test::pumpUntil([&] { return ident.WebPane().pnlIE->Widget()->isVisible(); }, 2000);
    EXPECT_TRUE(ident.WebPane().pnlIE->Widget()->isVisible());
    EXPECT_FALSE(ident.pnlBatchIdentification->Widget()->isVisible());
    EXPECT_GT(ident.WebPane().pnlIE->Widget()->height(), lower->height() / 2);

    // The Explore tab: no lookup group, no lower tabs; the list grows by the lookup's height.
    window->tabTags->SetActivePageIndex(0);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return window->Tab() == 0; }));
    zv::test::pumpUntil([&] { return list->height() > rows.height(); }, 2000);
    EXPECT_FALSE(ident.grpBrainzTracks->Widget()->isVisible());
    EXPECT_FALSE(ident.tabLower->Widget()->isVisible());
    EXPECT_GE(list->height(), rows.height() + lookup.height());
}

// "Edit fields in bottom panel" moves the tag fields into lower tab 1 and back to the places
// they had; "Brainz in bottom panel" moves the lookup group there and closes its upper pane.
// The next window starts with both as they were left.
TEST_F(StudioLookupTest, TheFieldsAndTheLookupGroupMoveIntoTheBottomPanelAndBack)
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/lib/bottom");
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto fields = [&] {
        return std::vector<QWidget*> {
            window->eTrack->Widget(),  window->eTitle->Widget(),     window->eArtist->Widget(),
            window->eAlbum->Widget(),  window->eYear->Widget(),      window->eGenre->Widget(),
            window->cbGenre->Widget(), window->cbMyGenres->Widget(), window->btnEditMyGenres->Widget()};
    };
    // Where each field sits: its parent widget and its rectangle in the window.
    const auto places = [&] {
        std::vector<std::pair<QWidget*, QRect>> at;
        for (QWidget* field : fields())
            at.push_back(
                {field->parentWidget(), QRect(field->mapTo(window->Widget(), QPoint()), field->size())});
        return at;
    };
    ASSERT_TRUE(StartOn(folder));
    TStudioIdentification* ident = &window->Identification();
    ident->tabLower->SetActivePageIndex(1);
    EXPECT_TRUE(ident->pnlBottomEditing->Widget()->isVisible());
    EXPECT_FALSE(ident->spEditor2->Visible());
    // At the top the fields stand where the column timer puts them for the columns now.
    ident->tmColAdjustTimer();
    const auto before = places();

    ident->btnEditsBottom->Click();
    EXPECT_TRUE(ident->btnEditsBottom->Down());
    EXPECT_TRUE(ident->spEditor2->Visible());
    EXPECT_TRUE(ident->spEditor2->PaneVisible(1));
    EXPECT_FALSE(ident->spEditor2->PaneVisible(2));
    for (QWidget* field : fields())
        EXPECT_TRUE(ident->pnlEdits2->Widget()->isAncestorOf(field)) << field->objectName().toStdString();
    EXPECT_EQ(window->eArtist->Parent(), ident->pnlEArtist2);
    EXPECT_EQ(window->btnEditMyGenres->Parent(), ident->pnlEGenre2);
    EXPECT_EQ(window->eYear->Widget()->width(), 32);

    ident->btnBrainzBottom->Click();
    EXPECT_TRUE(ident->pnlBrainzParent2->Widget()->isAncestorOf(ident->grpBrainzTracks->Widget()));
    EXPECT_FALSE(ident->spBrainzFiles->PaneVisible(1));
    EXPECT_TRUE(ident->spEditor2->PaneVisible(1));
    EXPECT_TRUE(ident->spEditor2->PaneVisible(2));

    // Both up: every field is back where it was, the lookup group over the list.
    ident->btnBrainzBottom->Click();
    ident->btnEditsBottom->Click();
    EXPECT_FALSE(ident->spEditor2->Visible());
    EXPECT_TRUE(ident->spBrainzFiles->Pane1()->Widget()->isAncestorOf(ident->grpBrainzTracks->Widget()));
    EXPECT_TRUE(ident->spBrainzFiles->PaneVisible(1));
    zv::test::pumpUntil([&] { return places() == before; }, 5000);
    const auto after = places();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].first, before[i].first) << i;
        EXPECT_EQ(after[i].second, before[i].second) << i;
    }

    // Both down at closing: the next window starts with them.
    ident->btnBrainzBottom->Click();
    ident->btnEditsBottom->Click();
    window->Close();
    window.reset();
    ASSERT_TRUE(StartOn(folder));
    ident = &window->Identification();
    EXPECT_TRUE(ident->btnBrainzBottom->Down());
    EXPECT_TRUE(ident->btnEditsBottom->Down());
    EXPECT_TRUE(ident->pnlEdits2->Widget()->isAncestorOf(window->eTitle->Widget()));
    EXPECT_TRUE(ident->pnlBrainzParent2->Widget()->isAncestorOf(ident->grpBrainzTracks->Widget()));
}

// "Swap Brainz Panel" exchanges the panes of the splitter that holds the lookup group: over
// the list first, then (both bottom buttons down) in the bottom panel; the next window starts
// swapped the same way. The orientation buttons turn the lookup splitter, one releasing the
// other.
TEST_F(StudioLookupTest, SwapBrainzPanelExchangesThePanesThatHoldTheLookupGroup)
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/lib/swap");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(StartOn(folder));
    TStudioIdentification* ident = &window->Identification();
    QWidget* group = ident->grpBrainzTracks->Widget();
    EXPECT_TRUE(ident->btnSwapBrainzPanel->Enabled());
    const int before = ident->spBrainzFiles->Position();
    const int extent = ident->spBrainzFiles->Extent();

    ident->btnSwapBrainzPanel->Click();
    EXPECT_EQ(ident->btnSwapBrainzPanel->Tag, 1);
    EXPECT_TRUE(ident->spBrainzFiles->Pane2()->Widget()->isAncestorOf(group));
    EXPECT_EQ(ident->spBrainzFiles->Position(), extent - ident->spBrainzFiles->BarWidth() - before);
    // "Brainz in bottom panel" closes the group's pane, now the second; the list's stays.
    ident->btnBrainzBottom->Click();
    EXPECT_FALSE(ident->spBrainzFiles->PaneVisible(2));
    EXPECT_TRUE(ident->spBrainzFiles->PaneVisible(1));
    // With only the lookup group at the bottom there is nothing to exchange it with.
    EXPECT_FALSE(ident->btnSwapBrainzPanel->Enabled());
    ident->btnEditsBottom->Click();
    EXPECT_TRUE(ident->btnSwapBrainzPanel->Enabled());
    ident->btnSwapBrainzPanel->Click();
    EXPECT_EQ(ident->btnSwapBrainzPanel->Tag, 3);
    EXPECT_TRUE(ident->spEditor2->Pane1()->Widget()->isAncestorOf(group));
    EXPECT_TRUE(ident->spEditor2->PaneVisible(1));
    EXPECT_TRUE(ident->spEditor2->PaneVisible(2));

    window->Close();
    window.reset();
    ASSERT_TRUE(StartOn(folder));
    ident = &window->Identification();
    EXPECT_EQ(ident->btnSwapBrainzPanel->Tag, 3);
    EXPECT_TRUE(ident->spEditor2->Pane1()->Widget()->isAncestorOf(ident->grpBrainzTracks->Widget()));
    EXPECT_TRUE(ident->spBrainzFiles->Pane1()->Widget()->isAncestorOf(window->cFileView->Widget()));

    ident->btnBrainzVert->Click();
    EXPECT_EQ(ident->spBrainzFiles->Orientation(), vcl::soVertical);
    ident->btnBrainzHorz->Click();
    EXPECT_EQ(ident->spBrainzFiles->Orientation(), vcl::soHorizontal);
    EXPECT_FALSE(ident->btnBrainzVert->Down());
    EXPECT_TRUE(ident->btnBrainzHorz->Down());
}

// "Show FreeDB Info" pressed looks the lookup edits' artist up in the caches only; with
// "Auto-Query" checked as well it asks the service, and the remembered (first) release reaches
// the rows. Entering the Edit Tags tab looks up again, from the caches.
TEST_F(StudioLookupTest, ShowFreeDBInfoLooksTheAlbumUpAndAutoQueryLetsItAskTheService)
{
    const QByteArray byArtist = "/ws/1/release/?type=xml&limit=50&artist=Nova+Lanterns";
    server_.serve(byArtist, lookupReleaseList());
    const QString folder = makeAlbumFolder();
    ASSERT_FALSE(folder.isEmpty()) << "ffmpeg could not make the songs";
    open(folder);
    TStudioIdentification& ident = window->Identification();
    const auto asked = [&] {
        int count = 0;
        for (const auto& r : server_.requests())
            count += r.path == byArtist ? 1 : 0;
        return count;
    };
    EXPECT_FALSE(ident.btnShowFreeDBInfo->Down());
    EXPECT_FALSE(ident.mnAutoQuery->Checked());
    ident.btnShowFreeDBInfo->Click();  // no focused row: nothing
    EXPECT_FALSE(ident.btnShowFreeDBInfo->Down());

    window->cFileView->SetFocusedIndex(0);
    ident.btnShowFreeDBInfo->Click();  // down, without Auto-Query: the caches only
    EXPECT_TRUE(ident.btnShowFreeDBInfo->Down());
    EXPECT_EQ(ident.edtBrainzArtist->Text(), QStringLiteral("Nova Lanterns"));  // from the focused row
    QCoreApplication::processEvents();
    EXPECT_EQ(server_.requestCount(), 0);
    EXPECT_EQ(matchedRows(), 0);

    ident.mnAutoQuery->Click();
    EXPECT_TRUE(ident.mnAutoQuery->Checked());
    ASSERT_TRUE(zv::test::pumpUntil([&] { return matchedRows() == kLookupSongs; })) << matchedRows();
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(ident.cbFreeDB->Items(), QStringList {QStringLiteral("Harbour Songs")});
    EXPECT_EQ(window->RowAt(0)->Texts[kColYear], QStringLiteral("2004"));

    ident.btnShowFreeDBInfo->Click();  // up: nothing is asked
    EXPECT_FALSE(ident.btnShowFreeDBInfo->Down());
    EXPECT_EQ(matchedRows(), kLookupSongs);

    // Entering Edit Tags again finds the album in the caches: listed again, nothing asked.
    ident.Lookup().Clear();
    EXPECT_TRUE(ident.cbFreeDB->Items().isEmpty());
    window->tabTags->SetActivePageIndex(kTabRenameMove);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return window->Tab() == kTabRenameMove; }));
    EXPECT_TRUE(ident.cbFreeDB->Items().isEmpty());
    window->tabTags->SetActivePageIndex(kTabEditTags);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return ident.cbFreeDB->Items().size() == 1; }));
    EXPECT_TRUE(ident.Lookup().Release().Loaded);
    EXPECT_EQ(asked(), 1);
}

// "Show Parser Info": the rule chosen in its menu is checked alone, puts the button down (up for
// "Disable") and reads the rows' names again at once; a name of two parts gives the album and
// the folder the artist under the album rule. Values the user typed stay.
TEST_F(StudioLookupTest, TheParserRuleChosenInShowParserInfoReadsTheNamesAgain)
{
    for (const char* name : {"Kites - Lanterns.mp3", "Gulls - Moths.mp3"})
        zv::test::writeFile(QStringLiteral("lib/Shore Band - Shore Album/") + QLatin1String(name),
                            zv::test::smallMp3("", "", ""));
    open(zv::test::TempEnv::root() + QStringLiteral("/lib/Shore Band - Shore Album"));
    TStudioIdentification& ident = window->Identification();
    const int kites = window->RowIndexByFileName(QStringLiteral("Kites - Lanterns.mp3"));
    const int gulls = window->RowIndexByFileName(QStringLiteral("Gulls - Moths.mp3"));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return window->RowAt(kites)->Tag && window->RowAt(gulls)->Tag; }));
    const auto shown = [&](int row) {
        const TFileRow& r = *window->RowAt(row);
        return r.Texts[kColArtist] + u'|' + r.Texts[kColAlbum] + u'|' + r.Texts[kColTitle];
    };
    EXPECT_EQ(shown(kites), QStringLiteral("Kites|Shore Album|Lanterns"));
    EXPECT_FALSE(ident.btnShowParserInfo->Down());
    ASSERT_EQ(ident.mnParserInfo->Items()->Count(), 3);
    EXPECT_TRUE(ident.mnParserModes[0]->Checked());

    // A title the user typed into the second row stays through the new reading.
    window->cFileView->SetFocusedIndex(gulls);
    window->cFileView->SetSelected(gulls, true);
    window->eTitle->SetText(QStringLiteral("Typed"));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return window->RowAt(gulls)->Texts[kColTitle] == "Typed"; }));
    ident.mnParserModes[2]->Click();
    EXPECT_TRUE(ident.btnShowParserInfo->Down());
    EXPECT_EQ(std::vector<bool>({ident.mnParserModes[0]->Checked(), ident.mnParserModes[1]->Checked(),
                                 ident.mnParserModes[2]->Checked()}),
              std::vector<bool>({false, false, true}));
    EXPECT_EQ(shown(kites), QStringLiteral("Shore Band|Kites|Lanterns"));
    EXPECT_EQ(shown(gulls), QStringLiteral("Shore Band|Gulls|Typed"));

    ident.mnParserModes[1]->Click();
    EXPECT_TRUE(ident.btnShowParserInfo->Down());
    EXPECT_EQ(shown(kites), QStringLiteral("Kites|Shore Album|Lanterns"));
    ident.mnParserModes[0]->Click();
    EXPECT_FALSE(ident.btnShowParserInfo->Down());
    EXPECT_TRUE(ident.mnParserModes[0]->Checked());
    EXPECT_FALSE(ident.mnParserModes[1]->Checked());
}

// Both MusicBrainz logos, over the lookup and on the batch panel, open the service's home page.
TEST_F(StudioLookupTest, TheMusicBrainzLogosOpenTheHomePage)
{
    QStringList opened;
    SetBrowserOpener([&](const QString& address) {
        opened << address;
        return true;
    });
    const QString folder = makeAlbumFolder();
    ASSERT_FALSE(folder.isEmpty()) << "ffmpeg could not make the songs";
    open(folder);
    for (const char* name : {"imgBrainzLogo", "imgBrainzLogo2"}) {
        auto* logo = dynamic_cast<vcl::TToolButton*>(window->FindComponent(QLatin1String(name)));
        ASSERT_NE(logo, nullptr) << name;
        logo->Click();
    }
    SetBrowserOpener({});
    const QString home = QStringLiteral("http://musicbrainz.org/");
    EXPECT_EQ(opened, (QStringList {home, home}));
}

}  // namespace
