/*
 * Tests the fingerprint database by putting records in, saving them to a file and loading them
 * into a second database, or by loading hand-written bytes. In the file a header line comes first,
 * then one line per record, with fields ended by 0x1E and lines by CRLF. Put takes ownership of a
 * record and hands back the one it displaced.
 */
#include "tags/dns/track_dns_info_db.h"
#include "tests/support/corpus.h"
#include "tests/support/files.h"
#include "tests/support/tones.h"
#include "tests/support/tool_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zv::test;

namespace {

// Fills in everything a record needs to be saved, so that a test can spoil one field at a time by
// passing a checksum of 0 or an empty fingerprint.
std::unique_ptr<TTrackFileInfoQuery> Record(uint64_t checksum, const char* path, const char* fingerprint,
                                            int durationMs = 180000)
{
    auto r = std::make_unique<TTrackFileInfoQuery>();
    r->AudioChecksum = checksum;
    r->SetFullPath(QString::fromUtf8(path));
    r->Fingerprint = QString::fromUtf8(fingerprint);
    r->DurationMs = durationMs;
    r->FileSize = 4000000;
    r->SetArtist(QStringLiteral("Artist"));
    r->SetTitle(QStringLiteral("Title"));
    r->SetTrackNumber(7);
    return r;
}

}  // namespace

TEST(TrackDNSInfoDB, SavesAndLoadsRecordsThatHaveKeysPathsAndFingerprints)
{
    TTrackDNSInfoDB db;
    auto identified = Record(42, "/music/a.mp3", "FP-A");
    identified->ReleaseId = QStringLiteral("rel-1");
    identified->PUID = QStringLiteral("puid");
    // CR, LF and 0x1E would break the line format, and each comes back as one space, hence the two
    // spaces after "Line" below. The literal is split because the "a" of "and" would otherwise be
    // read as another hex digit of the escape.
    identified->SetAlbum(QStringLiteral("Line\r\nbreak\x1E"
                                        "and sep"));
    db.Put(std::move(identified));
    db.Put(Record(7, "/music/Ü b.ogg", "FP-B"));
    db.Put(Record(0, "/music/c.mp3", "FP-C"));  // no checksum: never written
    db.Put(Record(9, "/music/d.mp3", ""));  // no fingerprint: never written
    const QString path = writeFile(QStringLiteral("MusicDNS.mpc"), {});
    ASSERT_TRUE(db.SaveToFile(path));

    const QByteArray bytes = readFile(path);
    // Record 7 is written before record 42 although it was put in later.
    EXPECT_TRUE(bytes.startsWith("1.0\r\n7\x1E"));
    // One line end for the header and one for each of the two records kept; a CRLF surviving from
    // the album would make it four.
    EXPECT_EQ(bytes.count("\r\n"), 3);

    TTrackDNSInfoDB loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(loaded.Count(), 2);
    auto a = loaded.FindByKey(42);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->Identified);
    EXPECT_EQ(a->ReleaseId, QStringLiteral("rel-1"));
    EXPECT_EQ(a->Album(), QStringLiteral("Line  break and sep"));
    EXPECT_EQ(a->TrackNumber, 7);
    EXPECT_EQ(a->TrackText(), QStringLiteral("07"));
    EXPECT_EQ(a->DurationMs, 180000);
    EXPECT_EQ(a->FileSize, 4000000u);
    auto b = loaded.FindByFileName(QStringLiteral("/music/Ü b.ogg"));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->Identified);
    // Lookup by path is case-sensitive.
    EXPECT_EQ(loaded.FindByFileName(QStringLiteral("/MUSIC/Ü B.ogg")), nullptr);
    EXPECT_EQ(loaded.FindByKey(0), nullptr);
}

TEST(TrackDNSInfoDB, LoadingSkipsTheFirstLineAndDropsIncompleteRecords)
{
    // The literals are split after 0x1E wherever the next character could extend the hex escape,
    // such as the F of "FP" or a digit. Record 5 carries one field more than is checked here and
    // still loads.
    const QByteArray text = "anything\r\n"
                            "5\x1E"
                            "FP\x1E"
                            "1000\x1E/x.mp3\x1E"
                            "10\x1E\x1E\x1E\x1E"
                            "A\x1E"
                            "B\x1E"
                            "C\x1E"
                            "3\x1E"
                            "2000\x1E"
                            "Rock\x1E"
                            "extra\x1E\r\n"
                            "6\x1E"
                            "FP\x1E"
                            "0\x1E/zero.mp3\x1E"
                            "10\x1E\r\n"
                            "8\x1E"
                            "FP\x1E"
                            "1000\x1E/cut.mp3\x1F"
                            "ignored\x1E\r\n"
                            "garbage without separators\r\n";
    TTrackDNSInfoDB db;
    ASSERT_TRUE(db.LoadFromFile(writeFile(QStringLiteral("in.mpc"), text)));
    // Records 5 and 8 remain. Record 6, whose third field is 0, and the line without separators
    // are dropped.
    EXPECT_EQ(db.Count(), 2);
    auto r = db.FindByKey(5);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GenreText(), QStringLiteral("Rock"));
    EXPECT_EQ(r->Year(), QStringLiteral("2000"));
    EXPECT_EQ(db.FindByKey(6), nullptr);
    auto cut = db.FindByKey(8);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->FullPath(), QString());  // the 0x1F ended the record before the path's separator

    // A file with no bytes at all fails to load, just like a missing one.
    EXPECT_FALSE(db.LoadFromFile(writeFile(QStringLiteral("empty.mpc"), {})));
    EXPECT_FALSE(db.LoadFromFile(QStringLiteral("/nonexistent/MusicDNS.mpc")));
}

TEST(TrackDNSInfoDB, PutReplacesAndHandsBackTheDisplacedRecord)
{
    TTrackDNSInfoDB db;
    EXPECT_EQ(db.Put(Record(3, "/first.mp3", "F1")), nullptr);
    // The second record has the same key, so it takes the place of the first and the count stays
    // at 1. The caller now owns the first.
    auto displaced = db.Put(Record(3, "/second.mp3", "F2"));
    ASSERT_NE(displaced, nullptr);
    EXPECT_EQ(displaced->FullPath(), QStringLiteral("/first.mp3"));
    EXPECT_EQ(db.FindByKey(3)->FullPath(), QStringLiteral("/second.mp3"));
    EXPECT_EQ(db.Count(), 1);
}

TEST(TrackDNSInfoDB, FailedSaveKeepsTheOldFile)
{
    TTrackDNSInfoDB db;
    db.Put(Record(1, "/a.mp3", "F"));
    EXPECT_FALSE(db.SaveToFile(QStringLiteral("/nonexistent-folder/MusicDNS.mpc")));
    // A name taken by a folder cannot be replaced: false, and the folder is left as it was.
    const QString folder = writeFile(QStringLiteral("probe"), {}) + QStringLiteral("-dir");
    // The subfolder gives the target some content, so the last check would notice if a failed save
    // had removed or replaced the folder.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    EXPECT_FALSE(db.SaveToFile(folder));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());
}
