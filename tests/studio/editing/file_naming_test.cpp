/*
 * Follows tag values on their way into file names. Checked boxes become a pattern, the pattern and
 * a tag become a name with an optional folder part, and the same rules then feed the preview and
 * the namer, which writes the name into a row and marks the row when it differs. Duplicates are
 * marked in a separate pass that needs the new names to be in the rows already. Most rules are
 * held in tables of cases, and the last test covers the choice of a base folder on disk.
 */
#include "studio/editing/file_naming.h"
#include "tests/studio/rows/rows_fixture.h"

#include "studio/rows/file_row.h"
#include "tags/facade/mp3_tag.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Names built from tags: the patterns of the option boxes, the new name of a row, the preview.

namespace {

// Filled by position, so the order of the members is part of each case below: artist, album,
// track, title, year, file name. Values left out at the end keep their defaults, and a track of 0
// counts as no track.
struct TNameValues {
    QString Artist;
    QString Album;
    int Track = 0;
    QString Title;
    QString Year;
    QString FileName = QStringLiteral("old.mp3");
};

TMP3Tag ValuesTag(const TNameValues& v)
{
    TMP3Tag tag;
    // The path matters even though no such file is made: the new name takes its extension from it,
    // so x.OGG gives a name ending in .OGG.
    tag.SetFilePath(QStringLiteral("/music/") + v.FileName);
    tag.SetArtist(v.Artist);
    tag.SetAlbum(v.Album);
    tag.SetTitle(v.Title);
    tag.SetYear(v.Year);
    tag.SetTrackNumber(v.Track);
    return tag;
}

const TNameValues kKites {QStringLiteral("Kites"), QStringLiteral("Harbour"), 3, QStringLiteral("Lanterns"),
                          QStringLiteral("1999")};

}  // namespace

TEST(FileNamePatterns, BoxesBuildThePatterns)
{
    // The year box is among the defaults but unchecked (state 0), so no %Y appears.
    EXPECT_EQ(BuildFileNamePattern(DefaultRenameBoxes(), QStringLiteral(" - ")), u"%A - %B - %T - %S");
    // The order of the boxes decides the order in the pattern. The separator stands only between
    // checked boxes, so the unchecked artist leaves no stray "_" behind.
    EXPECT_EQ(BuildFileNamePattern({{u'S', 1}, {u'A', 0}, {u'T', 1}}, QStringLiteral("_")), u"%S_%T");
    EXPECT_EQ(BuildFileNamePattern({{u'A', 0}}, QStringLiteral(" - ")), u"");

    struct TCase {
        std::vector<TPatternBox> Boxes;
        QString Artist, Album, Year;
        QString Expected;
    };
    const QString a = QStringLiteral("Kites"), b = QStringLiteral("Harbour"), y = QStringLiteral("1999");
    // State 1 starts a new folder level and state 2 joins the box to the one before it. A box
    // whose value is empty drops out: with the defaults, losing the year turns "%A/%Y - %B" into
    // "%A - %B", since the album now follows the artist. A first box has nothing to join, so %G at
    // state 2 is still followed by a slash. At state 1 the genre takes the artist's place; at
    // state 2 both remain.
    const TCase cases[] = {
        {DefaultMoveBoxes(), a, b, y, QStringLiteral("%A/%Y - %B")},
        {DefaultMoveBoxes(), a, b, {}, QStringLiteral("%A - %B")},  // no year: the album joins the artist
        {DefaultMoveBoxes(), {}, b, {}, QStringLiteral("%B")},
        {{{u'A', 1}, {u'B', 2}}, a, b, y, QStringLiteral("%A - %B")},
        {{{u'A', 1}, {u'B', 1}}, a, b, y, QStringLiteral("%A/%B")},
        {{{u'A', 1}, {u'G', 1}, {u'B', 1}}, a, b, y, QStringLiteral("%G/%B")},  // genre replaces the artist
        {{{u'G', 2}, {u'A', 1}}, a, b, y, QStringLiteral("%G/%A")},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BuildSubfolderPattern(c.Boxes, QStringLiteral(" - "), c.Artist, c.Album, c.Year),
                  c.Expected)
            << c.Expected.toStdString();
}

