// The theater window's start-up, offscreen with its real views: what a new window shows of the
// last one (the library's genres in the genre row, the browser at the saved history entry, the
// saved filter sets), the engine muted while the outside player is to play alone, the mini
// player's restart mark cleared, the processor share raised as far as allowed, and the upkeep
// from the start on (the window rectangle kept while it shows, a library folder the user
// removes leaving the library, and a folder added under a start folder joining it), and a
// damaged album cache: the library read again from its folders, never replaced by an empty one;
// damaged browsing files set aside.

#include "theater/window/frm_images/frm_images.h"
#include "theater/window/frm_images/mini_player_form.h"

#include "audio/audio_manager.h"
#include "foundation/process/process_priority.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/missing_folder_question.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/prompt.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "theater/views/album_browser.h"
#include "theater/views/nav_history.h"
#include "theater/window/filters/filters.h"
#include "theater/window/filters/navigation.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <set>

// Named: the unity build joins this file with the other window tests.
namespace start_up_test {

using zv::test::pumpUntil;

struct GenreAlbum {
    const char* folder;
    const char* genre;
};
// Two spellings of one genre count as one, under the first spelling met.
constexpr GenreAlbum kAlbums[] = {
    {"Amber - First", "Rock"},
    {"Blue - Second", "Jazz"},
    {"Green - Third", "rock"},
};

class FrmImagesStartUpTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/start-up-music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        zv::test::ForgetSavedBrowsing();
        for (const GenreAlbum& spec : kAlbums) {
            const QString folder = root + QLatin1Char('/') + QLatin1String(spec.folder);
            QDir().mkpath(folder);
            zv::test::writeAll(folder + QStringLiteral("/01 One.wav"), zv::test::toneWav(22050));
        }
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
        setExtPlayer(false, false);
    }
    void TearDown() override
    {
        window.reset();
        setExtPlayer(false, false);
        QDir(root).removeRecursively();
    }

    static void setExtPlayer(bool enabled, bool defaultMute)
    {
        gSettings->WriteSectionBool(QStringLiteral("ExtPlayer"), QStringLiteral("ExtPlayerEnabled"), enabled);
        gSettings->WriteSectionBool(QStringLiteral("ExtPlayer"), QStringLiteral("DefaultMute"), defaultMute);
    }

    // A new window, shown, its delayed start-up done.
    void open()
    {
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(pumpUntil([this] { return window->FirstShowDone(); }));
    }
    // open(), the library's folder scanned and every album shown.
    void openScanned()
    {
        open();
        const int before = window->ScanMerge()->FinishedCount();
        ASSERT_NE(gFileManager->ScanFolder(root, true), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, 60000));
        ASSERT_TRUE(pumpUntil([this] { return shown().size() == std::size(kAlbums); }));
    }
    // The closing sequence, then the window's end.
    void close()
    {
        window->Close();
        window.reset();
    }

    const std::vector<TAlbum*>& shown() const { return window->AlbumBrowser()->VisibleAlbums; }
    TAlbum* albumIn(const char* folder) const
    {
        const TAlbumList& all = *window->ShownAlbums().Members;
        for (int i = 0; i < all.Count(); ++i)
            if (all.GetAlbum(i)->Folder.endsWith(QLatin1String(folder)))
                return all.GetAlbum(i);
        return nullptr;
    }

    vcl::ScriptedPrompt prompt;
    QString root;
    std::unique_ptr<TFrmImages> window;
};

TEST_F(FrmImagesStartUpTest, TheGenreRowHoldsTheLibrarysGenresFromTheStart)
{
    openScanned();
    for (const GenreAlbum& spec : kAlbums)
        albumIn(spec.folder)->Genre = QLatin1String(spec.genre);
    // The album cache keeps the genres for the next start, which reads no tags.
    close();

    zv::test::LogCapture log;
    open();
    ASSERT_EQ(window->ShownAlbums().Members->Count(), int(std::size(kAlbums)));
    const std::vector<TGenreCount> genres {{QStringLiteral("Jazz"), 1}, {QStringLiteral("Rock"), 2}};
    EXPECT_EQ(window->Parts().Filters()->LibraryGenres, genres);
    // The row's own copy follows shortly.
    EXPECT_TRUE(pumpUntil([this, &genres] { return window->Parts().Filters()->FilteredGenres == genres; }));
    const QStringList lines = log.takeLines();
    const auto at = [&lines](const char* line) { return lines.indexOf(QLatin1String(line)); };
    EXPECT_GT(at("Building Genre List Begin"), at("Loading Albums End"));
    EXPECT_GT(at("Building Genre List End"), at("Building Genre List Begin"));
}

