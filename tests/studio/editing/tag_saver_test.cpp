/*
 * Runs whole saves on files in the fixture's folder and checks them on disk, in the rows and in
 * what the fake window and player recorded. AddFile makes a file with its row, Edit changes one
 * text of the row, and SaveChanges queues the writes; WaitForSaves has to come before the results
 * of a queued write are checked. The flags of SaveChanges are the Save and the Save All button, in
 * that order. Undo and redo go through the same queue and need the same wait. The last test leaves
 * files aside and polls a fake player.
 */
#include "studio/editing/tag_saver.h"
#include "tests/studio/editing/save_fixture.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

// Saving rows to their files: the written tags, renames and moves that never replace another
// file, undo and redo, cancel, and writes that fail.

using savefix::ReadTags;

TEST(TagSaver, SaveWritesEditsAndUndoRedoRestoreThem)
{
    TSaveFixture f;
    for (int i = 0; i < 3; ++i)
        f.AddFile(QStringLiteral("%1.mp3").arg(i), "Song", "Kites");
    for (int i = 0; i < 3; ++i)
        TSaveFixture::Edit(f.Rows.List.Row(i), kColArtist, QStringLiteral("Moths"));
    // The focus is on row 0 alone, but the save below is a Save All, so the three edited rows are
    // all written.
    f.Rows.List.Click(0);
    f.Saver.SaveChanges(false, true);
    ASSERT_TRUE(f.WaitForSaves());

    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("%1.mp3").arg(i);
        EXPECT_EQ(ReadTags(f.PathOf(name)).Artist(), u"Moths");
        // The audio is searched for anywhere in the file and not at a fixed offset, because an
        // ID3v2 tag in front of the frames moves them.
        EXPECT_TRUE(zv::test::readFile(f.PathOf(name)).contains(f.AudioOf(name))) << "audio bytes kept";
        const TFileRow& row = f.Rows.List.Row(i);
        EXPECT_EQ(row.Tag->Artist(), u"Moths") << "the row shows what was read back";
        EXPECT_FALSE(row.HasBits(kAllFixedBits)) << "a saved row has no pending marks";
    }
    // One entry for each written file. The undo below moves the three entries to the redo list and
    // the redo moves them back.
    EXPECT_EQ(f.Saver.UndoList().size(), 3u);
    EXPECT_TRUE(f.Window.Buttons.Undo);
    EXPECT_FALSE(f.Window.Buttons.Redo);
    EXPECT_TRUE(f.Window.Unwritten.empty());

    f.Saver.btnUndo2Click();
    // This has to be checked before the wait: the button is off only while the undo is pending,
    // and Save is on again once the work is done.
    EXPECT_FALSE(f.Window.Buttons.Save) << "no save while the undo runs";
    ASSERT_TRUE(f.WaitForSaves());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadTags(f.PathOf(QStringLiteral("%1.mp3").arg(i))).Artist(), u"Kites");
    EXPECT_TRUE(f.Saver.UndoList().empty());
    EXPECT_EQ(f.Saver.RedoList().size(), 3u);
    // The row's text is checked besides the file, so an undo that restored the disk but left the
    // list showing Moths would fail here.
    EXPECT_EQ(f.Rows.List.Row(1).Texts[kColArtist], u"Kites");

    f.Saver.btnRedo2Click();
    ASSERT_TRUE(f.WaitForSaves());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadTags(f.PathOf(QStringLiteral("%1.mp3").arg(i))).Artist(), u"Moths");
    EXPECT_EQ(f.Saver.UndoList().size(), 3u);
    EXPECT_TRUE(f.Saver.Buttons().Save);

    // A new save on the Edit Tags tab starts a new history.
    TSaveFixture::Edit(f.Rows.List.Row(0), kColTitle, QStringLiteral("Other"));
    f.Saver.btnSaveClick(true);
    ASSERT_TRUE(f.WaitForSaves());
    // One entry and not four: the three entries of the redo are gone, and only the new title can
    // be undone.
    EXPECT_EQ(f.Saver.UndoList().size(), 1u);
}

