// The to-go copier's model: the targets of every folder format on Linux paths, job sizes,
// pictures, playlists, the stored drive list, and copies that lose nothing.

#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/cover_services.h"
#include "theater/dialogs/to_go.h"
#include "theater/dialogs/to_go_job.h"

#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/theater/dialogs/to_go_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>


namespace {

using zv::test::readFile;
using zv::test::readLines;
using zv::test::ToGoLibrary;
using zv::test::ToGoSong;

QStringList targetsOf(const TToGo& toGo, int job)
{
    // The job pointer is dereferenced unchecked, so the index must be that of an existing job.
    return toGo.Job(job)->Targets.ToStringList();
}

// gtest builds a new fixture object for each test, so model and library start empty, but the disk
// folder and the picture hook outlive a test and are reset by hand. The tests pass library albums
// to toGo as jobs, set the folder format, call BuildTargets for the target paths, and where files
// matter call CopyJobs afterwards.
class ToGoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A function-local static is initialized once per process, so the first test sets up the
        // environment and later ones check the stored result again.
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        root = zv::test::TempEnv::root() + QStringLiteral("/to-go");
        // The tests share this folder. Files left in player by an earlier test would otherwise
        // show up in the folder listings that later tests compare exactly.
        QDir(root).removeRecursively();
        gFirstPictureFileHook = nullptr;
    }
    // Hooks set by the tests capture locals by reference, and those are gone when the test body
    // returns. A hook left in place would be called with dangling references.
    void TearDown() override { gFirstPictureFileHook = nullptr; }

    // Adds the album as a job named after its title.
    void addAlbum(TAlbum* album, bool copyImages = false, const QString& playlist = QString())
    {
        TXStringList songs;
        ToGoLibrary::SongList(album, songs);
        // A playlist name doubles as the job name; without one the album title is used and the
        // playlist argument stays empty.
        toGo.AddJob(songs, QString(), copyImages, playlist, playlist.isEmpty() ? album->Title : playlist);
    }

    QString root;
    // Members are destroyed in reverse order, so the library declared here outlives the model
    // below.
    ToGoLibrary library;
    TToGo toGo;
};