TEST_F(FrmImagesStartUpTest, ANewWindowOpensWithTheBrowserAtTheSavedHistoryEntry)
{
    openScanned();
    TAlbum* green = albumIn("Green - Third");
    ASSERT_NE(green, nullptr);
    window->SetFolderFilter(green->Folder, true);
    ASSERT_TRUE(pumpUntil([this] { return shown().size() == 1; }));
    close();

    open();
    ASSERT_EQ(window->ShownAlbums().Members->Count(), int(std::size(kAlbums)));
    EXPECT_TRUE(window->Parts().Filters()->Folders.Enabled);
    ASSERT_TRUE(pumpUntil([this] { return shown().size() == 1; }));
    EXPECT_TRUE(shown().front()->Folder.endsWith(QLatin1String("Green - Third")));
    EXPECT_TRUE(window->Parts().Navigation()->History.Current->FoldersOn);
}

TEST_F(FrmImagesStartUpTest, ASavedFilterSetSurvivesARestart)
{
    openScanned();
    TAlbum* blue = albumIn("Blue - Second");
    ASSERT_NE(blue, nullptr);
    window->SetFolderFilter(blue->Folder, true);
    ASSERT_TRUE(pumpUntil([this] { return shown().size() == 1; }));
    TNavHistory& sets = window->Parts().Navigation()->FilterSets;
    sets.RecordChange();
    ASSERT_TRUE(sets.Current->FoldersOn);
    const QString folders = sets.Current->Folders.join(QLatin1Char('|'));
    close();
    EXPECT_TRUE(QFile::exists(gMyFolder + QStringLiteral("/FilterSets.mpc")));

    open();
    const TNavHistoryItem& loaded = *window->Parts().Navigation()->FilterSets.Current;
    EXPECT_TRUE(loaded.FoldersOn);
    EXPECT_EQ(loaded.Folders.join(QLatin1Char('|')), folders);
    EXPECT_TRUE(loaded.Folders.join(QLatin1Char('|')).contains(QLatin1String("Blue - Second")));
}

TEST_F(FrmImagesStartUpTest, TheOutsidePlayersMuteOptionKeepsTheTheaterSilentFromTheStart)
{
    const struct Row {
        bool playerOn;
        bool defaultMute;
        bool muted;
    } rows[] = {
        {true, true, true},
        {true, false, false},
        // The option only counts while the outside player plays.
        {false, true, false},
        {false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "player " << row.playerOn << " mute " << row.defaultMute);
        setExtPlayer(row.playerOn, row.defaultMute);
        open();
        ASSERT_NE(gAudioManager.load(), nullptr);
        EXPECT_EQ(gAudioManager.load()->IsMuted(), row.muted);
        close();
    }
}

TEST_F(FrmImagesStartUpTest, AMiniPlayerClearsTheRestartMarkWhenItIsMade)
{
    gSettings->WriteSectionBool(QStringLiteral("MiniPlayer"), QStringLiteral("Restart"), true);
    auto mini = std::make_unique<TfrmMiniPlayer>(QStringList {QStringLiteral("/MiniPlayer")});
    gSettings->SetSection(QStringLiteral("MiniPlayer"));
    EXPECT_FALSE(gSettings->ReadBoolValue(QStringLiteral("Restart"), true));
    mini.reset();
}

TEST_F(FrmImagesStartUpTest, TheStartRaisesTheProcessorShareOrSilentlyKeepsIt)
{
    errno = 0;
    const int before = ::getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    // Whether this process may raise it (a privilege the user may lack), asked in a child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(::setpriority(PRIO_PROCESS, 0, kAboveNormalNice) == 0 ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const bool allowed = WEXITSTATUS(status) == 0;
    zv::test::LogCapture log;
    open();
    const int after = ::getpriority(PRIO_PROCESS, 0);
    if (allowed || before <= kAboveNormalNice)
        EXPECT_EQ(after, std::min(before, kAboveNormalNice));
    else
        EXPECT_EQ(after, before);
    const QStringList lines = log.takeLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Exit delayed Show")));
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QLatin1String("Exception"))) << qPrintable(line);
    ::setpriority(PRIO_PROCESS, 0, before);
}