TEST(TagSaver, CommentOnlyEditIsSaved)
{
    TSaveFixture f;
    TFileRow& row = f.AddFile(QStringLiteral("a.mp3"), "Song", "Kites");
    f.Rows.List.Click(0);
    // No other text is touched, so the comment must start the save by itself. The undo entry at
    // the end shows that a write took place and not just a clearing of marks.
    TSaveFixture::Edit(row, kColComment, QStringLiteral("live"));
    f.Saver.SaveChanges(true, false);
    ASSERT_TRUE(f.WaitForSaves());
    EXPECT_EQ(ReadTags(f.PathOf(QStringLiteral("a.mp3"))).Comment(), u"live");
    EXPECT_EQ(f.Saver.UndoList().size(), 1u);
}

TEST(TagSaver, UnchangedRowsOnlyLoseTheirMarks)
{
    TSaveFixture f;
    TFileRow& row = f.AddFile(QStringLiteral("a.mp3"), "Song", "Kites");
    const QByteArray before = zv::test::readFile(f.PathOf(QStringLiteral("a.mp3")));
    f.Rows.List.Click(0);
    row.State |= FixedBit(TRowField::Artist);  // fixed to the value it already has
    f.Saver.SaveChanges(true, false);
    // Checked straight after the call, with no wait: a row whose texts equal its tag is settled
    // inside SaveChanges and never becomes a job.
    EXPECT_EQ(f.Saver.PendingCount(), 0);
    EXPECT_FALSE(row.HasBits(kAllFixedBits));
    // The row is repainted although nothing was written, because its pending marks have gone and
    // the view would still show them.
    EXPECT_EQ(f.Window.Repainted, std::vector<int>({0}));
    EXPECT_EQ(zv::test::readFile(f.PathOf(QStringLiteral("a.mp3"))), before);
}

TEST(TagSaver, RenameThenUndoKeepsTheNewName)
{
    TSaveFixture f;
    TFileRow& row = f.AddFile(QStringLiteral("a.mp3"), "Song", "Kites");
    f.Rows.List.Click(0);
    TSaveFixture::Edit(row, kColArtist, QStringLiteral("Moths"));
    // Artist and name are changed in one save, so the new tag has to end up in the file under its
    // new name, whichever step is done first.
    TSaveFixture::Edit(row, kColFileName, QStringLiteral("Moths - Song.mp3"));
    f.Saver.SaveChanges(true, false);
    ASSERT_TRUE(f.WaitForSaves());
    const QString renamed = f.PathOf(QStringLiteral("Moths - Song.mp3"));
    EXPECT_FALSE(QFileInfo::exists(f.PathOf(QStringLiteral("a.mp3"))));
    EXPECT_EQ(row.FullPath, renamed);
    EXPECT_EQ(f.Window.Renamed, std::vector<int>({0}));
    EXPECT_EQ(ReadTags(renamed).Artist(), u"Moths");

    // The file no longer exists under a.mp3, so the undo has to go by the renamed path. An undo
    // that used the path from before the save would fail to find the file or create a second one,
    // and the last two checks rule out both.
    f.Saver.btnUndo2Click();
    ASSERT_TRUE(f.WaitForSaves());
    EXPECT_EQ(ReadTags(renamed).Artist(), u"Kites") << "the old tags return under the new name";
    EXPECT_FALSE(QFileInfo::exists(f.PathOf(QStringLiteral("a.mp3"))));
}

