#include "studio/window/row_filters.h"

#include "studio/rows/file_row.h"
#include "studio/rows/row_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The jumps' row runs, the lookup of a row by file name and the view filters' row test.

namespace {

class TJumpRows final : public TRowListView {
public:
    // Rows of "artist|album|title|file name".
    explicit TJumpRows(std::initializer_list<const char*> rows)
    {
        for (const char* text : rows) {
            const QStringList parts = QString::fromUtf8(text).split(QLatin1Char('|'));
            auto row = std::make_unique<TFileRow>();
            row->Texts[kColArtist] = parts[0];
            row->Texts[kColAlbum] = parts[1];
            row->Texts[kColTitle] = parts[2];
            row->FullPath = QStringLiteral("/music/") + parts[3];
            rows_.push_back(std::move(row));
        }
    }
    int Count() const override { return int(rows_.size()); }
    TFileRow& Row(int index) const override { return *rows_.at(size_t(index)); }
    bool IsSelected(int) const override { return false; }
    int SelectedCount() const override { return 0; }
    int FocusedIndex() const override { return -1; }

private:
    std::vector<std::unique_ptr<TFileRow>> rows_;
};

const TJumpRows kSorted {
    "Abba|Gold|Waterloo|1.mp3",         "Blur|Parklife|Girls and Boys|2.mp3",
    "Blur|Parklife|Tracy Jacks|3.mp3",  "Blur|13|Tender|4.mp3",
    "Bjork|Post|Army of Me|5.mp3",      "Blur|Leisure|Bang|6.mp3",
    "Coldplay|Parachutes|Yellow|7.MP3",
};

}  // namespace

TEST(RowJumps, ARunStartsAtTheFirstMatchAndEndsAtTheFirstRowThatDoesNot)
{
    struct Case {
        const char* artist;
        const char* album;
        const char* title;
        TRowRun run;
    };
    const Case cases[] = {
        {"blur", "", "", {true, 1, 3}},  // row 5 matches too but lies after a row that does not
        {"BLUR", "", "", {true, 1, 3}},  // texts are compared lower-cased
        {"b", "", "", {true, 1, 5}},  // one letter: the column begins with it
        {"", "parklife", "", {true, 1, 2}},
        {"", "", "t", {true, 2, 3}},  // titles by their first letter
        {"", "", "tender", {}},  // but never by a longer text
        {"zappa", "", "", {}},
        {"", "", "", {}},
        {"coldplay", "gold", "", {true, 0, 0}},  // row by row: the first row matching either text
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindRowRun(kSorted, QString::fromUtf8(c.artist), QString::fromUtf8(c.album),
                             QString::fromUtf8(c.title)),
                  c.run)
            << c.artist << "/" << c.album << "/" << c.title;
}

TEST(RowJumps, ARowIsFoundByItsExactFileName)
{
    EXPECT_EQ(RowIndexByFileName(kSorted, QStringLiteral("3.mp3")), 2);
    EXPECT_EQ(RowIndexByFileName(kSorted, QStringLiteral("7.MP3")), 6);
    EXPECT_EQ(RowIndexByFileName(kSorted, QStringLiteral("7.mp3")), -1);
    EXPECT_EQ(RowIndexByFileName(kSorted, QStringLiteral("music/3.mp3")), -1);
}

TEST(RowViewFilters, RowsOfOtherArtistsOrAlbumsAreOut)
{
    TFileRow song;
    song.FullPath = QStringLiteral("/music/01.mp3");
    song.Tag = std::make_unique<TMP3Tag>();
    song.Tag->Artist = QStringLiteral("The Beatles");
    song.Tag->Album = QStringLiteral("Abbey Road");
    TFileRow picture;
    picture.FullPath = QStringLiteral("/music/Beatles Abbey Road.jpg");
    TFileRow other;
    other.FullPath = QStringLiteral("/music/notes.txt");

    EXPECT_FALSE(IsRowFilteredOut(song, false, false, QStringLiteral("Nobody"), QString()));
    EXPECT_FALSE(IsRowFilteredOut(song, true, false, QStringLiteral("Beatles"), QString()));
    EXPECT_TRUE(IsRowFilteredOut(song, true, false, QStringLiteral("Rolling Stones"), QString()));
    EXPECT_FALSE(IsRowFilteredOut(song, false, true, QString(), QStringLiteral("abbey road")));
    EXPECT_TRUE(IsRowFilteredOut(song, false, true, QString(), QStringLiteral("Let It Be")));
    // A file without a tag stays when its name is like "artist album".
    EXPECT_FALSE(
        IsRowFilteredOut(picture, true, false, QStringLiteral("Beatles"), QStringLiteral("Abbey Road")));
    EXPECT_TRUE(
        IsRowFilteredOut(other, true, false, QStringLiteral("Beatles"), QStringLiteral("Abbey Road")));
}