TEST_F(FrmImagesStartUpTest, TheWindowRectangleKeptWhileItShowsIsSavedWhenItClosesHidden)
{
    open();
    // Within the maxi window's limits on the offscreen screen of 800 x 600.
    const QRect bounds(40, 30, 820, 620);
    window->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
    ASSERT_TRUE(pumpUntil([&] { return window->Settings().DisplayModes.Maxi == bounds; }));
    // Hidden (as in the tray) the close takes no bounds of its own: the kept ones are saved.
    window->Hide();
    close();

    open();
    EXPECT_EQ(window->Settings().DisplayModes.Maxi, bounds);
    EXPECT_EQ(window->Width(), bounds.width());
}

TEST_F(FrmImagesStartUpTest, AnAlbumFolderTheUserRemovesFromTheLibraryLeavesTheShownList)
{
    openScanned();
    TAlbum* amber = albumIn("Amber - First");
    ASSERT_NE(amber, nullptr);
    const QString folder = amber->Folder;
    // No monitor reports the folder's end: only the user's answer does.
    gFileManager->StopMonitors();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // The user answers Yes to "Folder not found".
    QStringList asked;
    gMissingFolderQuestions = {};
    gLibraryMessageBox = [&asked](const QString& text, const QString&, unsigned) {
        asked << text;
        return library_box::kYes;
    };
    EXPECT_EQ(gFileManager->CheckAlbumFolder(folder), 2);
    gLibraryMessageBox = nullptr;
    gMissingFolderQuestions = {};
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(pumpUntil([this] { return window->ShownAlbums().Members->Count() == 2; }));
    EXPECT_EQ(albumIn("Amber - First"), nullptr);
}

// A start from the album cache watches the start folders: an album folder added under one after
// the start joins the library and the shown list.
TEST_F(FrmImagesStartUpTest, AnAlbumFolderAddedAfterAStartFromTheCacheJoinsTheShownList)
{
    openScanned();
    close();
    open();
    ASSERT_TRUE(pumpUntil([this] { return shown().size() == std::size(kAlbums); }));
    const QString folder = root + QStringLiteral("/Indigo - Fourth");
    ASSERT_TRUE(QDir().mkpath(folder));
    zv::test::writeAll(folder + QStringLiteral("/01 One.wav"), zv::test::toneWav(22050));
    EXPECT_TRUE(pumpUntil([this] { return albumIn("Indigo - Fourth") != nullptr; }, 60000));
    // The browser shows it with the others once it repaints.
    EXPECT_TRUE(pumpUntil([this] { return shown().size() == std::size(kAlbums) + 1; }))
        << shown().size() << " albums show";
}

// How a stored album cache is found damaged: a flipped bit, a cut, a save killed after it made
// the new (still empty) file, and a cut digest.
struct CacheDamage {
    const char* name;
    const char* file;  // suffix after "MusicDB.mpc"
    QByteArray (*damage)(QByteArray bytes);
};
const CacheDamage kCacheDamages[] = {
    {"one bit flipped", "",
     [](QByteArray bytes) {
         bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x04);
         return bytes;
     }},
    {"cut in half", "", [](QByteArray bytes) { return bytes.left(bytes.size() / 2); }},
    {"left empty by a killed save", "", [](QByteArray) { return QByteArray(); }},
    {"digest cut", ".crc", [](QByteArray bytes) { return bytes.left(4); }},
};

// The albums a cache file holds, read by a reader of its own; -1 when it is found damaged.
int albumsInCache(const QString& file)
{
    TAlbumDiskCache reader(true);
    TAlbumList albums;
    reader.Load(&albums, file);
    const int count = reader.Damaged ? -1 : albums.Count();
    albums.ClearAndFreeAll(true);
    return count;
}