// A rename or move that cannot be done leaves the file where it is under its name, its tags are
// written all the same, and the user is told which files kept their names and why.
TEST(TagSaver, AFailedRenameKeepsTheNameAndSavesTheTags)
{
    struct TCase {
        const char* Name;
        QString NewName;
        QString Reason;
        bool ReadOnlyFolder = false;
    };
    // Each name fails for its own reason, and the reason text is part of what is checked. The long
    // one has 296 + 4 = 300 characters, above the 255 bytes that common Unix file systems allow
    // for one name. The last one points into a folder that exists but has no write permission.
    const TCase cases[] = {
        {"existingName", QStringLiteral("b.mp3"), QStringLiteral("a file of that name exists")},
        {"escape", QStringLiteral("../escape.mp3"), QStringLiteral("the name leads out of the folder")},
        {"tooLong", QString(296, u'x') + QStringLiteral(".mp3"), QStringLiteral("the name is too long")},
        {"readOnlyFolder", QStringLiteral("locked/a.mp3"), QStringLiteral("the folder cannot be written"),
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.ReadOnlyFolder && ::geteuid() == 0)
            continue;  // the superuser writes into any folder
        TSaveFixture f;
        TFileRow& row = f.AddFile(QStringLiteral("a.mp3"), "Song", "Kites");
        f.AddFile(QStringLiteral("b.mp3"), "Other", "Moths");
        // Kept for comparison in each case, as b.mp3 is the file a careless rename would replace
        // in the first one.
        const QByteArray bBefore = zv::test::readFile(f.PathOf(QStringLiteral("b.mp3")));
        if (c.ReadOnlyFolder) {
            ASSERT_TRUE(QDir(f.Dir.path()).mkpath(QStringLiteral("locked")));
            // Read and execute without write: the folder can be entered and listed, but no new
            // entry can be made in it, which is just what the move needs.
            QFile::setPermissions(f.PathOf(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
        }
        f.Rows.List.Click(0);
        TSaveFixture::Edit(row, kColArtist, QStringLiteral("Changed"));
        TSaveFixture::Edit(row, kColFileName, c.NewName);
        f.Saver.SaveChanges(true, false);
        ASSERT_TRUE(f.WaitForSaves());
        const QString old = f.PathOf(QStringLiteral("a.mp3"));
        EXPECT_EQ(row.FullPath, old);
        EXPECT_EQ(ReadTags(old).Artist(), u"Changed") << "the tags are saved under the old name";
        EXPECT_TRUE(zv::test::readFile(old).contains(f.AudioOf(QStringLiteral("a.mp3"))));
        EXPECT_EQ(zv::test::readFile(f.PathOf(QStringLiteral("b.mp3"))), bBefore);
        // Looks in the parent of the test's folder, where "../escape.mp3" would land.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(f.Dir.path()).dir().filePath(QStringLiteral("escape.mp3"))));
        // The tags were written, so the save counts as done and can be undone, although the rename
        // was refused.
        EXPECT_EQ(f.Saver.UndoList().size(), 1u);
        // One message with one line for the file: its full old path, a colon, the wanted name and
        // the reason in brackets, such as "b.mp3 (a file of that name exists)" after the path of
        // a.mp3.
        EXPECT_EQ(f.Window.KeptNames,
                  std::vector<QStringList>({{old + QStringLiteral(": ") + c.NewName + QStringLiteral(" (")
                                             + c.Reason + QStringLiteral(")")}}))
            << "the user is told which file kept its name and why";
        // Gives the write permission back before the fixture is destroyed at the end of this
        // round, so its cleanup does not meet a locked folder.
        if (c.ReadOnlyFolder)
            QFile::setPermissions(f.PathOf(QStringLiteral("locked")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST(TagSaver, TwoRowsRenamedToOneNameKeepTheSecondFilesName)
{
    TSaveFixture f;
    // This reference is used again after the next AddFile, so the test relies on rows staying
    // where they are in memory when the list grows.
    TFileRow& first = f.AddFile(QStringLiteral("a.mp3"), "Song", "Kites");
    TFileRow& second = f.AddFile(QStringLiteral("b.mp3"), "Other", "Kites");
    // The clash does not exist when the save starts, since there is no same.mp3 yet. It appears
    // only when the first row has been renamed, so checking the names once before the save would
    // miss it.
    for (TFileRow* row : {&first, &second}) {
        TSaveFixture::Edit(*row, kColArtist, QStringLiteral("Moths"));
        TSaveFixture::Edit(*row, kColFileName, QStringLiteral("same.mp3"));
    }
    f.Rows.List.Click(0);
    f.Saver.SaveChanges(false, true);
    ASSERT_TRUE(f.WaitForSaves());
    EXPECT_EQ(first.FullPath, f.PathOf(QStringLiteral("same.mp3")));
    EXPECT_EQ(second.FullPath, f.PathOf(QStringLiteral("b.mp3")));
    // The titles were left alone and differ, so they tell which file is which; the artist is the
    // same in both after the edit and could not.
    EXPECT_EQ(ReadTags(first.FullPath).Title(), u"Song");
    EXPECT_EQ(ReadTags(second.FullPath).Title(), u"Other") << "neither file replaced the other";
    EXPECT_EQ(ReadTags(first.FullPath).Artist(), u"Moths");
    EXPECT_EQ(ReadTags(second.FullPath).Artist(), u"Moths");
    // Both rows were written, so there are two entries, even though one of them kept its name.
    EXPECT_EQ(f.Saver.UndoList().size(), 2u);
    EXPECT_EQ(f.Window.KeptNames,
              std::vector<QStringList>({{f.PathOf(QStringLiteral("b.mp3"))
                                         + QStringLiteral(": same.mp3 (a file of that name exists)")}}));
}

// A rename inside the folder is refused when the name is taken, but a move into another folder
// looks for a free name: Kites/Song.mp3 is occupied, so the file becomes Kites/Song(1).mp3.
TEST(TagSaver, MoveOntoAnExistingNameKeepsBothFiles)
{
    TSaveFixture f;
    TFileRow& row = f.AddFile(QStringLiteral("a.mp3"), "Song", "Kites");
    ASSERT_TRUE(QDir(f.Dir.path()).mkpath(QStringLiteral("Kites")));
    // The occupant is a whole MP3 with tags and audio of its own and is compared byte for byte
    // later, so even a tag written to the wrong one of the two files would show.
    const QByteArray occupant = savefix::Mp3Bytes(savefix::AudioFrames(99), "Occupant", "Someone", "Else");
    const QString taken = f.PathOf(QStringLiteral("Kites/Song.mp3"));
    {
        // The block ends the life of this QFile, which closes it, so the bytes are on disk before
        // the save looks at the folder.
        QFile file(taken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(occupant);
    }
    f.Rows.List.Click(0);
    TSaveFixture::Edit(row, kColArtist, QStringLiteral("Kites2"));
    TSaveFixture::Edit(row, kColFileName, QStringLiteral("Kites/Song.mp3"));
    f.Saver.SaveChanges(true, false);
    ASSERT_TRUE(f.WaitForSaves());
    EXPECT_EQ(zv::test::readFile(taken), occupant) << "the file already there is untouched";
    const QString moved = f.PathOf(QStringLiteral("Kites/Song(1).mp3"));
    ASSERT_TRUE(QFileInfo::exists(moved));
    EXPECT_EQ(ReadTags(moved).Artist(), u"Kites2") << "the tags went to the moved file";
    // AudioOf still goes by the name the file was added under. Finding those frames at the new
    // place shows that the file itself was moved and not just its tags written there.
    EXPECT_TRUE(zv::test::readFile(moved).contains(f.AudioOf(QStringLiteral("a.mp3"))));
    EXPECT_EQ(f.Window.Removed, std::vector<std::vector<int>>({{0}})) << "a moved row leaves the view";
}

TEST(TagSaver, MovesStayBelowTheirBaseFolder)
{
    TSaveFixture f;
    TFileRow& row = f.AddFile(QStringLiteral("a.mp3"), "Song", "Kites");
    const QByteArray before = zv::test::readFile(f.PathOf(QStringLiteral("a.mp3")));
    f.Rows.List.Click(0);
    // A folder name of this test's own, so that nothing else on the machine can stand there.
    const QString outside
        = QStringLiteral("../../") + QFileInfo(f.Dir.path()).fileName() + QStringLiteral("-x");
    TSaveFixture::Edit(row, kColArtist, QStringLiteral("x"));
    // The name climbs two folders: from a test folder /tmp/abc it would lead to /abc-x/a.mp3.
    TSaveFixture::Edit(row, kColFileName, outside + QStringLiteral("/a.mp3"));
    f.Saver.SaveChanges(true, false);
    ASSERT_TRUE(f.WaitForSaves());
    EXPECT_EQ(row.FullPath, f.PathOf(QStringLiteral("a.mp3")));
    // Checks for the folder and not only for the file, so making the target folder first and
    // refusing the move afterwards would fail too.
    EXPECT_FALSE(QFileInfo::exists(QDir(f.Dir.path()).absoluteFilePath(outside)));
    EXPECT_NE(zv::test::readFile(f.PathOf(QStringLiteral("a.mp3"))), before) << "its tags are saved in place";
    EXPECT_EQ(ReadTags(f.PathOf(QStringLiteral("a.mp3"))).Artist(), u"x");
}

TEST(TagSaver, ANameWithoutTheBasePrefixMovesBelowTheTreeFolder)
{
    // The row was named before the base folder was chosen: its name carries no prefix, so
    // cutting the prefix's length off it would move the file into a folder nobody asked for.
    TSaveFixture f;
    ASSERT_TRUE(QDir(f.Dir.path()).mkpath(QStringLiteral("sorted")));
    TFileRow& row = f.AddFile(QStringLiteral("a.mp3"), "Song", "Kites");
    f.Saver.Options.NewBaseFolder = true;
    f.Saver.Options.BaseFolder = f.PathOf(QStringLiteral("sorted"));
    f.Saver.Options.BasePrefix = QStringLiteral("pre/");
    f.Rows.List.Click(0);
    // No tag text is edited; the changed name alone is enough to start the save and move the file.
    TSaveFixture::Edit(row, kColFileName, QStringLiteral("Kites/a.mp3"));
    f.Saver.SaveChanges(true, false);
    ASSERT_TRUE(f.WaitForSaves());
    EXPECT_TRUE(QFileInfo::exists(f.PathOf(QStringLiteral("Kites/a.mp3"))));
    // Cutting the four characters of "pre/" off "Kites/a.mp3" would leave "s/a.mp3", so a folder
    // named s below the base folder is the trace such a cut would leave.
    EXPECT_FALSE(QDir(f.PathOf(QStringLiteral("sorted"))).exists(QStringLiteral("s")));
}

TEST(TagSaver, EmptiedFolderGoesToTheTrashWithItsOtherFiles)
{
    TSaveFixture f;
    ASSERT_TRUE(QDir(f.Dir.path()).mkpath(QStringLiteral("album")));
    ASSERT_TRUE(QDir(f.Dir.path()).mkpath(QStringLiteral("sorted")));
    const QString album = f.PathOf(QStringLiteral("album"));
    // The shown folder and the tree folder are both the album, the folder about to be emptied, so
    // the window is left standing on a path that goes away.
    f.Window.Folder = album;
    f.Window.Tree = album;
    TFileRow& row = f.AddFile(QStringLiteral("album/a.mp3"), "Song", "Kites");
    {
        QFile cover(f.PathOf(QStringLiteral("album/cover.jpg")));
        ASSERT_TRUE(cover.open(QIODevice::WriteOnly));
        cover.write("jpeg");
    }
    // MoveNonAudio sends cover.jpg after the song, and DeleteEmptyFolder lets the album go once
    // nothing is left in it. The checks below need both.
    f.Saver.Options.MoveNonAudio = true;
    f.Saver.Options.DeleteEmptyFolder = true;
    f.Saver.Options.NewBaseFolder = true;
    f.Saver.Options.BaseFolder = f.PathOf(QStringLiteral("sorted"));
    f.Saver.Options.BasePrefix = QStringLiteral("pre/");
    f.Rows.List.Click(0);
    // Here the name does carry the prefix: "pre/" is cut off and the rest is put below the base
    // folder, so pre/Kites/a.mp3 ends up as sorted/Kites/a.mp3.
    TSaveFixture::Edit(row, kColFileName, QStringLiteral("pre/Kites/a.mp3"));
    f.Saver.SaveChanges(true, false);
    ASSERT_TRUE(f.WaitForSaves());
    EXPECT_TRUE(QFileInfo::exists(f.PathOf(QStringLiteral("sorted/Kites/a.mp3"))));
    EXPECT_TRUE(QFileInfo::exists(f.PathOf(QStringLiteral("sorted/Kites/cover.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(album)) << "the emptied folder went to the trash";
    // The album no longer exists, so the tree is sent to its parent folder.
    EXPECT_EQ(f.Window.TreeSelected, QStringList({f.Dir.path()}));
}

TEST(TagSaver, FailedWritesAreToldOnceAndNotRecorded)
{
    TSaveFixture f;
    // One good file stands among three that fail in different ways: one vanishes, one has a type
    // that cannot be written and one is damaged. The good one must be saved regardless.
    TFileRow& good = f.AddFile(QStringLiteral("a.mp3"), "Song", "Kites");
    TFileRow& gone = f.AddFile(QStringLiteral("b.mp3"), "Song", "Kites");
    // FLAC tags cannot be written yet.
    TFileRow& locked = f.AddFile(QStringLiteral("c.flac"), "Song", "Kites");
    const QByteArray flacBefore = zv::test::readFile(locked.FullPath);
    // A damaged MP3 file: neither frames nor tags.
    TFileRow& damaged = f.AddFile(QStringLiteral("d.mp3"), "Song", "Kites");
    const QByteArray garbage(40000, '\x01');
    zv::test::writeAll(damaged.FullPath, garbage);
    // The row was added with a good MP3, so its tag has to be read again after the file is
    // overwritten; otherwise the row would go on describing the file that was there before.
    damaged.Tag = std::make_unique<TMP3Tag>();
    damaged.Tag->LoadFromFile(damaged.FullPath);
    for (TFileRow* row : {&good, &gone, &locked, &damaged})
        TSaveFixture::Edit(*row, kColArtist, QStringLiteral("Moths"));
    // The file disappears while its job waits: the player hook runs between queueing and writing.
    f.Player.File = gone.FullPath;
    f.Player.Playing = true;
    f.Player.OnStop = [&gone] { QFile::remove(gone.FullPath); };
    // The hook depends on this. A rewrite of the tag in place lets the player play on, so OnStop
    // might never be called and b.mp3 would still be there to be written.
    f.Saver.Options.Versions.V2
        = TTagWriteChoice::Always;  // every write adds a tag: the player lets go first
    f.Rows.List.Click(0);
    f.Saver.SaveChanges(false, true);
    ASSERT_TRUE(f.WaitForSaves());

    EXPECT_EQ(ReadTags(good.FullPath).Artist(), u"Moths");
    // An ASSERT, because front() on an empty vector in the next step would be undefined.
    ASSERT_EQ(f.Window.Unwritten.size(), 1u) << "told once";
    QStringList told = f.Window.Unwritten.front();
    // The test does not depend on the order in which the failures came in. The paths share one
    // folder, so sorting puts b, c and d in the expected order.
    told.sort();
    EXPECT_EQ(told, QStringList({gone.FullPath, locked.FullPath, damaged.FullPath}));
    EXPECT_EQ(f.Saver.UndoList().size(), 1u) << "only the written file can be undone";
    EXPECT_EQ(locked.Texts[kColArtist], ReadTags(locked.FullPath).Artist())
        << "the row shows what is on disk";
    // The marks go even though the write failed: the row was read back from the file, so no edit
    // is pending on it any more.
    EXPECT_FALSE(locked.HasBits(kAllFixedBits));
    EXPECT_EQ(zv::test::readFile(locked.FullPath), flacBefore);
    EXPECT_EQ(zv::test::readFile(damaged.FullPath), garbage);
}

// How many files are written before the cancel is left open, from none to all 40. The test counts
// them on disk and holds the undo list and the Undo button against that count, so it does not
// depend on timing.
TEST(TagSaver, CancelRecordsWhatWasWritten)
{
    TSaveFixture f;
    constexpr int kRows = 40;
    for (int i = 0; i < kRows; ++i)
        f.AddFile(QStringLiteral("%1.mp3").arg(i), "Song", "Kites");
    for (int i = 0; i < kRows; ++i)
        TSaveFixture::Edit(f.Rows.List.Row(i), kColArtist, QStringLiteral("Moths"));
    f.Rows.List.Click(0);
    f.Saver.SaveChanges(false, true);
    // Checked right after queueing, since Cancel is offered only while a save is running.
    EXPECT_TRUE(f.Window.Buttons.Cancel);
    f.Saver.btnCancelSave2Click();
    // Nothing is pending when the cancel returns, so the files can be read below without a wait.
    EXPECT_EQ(f.Saver.PendingCount(), 0);
    EXPECT_FALSE(f.Window.Buttons.Cancel);
    EXPECT_TRUE(f.Window.Buttons.Save);

    size_t written = 0;
    for (int i = 0; i < kRows; ++i) {
        const QString artist = ReadTags(f.PathOf(QStringLiteral("%1.mp3").arg(i))).Artist();
        // Each file must read as wholly old or wholly new; any other artist would mean that the
        // cancel had cut a write short.
        EXPECT_TRUE(artist == u"Moths" || artist == u"Kites");
        written += artist == u"Moths" ? 1 : 0;
    }
    EXPECT_EQ(f.Saver.UndoList().size(), written) << "every written file and only those can be undone";
    EXPECT_EQ(f.Window.Buttons.Undo, written > 0);
    // Nothing arrives late after the cancel.
    f.WaitForSaves();
    // The count was taken before this last wait, so an entry added by a late result would show up
    // as a difference.
    EXPECT_EQ(f.Saver.UndoList().size(), written);
}

TEST(TagSaver, PlayerStopsBeforeItsFileIsWritten)
{
    TSaveFixture f;
    TFileRow& row = f.AddFile(QStringLiteral("a.mp3"), "Song", "Kites");
    f.Player.File = row.FullPath;
    f.Player.Playing = true;
    QString artistAtStop;
    // Runs at the moment the player is stopped and reads the file as it is then. The artist Moths
    // shows that the first save was on disk, and a title that is not yet the 40 letters shows that
    // the second write had not begun.
    f.Player.OnStop = [&] {
        artistAtStop = ReadTags(row.FullPath).Artist();
        EXPECT_NE(ReadTags(row.FullPath).Title(), QString(40, u't')) << "stopped before the write";
    };
    f.Rows.List.Click(0);
    // Rewriting the ID3v1 record the file has keeps the file as it is: the player plays on.
    TSaveFixture::Edit(row, kColArtist, QStringLiteral("Moths"));
    f.Saver.SaveChanges(true, false);
    ASSERT_TRUE(f.WaitForSaves());
    EXPECT_FALSE(f.Player.Stopped);
    EXPECT_EQ(ReadTags(row.FullPath).Artist(), u"Moths");
    // A title too long for ID3v1 adds an ID3v2 tag: the player stops before the write.
    TSaveFixture::Edit(row, kColTitle, QString(40, u't'));
    f.Saver.SaveChanges(true, false);
    ASSERT_TRUE(f.WaitForSaves());
    EXPECT_TRUE(f.Player.Stopped);
    // The first save did not stop the player, so this value can only come from the stop of the
    // second save.
    EXPECT_EQ(artistAtStop, u"Moths");
    EXPECT_EQ(ReadTags(row.FullPath).Title(), QString(40, u't'));
}

TEST(StopIfPlaying, StopsOnlyThatFileAndWaitsBounded)
{
    struct TCase {
        const char* What;
        QString Playing;
        int StopsAfterPolls;
        bool Stopped;
        int Sleeps;
        bool Result;
    };
    const QString path = QStringLiteral("/music/a.mp3");
    // StopsAfterPolls is how many waits the player outlasts, with -1 for one that does not stop. A
    // true result means that the file is free to be written; when another file plays it comes
    // without a stop and without a sleep.
    const TCase cases[] = {
        {"another file plays", QStringLiteral("/music/b.mp3"), 0, false, 0, true},
        {"same name in another case is another file", QStringLiteral("/music/A.mp3"), 0, false, 0, true},
        {"stops at once", path, 0, true, 0, true},
        {"stops after three polls", path, 3, true, 3, true},
        {"never stops: gives up after the bound", path, -1, true, 10, false},
    };
    for (const TCase& c : cases) {
        TFakePlayer player;
        player.File = c.Playing;
        player.Playing = true;
        player.StopsAfterPolls = c.StopsAfterPolls;
        int sleeps = 0;
        // The sleep is handed in, so no real time passes. A wait of 100 ms counts as 1 and any
        // other length as 1000, which would spoil the count. With a bound of 1000 ms that makes
        // 1000 / 100 = 10 waits before giving up, as the last case expects.
        EXPECT_EQ(StopIfPlaying(
                      player, path, [&sleeps](int ms) { sleeps += ms == 100 ? 1 : 1000; }, 1000),
                  c.Result)
            << c.What;
        EXPECT_EQ(player.Stopped, c.Stopped) << c.What;
        EXPECT_EQ(sleeps, c.Sleeps) << c.What;
    }
}
