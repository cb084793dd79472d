/*
 * Checks directory scanning against real trees built on disk, from single records up to recursive
 * walks, and path splitting and comparison without touching the disk. A scan begins with a
 * find-first call that fills a record and returns a handle; find-next calls then refill that same
 * record until they return false. The listing, counting, searching and summing calls are tested
 * for order, depth limits, hidden entries, early stops and folder links. Expected lists and sums
 * are exact, so a change to the names or sizes in the shared tree must be carried through to the
 * tests that build it.
 */
#include "foundation/files/file_finder.h"
#include "foundation/files/wide_paths.h"
#include "platform/files/file_name_bytes.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Each pattern ends with a backslash, the last one included. A lone "*" without a backslash is
// accepted by the same calls too.
const QString kMusic = QStringLiteral("*.mp3\\*.wma\\*.ogg\\*.flac\\*.aac\\*.m4a\\*.wav\\");

// SetUp makes the root but deletes nothing, so the exact listings hold only when no other test's
// files are left under it.
class FileFinder : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = zv::test::TempEnv::root() + QStringLiteral("/tree");
        QDir().mkpath(root_);
    }

    QString path(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }

    // Parent folders are made first because opening a file for writing does not create them. The
    // default size of 1 keeps a file from being empty. A failed assertion leaves only this helper,
    // and the calling test runs on.
    void file(const QString& relative, qint64 size = 1)
    {
        const QString p = path(relative);
        QDir().mkpath(ExtractFileDirW(p));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
    }

    void folder(const QString& relative) { QDir().mkpath(path(relative)); }

    // The usual tree: music and other files, a hidden file, a hidden folder, two levels.
    void buildTree()
    {
        file(QStringLiteral("b.mp3"), 10);
        file(QStringLiteral("A.mp3"), 20);
        file(QStringLiteral("notes.txt"), 5);
        file(QStringLiteral(".hidden.mp3"), 7);
        file(QStringLiteral("sub1/x.ogg"), 100);
        file(QStringLiteral("sub1/deeper/y.flac"), 1000);
        file(QStringLiteral(".secret/z.mp3"), 3);
        file(QStringLiteral("sub2/w.wav"), 50);
    }

    QString root_;
};

// Keeps the order of the list, so a comparison also checks the order in which files were found.
QStringList names(const std::vector<TFilePath>& list)
{
    QStringList out;
    for (const TFilePath& p : list)
        out.append(p.Name);
    return out;
}

TEST_F(FileFinder, ListingStartsWithDotEntriesThenSortedNames)
{
    buildTree();
    TWin32FindDataW data;
    TFindHandle handle = TWinExtW::FindFirstW(path(QStringLiteral("*")), data);
    ASSERT_TRUE(handle);
    // The first entry arrives together with the handle, so it must be taken before the loop or it
    // would be lost.
    QStringList seen {data.cFileName};
    while (TWinExtW::FindNextW(handle, data))
        seen.append(data.cFileName);
    EXPECT_EQ(
        seen,
        (QStringList {".", "..", ".hidden.mp3", ".secret", "A.mp3", "b.mp3", "notes.txt", "sub1", "sub2"}));
    // The record still holds the last entry of the loop above; a search without a match must clear
    // it, not leave a stale name behind.
    EXPECT_FALSE(TWinExtW::FindFirstW(path(QStringLiteral("*.none")), data));
    EXPECT_TRUE(data.cFileName.isEmpty());
    EXPECT_FALSE(TWinExtW::FindFirstW(path(QStringLiteral("missing/*")), data));
    // Matching ignores case, and "?" stands for one character. Both A.mp3 and b.mp3 fit, and the
    // sorted order puts A.mp3 first.
    ASSERT_TRUE(TWinExtW::FindFirstW(path(QStringLiteral("?.MP3")), data));
    EXPECT_EQ(data.cFileName, QStringLiteral("A.mp3"));
}

TEST_F(FileFinder, RecordsCarryAttributesTimesAndSizes)
{
    buildTree();
    TWin32FindDataW data;
    ASSERT_TRUE(TWinExtW::GetFileFindData(path(QStringLiteral("A.mp3")), data));
    EXPECT_EQ(data.Size(), 20u);
    EXPECT_EQ(data.cFileName, QStringLiteral("A.mp3"));
    EXPECT_FALSE(data.IsFolder());
    // Guards the unit and the starting point of the time: a plain count of seconds since 1970
    // would fall far below this bound.
    EXPECT_GT(data.ftLastWriteTime, 116444736000000000ull);  // after 1970
    ASSERT_TRUE(TWinExtW::GetFileFindData(path(QStringLiteral(".secret")), data));
    EXPECT_TRUE(data.IsFolder());
    // The hidden attribute comes from the leading dot of the name, as nothing else marks this
    // folder.
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(data.Size(), 0u);
    EXPECT_FALSE(TWinExtW::GetFileFindData(path(QStringLiteral("nothing")), data));
}