TEST_F(ToGoTest, TargetsOfEachFolderFormat)
{
    // 100 characters exceed both title limits of the table below: 90 without the limits option and
    // 16 with it.
    const QString longTitle(100, QLatin1Char('t'));
    TAlbum* band = library.AddAlbum(
        QStringLiteral("Band"), QStringLiteral("Album"),
        {{QStringLiteral("/music/rock/band/album/01.mp3"), QStringLiteral("Band"),
          QStringLiteral("First Song"), 1},
         {QStringLiteral("/music/rock/band/album/02.mp3"), QStringLiteral("Band"), longTitle, 2}});
    TAlbum* various = library.AddAlbum(
        QStringLiteral("Various"), QStringLiteral("Hits"),
        {{QStringLiteral("/music/hits/03.mp3"), QStringLiteral("Singer"), QStringLiteral("Hit"), 3}});
    // The flag changes what %A yields in a file name: the playlist folder row expects "Various
    // Artists-03-Hit.mp3", while artist folders still take "Various". The song's own artist
    // "Singer" appears in no expected path.
    various->VariousArtists = true;

    struct Case {
        const char* name;
        // As the rows show, 0 builds from tags, 1 from the expert pattern, 2 from the original
        // path and 3 without folders.
        int structure;
        bool artistFolder;
        bool albumFolder;
        bool limits;
        bool playlistFolder;
        // Passed to BuildTargets for each row, but it shapes the paths just for structure 2, as
        // the Levels check at the end of the loop states.
        int levels;
        QStringList band;
        QStringList various;
    };
    // The cut applies to the title alone: "02-" and ".mp3" come on top, so such a name has 3 + 90
    // + 4 = 97 characters.
    const QString t90(90, QLatin1Char('t'));
    const QString t16(16, QLatin1Char('t'));
    // With 2 levels, /music/rock/band/album/01.mp3 keeps its last two folders, band/album, while
    // /music/hits/03.mp3 has just the two. Turning limits on there switches the file names from
    // the original ones to number and title. In the playlist folder row the folder is the job
    // name, "band" or "various", not the playlist name "Mix".
    const std::vector<Case> cases {
        {"from tags, artist and album folders",
         0,
         true,
         true,
         false,
         false,
         1,
         {"/target/Band/Album/01-First Song.mp3", "/target/Band/Album/02-" + t90 + ".mp3"},
         {"/target/Various/Hits/03-Hit.mp3"}},
        {"from tags without folders",
         0,
         false,
         false,
         false,
         false,
         1,
         {"/target/01-First Song.mp3", "/target/02-" + t90 + ".mp3"},
         {"/target/03-Hit.mp3"}},
        {"from tags, artist folder only",
         0,
         true,
         false,
         false,
         false,
         1,
         {"/target/Band/01-First Song.mp3", "/target/Band/02-" + t90 + ".mp3"},
         {"/target/Various/03-Hit.mp3"}},
        {"from tags, limits",
         0,
         true,
         true,
         true,
         false,
         1,
         {"/target/Band/Album/01-First Song.mp3", "/target/Band/Album/02-" + t16 + ".mp3"},
         {"/target/Various/Hits/03-Hit.mp3"}},
        {"the playlist folder: a last part with %A",
         0,
         true,
         true,
         false,
         true,
         1,
         {"/target/band/Band-01-First Song.mp3", "/target/band/Band-02-" + t90 + ".mp3"},
         {"/target/various/Various Artists-03-Hit.mp3"}},
        {"expert",
         1,
         true,
         true,
         false,
         false,
         1,
         {"/target/Band - Album/First Song.mp3", "/target/Band - Album/" + t90 + ".mp3"},
         {"/target/Various - Hits/Hit.mp3"}},
        {"original path, 2 levels",
         2,
         true,
         true,
         false,
         false,
         2,
         {"/target/band/album/01.mp3", "/target/band/album/02.mp3"},
         {"/target/music/hits/03.mp3"}},
        {"original path, 2 levels, limits",
         2,
         true,
         true,
         true,
         false,
         2,
         {"/target/band/album/01-First Song.mp3", "/target/band/album/02-" + t16 + ".mp3"},
         {"/target/music/hits/03-Hit.mp3"}},
        {"no folders",
         3,
         true,
         true,
         false,
         false,
         1,
         {"/target/01.mp3", "/target/02.mp3"},
         {"/target/03.mp3"}},
        {"no folders, limits",
         3,
         true,
         true,
         true,
         false,
         1,
         {"/target/01.mp3", "/target/02.mp3"},
         {"/target/03.mp3"}},
    };
    for (const Case& c : cases) {
        // A model per row keeps the jobs and format settings of one case out of the next.
        TToGo model;
        TXStringList bandSongs;
        TXStringList variousSongs;
        ToGoLibrary::SongList(band, bandSongs);
        ToGoLibrary::SongList(various, variousSongs);
        const QString playlist = c.playlistFolder ? QStringLiteral("Mix") : QString();
        model.AddJob(bandSongs, QString(), false, playlist, QStringLiteral("band"));
        model.AddJob(variousSongs, QString(), false, playlist, QStringLiteral("various"));
        model.FolderFormat.SetDirStructure(c.structure);
        model.FolderFormat.SetFolderArtist(c.artistFolder);
        model.FolderFormat.SetFolderAlbum(c.albumFolder);
        model.FolderFormat.SetMaxLengthActive(c.limits);
        model.FolderFormat.SetUsePlaylistFolder(c.playlistFolder);
        // Set for each row although only the expert row uses it, which also checks that the other
        // structures ignore the pattern. The C++ literal holds a single backslash, which separates
        // the folder from the file name.
        model.FolderFormat.SetFolderFormat(QStringLiteral("%A - %B\\%S"));
        // Targets come from the settings at the time of this call, so it has to follow the
        // setters. Job -1 means all jobs, which is why both can be checked below.
        model.BuildTargets(-1, c.levels, QStringLiteral("/target"));
        EXPECT_EQ(targetsOf(model, 0), c.band) << c.name;
        EXPECT_EQ(targetsOf(model, 1), c.various) << c.name;
        // Adding jobs and changing the format came before the build, so afterwards the model must
        // report no change still to be worked into the targets.
        EXPECT_FALSE(model.IsModified()) << c.name;
        // The job records the levels in effect rather than the argument: 0 without folders, the
        // requested number for original paths, otherwise 1.
        EXPECT_EQ(model.Job(0)->Levels, c.structure == 3 ? 0 : c.structure == 2 ? c.levels : 1) << c.name;
    }
}

