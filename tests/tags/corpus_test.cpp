// The shared corpus of real files read through the facade's type readers (LoadFromFile: no
// size floor). Every file must read without a fault; the well-formed MP3s must give what they
// carry, with the duration their headers describe.
#include "tags/facade/mp3_tag.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QString CorpusDir()
{
    // The build's corpus folder, unless the environment names another (a worktree checkout
    // sits one level deeper than the corpus expects).
    return qEnvironmentVariable("ZV_CORPUS_DIR", QStringLiteral(ZV_CORPUS_DIR)) + QStringLiteral("/mutagen");
}

TEST(Corpus, EveryFileReadsWithoutFault)
{
    QDir dir(CorpusDir());
    if (!dir.exists())
        GTEST_SKIP() << "no corpus";
    const QStringList names = dir.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    int read = 0;
    for (const QString& name : names) {
        TMP3Tag tag;
        tag.LoadFromFile(dir.filePath(name));
        read += tag.FullPath == dir.filePath(name);
    }
    EXPECT_GT(read, 0);
}

struct Expected {
    const char* file;
    const char* artist;
    const char* title;
    const char* album;
    int track;
    const char* year;
    int duration;
};

TEST(Corpus, WellFormedMp3sGiveTheirTags)
{
    if (!QDir(CorpusDir()).exists())
        GTEST_SKIP() << "no corpus";
    const Expected cases[] = {
        {"silence-44-s.mp3", "piman", "Silence", "Quod Libet Test Data", 2, "2004", 4},
        {"silence-44-s-v1.mp3", "piman", "Silence", "Quod Libet Test Data", 2, "2004", 4},
        {"id3v22-test.mp3", "Anais Mitchell", "cosmic american", "Hymns for the Exiled", 3, "2004", 0},
        {"id3v1v2-combined.mp3", "Anais Mitchell", "cosmic american", "Hymns for the Exiled", 3, "2004", 0},
        {"vbri.mp3", "Basshunter", "I Can Walk On Water I Can Fly", "I Can Walk On Water I Can Fly", 1, "2007", 222},
        {"apev2-lyricsv2.mp3", "Auth", "A song", "A song    EP", 0, "0", 211},
        {"xing.mp3", "", "", "", 0, "", 2},
        {"silence-44-s-mpeg2.mp3", "", "", "", 0, "", 4},
        {"silence-44-s-mpeg25.mp3", "", "", "", 0, "", 4},
        {"bad-TYER-frame.mp3", "From 1.01 To 1.02", nullptr, "Splitted by Mp3Splt v. 2.1", 0, nullptr, 1}};
    for (const Expected& e : cases) {
        TMP3Tag tag;
        tag.LoadFromFile(CorpusDir() + u'/' + QString::fromLatin1(e.file));
        EXPECT_EQ(tag.Artist, e.artist) << e.file;
        if (e.title) {
            EXPECT_EQ(tag.Title, e.title) << e.file;
        }
        EXPECT_EQ(tag.Album, e.album) << e.file;
        EXPECT_EQ(tag.TrackNumber, e.track) << e.file;
        if (e.year) {
            EXPECT_EQ(tag.Year, e.year) << e.file;
        }
        EXPECT_NEAR(int(tag.Duration), e.duration, 1) << e.file;
    }
}

}  // namespace
