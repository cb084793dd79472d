/*
 * Checks the text file that describes the playing song: one "Name=value" line for each of thirteen
 * fields, in a fixed order and in UTF-8. TrackInfoText builds the bytes, and WriteTrackInfo puts
 * them at a path and reports whether that worked. Ratings are converted by CDArtRating before they
 * go into the record, so the writer prints them as they are.
 */
#include "theater/window/exports/track_info_file.h"

#include "tests/support/temp_env.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

TTrackInfo nightSong()
{
    TTrackInfo info;
    info.Artist = QStringLiteral("Nova Lanterns");
    info.Album = QStringLiteral("Harbour Songs");
    info.Genre = QStringLiteral("Jazz");
    info.Rating = CDArtRating(3);
    info.Year = QStringLiteral("1999");
    info.CoverFile = QStringLiteral("/music/harbour/folder.jpg");
    info.Track = QStringLiteral("Paper Moon");
    info.TrackArtist = QStringLiteral("Nova Lanterns feat. Åsa");
    info.TrackNr = QStringLiteral("3/12");
    info.TrackFile = QStringLiteral("/music/harbour/03 Paper Moon.mp3");
    info.TrackRating = CDArtRating(-2);
    info.TrackLength = 215;
    info.NewCover = QStringLiteral("/music/harbour/folder.jpg");
    return info;
}

TEST(TrackInfoFile, RatingsMapToTheDisplayScale)
{
    // The scale is (rating + 2) * 2, so -2 gives 0, 1 gives 6 and 3 gives 10. Adding 2 also turns
    // the rating into the array index.
    const int expected[] = {0, 2, 4, 6, 8, 10};
    for (int rating = -2; rating <= 3; ++rating)
        EXPECT_EQ(CDArtRating(rating), expected[rating + 2]) << rating;
}

TEST(TrackInfoFile, WritesEveryLineInOrderAsUtf8)
{
    const QString path = zv::test::TempEnv::root() + QStringLiteral("/track_info.txt");
    ASSERT_TRUE(WriteTrackInfo(path, nightSong()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so a changed line ending would show up. The "Å" must
    // appear as its two UTF-8 bytes, C3 85.
    EXPECT_EQ(file.readAll(),
              QByteArray("Artist=Nova Lanterns\n"
                         "Album=Harbour Songs\n"
                         "Genre=Jazz\n"
                         "Rating=10\n"
                         "Year=1999\n"
                         "CoverFile=/music/harbour/folder.jpg\n"
                         "Track=Paper Moon\n"
                         "TrackArtist=Nova Lanterns feat. \xC3\x85sa\n"
                         "TrackNr=3/12\n"
                         "TrackFile=/music/harbour/03 Paper Moon.mp3\n"
                         "TrackRating=0\n"
                         "TrackLength=215\n"
                         "NewCover=/music/harbour/folder.jpg\n"));
}

TEST(TrackInfoFile, AValueCannotAddALine)
{
    TTrackInfo info = nightSong();
    // Each control character becomes one space: the line break turns into two, the tab and the
    // zero character into one each. "Rating=0" stays inside the value of Track and can't pass for
    // a line of its own, which keeps the count at thirteen.
    info.Track = QStringLiteral("Paper\r\nRating=0\tMoon");
    info.Album = QString(QChar(0)) + QStringLiteral("Harbour");
    const QByteArray text = TrackInfoText(info);
    EXPECT_EQ(text.count('\n'), 13);
    EXPECT_TRUE(text.contains("\nTrack=Paper  Rating=0 Moon\n"));
    EXPECT_TRUE(text.contains("\nAlbum= Harbour\n"));
}

TEST(TrackInfoFile, AFolderThatCannotBeWrittenReportsFailure)
{
    // The parent folders don't exist and are not created by the call, so it has to return false.
    const QString path = zv::test::TempEnv::root() + QStringLiteral("/missing/folder/track_info.txt");
    EXPECT_FALSE(WriteTrackInfo(path, nightSong()));
}

}  // namespace
