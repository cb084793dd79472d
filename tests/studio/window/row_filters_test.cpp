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

// The one rule of both view-filter paths, over the rows' shown columns.
TEST(RowViewFilters, RowsOfOtherArtistsOrAlbumsAreOut)
{
    struct Case {
        const char* path;
        bool tagged;
        const char* artistColumn;
        const char* albumColumn;
        bool artistFilter;
        bool albumFilter;
        const char* artistBox;
        const char* albumBox;
        bool out;
    };
    const Case cases[] = {
        {"/m/01.mp3", true, "The Beatles", "Abbey Road", false, false, "Nobody", "", false},
        {"/m/01.mp3", true, "The Beatles", "Abbey Road", true, false, "Beatles", "", false},
        {"/m/01.mp3", true, "The Beatles", "Abbey Road", true, false, "Rolling Stones", "", true},
        {"/m/01.mp3", true, "The Beatles", "Abbey Road", false, true, "", "abbey road", false},
        {"/m/01.mp3", true, "The Beatles", "Abbey Road", false, true, "", "Let It Be", true},
        // Both filters: a row of the artist is still out when its album is another.
        {"/m/01.mp3", true, "The Beatles", "Abbey Road", true, true, "Beatles", "Let It Be", true},
        {"/m/01.mp3", true, "The Beatles", "Abbey Road", true, true, "Beatles", "Abbey Road", false},
        // The column counts, not what the file's tag says (a typed, unsaved artist).
        {"/m/02.mp3", true, "Typed Name", "Abbey Road", true, false, "The Beatles", "", true},
        // Without a tag: kept when the file's name is like "artist album", whatever the filter.
        {"/m/Beatles Abbey Road.jpg", false, "", "", true, false, "Beatles", "Abbey Road", false},
        {"/m/Beatles Abbey Road.jpg", false, "", "", false, true, "Beatles", "Abbey Road", false},
        {"/m/notes.txt", false, "", "", true, false, "Beatles", "Abbey Road", true},
        {"/m/notes.txt", false, "", "", false, false, "Beatles", "Abbey Road", false},
    };
    for (const Case& c : cases) {
        TFileRow row;
        row.FullPath = QString::fromUtf8(c.path);
        if (c.tagged) {
            row.Tag = std::make_unique<TMP3Tag>();
            row.Tag->SetArtist(QStringLiteral("The Beatles"));
            row.Tag->SetAlbum(QStringLiteral("Abbey Road"));
        }
        row.Texts[kColArtist] = QString::fromUtf8(c.artistColumn);
        row.Texts[kColAlbum] = QString::fromUtf8(c.albumColumn);
        EXPECT_EQ(IsRowFilteredOut(row, c.artistFilter, c.albumFilter, QString::fromUtf8(c.artistBox),
                                   QString::fromUtf8(c.albumBox)),
                  c.out)
            << c.path << " " << c.artistColumn << " " << c.artistFilter << c.albumFilter << " " << c.artistBox
            << "/" << c.albumBox;
    }
}