TEST_F(ToGoTest, TagTextsNeverMakeOrClimbFolderLevels)
{
    // These tags hold separators and parent steps in artist, album and title, so both folder parts
    // and file names are put to the test.
    TAlbum* album = library.AddAlbum(
        QStringLiteral("../../x"), QStringLiteral(".."),
        {{QStringLiteral("/music/a/1.mp3"), QStringLiteral("../../x"), QStringLiteral("../up"), 1},
         {QStringLiteral("/music/a/2.mp3"), QStringLiteral("AC/DC"), QStringLiteral("Back\\In Black"), 2},
         {QStringLiteral("/music/a/3.mp3"), QStringLiteral(".."), QStringLiteral(".."), 3}});
    addAlbum(album);
    // The user's own "\" still separates levels; a "." or ".." of the pattern makes none.
    for (const QString& pattern : {QStringLiteral("%A\\%B\\%A - %S"), QStringLiteral("..\\%A\\.\\%S")}) {
        toGo.FolderFormat.SetDirStructure(TToGoFolderFormatInfo::kFromTagsExpert);
        toGo.FolderFormat.SetFolderFormat(pattern);
        toGo.BuildTargets(-1, 1, QStringLiteral("/target"));
        for (const QString& target : targetsOf(toGo, 0)) {
            // Staying inside the target is not enough by itself: a path such as /target/a/../b
            // would pass while still climbing, hence the two checks that follow.
            EXPECT_TRUE(PathStaysInFolder(QStringLiteral("/target"), target)) << target.toStdString();
            EXPECT_FALSE(target.contains(QLatin1String("/../"))) << target.toStdString();
            EXPECT_FALSE(target.contains(QLatin1String("/./"))) << target.toStdString();
        }
    }
    // The loop ended with the other pattern, so this one is set and built again for the exact
    // comparison. %A in a folder part is the album's artist, in the last part the song's: the
    // AC/DC song lands in folder x as "ACDC - BackIn Black". Separators inside tags vanish instead
    // of becoming spaces.
    toGo.FolderFormat.SetFolderFormat(QStringLiteral("%A\\%B\\%A - %S"));
    toGo.BuildTargets(-1, 1, QStringLiteral("/target"));
    // The album title ".." cleans to nothing, so there is no album level; the third name is
    // empty but for its extension.
    EXPECT_EQ(targetsOf(toGo, 0),
              (QStringList {QStringLiteral("/target/x/x - up.mp3"),
                            QStringLiteral("/target/x/ACDC - BackIn Black.mp3"),
                            QStringLiteral("/target/x/.mp3")}));
}