TEST_F(FileFinder, HiddenEntriesOnlyWhenAskedHiddenFoldersNever)
{
    file(QStringLiteral("only/.a.mp3"));
    file(QStringLiteral("only/.hid/b.mp3"));
    QStringList list;
    // Only the last argument differs between these two calls. The first adds nothing, so the one
    // list can serve both.
    EXPECT_EQ(TFileFinder::ListNames(path(QStringLiteral("only")), kMusic, &list, 0, false, 0, false), 0);
    EXPECT_EQ(TFileFinder::ListNames(path(QStringLiteral("only")), kMusic, &list, 0, false, 0, true), 1);
    EXPECT_EQ(list, QStringList {QStringLiteral(".a.mp3")});
    std::vector<TFilePath> tree;
    TFileFinder::CountFiles(path(QStringLiteral("only")), kMusic, &tree, 0, false, 0, true, 5, 0);
    EXPECT_EQ(names(tree), QStringList {QStringLiteral(".a.mp3")});  // .hid is never walked
}

TEST_F(FileFinder, DotEntriesPassMatchAllPatternsButAreNeverListed)
{
    buildTree();
    TWin32FindDataW data;
    // Neither dot entry fits a music pattern and .hidden.mp3 is held back by the final false,
    // which leaves A.mp3 as the first match.
    TFindHandle handle = TWinExtW::FindFirstMatch(root_, kMusic, data, {}, false);
    ASSERT_TRUE(handle);
    EXPECT_EQ(data.cFileName, QStringLiteral("A.mp3"));
    // With "*" the "." entry comes back even though hidden entries are off. Code that scans at
    // this level has to skip the dot entries itself, as the list calls do.
    handle = TWinExtW::FindFirstMatch(root_, QStringLiteral("*"), data, {}, false);
    ASSERT_TRUE(handle);
    EXPECT_EQ(data.cFileName, QStringLiteral("."));
    QStringList list;
    EXPECT_EQ(TFileFinder::ListNames(root_, QStringLiteral("*"), &list, 0, false, -1, false), 3);
    EXPECT_EQ(list, (QStringList {"A.mp3", "b.mp3", "notes.txt"}));  // never ".", "..", folders
}

TEST_F(FileFinder, ListPathsCountsAndAttributeMask)
{
    buildTree();
    // A positive count is a cap, while 0 and -1 both mean no limit. Hidden files are on here, so
    // three names match: .hidden.mp3, A.mp3 and b.mp3.
    for (int maxCount : {2, 0, -1}) {
        std::vector<TFilePath> list;
        const int appended = TFileFinder::ListPaths(root_, kMusic, &list, 0, true, maxCount, true);
        EXPECT_EQ(appended, maxCount == 2 ? 2 : 3) << maxCount;
        EXPECT_EQ(static_cast<int>(list.size()), appended);
    }
    std::vector<TFilePath> list;
    TFileFinder::ListPaths(root_, kMusic, &list, 0, true, 1, false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].GetFullPath(), path(QStringLiteral("A.mp3")));
    EXPECT_EQ(list[0].Size, 20u);
    // A null list is accepted and gives 0, even though two files match.
    EXPECT_EQ(TFileFinder::ListPaths(root_, kMusic, nullptr, 0, true, 0, false), 0);

    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("b.mp3"))).constData(), 0444), 0);
    QStringList readOnly;
    // A non-zero mask narrows the result to files carrying that attribute. Taking away the write
    // bits above is what gives b.mp3 the read-only attribute.
    TFileFinder::ListNames(root_, QStringLiteral("*"), &readOnly, FILE_ATTRIBUTE_READONLY, false, 0, false);
    EXPECT_EQ(readOnly, QStringList {QStringLiteral("b.mp3")});
    QStringList folders;
    // Asking for the folder attribute does not turn this into a folder list: folders are dropped
    // anyway, so nothing is left.
    TFileFinder::ListNames(root_, QStringLiteral("*"), &folders, FILE_ATTRIBUTE_DIRECTORY, false, 0, false);
    EXPECT_TRUE(folders.isEmpty());
}

