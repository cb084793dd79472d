/*
 * Sorts small hand-made lists with SortFileRows and checks the resulting file names, then tests
 * CompareFileRows directly on null rows and on random ones. MakeRows turns short samples into
 * owned rows, and SortedNames sorts pointers to them and reads the names back in order. A sort
 * column is passed as the column constant plus one, and a negative value asks for descending
 * order. The tab is passed too, because it decides which group of files leads the list.
 */
#include "studio/rows/row_sort.h"
#include "studio/rows/studio_tabs.h"
#include "tests/studio/rows/rows_fixture.h"

#include <gtest/gtest.h>

#include <random>

// The file list's sort order.

namespace {

// One sample row. The constructor defaults let a test spell out only the leading values it cares
// about, so the parameter order matters: a size can only be given after all five texts.
struct TSortRow {
    TSortRow(QString name, QString artist = {}, QString album = {}, QString track = {}, QString year = {},
             uint64_t size = 0, int duration = -1)
        : Name(std::move(name)), Artist(std::move(artist)), Album(std::move(album)), Track(std::move(track)),
          Year(std::move(year)), Size(size), Duration(duration)
    {}

    QString Name;
    QString Artist, Album, Track, Year;
    uint64_t Size = 0;
    int Duration = -1;  // -1: no tag object
};

// The returned vector owns the rows. SortedNames and the comparator work on raw pointers into it,
// so it has to outlive every sort made from it.
std::vector<std::unique_ptr<TFileRow>> MakeRows(const std::vector<TSortRow>& samples)
{
    std::vector<std::unique_ptr<TFileRow>> rows;
    for (const TSortRow& s : samples) {
        auto row = std::make_unique<TFileRow>();
        row->FullPath = QStringLiteral("/m/") + s.Name;
        row->Texts[kColFileName] = s.Name;
        row->Texts[kColArtist] = s.Artist;
        row->Texts[kColAlbum] = s.Album;
        row->Texts[kColTrack] = s.Track;
        row->Texts[kColYear] = s.Year;
        row->FileSize = s.Size;
        // Zero still creates a tag, which keeps a tag with no duration apart from a row without a
        // tag. Duration and bitrate get the same number, so one expected order serves both
        // columns.
        if (s.Duration >= 0) {
            row->Tag = std::make_unique<TMP3Tag>();
            row->Tag->Duration = static_cast<uint32_t>(s.Duration);
            row->Tag->Bitrate = static_cast<uint32_t>(s.Duration);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Sorts a fresh vector of pointers and leaves the rows where they are, so a test can sort the same
// rows again by another column, direction or tab without one call affecting the next.
QStringList SortedNames(const std::vector<std::unique_ptr<TFileRow>>& rows, int sortColumn, int tab)
{
    std::vector<const TFileRow*> order;
    for (const auto& row : rows)
        order.push_back(row.get());
    SortFileRows(order, sortColumn, tab);
    QStringList names;
    for (const TFileRow* row : order)
        names.append(row->Texts[kColFileName]);
    return names;
}

// Takes the list by value, so the caller's ascending list stays intact for further checks.
QStringList Reversed(QStringList list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

TEST(FileRowSort, ByArtistThenAlbumTrackAndNameBothWays)
{
    // Each row settles one level of the order. 1.mp3 leads on album "a" although its track is
    // "09"; 2.mp3 precedes 3.mp3 on track "01" against "02"; 3.mp3 and 4.mp3 tie on artist, album
    // and track and fall to the name; 5.mp3 is last on artist "beta". This holds only if case and
    // the trailing space of "Alpha " are ignored: were the space counted, 2.mp3 would land after
    // 4.mp3.
    const auto rows = MakeRows({
        {QStringLiteral("5.mp3"), QStringLiteral("beta"), QStringLiteral("A"), QStringLiteral("01")},
        {QStringLiteral("2.mp3"), QStringLiteral("Alpha "), QStringLiteral("b"), QStringLiteral("01")},
        {QStringLiteral("4.mp3"), QStringLiteral("alpha"), QStringLiteral("B"), QStringLiteral("02")},
        {QStringLiteral("1.mp3"), QStringLiteral("ALPHA"), QStringLiteral("a"), QStringLiteral("09")},
        {QStringLiteral("3.mp3"), QStringLiteral("alpha"), QStringLiteral("B"), QStringLiteral("02")},
    });
    const QStringList ascending = {QStringLiteral("1.mp3"), QStringLiteral("2.mp3"), QStringLiteral("3.mp3"),
                                   QStringLiteral("4.mp3"), QStringLiteral("5.mp3")};
    EXPECT_EQ(SortedNames(rows, kColArtist + 1, kTabEditTags), ascending);
    // Descending turns the tie-breakers round as well, so 4.mp3 comes before 3.mp3 here. A full
    // reversal is expected only because all the rows belong to one group.
    EXPECT_EQ(SortedNames(rows, -(kColArtist + 1), kTabEditTags), Reversed(ascending));
}

TEST(FileRowSort, ByYearThenArtist)
{
    // The year outranks the artist: a.mp3 leads with 1980 despite its artist "z", and the two rows
    // of 1999 are then ordered by artist, "a" before "b".
    const auto rows = MakeRows({
        {QStringLiteral("c.mp3"), QStringLiteral("b"), {}, {}, QStringLiteral("1999")},
        {QStringLiteral("a.mp3"), QStringLiteral("z"), {}, {}, QStringLiteral("1980")},
        {QStringLiteral("b.mp3"), QStringLiteral("a"), {}, {}, QStringLiteral("1999")},
    });
    EXPECT_EQ(SortedNames(rows, kColYear + 1, kTabEditTags),
              (QStringList {QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3")}));
}

TEST(FileRowSort, GroupsKeepTheirOrderInBothDirections)
{
    // Two audio files, two images and one other file, listed out of order so that neither the
    // groups nor the names are right before the sort.
    const auto rows = MakeRows({
        {QStringLiteral("notes.txt")},
        {QStringLiteral("b.jpg")},
        {QStringLiteral("b.mp3")},
        {QStringLiteral("a.png")},
        {QStringLiteral("a.ogg")},
    });
    struct TCase {
        int Tab;
        int Column;
        QStringList Order;
    };
    // The tab picks the leading group: audio on the tag tab, images on the album art tab, with
    // notes.txt last on both. The sign of the column reverses names inside a group only, so
    // descending on the tag tab gives b.mp3, a.ogg, then a.png, b.jpg.
    for (const TCase& c : {
             TCase {kTabEditTags,
                    kColFileName + 1,
                    {QStringLiteral("a.ogg"), QStringLiteral("b.mp3"), QStringLiteral("b.jpg"),
                     QStringLiteral("a.png"), QStringLiteral("notes.txt")}},
             TCase {kTabEditTags,
                    -(kColFileName + 1),
                    {QStringLiteral("b.mp3"), QStringLiteral("a.ogg"), QStringLiteral("a.png"),
                     QStringLiteral("b.jpg"), QStringLiteral("notes.txt")}},
             TCase {kTabAlbumArt,
                    kColFileName + 1,
                    {QStringLiteral("b.jpg"), QStringLiteral("a.png"), QStringLiteral("a.ogg"),
                     QStringLiteral("b.mp3"), QStringLiteral("notes.txt")}},
             TCase {kTabAlbumArt,
                    -(kColFileName + 1),
                    {QStringLiteral("a.png"), QStringLiteral("b.jpg"), QStringLiteral("b.mp3"),
                     QStringLiteral("a.ogg"), QStringLiteral("notes.txt")}},
         }) {
        EXPECT_EQ(SortedNames(rows, c.Column, c.Tab), c.Order) << c.Tab << " " << c.Column;
    }
}

// By Size every group orders by bytes: the list's "987 KB" text would come after "1,234 KB".
TEST(FileRowSort, BySizeComparesBytes)
{
    // 1,010,688 bytes are 987 KB and 1,263,616 bytes are 1,234 KB at 1,024 bytes each, the pair
    // whose texts would sort the wrong way. The group still outranks the size: small.txt with 10
    // bytes comes after both audio files. The 5,000,000,000 bytes of big.txt do not fit in 32
    // bits.
    const auto rows = MakeRows({
        {QStringLiteral("big.mp3"), {}, {}, {}, {}, 1'263'616},
        {QStringLiteral("small.mp3"), {}, {}, {}, {}, 1'010'688},
        {QStringLiteral("big.txt"), {}, {}, {}, {}, 5'000'000'000},
        {QStringLiteral("small.txt"), {}, {}, {}, {}, 10},
    });
    EXPECT_EQ(SortedNames(rows, kColSize + 1, kTabEditTags),
              (QStringList {QStringLiteral("small.mp3"), QStringLiteral("big.mp3"),
                            QStringLiteral("small.txt"), QStringLiteral("big.txt")}));
}

// A row without a tag object comes first by Length or Bitrate; equal values fall to the name.
TEST(FileRowSort, ByLengthAndBitrate)
{
    // b.mp3 has no tag and leads, c.mp3 follows with 100, and a.mp3 and d.mp3 tie at 200 and are
    // ordered by name. Descending reverses all of it, which puts the row without a tag last.
    const auto rows = MakeRows({
        {QStringLiteral("d.mp3"), {}, {}, {}, {}, 0, 200},
        {QStringLiteral("c.mp3"), {}, {}, {}, {}, 0, 100},
        {QStringLiteral("b.mp3"), {}, {}, {}, {}, 0, -1},
        {QStringLiteral("a.mp3"), {}, {}, {}, {}, 0, 200},
    });
    const QStringList order = {QStringLiteral("b.mp3"), QStringLiteral("c.mp3"), QStringLiteral("a.mp3"),
                               QStringLiteral("d.mp3")};
    for (const int column : {kColLength, kColBitrate}) {
        EXPECT_EQ(SortedNames(rows, column + 1, kTabEditTags), order);
        EXPECT_EQ(SortedNames(rows, -(column + 1), kTabEditTags), Reversed(order));
    }
}

TEST(FileRowSort, RowsWithoutDataComeLast)
{
    const auto rows = MakeRows({{QStringLiteral("a.mp3")}});
    // A null row stays behind a real one in both directions: the second check sorts descending and
    // the null row still compares greater. Two null rows are equal, as a comparator needs for its
    // own ties.
    EXPECT_LT(CompareFileRows(rows[0].get(), nullptr, 1, kTabEditTags), 0);
    EXPECT_GT(CompareFileRows(nullptr, rows[0].get(), -1, kTabEditTags), 0);
    EXPECT_EQ(CompareFileRows(nullptr, nullptr, 1, kTabEditTags), 0);
}

// Random rows from a small alphabet, so ties are common: for every sort column, direction and
// tab, the comparator must be irreflexive, antisymmetric and transitive, and its equivalence
// transitive too.
TEST(FileRowSort, IsAStrictWeakOrderingOverRandomRows)
{
    // The fixed seed makes each run draw the same rows, so a failure can be repeated.
    std::mt19937 random(34);
    const QStringList names = {QStringLiteral("a.mp3"), QStringLiteral("B.MP3"), QStringLiteral("b.mp3"),
                               QStringLiteral("c.jpg"), QStringLiteral("C.png"), QStringLiteral("x.txt"),
                               QStringLiteral("y"),     QStringLiteral("a.ogg")};
    // Values that one comparison may treat as equal and another as different: case, a leading
    // space, an empty text, and "01" against "1". Mixing such rules is what usually breaks
    // transitivity.
    const QStringList texts
        = {QString(),           QStringLiteral("a"),  QStringLiteral("A"), QStringLiteral(" a"),
           QStringLiteral("b"), QStringLiteral("01"), QStringLiteral("1")};
    auto pick = [&](const QStringList& list) { return list[static_cast<int>(random() % list.size())]; };
    std::vector<TSortRow> samples;
    for (int i = 0; i < 40; ++i) {
        // Sizes run from 0 to 2 and durations from -1 to 2, so some rows get no tag object. A
        // braced list is evaluated left to right, which keeps the draws in a fixed order.
        samples.push_back({pick(names), pick(texts), pick(texts), pick(texts), pick(texts), random() % 3,
                           static_cast<int>(random() % 4) - 1});
    }
    auto rows = MakeRows(samples);
    for (auto& row : rows) {
        // MakeRows leaves these columns empty. Without texts here, sorting by them would exercise
        // nothing but the tie-breakers.
        for (const int column : {kColDisplay, kColTitle, kColGenre, kColComment})
            row->Texts[static_cast<size_t>(column)] = pick(texts);
    }
    std::vector<const TFileRow*> all;
    for (const auto& row : rows)
        all.push_back(row.get());
    // The null row takes part as an ordinary element, so its place at the end has to obey the same
    // laws as the other 40 rows.
    all.push_back(nullptr);

    const size_t n = all.size();
    for (const int tab : {kTabEditTags, kTabAlbumArt}) {
        // Columns count from one because the sign carries the direction, and zero has no sign.
        for (int column = 1; column <= kRowColumnCount; ++column) {
            for (const int sortColumn : {column, -column}) {
                SCOPED_TRACE(testing::Message() << "column " << sortColumn << " tab " << tab);
                // Results are kept in a table, so the comparator runs 41 x 41 = 1,681 times per
                // setting while the loops below look at 68,921 triples.
                std::vector<std::vector<int>> order(n, std::vector<int>(n));
                for (size_t a = 0; a < n; ++a) {
                    for (size_t b = 0; b < n; ++b)
                        order[a][b] = CompareFileRows(all[a], all[b], sortColumn, tab);
                }
                auto less = [&](size_t a, size_t b) { return order[a][b] < 0; };
                auto equivalent = [&](size_t a, size_t b) { return !less(a, b) && !less(b, a); };
                for (size_t a = 0; a < n; ++a) {
                    ASSERT_EQ(order[a][a], 0);
                    for (size_t b = 0; b < n; ++b) {
                        // Only signs are compared, since a comparator may return any positive or
                        // negative number. A row that is less than another must be greater when
                        // the two are swapped.
                        ASSERT_EQ(order[a][b]<0, order[b][a]> 0);
                        for (size_t c = 0; c < n; ++c) {
                            if (less(a, b) && less(b, c)) {
                                ASSERT_TRUE(less(a, c));
                            }
                            // Standard sort algorithms need this too: if a ties with b and b with
                            // c while a is less than c, their behaviour is undefined.
                            if (equivalent(a, b) && equivalent(b, c)) {
                                ASSERT_TRUE(equivalent(a, c));
                            }
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