TEST_F(ToGoTest, JobsSizesAndNames)
{
    TAlbum* album
        = library.AddAlbum(QStringLiteral("Band"), QStringLiteral("Album"),
                           {{QStringLiteral("/m/1.mp3"), QStringLiteral("Band"), QStringLiteral("A"), 1, 100},
                            {QStringLiteral("/m/2.mp3"), QStringLiteral("Band"), QStringLiteral("B"), 2, 200},
                            {QStringLiteral("/m/3.mp3"), QStringLiteral("Band"), QStringLiteral("C"), 3, 0}});
    addAlbum(album);
    addAlbum(album);  // the same name again: nothing added
    ASSERT_EQ(toGo.JobCount(), 1);
    EXPECT_EQ(toGo.Job(0)->Sources.Count(), 2) << "a file of 0 bytes is left out";
    EXPECT_EQ(toGo.NeededBytes(-1), 1) << "targets not built yet";
    toGo.BuildTargets(-1, 1, QStringLiteral("/target"));
    // 100 + 200; the third song has no bytes and never became an item.
    EXPECT_EQ(toGo.NeededBytes(0), 300);
    // Item 1, the 200-byte song, no longer counts as needed: 300 - 200 = 100. TotalBytes still
    // reports 300, since the item stays in the job.
    toGo.SetItemState(1, 1);
    EXPECT_EQ(toGo.NeededBytes(0), 100);
    EXPECT_EQ(toGo.NeededBytes(-1), 100);
    EXPECT_EQ(toGo.TotalBytes(), 300);
    EXPECT_EQ(toGo.IndexOfTarget(QStringLiteral("/target/Band/Album/02-B.mp3")), 1);
    // The lookup is case-sensitive, as Linux paths are: band and Band are different folders.
    EXPECT_EQ(toGo.IndexOfTarget(QStringLiteral("/target/band/album/02-B.mp3")), -1);
    EXPECT_EQ(toGo.JobName(-1), QStringLiteral("All"));

    // With job -1 the item index runs over all jobs. The removal moves the second song to index 0,
    // so the next call, now naming job 0, removes that one.
    toGo.RemoveItem(-1, 0);
    toGo.RemoveItem(0, 0);
    EXPECT_EQ(toGo.JobCount(), 0) << "a job left without items goes";
}

TEST_F(ToGoTest, OnlyTheFirstPictureOfAnAlbumNamedAsTheFrontCover)
{
    const QString folder = root + QStringLiteral("/album");
    // The upper-case extension and the space show that the base name is replaced by "folder" while
    // the extension keeps its case.
    zv::test::writeAll(folder + QStringLiteral("/Cover Art.PNG"), QByteArray(50, 'p'));
    zv::test::writeAll(folder + QStringLiteral("/empty.jpg"), QByteArray());
    TAlbum* album = library.AddAlbum(
        QStringLiteral("Band"), QStringLiteral("Album"),
        {{folder + QStringLiteral("/1.mp3"), QStringLiteral("Band"), QStringLiteral("A"), 1},
         {folder + QStringLiteral("/2.mp3"), QStringLiteral("Band"), QStringLiteral("B"), 2}});
    TAlbum* bare
        = library.AddAlbum(QStringLiteral("Other"), QStringLiteral("Bare"),
                           {{QStringLiteral("/m/3.mp3"), QStringLiteral("Other"), QStringLiteral("C"), 3}});
    // The hook below captures this variable by reference, so assigning it later changes the hook's
    // answer without installing a new one.
    QString picture = folder + QStringLiteral("/Cover Art.PNG");
    gFirstPictureFileHook = [&](TModelItem* item, int kind) {
        EXPECT_EQ(kind, 2);
        // An empty path means no picture, so the second album adds nothing but its song.
        return item == album ? picture : QString();
    };
    TXStringList songs;
    ToGoLibrary::SongList(album, songs);
    // SongList appends, so one job holds the songs of two albums and the picture has to be chosen
    // per album, not per job.
    ToGoLibrary::SongList(bare, songs);
    toGo.AddJob(songs, QString(), true, QString(), QStringLiteral("both"));
    toGo.BuildTargets(-1, 1, QStringLiteral("/target"));
    // Two songs of the first album yield one picture, placed ahead of them: 1 + 2 + 1 = 4 targets.
    EXPECT_EQ(targetsOf(toGo, 0),
              (QStringList {QStringLiteral("/target/Band/Album/folder.PNG"),
                            QStringLiteral("/target/Band/Album/01-A.mp3"),
                            QStringLiteral("/target/Band/Album/02-B.mp3"),
                            QStringLiteral("/target/Other/Bare/03-C.mp3")}));
    EXPECT_EQ(toGo.Job(0)->Item(0)->Size, 50);

    // The sources change at once, without a build: the picture goes and 4 becomes 3. The model
    // then counts as modified until BuildTargets runs again.
    toGo.SetCopyImages(false);
    EXPECT_EQ(toGo.Job(0)->Sources.Count(), 3);
    EXPECT_TRUE(toGo.IsModified());
    toGo.SetCopyImages(true);
    toGo.SetCopyImages(true);  // once only
    EXPECT_EQ(toGo.Job(0)->Sources.Count(), 4);

    // A picture of 0 bytes is not copied.
    picture = folder + QStringLiteral("/empty.jpg");
    // Switching off and on makes the model look for pictures afresh; the hook now names the empty
    // file, so just the three songs remain.
    toGo.SetCopyImages(false);
    toGo.SetCopyImages(true);
    EXPECT_EQ(toGo.Job(0)->Sources.Count(), 3);
}

