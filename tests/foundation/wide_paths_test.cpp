/*
 * Pins down how the path helpers split, join, compare and clean paths written with "/", including
 * the edge cases around the root, trailing separators and empty text. Most tests are tables of
 * input and expected result, many of them run through checkAll. They treat paths as case-sensitive
 * text in which the root stands where a drive would. SameVolume and ShortAndLongNames also use the
 * temporary root of the test environment, and the latter creates a real file there.
 */
#include "foundation/files/wide_paths.h"
#include "tests/support/temp_env.h"
#include "tests/support/text.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

using zv::test::S;

struct Unary {
    const char* input;
    const char* expected;
};

// The rows share one source line, so the failure text has to name the function and the input.
// EXPECT_EQ lets the remaining rows run after a mismatch.
void checkAll(const char* what, const std::function<QString(const QString&)>& f,
              std::initializer_list<Unary> cases)
{
    for (const Unary& c : cases)
        EXPECT_EQ(f(S(c.input)), S(c.expected)) << what << "(\"" << c.input << "\")";
}

TEST(WidePaths, PatternLists)
{
    EXPECT_TRUE(IsAudioFile(S("a.mp3")));
    EXPECT_TRUE(IsAudioFile(S("a.MP3")));
    EXPECT_TRUE(IsAudioFile(S("/music/x/song.flac")));
    EXPECT_FALSE(IsAudioFile(S("x.mp")));
    // The name refused by the audio check above does match this lone pattern, so a match against a
    // list without a closing backslash does not prove that the extensions are equal.
    EXPECT_TRUE(MatchesPatternList(S("x.mp"), S("*.mp3")));
    EXPECT_FALSE(MatchesPatternList(S("abc"), S("*.mp3\\")));  // three characters never match a list
    EXPECT_FALSE(MatchesPatternList(S("a.m"), S("*.m\\")));
    // "*" accepts a three-character name that the extension lists above refuse. "*.*" and an empty
    // list accept a name without a dot, but an empty name fails even against "*".
    EXPECT_TRUE(MatchesPatternList(S("a.m"), S("*")));
    EXPECT_TRUE(MatchesPatternList(S("readme"), S("*.*")));
    EXPECT_TRUE(MatchesPatternList(S("readme"), QString()));
    EXPECT_FALSE(MatchesPatternList(QString(), S("*")));
    EXPECT_FALSE(MatchesPatternList(S("readme"), S("*.mp3\\")));
    EXPECT_TRUE(MatchesPatternList(S("song.ogg"), S("*.mp3\\*.ogg")));  // ".ogg" ending the list
    // Just the last extension decides, so an audio extension in the middle of a name does not
    // count.
    EXPECT_FALSE(IsAudioFile(S("song.mp3.txt")));
    EXPECT_TRUE(IsImageFile(S("cover.JPEG")));
    EXPECT_FALSE(IsImageFile(S("cover.tif")));
    EXPECT_TRUE(ListHasAudioFile({S("a.txt"), S("b.wav")}));
    EXPECT_FALSE(ListHasImageFile({S("a.txt"), S("b.wav")}));
    // The extension is passed bare: case is ignored, but a leading dot makes the check fail.
    EXPECT_TRUE(IsImageExtension(S("PNG")));
    EXPECT_FALSE(IsImageExtension(S(".png")));
    EXPECT_FALSE(IsImageExtension(S("tif")));
}

TEST(WidePaths, Joining)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    };
    // Exactly one separator ends up at the seam, whether the two parts bring two, one or none. An
    // empty part adds no separator, so "/a" with "" stays "/a".
    for (const Case& c :
         {Case {"/a/", "/b", "/a/b"}, Case {"/a", "b", "/a/b"}, Case {"", "b", "b"}, Case {"/a", "", "/a"},
          Case {"/a/", "b", "/a/b"}, Case {"/a", "/b", "/a/b"}, Case {"/", "b", "/b"}})
        EXPECT_EQ(JoinPath(S(c.folder), S(c.name)), S(c.joined)) << c.folder << " + " << c.name;
    // The last argument decides whether the joined path ends in a slash.
    EXPECT_EQ(JoinPathSlash(S("/a/"), S("/b"), true), S("/a/b/"));
    EXPECT_EQ(JoinPathSlash(S("/a"), S("b"), false), S("/a/b"));
}