TEST_F(FileFinder, TreeListsRespectDepths)
{
    buildTree();
    QStringList all;
    TFileFinderW::ListNamesInTree(root_, kMusic, &all, 0, true, 0, false, 10, 0);
    // A folder's own files come before those of its subfolders, and sub1 is finished, deeper
    // included, before sub2 begins.
    EXPECT_EQ(all,
              (QStringList {path("A.mp3"), path("b.mp3"), path("sub1/x.ogg"), path("sub1/deeper/y.flac"),
                            path("sub2/w.wav")}));
    QStringList belowTop;
    // The last two arguments are the deepest and the shallowest level, with the root as level 0.
    // With 1 and 1 the root's files are too shallow and y.flac, at level 2, is too deep.
    TFileFinderW::ListNamesInTree(root_, kMusic, &belowTop, 0, false, 0, false, 1, 1);
    EXPECT_EQ(belowTop, (QStringList {"x.ogg", "w.wav"}));
    std::vector<TFilePath> top;
    EXPECT_EQ(TFileFinder::CountFiles(root_, kMusic, &top, 0, false, 0, false, 0, 0), 2);
}

TEST_F(FileFinder, ProgressSeesEveryEntryOnceAndEachFoldersDotEntry)
{
    buildTree();
    QStringList reports;
    TFindCallbacks callbacks;
    callbacks.progress = [&](const QString& folder, const TWin32FindDataW& data, void*) {
        // The sign records whether the report came with an empty folder (-) or a filled one (+).
        // Returning false lets the scan go on.
        reports.append((folder.isEmpty() ? QStringLiteral("-") : QStringLiteral("+")) + data.cFileName);
        return false;
    };
    TWin32FindDataW data;
    TFindHandle handle = TWinExtW::FindFirstMatch(root_, kMusic, data, callbacks, false);
    while (TWinExtW::FindNextMatch(root_, handle, kMusic, data, callbacks, false)) {
    }
    // Progress runs before the pattern and hidden checks, so notes.txt, .secret and the subfolders
    // are reported although none of them is a match. Only the opening "." comes with an empty
    // folder.
    EXPECT_EQ(reports,
              (QStringList {"-.", "+..", "+.hidden.mp3", "+.secret", "+A.mp3", "+b.mp3", "+notes.txt",
                            "+sub1", "+sub2"}));

    // A tree walk gives the scanner one passed "." per walked folder.
    int dots = 0;
    callbacks.progress = [&](const QString& folder, const TWin32FindDataW& d, void*) {
        // The folder test leaves out the opening "." report, which has an empty folder; without it
        // a folder could be counted twice.
        dots += !folder.isEmpty() && d.cFileName == QLatin1String(".");
        return false;
    };
    EXPECT_EQ(TFileFinderW::CountFiles(root_, kMusic, 0, 0, 10, false, callbacks), 0);
    EXPECT_EQ(dots, 4);  // tree, sub1, deeper, sub2

    int calls = 0;
    // The third report is .hidden.mp3, after "." and "..". Returning true there ends the scan
    // before A.mp3 is reached, so no handle comes back.
    callbacks.progress = [&](const QString&, const TWin32FindDataW&, void*) { return ++calls == 3; };
    handle = TWinExtW::FindFirstMatch(root_, kMusic, data, callbacks, false);
    EXPECT_FALSE(handle);  // stopped before the first passing entry
}

TEST_F(FileFinder, AcceptCallbackAndUserData)
{
    buildTree();
    int marker = 0;
    TFindCallbacks callbacks;
    callbacks.userData = &marker;
    // For accept, true keeps the entry, whereas for progress true stops the scan. The user pointer
    // arrives untyped and must be cast back to the type stored in userData.
    callbacks.accept = [](const QString&, const TWin32FindDataW& d, void* user) {
        ++*static_cast<int*>(user);
        return d.cFileName != QLatin1String("A.mp3");
    };
    QStringList list;
    TFileFinderW::ListNames(root_, kMusic, &list, 0, false, 0, false, callbacks);
    EXPECT_EQ(list, QStringList {QStringLiteral("b.mp3")});
    // Accept is asked only about entries that passed the pattern and hidden checks: A.mp3 and
    // b.mp3, but not .hidden.mp3 or notes.txt.
    EXPECT_EQ(marker, 2);
}

