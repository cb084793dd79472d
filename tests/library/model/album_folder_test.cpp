/*
 * Runs TAlbum against a real folder: building an album from it, adding one file and removing one.
 * SetUp writes the folder anew for each test, and the tests address songs by full path.
 */
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/support/files.h"
#include "tests/support/wav_writer.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace zv::test;

namespace {

// Albums read from a folder of real audio files (WAV tones without tags: the titles come from
// the file names).
class AlbumFolder : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // This file holds valid WAV data under a .txt name, so an album of two songs shows that
        // the name decides what is read.
        folder = QFileInfo(writeFile(QStringLiteral("Queen - Jazz/notes.txt"), toneWav(44100))).path();
        // Written in reverse, so creation order cannot explain why "01" comes first.
        for (const char* name : {"02 Fat Bottomed Girls.wav", "01 Mustapha.wav"})
            writeFile(QStringLiteral("Queen - Jazz/") + QString::fromUtf8(name), toneWav(44100));
    }

    QString folder;
};

TEST_F(AlbumFolder, FolderBecomesAnAnalysedAlbumOfItsAudioFiles)
{
    std::unique_ptr<TAlbum> album(TAlbum::CreateForFolder(folder));
    ASSERT_EQ(album->Songs->Count(), 2);
    EXPECT_TRUE(album->Verified);
    EXPECT_EQ(album->Songs->GetSong(0)->Album, album.get());
    EXPECT_TRUE(album->Songs->GetSong(0)->FileName().startsWith(QStringLiteral("01")));
    EXPECT_NE(album->NewestWriteTime, 0u);
}

TEST_F(AlbumFolder, AddingAFileTwiceFindsTheListedSong)
{
    TAlbum album(folder);
    const QString path = folder + QStringLiteral("/01 Mustapha.wav");
    TSong* song = album.AddSongFile(path, true);
    ASSERT_NE(song, nullptr);
    // For a listed file the flag picks the answer: true gives the existing song, false gives null.
    // Neither adds a second entry.
    EXPECT_EQ(album.AddSongFile(path, true), song);
    EXPECT_EQ(album.AddSongFile(path, false), nullptr);
    EXPECT_EQ(album.Songs->Count(), 1);
}

TEST_F(AlbumFolder, RemovingASongFileReanalysesTheAlbum)
{
    std::unique_ptr<TAlbum> album(TAlbum::CreateForFolder(folder));
    EXPECT_TRUE(album->RemoveSongFile(folder + QStringLiteral("/01 Mustapha.wav")));
    EXPECT_EQ(album->Songs->Count(), 1);
    // The path is no longer listed, so there is nothing to remove.
    EXPECT_FALSE(album->RemoveSongFile(folder + QStringLiteral("/01 Mustapha.wav")));
}

}  // namespace