// The position menus move a box to a position; the boxes between shift by one and the patterns
// follow the new order.
TEST(FileNamePatterns, TheBoxOrderChangesThePatterns)
{
    struct TCase {
        const char* Name;
        size_t From;
        size_t To;
        QString FileName;  // with the default boxes (the year unchecked)
        QString Subfolder;  // with the default move boxes and a row that has all three values
    };
    // The default rename order is A, Y, B, T, S with Y unchecked, so moving position 2 to 1 only
    // takes B past the hidden Y and the file name pattern stays the same. In the move boxes
    // position 2 is the year and position 3 the album, so 2 to 3 gives A, B, Y: the album joins
    // the artist and the year starts a level of its own. A position past the end, as source or as
    // target, leaves the order untouched.
    const TCase cases[] = {
        {"unchanged", 2, 2, QStringLiteral("%A - %B - %T - %S"), QStringLiteral("%A/%Y - %B")},
        {"last to first", 4, 0, QStringLiteral("%S - %A - %B - %T"), QStringLiteral("%A/%Y - %B")},
        {"first to last", 0, 4, QStringLiteral("%B - %T - %S - %A"), QStringLiteral("%A/%Y - %B")},
        {"one step down", 2, 3, QStringLiteral("%A - %T - %B - %S"), QStringLiteral("%A - %B/%Y")},
        {"one step up", 2, 1, QStringLiteral("%A - %B - %T - %S"), QStringLiteral("%Y/%A - %B")},
        {"middle up", 3, 1, QStringLiteral("%A - %T - %B - %S"), QStringLiteral("%B/%A/%Y")},
        {"past the end", 5, 0, QStringLiteral("%A - %B - %T - %S"), QStringLiteral("%A/%Y - %B")},
        {"to past the end", 0, 7, QStringLiteral("%A - %B - %T - %S"), QStringLiteral("%A/%Y - %B")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TPatternBox> rename = DefaultRenameBoxes();
        MoveBoxToPosition(rename, c.From, c.To);
        EXPECT_EQ(BuildFileNamePattern(rename, QStringLiteral(" - ")), c.FileName);
        std::vector<TPatternBox> move = DefaultMoveBoxes();
        MoveBoxToPosition(move, c.From, c.To);
        EXPECT_EQ(BuildSubfolderPattern(move, QStringLiteral(" - "), QStringLiteral("Kites"),
                                        QStringLiteral("Harbour"), QStringLiteral("1999")),
                  c.Subfolder);
    }
    // A moved box keeps its state.
    std::vector<TPatternBox> rename = DefaultRenameBoxes();
    // The year goes from 1 to 4, and the boxes at 2, 3 and 4 each move down by one. It arrives
    // still unchecked.
    MoveBoxToPosition(rename, 1, 4);
    EXPECT_EQ(rename[4].Code, u'Y');
    EXPECT_EQ(rename[4].State, 0);
}

TEST(FileNamePatterns, NewNamesFromValues)
{
    struct TCase {
        const char* What;
        TNameValues Values;
        TRenameOptions Options;
        QString Expected;
    };
    TRenameOptions plain;
    TRenameOptions noTrack;
    noTrack.FileFormat = QStringLiteral("%A - %T - %S");
    TRenameOptions artistAlbum;
    artistAlbum.FileFormat = QStringLiteral("%A - %B");
    TRenameOptions movedJoined;
    // The folder part enters the new name only with MoveFiles on; SubfolderFormat supplies its
    // pattern.
    movedJoined.MoveFiles = true;
    movedJoined.FileFormat = QStringLiteral("%S");
    movedJoined.SubfolderFormat = QStringLiteral("%A - %B");
    TRenameOptions movedLevels = movedJoined;
    movedLevels.SubfolderFormat = QStringLiteral("%A/%B");
    TRenameOptions lower;
    lower.NameCase = TNameCase::Lower;
    TRenameOptions pairs;
    pairs.FileFormat = QStringLiteral("%A %S");
    // Traced for kKites: "Kites Lanterns" becomes "Kites_Lanterns" by the first pair. The second
    // text is a set of single characters, each removed because no replacement is given, which
    // leaves "Kts_Lntrns".
    pairs.Replace1 = QStringLiteral(" ");
    pairs.ReplaceWith1 = QStringLiteral("_");
    pairs.Replace2 = QStringLiteral("aeiou");
    TRenameOptions dashToSlash;  // set directly, past the edit's check
    // The slash put in by the replacement is dropped again, so it cannot open a folder level.
    // "Kites - Harbour" becomes "Kites  Harbour", with both of the spaces that stood around the
    // dash.
    dashToSlash.Replace1 = QStringLiteral("-");
    dashToSlash.ReplaceWith1 = QStringLiteral("/");
    TRenameOptions titleOnly;
    titleOnly.FileFormat = QStringLiteral("%S");
    TRenameOptions movedByArtist = movedJoined;
    movedByArtist.SubfolderFormat = QStringLiteral("%A");
    TRenameOptions based = movedJoined;
    based.BasePrefix = QStringLiteral("/new/");

    const TNameValues noAlbum {QStringLiteral("Kites"), {}, 3, QStringLiteral("Lanterns"), {}};
    const TNameValues untracked {
        QStringLiteral("Kites"), QStringLiteral("Harbour"), 0, QStringLiteral("Lanterns"), {}};
    // Dots and slashes that would lead out of the folder are taken from the values: "../../x"
    // leaves "x" and "../y" leaves "y". The album ".." leaves nothing, so its separator goes as
    // well and the result is "x - 01 - y.mp3".
    const TNameValues climbing {
        QStringLiteral("../../x"), QStringLiteral(".."), 1, QStringLiteral("../y"), {}};
    // Separators inside a value vanish, as in "a/b" to "ab". Only a slash written in the pattern
    // makes a folder level.
    const TNameValues slashed {QStringLiteral("a/b"), QStringLiteral("c\\d"), 1, QStringLiteral("e/f"), {}};
    // When nothing is left of the title, the result is an empty string and not a bare ".mp3".
    const TNameValues dotTitle {QStringLiteral("Kites"), {}, 0, QStringLiteral(".."), {}};
    const TNameValues ogg {
        QStringLiteral("Kites"), QStringLiteral("Harbour"), 3, QStringLiteral("Lanterns"), {},
        QStringLiteral("x.OGG")};

    const TCase cases[] = {
        {"four elements", kKites, plain, QStringLiteral("Kites - Harbour - 03 - Lanterns.mp3")},
        {"missing track drops its separator", untracked, noTrack, QStringLiteral("Kites - Lanterns.mp3")},
        {"missing album", noAlbum, artistAlbum, QStringLiteral("Kites - Various Songs.mp3")},
        {"grayed album joins the artist", kKites, movedJoined,
         QStringLiteral("Kites - Harbour/Lanterns.mp3")},
        {"two folder levels", kKites, movedLevels, QStringLiteral("Kites/Harbour/Lanterns.mp3")},
        {"lower case", kKites, lower, QStringLiteral("kites - harbour - 03 - lanterns.mp3")},
        {"replacement pairs", kKites, pairs, QStringLiteral("Kts_Lntrns.mp3")},
        {"the file's own extension", ogg, plain, QStringLiteral("Kites - Harbour - 03 - Lanterns.OGG")},
        {"values cannot climb", climbing, plain, QStringLiteral("x - 01 - y.mp3")},
        {"values cannot climb into folders", climbing, movedByArtist, QStringLiteral("x/y.mp3")},
        {"separators in values", slashed, movedLevels, QStringLiteral("ab/cd/ef.mp3")},
        {"a dash replaced by a slash", kKites, dashToSlash,
         QStringLiteral("Kites  Harbour  03  Lanterns.mp3")},
        {"nothing left of the name", dotTitle, titleOnly, QString()},
        {"base prefix in front of moves", kKites, based, QStringLiteral("/new/Kites - Harbour/Lanterns.mp3")},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(NewFileName(ValuesTag(c.Values), c.Options), c.Expected) << c.What;
}

TEST(FileNamePatterns, TotalLimitLeavesRoomForTheExtension)
{
    TRenameOptions options;
    // The limit includes the extension: 20 less the 4 of ".mp3" leaves 16 characters. "Kites -
    // Harbour" takes 15, so a cut at exactly 16 would end in the space after it; the last check
    // demands that this space is gone too.
    options.MaxTotal = 20;
    for (const bool wholeWords : {false, true}) {
        options.CutWholeWords = wholeWords;
        const QString name = NewFileName(ValuesTag(kKites), options);
        ASSERT_TRUE(name.endsWith(u".mp3"));
        EXPECT_LE(name.size() - 4, 16) << name.toStdString();
        EXPECT_TRUE(name.startsWith(u"Kites - Harbour")) << name.toStdString();
        EXPECT_FALSE(name.contains(u" .mp3")) << name.toStdString();
    }
}

TEST(FileNamePatterns, ReplacementTextsLoseTheNineCharacters)
{
    // The text is changed in place, and the return value tells whether anything was removed.
    QString typed = QStringLiteral("a:b");
    EXPECT_TRUE(RemoveInvalidFileNameChars(typed));
    EXPECT_EQ(typed, u"ab");
    QString all = QStringLiteral("x/\\:*?\"<>|y");
    EXPECT_TRUE(RemoveInvalidFileNameChars(all));
    EXPECT_EQ(all, u"xy");
    QString clean = QStringLiteral("_-.");
    EXPECT_FALSE(RemoveInvalidFileNameChars(clean));
    EXPECT_EQ(InvalidCharText(), u"Filenames cannot contain any of these characters: /\\:*?\"<>|");
    EXPECT_EQ(InvalidCharTitle(), u"Invalid character provided");
}

TEST(FileNamePatterns, PreviewOfTheFocusedRow)
{
    TRenameOptions options;
    options.MoveFiles = true;
    options.SubfolderFormat = QStringLiteral("%A/%Y - %B");
    // With true the preview shows the name built from the tag; with false, further down, the file
    // keeps "old.mp3". The folder part is built from the tag in both cases.
    const TRenamePreview renaming = RenamePreviewFor(ValuesTag(kKites), options, true);
    EXPECT_EQ(renaming.FileNewName, u"Kites - Harbour - 03 - Lanterns.mp3");
    EXPECT_EQ(renaming.SubfolderName, u"Kites/1999 - Harbour");
    EXPECT_EQ(renaming.MovePath, u"Kites/1999 - Harbour/Kites - Harbour - 03 - Lanterns.mp3");
    const TRenamePreview keeping = RenamePreviewFor(ValuesTag(kKites), options, false);
    EXPECT_EQ(keeping.FileNewName, u"old.mp3");
    EXPECT_EQ(keeping.MovePath, u"Kites/1999 - Harbour/old.mp3");
}

TEST(PatternNamer, MarksRowsWhoseNameChanges)
{
    TRowsFixture f;
    TRenameOptions options;
    options.FileFormat = QStringLiteral("%A - %S");
    TPatternNamer namer(options);
    TFileRow& same = f.Add(
        {QStringLiteral("/music/Kites - One.mp3"), QStringLiteral("Kites"), {}, QStringLiteral("One")});
    TFileRow& other
        = f.Add({QStringLiteral("/music/x.mp3"), QStringLiteral("Kites"), {}, QStringLiteral("Two")});
    TFileRow& caseOnly = f.Add(
        {QStringLiteral("/music/kites - three.mp3"), QStringLiteral("Kites"), {}, QStringLiteral("Three")});
    // A row without any values keeps the name it has and is not marked.
    TFileRow& untagged = f.Add({QStringLiteral("/music/cover.jpg"), {}, {}, {}, 0, {}, {}, false});

    EXPECT_FALSE(namer.NewNameForRow(same) && same.HasBits(kFileNameBit));
    EXPECT_EQ(same.Texts[kColFileName], u"Kites - One.mp3");
    EXPECT_FALSE(same.HasBits(kFileNameBit));
    EXPECT_TRUE(namer.NewNameForRow(other));
    EXPECT_EQ(other.Texts[kColFileName], u"Kites - Two.mp3");
    EXPECT_TRUE(other.HasBits(kFileNameBit));
    EXPECT_FALSE(namer.NewNameForRow(other)) << "a second run changes nothing";
    namer.NewNameForRow(untagged);
    EXPECT_EQ(untagged.Texts[kColFileName], u"cover.jpg");
    EXPECT_FALSE(untagged.HasBits(kFileNameBit));

    // The name built is "Kites - Three.mp3", which differs from the file's name only in case. That
    // counts as a change as long as CaseInsensitive is off.
    namer.NewNameForRow(caseOnly);
    EXPECT_TRUE(caseOnly.HasBits(kFileNameBit));
    // The option is changed after the namer was built and still takes effect, so the namer reads
    // the caller's options rather than a copy. The options must therefore outlive the namer.
    options.CaseInsensitive = true;
    // True means that the row changed, not that it is marked: here the change is that the mark
    // goes off.
    EXPECT_TRUE(namer.NewNameForRow(caseOnly));
    EXPECT_FALSE(caseOnly.HasBits(kFileNameBit)) << "a case-only change counts only when case counts";

    // An edited value not saved yet names the file.
    other.Texts[kColArtist] = QStringLiteral("Moths");
    // The name is built from the row's column texts, so the typed artist is used at once.
    namer.NewNameForRow(other);
    EXPECT_EQ(other.Texts[kColFileName], u"Moths - Two.mp3");
}

TEST(PatternNamer, RowsThatWouldShareANameAreBothMarked)
{
    TRowsFixture f;
    TRenameOptions options;
    options.FileFormat = QStringLiteral("%A - %S");
    TPatternNamer namer(options);
    f.Add({QStringLiteral("/music/a.mp3"), QStringLiteral("Kites"), {}, QStringLiteral("One")});
    f.Add({QStringLiteral("/music/b.mp3"), QStringLiteral("Kites"), {}, QStringLiteral("Two")});
    f.Add({QStringLiteral("/music/c.mp3"), QStringLiteral("kites"), {}, QStringLiteral("one")});
    for (int i = 0; i < f.List.Count(); ++i)
        namer.NewNameForRow(f.List.Row(i));
    // Runs after the loop because it compares the names now in the rows. "Kites - One.mp3" and
    // "kites - one.mp3" count as the same name, so case is ignored; both rows are marked, and the
    // one between them is not.
    f.Rows.MarkDuplicateNames();
    EXPECT_TRUE(f.List.Row(0).HasBits(kDuplicateNameBit));
    EXPECT_FALSE(f.List.Row(1).HasBits(kDuplicateNameBit));
    EXPECT_TRUE(f.List.Row(2).HasBits(kDuplicateNameBit));
}

TEST(BaseFolder, UsableOnlyOnTheSameFileSystem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("current")));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("base")));
    const QString current = root + QStringLiteral("/current");
    const QString base = root + QStringLiteral("/base");
    // The base must exist, differ from the current folder and lie on the same file system. The
    // last rule matters because a rename cannot cross from one file system to another.
    EXPECT_TRUE(BaseFolderUsable(base, root, current));
    EXPECT_FALSE(BaseFolderUsable(current, root, current)) << "the current folder itself";
    EXPECT_FALSE(BaseFolderUsable(root + QStringLiteral("/missing"), root, current));
    EXPECT_FALSE(BaseFolderUsable(QString(), root, current));
    // /proc is a file system of its own on every Linux system.
    EXPECT_FALSE(BaseFolderUsable(QStringLiteral("/proc/self"), root, current));

    EXPECT_EQ(BaseFolderDisplayPrefix(QStringLiteral("/music/new")), u"/music/new/");
    // A short path is shown whole with a slash added, while the longer path of the temporary
    // folder is shortened and ends in "/../". The result is text for display, not a path to open.
    const QString longPrefix = BaseFolderDisplayPrefix(base);
    EXPECT_TRUE(longPrefix.endsWith(u"/../")) << longPrefix.toStdString();
}