class FrmImagesDamagedCacheTest : public FrmImagesStartUpTest {
protected:
    // A library closed with its cache saved, then the cache damaged as `damage` says.
    void damageSavedCache(const CacheDamage& damage)
    {
        openScanned();
        close();
        ASSERT_EQ(albumsInCache(TAlbumDiskCache::DefaultPath()), int(std::size(kAlbums)));
        const QString file = TAlbumDiskCache::DefaultPath() + QLatin1String(damage.file);
        const QByteArray bytes = zv::test::readFile(file);
        ASSERT_FALSE(bytes.isEmpty());
        zv::test::writeAll(file, damage.damage(bytes));
    }
};

TEST_F(FrmImagesDamagedCacheTest, TheLibraryComesBackFromItsFoldersAndIsSavedWhole)
{
    for (const CacheDamage& damage : kCacheDamages) {
        SCOPED_TRACE(damage.name);
        damageSavedCache(damage);
        open();
        EXPECT_TRUE(pumpUntil([this] { return window->ScanMerge()->FinishedCount() > 0; }, 60000))
            << "no scan of the start folder";
        EXPECT_TRUE(pumpUntil([this] { return shown().size() == std::size(kAlbums); }))
            << shown().size() << " albums show";
        close();
        EXPECT_EQ(albumsInCache(TAlbumDiskCache::DefaultPath()), int(std::size(kAlbums)));
    }
}

TEST_F(FrmImagesDamagedCacheTest, ADamagedCacheWhoseFoldersAreGoneIsNotOverwrittenByAnEmptyOne)
{
    damageSavedCache(kCacheDamages[0]);
    const QByteArray damaged = zv::test::readFile(TAlbumDiskCache::DefaultPath());
    ASSERT_TRUE(QDir(root).removeRecursively());
    open();
    ASSERT_TRUE(
        pumpUntil([] { return gFileManager->QueuedFolderCount() == 0 && !gFileManager->IsScanning(); }));
    EXPECT_EQ(window->ShownAlbums().Members->Count(), 0);
    close();
    const QByteArray kept = zv::test::readFile(TAlbumDiskCache::DefaultPath());
    EXPECT_TRUE(kept == damaged) << "the cache holds " << kept.size() << " bytes, not the " << damaged.size()
                                 << " damaged ones";
}

// A browsing file of the user folder that a damage left as no save writes it is set aside with a
// warning, and the window starts as if it had not been there.
TEST_F(FrmImagesStartUpTest, ADamagedBrowsingFileIsSetAsideWithAWarning)
{
    const struct {
        const char* file;
        QByteArray bytes;
    } damaged[] = {
        {"FilterSets.mpc",
         QByteArray("Jazz\x1F"
                    "1\x1F\x02\x1F\x1F\r\n")},  // a control character
        {"FilterSets.mpc", QByteArray("Jazz\x1F\xC3\x1F\x1F\r\n")},  // not UTF-8
        {"FilterSets.mpc",
         QByteArray("Jazz\x1F"
                    "1\x1F\x1F\r\nRock\x1F"
                    "1")},  // cut in a line
        {"Preview.mph", QByteArray("/music/Amber - First") + '\0' + "|0|0\r\n"},  // a zero byte
        {"Preview.mph", QByteArray("/music/Amber - First|0|0\r\n/music/Bl")},  // cut in a line
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(testing::Message() << name << " " << bytes.toHex().toStdString());
        const QString file = gMyFolder + QLatin1Char('/') + QLatin1String(name);
        const QString aside = file + QStringLiteral(".damaged-") + QDate::currentDate().toString(Qt::ISODate);
        QFile::remove(aside);
        zv::test::ForgetSavedBrowsing();
        zv::test::writeAll(file, bytes);
        zv::test::LogCapture log;
        open();
        EXPECT_TRUE(log.takeLines().contains(
            QStringLiteral(
                "Warning: The history file %1 was damaged: it was moved to %2 and a new, empty one was made")
                .arg(file, aside)));
        EXPECT_EQ(zv::test::readFile(aside), bytes);
        if (file.endsWith(QLatin1String("FilterSets.mpc")))
            EXPECT_FALSE(window->Parts().Navigation()->FilterSets.HasBack());
        close();
        QFile::remove(aside);
        QFile::remove(file);
    }
}

}  // namespace start_up_test