TEST_F(ToGoTest, EachJobGetsAPlaylistOfItsSongsRelativeToTheTarget)
{
    const QString folder = root + QStringLiteral("/music");
    zv::test::writeAll(folder + QStringLiteral("/folder.jpg"), QByteArray(10, 'j'));
    TAlbum* album = library.AddAlbum(
        QStringLiteral("Band"), QStringLiteral("Album"),
        {{folder + QStringLiteral("/1.mp3"), QStringLiteral("Band"), QStringLiteral("A"), 1},
         {folder + QStringLiteral("/2.mp3"), QStringLiteral("Band"), QStringLiteral("B"), 2}});
    // AddAlbum merely describes songs at these paths; the copy needs real files, so they are
    // written before CopyJobs.
    library.WriteSongFiles();
    gFirstPictureFileHook = [&](TModelItem*, int) { return folder + QStringLiteral("/folder.jpg"); };
    // The colon in the name becomes a space next to the one already there, which gives the two
    // spaces in "Road  Trip.m3u".
    addAlbum(album, true, QStringLiteral("Road: Trip"));
    const QString target = root + QStringLiteral("/player");
    toGo.SetTargetFolder(target);
    toGo.BuildTargets(-1, 1, target);
    // An empty callback is allowed: the copy runs to its end without reporting progress.
    ASSERT_TRUE(toGo.CopyJobs(-1, TCopyProgress()));
    QStringList lines = readLines(target + QStringLiteral("/Road  Trip.m3u"));
    // Trimming removes line endings, so the comparison covers the text of the lines alone.
    for (QString& line : lines)
        line = line.trimmed();
    // Song paths are relative to the folder holding the playlist. The picture is copied too, as
    // checked below, but gets no line here.
    EXPECT_EQ(lines,
              (QStringList {QStringLiteral("#EXTM3U"), QStringLiteral("#EXTINF:0,Band - A"),
                            QStringLiteral("Band/Album/01-A.mp3"), QStringLiteral("#EXTINF:0,Band - B"),
                            QStringLiteral("Band/Album/02-B.mp3")}));
    EXPECT_EQ(readFile(target + QStringLiteral("/Band/Album/folder.jpg")), QByteArray(10, 'j'));
}

