/*
 * Checks the commands that work on many list rows at once: numbering tracks, splitting and
 * cleaning titles, locking proposed values, lifting write protection, and building the context
 * menu and the copy targets. The row tests fill a fresh list, set the selection or focus where it
 * matters, run the command, then compare cell texts and the rows' state bits. Where a command
 * returns row indexes, they are the rows it changed, in list order, so an empty result means that
 * nothing was done.
 */
#include "studio/editing/multi_file_commands.h"
#include "tests/studio/rows/rows_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

// Commands over many rows, the context menu's items and the copy targets.

namespace {

// Paths and titles go on from the rows already listed, so a second call makes no duplicates: 5
// rows and then 2 more give 0.mp3 to 6.mp3. The track column stays empty for the numbering tests.
void AddAlbum(TRowsFixture& f, int count, const QString& album = QStringLiteral("Harbour"))
{
    const int start = f.List.Count();
    for (int i = 0; i < count; ++i)
        f.Add({QStringLiteral("/music/%1.mp3").arg(start + i), QStringLiteral("Kites"), album,
               QStringLiteral("Song %1").arg(start + i), 0});
}

// Flattens a menu to its captions so that a whole menu compares in one line; an item with command
// 0 is a separator and becomes "-".
QStringList Commands(const std::vector<TMenuItem>& items)
{
    QStringList out;
    for (const TMenuItem& item : items)
        out.append(item.Command == 0 ? QStringLiteral("-") : item.Caption);
    return out;
}

}  // namespace

TEST(MultiFileCommands, AutoNumberByPosition)
{
    TRowsFixture f;
    AddAlbum(f, 41);
    f.List.Click(5);
    EXPECT_TRUE(AutoNumberByPosition(f.List).empty()) << "41 rows and one selected: nothing";
    EXPECT_TRUE(f.List.Row(5).Texts[kColTrack].isEmpty());
    // Selected in reverse on purpose: numbers follow the position in the list, so row 3 gets 01
    // and row 7 gets 02.
    f.List.Select({7, 3});
    EXPECT_EQ(AutoNumberByPosition(f.List), std::vector<int>({3, 7}));
    EXPECT_EQ(f.List.Row(3).Texts[kColTrack], u"01");
    EXPECT_EQ(f.List.Row(7).Texts[kColTrack], u"02");
    // A number given by the command counts as the user's own value, which the fixed mark records.
    EXPECT_TRUE(f.List.Row(7).IsFixed(TRowField::Track));
    EXPECT_TRUE(f.List.Row(5).Texts[kColTrack].isEmpty());
    EXPECT_TRUE(AutoNumberByPosition(f.List).empty()) << "numbered already";
}