TEST_F(FileFinder, SearchTreeAndFindFirstInTree)
{
    buildTree();
    // This search returns hidden files, unlike the lists above with hidden entries off, so
    // .hidden.mp3 wins by sorting first. The third argument chooses between a bare name and a full
    // path.
    EXPECT_EQ(TFileFinder::SearchTree(root_, kMusic, false, 0, 0, 5, false, {}, {}),
              QStringLiteral(".hidden.mp3"));
    // A shallowest level of 1 passes over the three matches in the root, and the first one below
    // is x.ogg.
    EXPECT_EQ(TFileFinder::SearchTree(root_, kMusic, true, 0, 1, 5, false, {}, {}), path("sub1/x.ogg"));
    const TFindPathCallback onlyFlac
        = [](const QString& p, void*) { return p.endsWith(QLatin1String(".flac")); };
    EXPECT_EQ(TFileFinder::SearchTree(root_, kMusic, false, 0, 0, 5, false, onlyFlac, {}),
              QStringLiteral("y.flac"));
    // y.flac lies at level 2, so a limit of 1 ends the search before the filter can ever say yes.
    EXPECT_TRUE(TFileFinder::SearchTree(root_, kMusic, false, 0, 0, 1, false, onlyFlac, {}).isEmpty());
    // The second callback works the other way round from the filter: true abandons the search, and
    // the result is empty even though matches exist.
    const TFindPathCallback abortAll = [](const QString&, void*) { return true; };
    EXPECT_TRUE(TFileFinder::SearchTree(root_, kMusic, false, 0, 0, 5, false, {}, abortAll).isEmpty());

    folder(QStringLiteral("empty/inner"));
    file(QStringLiteral("empty/inner/song.m4a"));
    // The song lies one level down, so it is found only when the third argument allows subfolders;
    // the depth of 3 has no effect without it.
    EXPECT_TRUE(
        TFileFinder::FindFirstInTree(path("empty"), kMusic, false, 3, {}, false, true, 0, false).isEmpty());
    EXPECT_EQ(TFileFinder::FindFirstInTree(path("empty"), kMusic, true, 3, {}, false, true, 0, false),
              path("empty/inner/song.m4a"));
    EXPECT_EQ(TFileFinder::FindFirstInTree(root_, kMusic, true, 3, onlyFlac, false, false, 0, false),
              QStringLiteral("y.flac"));
    EXPECT_EQ(TFileFinderW::FindFirstFile(root_, kMusic, false), QStringLiteral(".hidden.mp3"));
    EXPECT_TRUE(TFileFinderW::FindFirstFile(QString(), kMusic, false).isEmpty());
}

TEST_F(FileFinder, ForEachFileVisitsTheTreeUntilStopped)
{
    buildTree();
    QStringList seen;
    EXPECT_TRUE(TFileFinderW::ForEachFile(root_, kMusic, true,
                                          [&](const QString& f, const TWin32FindDataW& d, void*) {
                                              // The folder arrives with its trailing slash, so
                                              // adding the name gives a full path.
                                              seen.append(f + d.cFileName);
                                              return false;
                                          }));
    EXPECT_EQ(seen,
              (QStringList {path("A.mp3"), path("b.mp3"), path("sub1/x.ogg"), path("sub1/deeper/y.flac"),
                            path("sub2/w.wav")}));
    int calls = 0;
    // The result tells how the walk ended: true when it ran to the end, false when the callback
    // stopped it. No further call follows the stop.
    EXPECT_FALSE(TFileFinderW::ForEachFile(
        root_, kMusic, false, [&](const QString&, const TWin32FindDataW&, void*) { return ++calls == 2; }));
    EXPECT_EQ(calls, 2);
}

TEST_F(FileFinder, SumFolderSizeCountsLargeFiles)
{
    buildTree();
    // 5 GiB does not fit in 32 bits, so a size that lost its upper half would show in the sum. The
    // LL suffix keeps the multiplication itself from overflowing int.
    file(QStringLiteral("sub2/big.bin"), 5LL * 1024 * 1024 * 1024);  // sparse
    std::uint64_t total = 0;
    SumFolderSize(root_, total, true);
    EXPECT_EQ(total, 10u + 20u + 5u + 7u + 100u + 1000u + 50u + 5ull * 1024 * 1024 * 1024);  // not .secret
    // The total is set afresh on each call, not added to: it drops to 42, the four files in the
    // root. Hidden files count, unlike hidden folders.
    SumFolderSize(root_, total, false);
    EXPECT_EQ(total, 10u + 20u + 5u + 7u);
    int subfolders = 0;
    // Returning true stops the sum with sub1 and its subfolder already in it and sub2 left out: 42
    // + 100 + 1000 = 1142.
    SumFolderSize(root_, total, true, [&](const QString& f, const TWin32FindDataW&, void*) {
        EXPECT_TRUE(f.isEmpty());
        return ++subfolders == 1;
    });
    EXPECT_EQ(total, 10u + 20u + 5u + 7u + 100u + 1000u);  // stopped after sub1
    SumFolderSize(path(QStringLiteral("missing")), total, true);
    EXPECT_EQ(total, 0u);
}