TEST(WidePaths, SplitPath)
{
    // Both results start out filled, which shows that SplitPath clears them when the path has no
    // separator. "file1.txt" is then not even returned as the name.
    QString folder = S("x");
    QString name = S("y");
    SplitPath(S("file1.txt"), folder, name);
    EXPECT_TRUE(folder.isEmpty());
    EXPECT_TRUE(name.isEmpty());
    SplitPath(S("/dir1/"), folder, name);
    EXPECT_EQ(folder, S("/dir1"));
    EXPECT_TRUE(name.isEmpty());
    SplitPath(S("/dir1/f.mp3"), folder, name);
    EXPECT_EQ(folder, S("/dir1"));
    EXPECT_EQ(name, S("f.mp3"));
    // The folder of a top-level file comes back empty here, whereas ExtractFileDirW returns "/"
    // for the same kind of path.
    SplitPath(S("/f.mp3"), folder, name);
    EXPECT_TRUE(folder.isEmpty());
    EXPECT_EQ(name, S("f.mp3"));
}

TEST(WidePaths, TakingApart)
{
    // The cut is made at the last slash, so "/a/b/" loses nothing but that slash, and "/a" becomes
    // empty instead of the root.
    checkAll("RemoveLastPathPart", RemoveLastPathPart,
             {{"/a/b", "/a"}, {"/a/b/", "/a/b"}, {"a", ""}, {"ab", ""}, {"/a", ""}});
    EXPECT_EQ(StripPathLevels(S("/a/b/c/d"), 2), S("/a/b"));
    // Unlike RemoveLastPathPart, this one passes over a closing slash first: "/dir1/dir2/" gives
    // "/dir1".
    checkAll("ExtractFolderW", ExtractFolderW,
             {{"/dir1/dir2/", "/dir1"},
              {"/dir1/file1.txt", "/dir1"},
              {"/file1.txt", ""},
              {"/", ""},
              {"name", ""}});
    // The root is the folder of a top-level entry, as a drive's root is.
    checkAll("ParentFolderStep", ParentFolderStep,
             {{"/a/b", "/a"}, {"/a", "/"}, {"/", ""}, {"//srv", ""}, {"a", ""}, {"a/b", "a"}});
    // Each level removes one part, the file name being the first: two levels turn "/a/b/c/x.mp3"
    // into "/a/b/c" and then "/a/b". The root is a step of its own, and a step beyond it gives "".
    // The trailing flag doubles no slash on "/" and adds none to an empty result.
    const struct {
        const char* path;
        int levels;
        bool trailing;
        const char* expected;
    } parents[] = {
        {"/a/b/c/x.mp3", 2, false, "/a/b"},
        {"/a/b/c/x.mp3", 2, true, "/a/b/"},
        {"/music", 1, false, "/"},  // a top-level folder hands over the root, never ""
        {"/music", 1, true, "/"},
        {"/music/x.mp3", 2, false, "/"},
        {"/a", 2, false, ""},
        {"/a", 3, true, ""},
        {"a/b", 2, false, ""},
    };
    for (const auto& c : parents)
        EXPECT_EQ(GetParentFolder(S(c.path), c.levels, c.trailing), S(c.expected))
            << c.path << " " << c.levels << " " << c.trailing;
    // Level 1 would be the folder holding the file, Gold, so level 2 is Abba.
    EXPECT_EQ(ParentFolderName(S("/music/Abba/Gold/x.mp3"), 2), S("Abba"));
    // The file name is left out, and each of the last two folders keeps its slash.
    EXPECT_EQ(TrailingFolders(S("/a/b/c/x.mp3"), 2), S("b/c/"));
    EXPECT_EQ(TrailingFolders(S("/a/x.mp3"), 3), S("a/"));  // stops at the root
    checkAll("IncludeTrailingSlashW", IncludeTrailingSlashW, {{"/a", "/a/"}, {"/a/", "/a/"}, {"", ""}});
    // One slash is removed per call, so "/a//" still ends in one.
    checkAll("ExcludeTrailingSlashW", ExcludeTrailingSlashW, {{"/a/", "/a"}, {"/a", "/a"}, {"/a//", "/a/"}});
    // A colon and a backslash are ordinary characters in a name here; the slash alone separates.
    checkAll("ExtractFileNameW", ExtractFileNameW,
             {{"/a/b.mp3", "b.mp3"}, {"b.mp3", "b.mp3"}, {"/a/", ""}, {"/a/c:d\\e", "c:d\\e"}});
    // The root keeps its slash, and a doubled separator before the name is left as it is.
    checkAll("ExtractFileDirW", ExtractFileDirW,
             {{"/a/b.txt", "/a"}, {"/b.txt", "/"}, {"b.txt", ""}, {"/a//b", "/a//"}});
    // A dot in a folder name is no extension, and just the last dot of the file name is cut at.
    checkAll("ExtractBaseNameW", ExtractBaseNameW, {{"/a/b.c.mp3", "b.c"}, {"/a.b/c", "c"}, {"x", "x"}});
    checkAll("ExtractDriveW", ExtractDriveW, {{"/music", ""}, {"C:\\x", "C:"}});
}

