/*
 * Checks a lyrics store both through its lookups and byte for byte in its file. An entry is one
 * line: a lower-case key, the byte 0x1F, records that each close with 0x1F, then CRLF. Song
 * records read track|title|text under a key joined from artist and album, while an artist's text
 * sits under name[text] together with a day number. The tests fill a TLyrics with SetLyrics, or
 * with writeStore and LoadFromFile, then save and compare raw bytes or look the song up again. The
 * filter path, the data folder and the global store are process-wide state, so what a test sets
 * there must be undone.
 */
#include "online/lyrics/lyrics_store.h"

#include "foundation/process/environment.h"
#include "tags/toolkit/track_file_info.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The defaults put every song into the entry "ab", so tests that vary only track and title work on
// records of one album.
TTrackFileInfo track(const QString& trackText, const QString& title,
                     const QString& artist = QStringLiteral("A"), const QString& album = QStringLiteral("B"))
{
    TTrackFileInfo info;
    info.SetTrackText(trackText);
    info.SetTitle(title);
    info.SetArtist(artist);
    info.SetAlbum(album);
    return info;
}

// Counts days from 30 December 1899, the numbering that artist texts are stamped with: 31 December
// 1899 gives 1 and 15 March 2023 gives 45000.
int todayNumber()
{
    return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

// Gives each test a folder of its own, named by a fresh UUID, so that stores, backups and copies
// of different tests cannot meet.
class LyricsStoreTest : public testing::Test {
protected:
    LyricsStoreTest()
        : folder_(zv::test::TempEnv::root() + QStringLiteral("/lyrics-")
                  + QUuid::createUuid().toString(QUuid::WithoutBraces)),
          file_(folder_ + QStringLiteral("/Lyrics.mpc"))
    {
        QDir().mkpath(folder_);
    }
    ~LyricsStoreTest() override
    {
        // The filter path is a global; left set, it would strip lines from the lyrics that later
        // tests read.
        gLyricsFilterFile.clear();
        QDir(folder_).removeRecursively();
    }

    void writeStore(const QByteArray& bytes)
    {
        // A failed ASSERT here leaves only this helper, not the calling test. The bytes reach the
        // disk when the QFile closes at the end of the scope, so a test may load right after the
        // call.
        QFile file(file_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString folder_;
    QString file_;
};

TEST_F(LyricsStoreTest, SongEntryHasThePartsBytes)
{
    TLyrics store(true);
    store.SetLyrics(track(QStringLiteral("03"), QStringLiteral("Song")),
                    QStringLiteral("Line one.\r\nLine two"));
    ASSERT_TRUE(store.SaveToFile(file_));
    // Artist A and album B give the key "ab", and the title is lower-cased while the text keeps
    // its case. The CRLF inside the text is stored as 0x1D 0x1A, which leaves a real CRLF to mean
    // the end of an entry. The literal is split after \x1F because a hex escape swallows all hex
    // digits that follow, here the 03.
    EXPECT_EQ(zv::test::readFile(file_),
              "ab\x1F"
              "03|song|Line one.\x1D\x1ALine two\x1F\r\n");
}

TEST_F(LyricsStoreTest, RecordsOfAnAlbumStaySortedAndAreReplacedOneByOne)
{
    TLyrics store(true);
    // Track 05 goes in before 01 to show the sorting, and its second call must replace the first
    // text instead of adding a third record.
    store.SetLyrics(track(QStringLiteral("05"), QStringLiteral("Later")), QStringLiteral("five"));
    store.SetLyrics(track(QStringLiteral("01"), QStringLiteral("First")), QStringLiteral("one"));
    store.SetLyrics(track(QStringLiteral("05"), QStringLiteral("Later")), QStringLiteral("five again"));
    ASSERT_TRUE(store.SaveToFile(file_));
    EXPECT_EQ(zv::test::readFile(file_),
              "ab\x1F"
              "01|first|one\x1F"
              "05|later|five again\x1F\r\n");
}

TEST_F(LyricsStoreTest, RemovingTheOnlyRecordRemovesTheEntry)
{
    TLyrics store(true);
    store.SetLyrics(track(QStringLiteral("01"), QStringLiteral("Gone")), QStringLiteral("text"));
    // A second entry under another key stays behind, so the save still has something to write once
    // "ab" is gone.
    store.AddArtistText(QStringLiteral("Other"), QStringLiteral("bio"), true);
    // An empty text deletes the record, and an entry left without records goes with it.
    store.SetLyrics(track(QStringLiteral("01"), QStringLiteral("Gone")), {});
    EXPECT_FALSE(store.HasLyrics(track(QStringLiteral("01"), QStringLiteral("Gone"))));
    ASSERT_TRUE(store.SaveToFile(file_));
    EXPECT_FALSE(zv::test::readFile(file_).contains("ab\x1F"));
}

TEST_F(LyricsStoreTest, HandMadeFileMakesTheRoundTrip)
{
    // Besides two regular entries, this holds a second "ab" line with an empty track field and a
    // line without any 0x1F. Both must survive loading and saving, in their old places.
    const QByteArray bytes = "ab\x1F"
                             "01|one|First\x1D\x1Aline\x1F"
                             "02|two|[Instrumental]\x1F\r\n"
                             "queen[text]\x1F"
                             "1|1|45000|A band\x1D\x1A"
                             "from London\x1F\r\n"
                             "ab\x1F|song|text\x1F\r\n"
                             "no separator here\r\n";
    writeStore(bytes);
    TLyrics store(true);
    ASSERT_TRUE(store.LoadFromFile(file_));
    EXPECT_EQ(store.GetLyrics(track(QStringLiteral("01"), QStringLiteral("One")), true),
              QStringLiteral("First\r\nline"));
    EXPECT_TRUE(store.IsInstrumental(track(QStringLiteral("02"), QStringLiteral("Two"))));
    EXPECT_FALSE(store.IsInstrumental(track(QStringLiteral("01"), QStringLiteral("One"))));
    int date = 0;
    EXPECT_EQ(store.GetArtistText(QStringLiteral("Queen"), date, false),
              QStringLiteral("A band\r\nfrom London"));
    // The third field of the artist record comes back through the date argument.
    EXPECT_EQ(date, 45000);
    const QString copy = folder_ + QStringLiteral("/Copy.mpc");
    // Nothing was changed since loading, yet a save under a different name still writes; only a
    // save onto the loaded file is skipped when unmodified.
    ASSERT_TRUE(store.SaveToFile(copy));
    EXPECT_EQ(zv::test::readFile(copy), bytes);
}

TEST_F(LyricsStoreTest, LineWhoseValueBeginsWithABarIsKeptButNeverFound)
{
    writeStore("ab\x1F|song|text\x1F\r\n");
    TLyrics store(true);
    ASSERT_TRUE(store.LoadFromFile(file_));
    // An empty track and the title Song would spell the same "|song|" prefix, but the lookup must
    // still report nothing.
    EXPECT_FALSE(store.HasLyrics(track(QString(), QStringLiteral("Song"))));
    // An unrelated song marks the store as modified; without it SaveToFile() would write nothing
    // and the check on the kept line would prove little.
    store.SetLyrics(
        track(QStringLiteral("09"), QStringLiteral("Other"), QStringLiteral("x"), QStringLiteral("y")),
        QStringLiteral("new"));
    ASSERT_TRUE(store.SaveToFile());
    EXPECT_TRUE(zv::test::readFile(file_).startsWith("ab\x1F|song|text\x1F\r\n"));
}

TEST_F(LyricsStoreTest, ControlBytesNeverSplitARecord)
{
    TLyrics store(true);
    const TTrackFileInfo song = track(QStringLiteral("01"), QStringLiteral("Odd"));
    // 0x1F, 0x01 and a lone 0x1D are dropped, the tab stays and CRLF turns into the stored pair,
    // so the text cannot contain a byte that ends a record. The pieces are separate literals since
    // b, c, e and f are hex digits.
    store.SetLyrics(song,
                    QStringLiteral("a\x1F"
                                   "b\x01"
                                   "c\td\x1D"
                                   "e\r\nf"));
    ASSERT_TRUE(store.SaveToFile(file_));
    EXPECT_EQ(zv::test::readFile(file_),
              "ab\x1F"
              "01|odd|abc\tde\x1D\x1A"
              "f\x1F\r\n");
    TLyrics loaded(true);
    ASSERT_TRUE(loaded.LoadFromFile(file_));
    EXPECT_EQ(loaded.GetLyrics(song, true), QStringLiteral("abc\tde\r\nf"));
}

TEST_F(LyricsStoreTest, FilterRemovesItsLinesUnlessRaw)
{
    gLyricsFilterFile
        = zv::test::writeFile(QStringLiteral("LyricsFilter.txt"), "Lyrics from example.org\r\n");
    writeStore("ab\x1F"
               "01|one|Words\x1D\x1ALyrics from example.org\x1F\r\n");
    TLyrics store(true);
    ASSERT_TRUE(store.LoadFromFile(file_));
    const TTrackFileInfo song = track(QStringLiteral("01"), QStringLiteral("One"));
    // The filtered line disappears but the break before it remains, hence the trailing CRLF.
    EXPECT_EQ(store.GetLyrics(song, false), QStringLiteral("Words\r\n"));
    EXPECT_EQ(store.GetLyrics(song, true), QStringLiteral("Words\r\nLyrics from example.org"));
    QStringList lines;
    // What follows that last break is empty and does not count as a line, so the result is 1 and
    // not 2.
    EXPECT_EQ(store.GetLyricsLines(song, lines, false), 1);
}

TEST_F(LyricsStoreTest, EmptyFilterReturnsTheStoredText)
{
    // A filter file that exists but has no lines must leave the text unchanged. The bytes C3 A4
    // are UTF-8 for one letter, so this also pins the encoding the store is read with.
    gLyricsFilterFile = zv::test::writeFile(QStringLiteral("EmptyFilter.txt"), "");
    writeStore("ab\x1F"
               "01|one|\xC3\xA4 words\x1F\r\n");
    TLyrics store(true);
    ASSERT_TRUE(store.LoadFromFile(file_));
    EXPECT_EQ(store.GetLyrics(track(QStringLiteral("01"), QStringLiteral("One")), false),
              QStringLiteral("\u00e4 words"));
}

TEST_F(LyricsStoreTest, ArtistTextIsAppendedAfterTheSeparatorUnlessReplaced)
{
    TLyrics store(true);
    // The last argument chooses between replacing (true) and appending (false). Appending to an
    // artist without text writes no separator, so it shows up only between the two texts.
    store.AddArtistText(QStringLiteral("Abba"), QStringLiteral("first"), false);
    store.AddArtistText(QStringLiteral("Abba"), QStringLiteral("second"), false);
    int date = 0;
    // Names are matched without regard to case: ABBA and abba both find what was stored for Abba.
    EXPECT_EQ(store.GetArtistText(QStringLiteral("ABBA"), date, false),
              QStringLiteral("first\r\n\r\n--- next entry ---\r\n\r\nsecond"));
    EXPECT_EQ(date, todayNumber());
    store.AddArtistText(QStringLiteral("Abba"), QStringLiteral("only"), true);
    EXPECT_EQ(store.GetArtistText(QStringLiteral("abba"), date, false), QStringLiteral("only"));
}

TEST_F(LyricsStoreTest, SearchResultGetsBlanksAfterMarks)
{
    TLyrics store(true);
    auto info = TLyricsSearchInfo::CreateForTrack(nullptr, track(QStringLiteral("02"), QStringLiteral("Two")),
                                                  true, true);
    // A blank goes in after a mark unless a blank, tab or line feed follows. The carriage return
    // is not among these, which is why "end." gains a blank before CRLF while "yes." before a bare
    // line feed does not.
    store.StoreSearchResult(*info, QStringLiteral("Hi.There,you!ok?yes.\nNext. line,\tend.\r\nLast"));
    EXPECT_EQ(store.GetLyrics(track(QStringLiteral("02"), QStringLiteral("Two")), true),
              QStringLiteral("Hi. There, you! ok? yes.\nNext. line,\tend. \r\nLast"));
    EXPECT_FALSE(store.IsRequestInstrumental(*info));
}

TEST_F(LyricsStoreTest, LyricsMoveWithTheTags)
{
    TLyrics store(true);
    const TTrackFileInfo before = track(QStringLiteral("01"), QStringLiteral("Old title"));
    // Title and artist both change, so the words must move to another entry, from "ab" to "cb",
    // and not merely to another record.
    const TTrackFileInfo after
        = track(QStringLiteral("01"), QStringLiteral("New title"), QStringLiteral("C"));
    store.SetLyrics(before, QStringLiteral("words"));
    store.MoveLyrics(before, after);
    EXPECT_FALSE(store.HasLyrics(before));
    EXPECT_EQ(store.GetLyrics(after, true), QStringLiteral("words"));
}

TEST_F(LyricsStoreTest, StoredTextDecodes)
{
    // A raw carriage return becomes a blank, then 0x1D becomes a carriage return and 0x1A a line
    // feed. The real return must not be confused with the one made from 0x1D.
    EXPECT_EQ(DecodeStoreText(QStringLiteral("a\r\x1D"
                                             "b it&#039;s\x1A")),
              QStringLiteral("a \rb it's\n"));
}

TEST_F(LyricsStoreTest, NothingIsSavedWhenUnmodified)
{
    TLyrics store(true);
    EXPECT_FALSE(store.SaveToFile());
    writeStore("ab\x1F"
               "01|one|x\x1F\r\n");
    ASSERT_TRUE(store.LoadFromFile(file_));
    const QDateTime written = QFileInfo(file_).lastModified();
    EXPECT_FALSE(store.SaveToFile());
    // This spells only the file name in upper case, LYRICS.MPC in the same folder. It has to count
    // as the loaded file, since a store that took it for a new name would write it.
    EXPECT_FALSE(store.SaveToFile(file_.toUpper().replace(folder_.toUpper(), folder_)));
    EXPECT_EQ(QFileInfo(file_).lastModified(), written);
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("/Lyrics.bk1")));
}

TEST_F(LyricsStoreTest, SaveKeepsADailyBackupAndReplacesTheFileWhole)
{
    writeStore("ab\x1F"
               "01|one|old\x1F\r\n");
    const QString link = folder_ + QStringLiteral("/old-link");
    // A hard link shares the file's data, so a save that overwrote in place would show the new
    // text through the link as well.
    ASSERT_EQ(::link(QFile::encodeName(file_).constData(), QFile::encodeName(link).constData()), 0);
    TLyrics store(true);
    ASSERT_TRUE(store.LoadFromFile(file_));
    store.SetLyrics(track(QStringLiteral("01"), QStringLiteral("One")), QStringLiteral("new"));
    ASSERT_TRUE(store.SaveToFile());
    EXPECT_EQ(zv::test::readFile(file_),
              "ab\x1F"
              "01|one|new\x1F\r\n");
    EXPECT_EQ(zv::test::readFile(folder_ + QStringLiteral("/Lyrics.bk1")),
              "ab\x1F"
              "01|one|old\x1F\r\n");
    // A new file was put in place: the old one lives on under its other name.
    EXPECT_EQ(zv::test::readFile(link),
              "ab\x1F"
              "01|one|old\x1F\r\n");
    EXPECT_FALSE(store.Modified());
    // The three are the store, its backup and the link. Hidden files are counted too, so a
    // temporary file left over from saving would be noticed.
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(LyricsStoreTest, DisabledStoreKeepsNothing)
{
    writeStore("ab\x1F"
               "01|one|x\x1F\r\n");
    TLyrics store(false);
    // The file is valid, so the refusal comes from the false passed to the constructor.
    EXPECT_FALSE(store.LoadFromFile(file_));
    store.SetLyrics(track(QStringLiteral("01"), QStringLiteral("One")), QStringLiteral("y"));
    EXPECT_FALSE(store.HasLyrics(track(QStringLiteral("01"), QStringLiteral("One"))));
    EXPECT_FALSE(store.SaveToFile(file_));
}

TEST_F(LyricsStoreTest, GlobalStoreLivesInTheDataFolder)
{
    const QString saved = gDataDir;
    gDataDir = folder_;
    writeStore("ab\x1F"
               "01|one|x\x1F\r\n");
    TLyrics::OpenGlobal(true);
    ASSERT_TRUE(gLyricsStore);
    EXPECT_TRUE(gLyricsStore->HasLyrics(track(QStringLiteral("01"), QStringLiteral("One"))));
    gLyricsStore->SetLyrics(track(QStringLiteral("02"), QStringLiteral("Two")), QStringLiteral("z"));
    // The store saves to the path it was opened from, which is Lyrics.mpc in the data folder set
    // above.
    TLyrics::SaveGlobal();
    EXPECT_TRUE(zv::test::readFile(file_).contains("02|two|z"));
    // The global store would outlive the test and still refer to a folder the fixture deletes.
    gLyricsStore.reset();
    gDataDir = saved;
}

}  // namespace