// A link back to a parent makes a folder its own descendant; the walks enter every folder once
// (the scanner walks 20 levels deep) and still follow links to folders elsewhere.
TEST_F(FileFinder, WalksNeverEnterAFolderTheyAreAlreadyInside)
{
    buildTree();
    file(QStringLiteral("elsewhere/e.mp3"), 4);
    const QString top = path(QStringLiteral("top"));
    folder(QStringLiteral("top/album"));
    file(QStringLiteral("top/album/t.mp3"), 2);
    // A relative link target is resolved from the folder holding the link: "up" leads back to top,
    // "linked" leads out to elsewhere, and "self" leads to top again.
    ASSERT_EQ(::symlink("..", QFile::encodeName(path("top/album/up")).constData()), 0);
    ASSERT_EQ(::symlink("../../elsewhere", QFile::encodeName(path("top/album/linked")).constData()), 0);
    ASSERT_EQ(::symlink(".", QFile::encodeName(path("top/self")).constData()), 0);

    QStringList names;
    // The depth of 20 leaves plenty of room to go round the loops, so a count of 2 shows that
    // revisits are prevented by something other than the depth limit.
    EXPECT_EQ(TFileFinderW::ListNamesInTree(top, kMusic, &names, 0, false, 0, false, 20, 0), 2);
    EXPECT_EQ(names, (QStringList {"t.mp3", "e.mp3"}));

    int visits = 0;
    EXPECT_TRUE(
        TFileFinderW::ForEachFile(top, kMusic, false, [&](const QString&, const TWin32FindDataW&, void*) {
            ++visits;
            return false;
        }));
    EXPECT_EQ(visits, 2);

    std::uint64_t total = 0;
    SumFolderSize(top, total, true);
    EXPECT_EQ(total, 2u + 4u);

    // Rejecting every file forces the search through the whole tree; accepting one would end it
    // early and prove nothing about the loops.
    const TFindPathCallback none = [](const QString&, void*) { return false; };
    EXPECT_TRUE(TFileFinder::SearchTree(top, kMusic, false, 0, 0, 20, false, none, {}).isEmpty());
}

// Folders d0..d<levels>, each but the last holding four links to the next: the paths multiply
// by four at every level, yet each walk enters every folder once and finds the one song once.
TEST_F(FileFinder, LinksThatFanOutAreWalkedOnce)
{
    // Four links at each of five levels give 4 x 4 x 4 x 4 x 4 = 1,024 paths.
    const int levels = 5;  // 1,024 paths to the song for a walk that goes by path
    for (int level = 0; level <= levels; ++level)
        folder(QStringLiteral("fan/d%1").arg(level));
    file(QStringLiteral("fan/d%1/song.mp3").arg(levels), 3);
    for (int level = 0; level < levels; ++level) {
        for (int link = 0; link < 4; ++link) {
            const QByteArray at = QFile::encodeName(path(QStringLiteral("fan/d%1/l%2").arg(level).arg(link)));
            const QByteArray to = "../d" + QByteArray::number(level + 1);
            ASSERT_EQ(::symlink(to.constData(), at.constData()), 0);
        }
    }
    const QString top = path(QStringLiteral("fan/d0"));

    QStringList names;
    EXPECT_EQ(TFileFinderW::ListNamesInTree(top, kMusic, &names, 0, false, 0, false, 20, 0), 1);
    int visits = 0;
    TFileFinderW::ForEachFile(top, kMusic, false, [&](const QString&, const TWin32FindDataW&, void*) {
        ++visits;
        return false;
    });
    EXPECT_EQ(visits, 1);
    std::uint64_t total = 0;
    SumFolderSize(top, total, true);
    EXPECT_EQ(total, 3u);
    int asked = 0;
    const TFindPathCallback rejectAll = [&](const QString&, void*) {
        ++asked;
        return false;
    };
    EXPECT_TRUE(TFileFinder::SearchTree(top, kMusic, false, 0, 0, 20, false, rejectAll, {}).isEmpty());
    EXPECT_TRUE(
        TFileFinder::FindFirstInTree(top, kMusic, true, 20, rejectAll, false, true, 0, false).isEmpty());
    // Both searches share this counter, and each may offer the song to the filter once: 1 + 1 = 2.
    EXPECT_EQ(asked, 2);
}