TEST(WidePaths, Extensions)
{
    // The second argument is returned when the file name has no extension; the dot in "/a.b" does
    // not count. The flag decides whether the result includes the dot, and the case is kept.
    EXPECT_EQ(ExtractFileExtW(S("/a.b/file"), S("none"), false), S("none"));
    EXPECT_EQ(ExtractFileExtW(S("/a/file.MP3"), S("none"), false), S("MP3"));
    EXPECT_EQ(ExtractFileExtW(S("/a/file.mp3"), QString(), true), S(".mp3"));
    EXPECT_EQ(ExtractFileExtW(S("."), S("d"), false), S("d"));
    checkAll("ExtractExtWithDot", ExtractExtWithDot, {{"/a/b.ogg", ".ogg"}, {"/a.b/c", ""}, {"c", ""}});
    struct Change {
        const char* path;
        const char* ext;
        const char* fileExt;
        const char* ext2;
    };
    // ChangeFileExtW looks for the dot in the file name alone, ChangeExtW in the whole path: with
    // ".x", "/a.b/file" becomes "/a.b/file.x" in the first and "/a.x" in the second. The new
    // extension may come with or without its dot, and an empty one leaves the path alone. They
    // also differ on a closing dot, which the first replaces and the second keeps.
    for (const Change& c :
         {Change {"/a/b.mp3", "ogg", "/a/b.ogg", "/a/b.ogg"},
          Change {"/a.b/file", ".x", "/a.b/file.x", "/a.x"}, Change {"/a/b", "x", "/a/b.x", "/a/b.x"},
          Change {"", "x", ".x", ".x"}, Change {"/a/b.mp3", "", "/a/b.mp3", "/a/b.mp3"},
          Change {"name.", "mp3", "name.mp3", "name..mp3"}}) {
        EXPECT_EQ(ChangeFileExtW(S(c.path), S(c.ext)), S(c.fileExt)) << c.path;
        EXPECT_EQ(ChangeExtW(S(c.path), S(c.ext)), S(c.ext2)) << c.path;
    }
}