// Line feeds and tabs in an album's tags make neither folders nor files with them in their
// names, and every line of the job's playlist is a comment or names a copied file.
TEST_F(ToGoTest, ControlCharactersOfTagsBreakNoNameAndNoPlaylistLine)
{
    const QString folder = root + QStringLiteral("/music");
    // The second title is split into two literals because a hex escape takes in all hex digits
    // that follow, and the "d" would become part of \x7F.
    TAlbum* album = library.AddAlbum(
        QStringLiteral("Band\nTwo"), QStringLiteral("Live\nin\tParis\r"),
        {{folder + QStringLiteral("/1.mp3"), QStringLiteral("Band\nTwo"), QStringLiteral("First\nSong"), 1},
         {folder + QStringLiteral("/2.mp3"), QStringLiteral("Band\nTwo"),
          QStringLiteral("Sec\x01on\x7F"
                         "d"),
          2}});
    library.WriteSongFiles();
    addAlbum(album);
    const QString target = root + QStringLiteral("/player");
    toGo.SetTargetFolder(target);
    toGo.BuildTargets(-1, 1, target);
    ASSERT_TRUE(toGo.CopyJobs(-1, TCopyProgress()));

    QStringList made;
    QDirIterator it(target, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        made << QDir(target).relativeFilePath(it.next());
    // QDirIterator gives no fixed order, so the list is sorted before comparing. It holds folders
    // as well as files, which also exposes a stray folder.
    made.sort();
    // Control characters become spaces here, and one at the end, as in "Paris\r", disappears. The
    // playlist takes its name from the job, so the album title is cleaned there as well.
    EXPECT_EQ(made,
              (QStringList {QStringLiteral("Band Two"), QStringLiteral("Band Two/Live in Paris"),
                            QStringLiteral("Band Two/Live in Paris/01-First Song.mp3"),
                            QStringLiteral("Band Two/Live in Paris/02-Sec on d.mp3"),
                            QStringLiteral("Live in Paris.m3u")}));
    const QStringList lines = readLines(target + QStringLiteral("/Live in Paris.m3u"));
    ASSERT_FALSE(lines.isEmpty());
    // Counting the named files keeps the loop from passing on a playlist that holds nothing but
    // comments.
    int named = 0;
    for (const QString& line : lines) {
        const QString text = line.trimmed();
        if (text.startsWith(QLatin1Char('#')))
            continue;
        ++named;
        // A title broken over two lines would leave a remainder that names no file. An empty line
        // fails too, since it resolves to the target folder itself.
        EXPECT_TRUE(QFileInfo(target + QLatin1Char('/') + text).isFile()) << text.toStdString();
    }
    EXPECT_EQ(named, 2);
}

TEST_F(ToGoTest, DrivesRoundTripAsCommaText)
{
    toGo.AddDrive(QStringLiteral("/media/my stick"));
    toGo.AddDrive(QStringLiteral("/media/say \"hi\""));
    toGo.AddDrive(QStringLiteral("/mnt/a,b"));
    toGo.AddDrive(QStringLiteral("/mnt/plain"));
    // Adding a drive twice keeps one entry, as the stored text below shows.
    toGo.AddDrive(QStringLiteral("/mnt/plain"));
    toGo.Levels = 3;
    toGo.SaveSettings(*gSettings);
    gSettings->SetSection(QStringLiteral("To-Go"));
    // Entries with a space, quote or comma are put in double quotes and inner quotes are doubled;
    // a plain path stays bare. Without this /mnt/a,b would load as two drives.
    EXPECT_EQ(gSettings->ReadStringValue(QStringLiteral("Drives"), QString()),
              QStringLiteral("\"/media/my stick\",\"/media/say \"\"hi\"\"\",\"/mnt/a,b\",/mnt/plain"));
    // A separate model proves that the values come from the settings and not from what toGo still
    // holds in memory.
    TToGo loaded;
    loaded.LoadSettings(*gSettings);
    EXPECT_EQ(loaded.Drives.ToStringList(), toGo.Drives.ToStringList());
    EXPECT_EQ(loaded.Levels, 3);
}

// The copy as the window drives it: each completed file's item is removed from its job.
struct CopyDriver {
    explicit CopyDriver(TToGo& model, int stop = -1) : toGo(model), stopAfter(stop) {}
    TToGo& toGo;
    int stopAfter;  // files completed before the callback answers stop; -1 never
    int completed = 0;
    bool operator()(const QString& source, const QString& target, qint64 size, qint64 copied)
    {
        // A file is done when the copied bytes reach its size. A call with size 0 is excluded
        // because 0 == 0 would look like a completed file. CompleteItem removes the item from its
        // job, and its result keeps the count to items really found.
        if (size != 0 && copied == size && toGo.CompleteItem(source, target))
            ++completed;
        // Returning false asks the copy to stop. With stopAfter 2 the answer is true after the
        // first file (1 < 2) and false after the second.
        return stopAfter < 0 || completed < stopAfter;
    }
};

TEST_F(ToGoTest, OneJobOfFiveFilesCopiesAllFive)
{
    TAlbum* album = library.WriteAlbum(root + QStringLiteral("/music"), QStringLiteral("Album"), 5, 300000);
    addAlbum(album);
    const QString target = root + QStringLiteral("/player");
    toGo.SetTargetFolder(target);
    toGo.CreatePlaylists = false;
    toGo.BuildTargets(-1, 1, target);
    CopyDriver driver {toGo};
    // std::ref matters because std::function stores a copy of its callable; without it the count
    // would grow in that copy and driver.completed would stay 0. The callback removes items from
    // the very job being copied, so the copy must neither skip a file nor use the job after its
    // last item is gone.
    EXPECT_TRUE(toGo.CopyJobs(0, std::ref(driver)));
    EXPECT_EQ(driver.completed, 5);
    EXPECT_EQ(toGo.JobCount(), 0);
    // Each source is filled with its own letter, 'a' for song 1 up to 'e' for song 5, so swapped
    // or mixed contents would show. One arg call replaces both %1 markers.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(readFile(target + QStringLiteral("/Band/Album/0%1-Song %1.mp3").arg(i)),
                  QByteArray(300000, char('a' + i - 1)));
}