TEST_F(FileFinder, EmptyFolders)
{
    folder(QStringLiteral("void"));
    EXPECT_TRUE(TFileFinder::IsFolderEmpty(path("void")));
    // A missing folder also counts as empty, so a true result does not prove that the folder
    // exists.
    EXPECT_TRUE(TFileFinder::IsFolderEmpty(path("missing")));
    // A hidden file is enough to make the folder non-empty.
    file(QStringLiteral("void/.x"));
    EXPECT_FALSE(TFileFinder::IsFolderEmpty(path("void")));
}

TEST(FilePath, ConstructionAndPaths)
{
    // Without a slash there is no folder to split off, and both fields stay empty. Passing false,
    // as below, skips the split and puts the whole text in Name.
    const TFilePath bare = TFilePath::CreateFromPath(QStringLiteral("file1.txt"), true);
    EXPECT_TRUE(bare.Folder.isEmpty());
    EXPECT_TRUE(bare.Name.isEmpty());
    const TFilePath whole = TFilePath::CreateFromPath(QStringLiteral("/a/b.mp3"), false);
    EXPECT_EQ(whole.Name, QStringLiteral("/a/b.mp3"));
    TFilePath p = TFilePath::CreateFromPath(QStringLiteral("/music/x/song.mp3"), true);
    EXPECT_EQ(p.Folder, QStringLiteral("/music/x"));
    EXPECT_EQ(p.GetName(), QStringLiteral("song.mp3"));
    // The stored folder has no trailing slash; GetFolder adds one, which is why an empty path
    // gives "/" further down.
    EXPECT_EQ(p.GetFolder(), QStringLiteral("/music/x/"));
    EXPECT_FALSE(p.HasTrailingSlash());
    EXPECT_EQ(p.GetFullPath(), QStringLiteral("/music/x/song.mp3"));
    p.SetFullPath(QStringLiteral("/other/t.ogg"));
    EXPECT_EQ(p.Folder, QStringLiteral("/other"));
    EXPECT_EQ(TFilePath().GetFolder(), QStringLiteral("/"));

    EXPECT_TRUE(TFilePath::IsInFolder(QStringLiteral("/music"), QStringLiteral("/music/a.mp3")));
    // A shared prefix is not enough: the folder name has to end where the slash stands. The next
    // check shows that case matters.
    EXPECT_FALSE(TFilePath::IsInFolder(QStringLiteral("/music"), QStringLiteral("/musicx/a.mp3")));
    EXPECT_FALSE(TFilePath::IsInFolder(QStringLiteral("/Music"), QStringLiteral("/music/a.mp3")));
    EXPECT_FALSE(TFilePath::IsInFolder(QStringLiteral("/m"), QStringLiteral("/m/a")));

    TFilePath older;
    older.LastWriteTime = 5;
    TFilePath newer;
    // The top bit is set, so a signed comparison would read this as negative and call it the older
    // time.
    newer.LastWriteTime = 0xF000000000000000ull;
    EXPECT_EQ(CompareFilePathsByWriteTime(older, newer), -1);
    EXPECT_EQ(CompareFilePathsByWriteTime(newer, older), 1);
    EXPECT_EQ(CompareFilePathsByWriteTime(older, older), 0);
}

}  // namespace

// A name in Latin-1 on a UTF-8 system: the byte 0xE9 starts no valid UTF-8 sequence.
TEST_F(FileFinder, ANameThatIsNotUtf8IsFoundWithItsBytes)
{
    const QByteArray bytes("caf\xe9.mp3");
    // The path is put together as bytes and opened with the system call, so that no conversion
    // through QString can alter the 0xE9 before it reaches the disk.
    const QByteArray native = EncodeFileNameBytes(root_) + '/' + bytes;
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    QStringList found;
    TFileFinderW::ListNamesInTree(root_, kMusic, &found, 0, false, 0, false, 10, 0);
    ASSERT_EQ(found.size(), 1);
    // The name passes through a QString and must encode back to the same bytes, otherwise the file
    // could be listed but not opened.
    EXPECT_EQ(EncodeFileNameBytes(found[0]), bytes);
}