TEST(WidePaths, DepthRebaseAndShortening)
{
    // The root counts as a component, as a drive does.
    const struct {
        const char* path;
        int depth;
    } depths[] = {
        {"", 0}, {"ab", 1}, {"/a", 1}, {"/ab", 2}, {"/a/b", 3}, {"a/b", 2}, {"/a/b/c/d/e.mp3", 6},
    };
    // "/a/b/c/d/e.mp3" is the root plus five names, so 6, while "a/b" has no root and gives 2. The
    // two-character "/a" counts as 1, although "/ab" counts as 2.
    for (const auto& c : depths)
        EXPECT_EQ(PathDepth(S(c.path)), c.depth) << c.path;
    // The number limits how many characters are examined: the first four of "a/b/c/d" hold two
    // slashes. A limit beyond the end of the text is allowed.
    EXPECT_EQ(CountChar(u"a/b/c/d", 4, QLatin1Char('/')), 2);
    EXPECT_EQ(CountChar(u"a/b", 100, QLatin1Char('/')), 1);
    EXPECT_EQ(RebasePath(S("/old/x/y.mp3"), S("/old"), S("/new")), S("/new/x/y.mp3"));
    EXPECT_EQ(RebasePath(S("/old/x/y.mp3"), S("/old/"), S("/new/")), S("/new/x/y.mp3"));
    // The old folder must end at a separator in the path; otherwise the path is returned
    // unchanged.
    EXPECT_EQ(RebasePath(S("/older/y.mp3"), S("/old"), S("/new")), S("/older/y.mp3"));
    EXPECT_EQ(FolderBelow(S("/m"), S("/m/a/b/c.mp3"), 1), S("a"));
    EXPECT_EQ(FolderBelow(S("/m/"), S("/m/a/b/c.mp3"), 2), S("a/b"));
    // The last part is taken as the file name, so "/m/a" has no folder below "/m".
    EXPECT_EQ(FolderBelow(S("/m"), S("/m/a"), 2), S(""));
    EXPECT_EQ(FolderBelow(S("/x"), S("/m/a/b"), 1), S(""));
    EXPECT_EQ(FolderBelow(S("/m"), S("/music/a"), 1), S(""));  // a longer name is not a folder below
    // The root and two folders are kept, as a drive and two folders are.
    checkAll("ShortenPathForDisplay", ShortenPathForDisplay,
             {{"/a/b/c/d/e.mp3", "/a/b/.../e.mp3"},
              {"/a/b/c/d/e/f.mp3", "/a/b/.../f.mp3"},
              {"/a/b/c/e.mp3", "/a/b/.../e.mp3"},
              {"/a/b/e.mp3", "/a/b/e.mp3"},
              {"a/b/c/d/e.mp3", "a/b/c/.../e.mp3"},
              {"a/b/c/e.mp3", "a/b/c/e.mp3"}});
    // This variant also keeps the folder that holds the file. In "/a/b/c/e.mp3" that leaves
    // nothing to drop, so the path stays whole.
    checkAll("ShortenPathW", ShortenPathW,
             {{"/a/b/c/d/e/f.mp3", "/a/b/.../e/f.mp3"}, {"/a/b/c/e.mp3", "/a/b/c/e.mp3"}});
}

TEST(WidePaths, MakeValidFileName)
{
    struct Case {
        const char* name;
        bool allowPath;
        const char* expected;
    };
    // Forbidden characters become blanks, and blanks at the ends are then trimmed, but a name that
    // is one blank stays. With allowPath, slashes remain and backslashes become slashes. Parts
    // made of ".." are dropped, not resolved: "a/../../b" gives "a/b", not "b". A closing dot goes
    // in path mode but stays in a plain name.
    for (const Case& c :
         {Case {" a:b ", false, "a b"}, Case {"a/b\\c", false, "a b c"}, Case {"AC/DC", true, "AC/DC"},
          Case {"a\\b", true, "a/b"}, Case {"q?\"*<>|", false, "q"}, Case {"dir/name.", true, "dir/name"},
          Case {"name.", false, "name."}, Case {"a./b", true, "a/b"}, Case {" ", false, " "},
          Case {"..", false, ""}, Case {".", false, ""}, Case {"../../etc/passwd", true, "etc/passwd"},
          Case {"a/../../b", true, "a/b"}, Case {"..\\..\\x", true, "x"}, Case {"...", false, "..."},
          Case {"\ttab ", false, "\ttab"}}) {
        EXPECT_EQ(MakeValidFileName(S(c.name), c.allowPath), S(c.expected)) << c.name << " " << c.allowPath;
        // The cleaned name, joined to a folder, must not lead out of it. The rows that become
        // empty join to "/music" itself, which counts as inside.
        EXPECT_TRUE(
            PathStaysInFolder(S("/music"), JoinPath(S("/music"), MakeValidFileName(S(c.name), c.allowPath))))
            << c.name;
    }
}

