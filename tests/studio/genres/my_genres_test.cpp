/*
 * Exercises the genre list in memory, the sorted standard list and the text file the user's genres
 * are kept in. Add and Replace put a name at its sorted place and the selection follows it, so
 * each check of Selected() depends on the calls before it. Saving and loading pass plain name
 * lists and need no list object.
 */
#include "studio/dialogs/genres/my_genres.h"
#include "tests/support/files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

// The user's genre list: sorted, each genre once, and its file.

TEST(MyGenres, AddReplaceDelete)
{
    TMyGenreList list({QStringLiteral("Rock"), QStringLiteral("Harbour Pop"), QStringLiteral("Acid Jazz")});
    EXPECT_EQ(
        list.Names(),
        QStringList({QStringLiteral("Acid Jazz"), QStringLiteral("Harbour Pop"), QStringLiteral("Rock")}));
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_EQ(list.Genres()[0].Index, 74) << "a standard genre carries its table index";
    EXPECT_EQ(list.Genres()[1].Index, 255) << "a genre of the user's own";

    EXPECT_FALSE(list.Add(QStringLiteral("rock"))) << "listed already, in another case";
    EXPECT_FALSE(list.Add(QString()));
    EXPECT_EQ(list.Genres().size(), 3u);
    EXPECT_TRUE(list.Add(QStringLiteral("Blues")));
    // Blues sorts after Acid Jazz and before Harbour Pop, which makes it index 1.
    EXPECT_EQ(list.Selected(), 1) << "the new genre is selected at its sorted place";

    list.Select(0);
    list.Replace(QStringLiteral("Zydeco"));
    EXPECT_EQ(list.Names(),
              QStringList({QStringLiteral("Blues"), QStringLiteral("Harbour Pop"), QStringLiteral("Rock"),
                           QStringLiteral("Zydeco")}));
    // Acid Jazz at index 0 was replaced by Zydeco, which belongs at the end, so the selection
    // moved with it from 0 to 3.
    EXPECT_EQ(list.Selected(), 3);
    list.Replace(QString());
    EXPECT_EQ(list.Genres().size(), 4u) << "an empty text replaces nothing";

    list.Delete();
    // The selection was 3 of four entries; three remain, so it falls back to index 2.
    EXPECT_EQ(list.Selected(), 2) << "removing the last entry selects the new last";
    list.Select(0);
    list.Delete();
    EXPECT_EQ(list.Selected(), 0) << "the entry now at that place";
    EXPECT_EQ(list.Names(), QStringList({QStringLiteral("Harbour Pop"), QStringLiteral("Rock")}));

    TMyGenreList single({QStringLiteral("Rock")});
    single.Select(0);
    single.Delete();
    EXPECT_TRUE(single.Genres().empty());
    EXPECT_EQ(single.Selected(), -1) << "removing the only entry leaves no selection";
}

TEST(MyGenres, StandardListSorted)
{
    const std::vector<TMyGenre> standard = StandardGenresSorted();
    ASSERT_EQ(standard.size(), 126u);
    for (size_t i = 1; i < standard.size(); ++i)
        EXPECT_LE(standard[i - 1].Name.compare(standard[i].Name, Qt::CaseInsensitive), 0);
    const auto rock
        = std::find_if(standard.begin(), standard.end(), [](const TMyGenre& g) { return g.Name == u"Rock"; });
    ASSERT_NE(rock, standard.end());
    EXPECT_EQ(rock->Index, 17);
}

TEST(MyGenres, FileBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("My Genres.txt"));
    // The file does not exist yet: loading gives an empty list.
    EXPECT_TRUE(LoadMyGenres(path).isEmpty());
    ASSERT_TRUE(SaveMyGenres(path, {QStringLiteral("Harbour Pop"), QStringLiteral("Fado Ñ")}));
    // Each name ends in CR LF, the last one too, and the text is UTF-8 without a byte order mark,
    // so Ñ takes the two bytes C3 91.
    EXPECT_EQ(zv::test::readFile(path), QByteArray("Harbour Pop\r\nFado \xC3\x91\r\n"));
    EXPECT_EQ(LoadMyGenres(path), QStringList({QStringLiteral("Harbour Pop"), QStringLiteral("Fado Ñ")}));
    ASSERT_TRUE(SaveMyGenres(path, {}));
    // An empty list leaves an empty file, without a stray line end.
    EXPECT_EQ(zv::test::readFile(path), QByteArray());
}