TEST_F(ToGoTest, ACancelKeepsTheItemsNotYetCopied)
{
    TAlbum* album = library.WriteAlbum(root + QStringLiteral("/music"), QStringLiteral("Album"), 4, 1000);
    addAlbum(album);
    const QString target = root + QStringLiteral("/player");
    toGo.SetTargetFolder(target);
    toGo.BuildTargets(-1, 1, target);
    CopyDriver driver {toGo, 2};
    // A cancelled copy reports false although two files arrived, so the result alone does not say
    // that nothing was copied.
    EXPECT_FALSE(toGo.CopyJobs(-1, std::ref(driver)));
    ASSERT_EQ(toGo.JobCount(), 1);
    EXPECT_EQ(toGo.Job(0)->Sources.ToStringList(),
              (QStringList {root + QStringLiteral("/music/3.mp3"), root + QStringLiteral("/music/4.mp3")}));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("/Band/Album/03-Song 3.mp3")));
    EXPECT_FALSE(toGo.IsCopying());
    // One job is left, at index 0, so index 1 is out of range and is refused rather than read.
    EXPECT_FALSE(toGo.CopyJobs(1, std::ref(driver))) << "no such job";
}

TEST_F(ToGoTest, BadInputLosesNothing)
{
    TAlbum* album = library.WriteAlbum(root + QStringLiteral("/music"), QStringLiteral("Album"), 3, 600000);
    addAlbum(album);
    toGo.CreatePlaylists = false;
    // Hidden files are listed too, so a partial file under a dot name would also be noticed.
    const auto entries = [](const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    // A target that cannot be written (a file stands where its folder would be): every item
    // stays, no partial file is left.
    const QString blocked = root + QStringLiteral("/blocked");
    // A plain file named Band prevents the folder Band/Album from being made, which also works
    // when the tests run with full rights, unlike a read-only folder.
    zv::test::writeAll(blocked + QStringLiteral("/Band"), "a file");
    toGo.SetTargetFolder(blocked);
    toGo.BuildTargets(-1, 1, blocked);
    CopyDriver refused {toGo};
    EXPECT_FALSE(toGo.CopyJobs(-1, std::ref(refused)));
    EXPECT_EQ(toGo.ItemCount(), 3);
    EXPECT_EQ(entries(blocked), QStringList {QStringLiteral("Band")});
    EXPECT_EQ(readFile(blocked + QStringLiteral("/Band")), QByteArray("a file"));

    // A source deleted after it was added: the others are copied, it stays in the job.
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/music/2.mp3")));
    const QString target = root + QStringLiteral("/player");
    toGo.SetTargetFolder(target);
    // The items kept from the failed copy still have targets under blocked, so the targets are
    // built again for the new folder.
    toGo.BuildTargets(-1, 1, target);
    CopyDriver driver {toGo};
    // One missing source makes the whole result false, yet the copy goes on to the third song
    // instead of stopping at the second.
    EXPECT_FALSE(toGo.CopyJobs(-1, std::ref(driver)));
    ASSERT_EQ(toGo.ItemCount(), 1);
    EXPECT_EQ(toGo.Job(0)->Sources.Get(0), root + QStringLiteral("/music/2.mp3"));
    EXPECT_EQ(entries(target + QStringLiteral("/Band/Album")),
              (QStringList {QStringLiteral("01-Song 1.mp3"), QStringLiteral("03-Song 3.mp3")}));
}

TEST_F(ToGoTest, TheTargetFolderRemovedDuringTheCopy)
{
    TAlbum* album = library.WriteAlbum(root + QStringLiteral("/music"), QStringLiteral("Album"), 3, 600000);
    addAlbum(album);
    toGo.CreatePlaylists = false;
    const QString target = root + QStringLiteral("/player");
    toGo.SetTargetFolder(target);
    toGo.BuildTargets(-1, 1, target);
    int calls = 0;
    // Midway through the second file its folder goes: that file fails, the third is copied
    // into the folder made again, and only the failed one stays in the job.
    const TCopyProgress progress = [&](const QString& source, const QString& to, qint64 size, qint64 copied) {
        // The completed case comes first, so the final call for the second file cannot trigger the
        // removal.  Files of 600000 bytes leave room for a call partway through, which the test
        // relies on.
        if (size != 0 && copied == size) {
            toGo.CompleteItem(source, to);
        } else if (source.endsWith(QLatin1String("2.mp3")) && copied > 0 && calls++ == 0) {
            // The short-circuit lets calls count just the matching calls, so the folder is removed
            // once; otherwise it would go again at a later step. Linux allows deleting a file that
            // is still open for writing, so the copy itself has to notice that its target is gone.
            EXPECT_TRUE(QDir(target).removeRecursively());
        }
        return true;
    };
    EXPECT_FALSE(toGo.CopyJobs(-1, progress));
    ASSERT_EQ(toGo.ItemCount(), 1);
    EXPECT_EQ(toGo.Job(0)->Sources.Get(0), root + QStringLiteral("/music/2.mp3"));
    // Song 1 had been copied and its item removed before the folder went, so it is missing here
    // and is not in the job either.
    EXPECT_EQ(QDir(target + QStringLiteral("/Band/Album")).entryList(QDir::Files | QDir::Hidden),
              QStringList {QStringLiteral("03-Song 3.mp3")});
    EXPECT_EQ(readFile(root + QStringLiteral("/music/2.mp3")).size(), 600000) << "the source is untouched";
}

TEST_F(ToGoTest, ACopyRequestWhileCopyingIsRefused)
{
    TAlbum* album = library.AddAlbum(
        QStringLiteral("Band"), QStringLiteral("Album"),
        {{root + QStringLiteral("/music/1.mp3"), QStringLiteral("Band"), QStringLiteral("A"), 1, 1000}});
    library.WriteSongFiles();
    addAlbum(album);
    // Building targets for a folder does not choose it: CopyJobs goes by SetTargetFolder and
    // refuses until that has been called.
    toGo.BuildTargets(-1, 1, root + QStringLiteral("/player"));
    EXPECT_FALSE(toGo.CopyJobs(-1, TCopyProgress())) << "no target folder chosen";
    toGo.SetTargetFolder(root + QStringLiteral("/player"));
    // Starts as true, so the test fails if the callback is never called.
    bool nested = true;
    EXPECT_TRUE(toGo.CopyJobs(-1, [&](const QString&, const QString&, qint64, qint64) {
        // This call comes from inside the running copy. It must return false without disturbing
        // the outer one, which still has to end with true.
        nested = toGo.CopyJobs(-1, TCopyProgress());
        return true;
    }));
    EXPECT_FALSE(nested);
}

}  // namespace