TEST(WidePaths, PathStaysInFolder)
{
    EXPECT_TRUE(PathStaysInFolder(S("/music"), S("/music/a/b.mp3")));
    // "." and ".." are resolved before the comparison, so this is "/music/b.mp3". A relative path
    // or an empty folder is refused.
    EXPECT_TRUE(PathStaysInFolder(S("/music/"), S("/music/./a/../b.mp3")));
    EXPECT_FALSE(PathStaysInFolder(S("/music"), S("/music/../etc/passwd")));
    EXPECT_FALSE(PathStaysInFolder(S("/music"), S("/musicbox/a.mp3")));
    EXPECT_FALSE(PathStaysInFolder(S("/music"), S("a.mp3")));
    EXPECT_FALSE(PathStaysInFolder(QString(), S("/music/a.mp3")));
}

TEST(WidePaths, Comparisons)
{
    EXPECT_TRUE(SamePathW(S("/a/b"), S("/a/b/")));
    EXPECT_TRUE(SamePathW(S("/a/b/"), S("/a/b")));
    EXPECT_FALSE(SamePathW(S("/a/b"), S("/a/bc")));
    EXPECT_FALSE(SamePathW(S("/a/b"), S("/A/B")));  // two different folders here
    EXPECT_FALSE(SamePathW(S("/"), S("/")));  // below two characters
    // The two numbers limit how much of each path is compared: four characters of the first are
    // "/a/b", and -1 takes the second whole.
    EXPECT_TRUE(SamePathW(S("/a/bXX"), S("/a/b"), 4, -1));
    // Entries 1 and 2 both match once the closing slash is ignored; the first one wins.
    EXPECT_EQ(IndexOfPathW(S("/x/y"), {S("/a"), S("/x/y/"), S("/x/y")}), 1);
    EXPECT_EQ(IndexOfPathW(S("/q"), {S("/a")}), -1);

    // A folder counts as inside itself here but not in IsPathBelowFolder, and IsDirectChild wants
    // exactly one more level.
    EXPECT_TRUE(IsPathInFolder(S("/a"), S("/a")));
    EXPECT_TRUE(IsPathInFolder(S("/a/"), S("/a/b")));
    EXPECT_TRUE(IsPathInFolder(S("/a"), S("/a/b/c")));
    EXPECT_FALSE(IsPathInFolder(S("/a"), S("/ab")));
    EXPECT_FALSE(IsPathInFolder(S("/a"), S("/A/b")));
    EXPECT_TRUE(IsPathInFolder(S("/"), S("/x")));
    EXPECT_FALSE(IsPathInFolder(QString(), S("/x")));
    EXPECT_FALSE(IsPathBelowFolder(S("/a"), S("/a")));
    EXPECT_TRUE(IsPathBelowFolder(S("/a"), S("/a/b")));
    EXPECT_TRUE(IsDirectChild(S("/a"), S("/a/b")));
    EXPECT_TRUE(IsDirectChild(S("/a/"), S("/a/b")));
    EXPECT_FALSE(IsDirectChild(S("/a"), S("/a/b/c")));
    EXPECT_FALSE(IsDirectChild(S("/a"), S("/ab")));
    EXPECT_TRUE(IsDirectChild(S("/"), S("/b")));

    // The result is the depth of the first path less that of the second. With true as the last
    // argument, the unrelated "/x/b/c" and "/a" give -1 instead of their depth difference of 2;
    // with false, the siblings compare by depth alone and give 0.
    EXPECT_EQ(CompareFolderLevels(S("/a/b/c"), S("/a"), -1, true), 2);
    EXPECT_EQ(CompareFolderLevels(S("/a"), S("/a/b/c"), -1, true), -2);
    EXPECT_EQ(CompareFolderLevels(S("/a/b"), S("/a/c"), -1, false), 0);
    EXPECT_EQ(CompareFolderLevels(S("/x/b/c"), S("/a"), -1, true), -1);

    EXPECT_TRUE(IsSystemFolderPath(S("/media/usb/RECYCLER/x.mp3")));
    EXPECT_TRUE(IsSystemFolderPath(S("/media/usb/System Volume Information/x")));
    EXPECT_FALSE(IsSystemFolderPath(S("/music/recycled songs/x.mp3")));
}