TEST(MultiFileCommands, AutoNumberFromTheFocusedRowStopsAtAnotherAlbum)
{
    TRowsFixture f;
    AddAlbum(f, 5);
    AddAlbum(f, 2, QStringLiteral("Lanterns"));
    f.List.Click(2);
    // The counter holds the last number used and is raised before each write: 5 gives 06, 07 and
    // 08 for rows 2 to 4 and ends at 8. Row 5 belongs to Lanterns, so the run stops there.
    int counter = 5;
    EXPECT_EQ(AutoNumberFromFocused(f.List, counter), std::vector<int>({2, 3, 4}));
    EXPECT_EQ(
        f.Column(kColTrack),
        QStringList({{}, {}, QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"), {}, {}}));
    EXPECT_EQ(counter, 8);
    // With no focused row there is no place to start from, so no row is numbered.
    f.List.SetFocus(-1);
    EXPECT_TRUE(AutoNumberFromFocused(f.List, counter).empty());
}

TEST(MultiFileCommands, SplitTitles)
{
    struct TCase {
        QString Title;
        bool ArtistFirst;
        QString Artist, NewTitle;
    };
    // The row's artist is "Moths" before each split, so the last case, a title without a
    // separator, shows that both fields are left alone. In the third case the slash comes first
    // and splits the title; the later dash is then dropped, which leaves the two spaces around it.
    const TCase cases[] = {
        {QStringLiteral("Kites - Lanterns"), true, QStringLiteral("Kites"), QStringLiteral("Lanterns")},
        {QStringLiteral("Lanterns - Kites"), false, QStringLiteral("Kites"), QStringLiteral("Lanterns")},
        {QStringLiteral("Kites/Lanterns - Live"), true, QStringLiteral("Kites"),
         QStringLiteral("Lanterns  Live")},
        {QStringLiteral("Lanterns (Kites)"), false, QStringLiteral("Kites)"), QStringLiteral("Lanterns")},
        {QStringLiteral("Lanterns"), true, QStringLiteral("Moths"), QStringLiteral("Lanterns")},
    };
    for (const TCase& c : cases) {
        TRowsFixture f;
        f.Add({QStringLiteral("/music/a.mp3"), QStringLiteral("Moths"), {}, c.Title});
        SplitTitles(f.List, c.ArtistFirst);
        EXPECT_EQ(f.List.Row(0).Texts[kColArtist], c.Artist) << c.Title.toStdString();
        EXPECT_EQ(f.List.Row(0).Texts[kColTitle], c.NewTitle) << c.Title.toStdString();
    }

    // With several selected only those; the first row without a tag ends the run.
    TRowsFixture f;
    for (int i = 0; i < 3; ++i)
        f.Add({QStringLiteral("/music/%1.mp3").arg(i), {}, {}, QStringLiteral("A%1 - T%1").arg(i)});
    // The closing `false` makes this the row without a tag, placed before a row that could be
    // split.
    f.Add({QStringLiteral("/music/x.jpg"), {}, {}, {}, 0, {}, {}, false});
    f.Add({QStringLiteral("/music/4.mp3"), {}, {}, QStringLiteral("A4 - T4")});
    // Row 1 is left out of the selection and must keep its empty artist. Row 4 is selected but
    // comes after the row without a tag, so it is never reached.
    f.List.Select({0, 2, 3, 4});
    SplitTitles(f.List, true);
    EXPECT_EQ(f.Column(kColArtist), QStringList({QStringLiteral("A0"), {}, QStringLiteral("A2"), {}, {}}));
}

TEST(MultiFileCommands, RemoveNumbersOnEveryRow)
{
    TRowsFixture f;
    f.Add({QStringLiteral("/music/1.mp3"), {}, {}, QStringLiteral("01 - Intro")});
    f.Add({QStringLiteral("/music/2.mp3"), {}, {}, QStringLiteral("02 Lanterns")});
    // A title that is nothing but digits is kept, as removing the number would leave it empty.
    f.Add({QStringLiteral("/music/3.mp3"), {}, {}, QStringLiteral("1999")});
    f.Add({QStringLiteral("/music/4.mp3"), {}, {}, QStringLiteral("Harbour")});
    // One selected row does not narrow this command: rows 0 and 1 are changed although only row 3
    // is selected.
    f.List.Click(3);
    EXPECT_EQ(RemoveNumbers(f.List), std::vector<int>({0, 1}));
    EXPECT_EQ(f.Column(kColTitle),
              QStringList({QStringLiteral("Intro"), QStringLiteral("Lanterns"), QStringLiteral("1999"),
                           QStringLiteral("Harbour")}));
    EXPECT_TRUE(f.List.Row(0).IsFixed(TRowField::Title));
}

TEST(MultiFileCommands, ContextMenuItems)
{
    TRowsFixture f;
    TFileRow& row
        = f.Add({QStringLiteral("/music/a.mp3"), QStringLiteral("Kites"), {}, QStringLiteral("01 - A-B")});
    struct TCase {
        const char* What;
        TFileMenuContext Context;
        QStringList Expected;
    };
    const QStringList tail = {QStringLiteral("Remove from view"), QStringLiteral("-")};
    // The contexts are copied from this one with few changes each, so a difference between two
    // expected menus comes from the fields changed.
    TFileMenuContext track;
    track.Audio = true;
    track.ClickedColumn = kColTrack;
    TFileMenuContext title = track;
    title.ClickedColumn = kColTitle;
    TFileMenuContext artistMulti = track;
    artistMulti.ClickedColumn = kColArtist;
    artistMulti.Multi = true;
    artistMulti.CurrentMatched = true;
    TFileMenuContext otherTab = track;
    otherTab.EditTagsTab = false;
    // Left at its defaults, so Audio is not set and the menu is expected to be empty.
    TFileMenuContext picture;
    const TCase cases[] = {
        {"track column", track,
         QStringList({QStringLiteral("Auto-number"), QStringLiteral("-"),
                      QStringLiteral("Identify (fingerprint)"), QStringLiteral("-"),
                      QStringLiteral("Copy to Similar"), QStringLiteral("-")})
             + tail},
        {"title column", title,
         QStringList({QStringLiteral("Remove Numbers"), QStringLiteral("Split Artist - Title"),
                      QStringLiteral("Split Title - Artist"), QStringLiteral("-"),
                      QStringLiteral("Identify (fingerprint)"), QStringLiteral("-"),
                      QStringLiteral("Copy to Similar"), QStringLiteral("-")})
             + tail},
        {"artist column, several rows", artistMulti,
         QStringList({QStringLiteral("Similar Names"), QStringLiteral("-"),
                      QStringLiteral("Identify (fingerprint)"), QStringLiteral("Save"),
                      QStringLiteral("Save and Remove"), QStringLiteral("-"), QStringLiteral("Copy to All"),
                      QStringLiteral("Copy to Brainz Album"), QStringLiteral("Remove user info"),
                      QStringLiteral("-"), QStringLiteral("Remove from view"), QStringLiteral("View only"),
                      QStringLiteral("-")})},
        {"another tab", otherTab, QStringList({QStringLiteral("Play"), QStringLiteral("-")}) + tail},
        {"not an audio file", picture, QStringList()},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Commands(FileListMenuItems(row, c.Context)), c.Expected) << c.What;

    // A fixed field of the row offers its release; pending changes offer the saves.
    row.State |= FixedBit(TRowField::Title) | SummaryBit(TRowField::Title);
    // The same context gave neither item in the table above, so both come from the row's bits. The
    // bits are set after that loop because they would change its expected menus.
    const QStringList fixed = Commands(FileListMenuItems(row, title));
    EXPECT_TRUE(fixed.contains(QStringLiteral("Remove user info")));
    EXPECT_TRUE(fixed.contains(QStringLiteral("Save and Remove")));
}

TEST(MultiFileCommands, CopyTargetsStopAtFiftyOne)
{
    QStringList subfolders;
    for (int i = 0; i < 60; ++i)
        subfolders.append(QStringLiteral("sub%1").arg(i));
    // Entries 0 to 2 lead from the root down to the selected folder and entry 3 is the separator.
    // Subfolder n then stands at 4 + n, so the last entry, 50, is sub46 and the other 13 are cut
    // off.
    const std::vector<TCopyTarget> targets = CopyMoveTargets(
        QStringLiteral("/home/user/Music"), QStringLiteral("/home/user/Music/A/B"), subfolders);
    ASSERT_EQ(targets.size(), 51u);
    EXPECT_EQ(targets[0].Path, u"/home/user/Music");
    // Only the caption is shortened; Path keeps the full folder for the command to use.
    EXPECT_EQ(targets[0].Caption, u"/ho../Music");
    EXPECT_EQ(targets[2].Path, u"/home/user/Music/A/B");
    EXPECT_EQ(targets[2].Caption, u"/ho../Music/A/B");
    EXPECT_TRUE(targets[3].Path.isEmpty()) << "the separator";
    EXPECT_EQ(targets[4].Caption, u"Music/sub0");
    EXPECT_EQ(targets[50].Path, u"/home/user/Music/sub46");

    // A selected folder outside the root adds the root alone.
    const std::vector<TCopyTarget> outside
        = CopyMoveTargets(QStringLiteral("/music"), QStringLiteral("/other"), {});
    ASSERT_EQ(outside.size(), 2u);
    EXPECT_EQ(outside[0].Path, u"/music");
}

TEST(MultiFileCommands, ACheckedRowLocksTheValuesItsSourcesProposed)
{
    TRowsFixture f;
    AddAlbum(f, 2);
    TFileRow& proposed = f.List.Row(0);
    // Two different kinds of proposal, one bit each, to show that either kind locks its field.
    proposed.State |= OtherSourceBit(TRowField::Title) | LookupBit(TRowField::Year);
    EXPECT_TRUE(LockRowSourceValues(proposed));
    EXPECT_TRUE(proposed.IsFixed(TRowField::Title));
    EXPECT_TRUE(proposed.IsFixed(TRowField::Year));
    EXPECT_FALSE(proposed.IsFixed(TRowField::Artist)) << "a field the sources left alone stays open";
    // The result tells whether a field was newly fixed, so a repeated call returns false.
    EXPECT_FALSE(LockRowSourceValues(proposed)) << "locked already";
    EXPECT_FALSE(LockRowSourceValues(f.List.Row(1))) << "nothing proposed, nothing locked";
    EXPECT_FALSE(f.List.Row(1).HasBits(kAllFixedBits));
}

TEST(MultiFileCommands, ReadOnlyFilesMadeWritable)
{
    QTemporaryDir dir;
    TRowsFixture f;
    const QString path = dir.filePath(QStringLiteral("ro.mp3"));
    {
        // The inner block closes the file before its mode is changed below.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Takes the write permission from everyone, the owner included.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    TFileRow& present = f.Add({path});
    present.FullPath = path;
    present.ReadOnly = true;
    // This file is never created, so its mode can't be changed: the row must stay read-only and be
    // absent from the result. `present` is used again after this Add, so a row has to keep its
    // address while the list grows.
    TFileRow& gone = f.Add({dir.filePath(QStringLiteral("gone.mp3"))});
    gone.ReadOnly = true;
    EXPECT_EQ(MakeRowsWritable(f.List), std::vector<int>({0}));
    EXPECT_FALSE(present.ReadOnly);
    EXPECT_TRUE(gone.ReadOnly);
    // Looks at the file on disk, as the row's flag alone would not prove the change.
    EXPECT_TRUE(QFileInfo(path).permissions() & QFile::WriteOwner);
    EXPECT_TRUE(ReadOnlyWarningText().endsWith(u"Do you want to make the files writeable ?"));
}