TEST(WidePaths, SameVolume)
{
    const QString root = zv::test::TempEnv::root();
    // Neither path has to exist; the answer must still be found for a file yet to be written.
    EXPECT_TRUE(SameVolumeW(root + S("/a"), root + S("/not/yet/there")));
    EXPECT_FALSE(SameVolumeW(S("/"), root));  // too short
    // On Linux /proc is a mount of its own, which supplies a second volume without any setup.
    EXPECT_TRUE(SameVolumeW(S("/proc/self"), S("/proc/version")));
    EXPECT_FALSE(SameVolumeW(S("/proc/self"), root));
}

TEST(WidePaths, AbsoluteAndRelative)
{
    // A server name is enough, but one made of digits, one with a blank, or a share with a
    // wildcard is refused. Behind the long-path prefix the server "1" is accepted.
    EXPECT_TRUE(IsUNCPath(S("\\\\server\\share\\x")));
    EXPECT_TRUE(IsUNCPath(S("\\\\server")));
    EXPECT_FALSE(IsUNCPath(S("\\\\123\\share")));
    EXPECT_FALSE(IsUNCPath(S("\\\\ser ver\\share")));
    EXPECT_FALSE(IsUNCPath(S("\\\\server\\sh*re")));
    EXPECT_TRUE(IsUNCPath(S("\\\\?\\UNC\\1\\share")));
    EXPECT_FALSE(IsUNCPath(S("/music")));

    EXPECT_TRUE(IsAbsolutePathW(S("/m")));
    EXPECT_FALSE(IsAbsolutePathW(S("m/x")));
    EXPECT_FALSE(IsAbsolutePathW(QString()));
    EXPECT_EQ(ExtractPathRootW(S("/m/x")), S("/"));
    EXPECT_EQ(ExtractPathRootW(S("m/x")), S(""));

    struct Rel {
        const char* origin;
        const char* destination;
        const char* expected;
    };
    // The origin is a folder. The shared leading parts are dropped and each origin part left over
    // becomes "..": from "/m/a/" to "/n/x.mp3" two remain, giving "../../n/x.mp3". An absolute
    // destination is returned as it is when the origin is empty or relative, and a relative one is
    // joined to an absolute origin.
    for (const Rel& c :
         {Rel {"/m/a", "/m/b/x.mp3", "../b/x.mp3"}, Rel {"/m/a", "/m/a", "."}, Rel {"/m", "", "."},
          Rel {"", "/m/x", "/m/x"}, Rel {"rel", "/m/x", "/m/x"}, Rel {"/m/a", "/m/a/x.mp3", "x.mp3"},
          Rel {"/m/a/", "/n/x.mp3", "../../n/x.mp3"}, Rel {"/m", "x.mp3", "/m/x.mp3"},
          Rel {"a/b", "a/c", "../c"}, Rel {"/M/a", "/m/a/x", "../../m/a/x"}})
        EXPECT_EQ(RelativePathW(S(c.origin), S(c.destination)), S(c.expected))
            << c.origin << " -> " << c.destination;

    // A ".." at the root has nothing to remove and vanishes, but at the start of a relative path
    // it must stay. A relative path that cancels out becomes ".", not empty text.
    checkAll("CanonicalizePathW", CanonicalizePathW,
             {{"/a/./b/../c", "/a/c"},
              {"/../a", "/a"},
              {"../a", "../a"},
              {"a/../..", ".."},
              {"a/..", "."},
              {"/a/..", "/"},
              {"a//b/", "a/b"},
              {"../../x", "../../x"}});
}

TEST(WidePaths, ShortAndLongNames)
{
    // Names beyond ASCII show that no step loses characters on the way to the file system or back.
    const QString folder = zv::test::TempEnv::root() + S("/Ünïcödé ♫");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + S("/Träck 01.mp3");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(GetShortFileName(file), S("Träck 01.mp3"));
    // The name is returned for an existing file; a missing one gives empty text.
    EXPECT_EQ(GetShortFileName(folder + S("/missing")), S(""));
    EXPECT_EQ(ExpandLongPath(file), file);
    EXPECT_EQ(QString::fromUtf8(ToShortAnsiPath(file)), file);
}

}  // namespace
