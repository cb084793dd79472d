#pragma once

class TAlbum;

// The album sort orders, numbered as the theater's sort index numbers them; each ends, when all
// else compares equal, in the default order (1). Descending means higher first.
enum TAlbumOrder : int {
    kAlbumOrderYearDescending = 0,
    // artist (similar names with the same numbers equal), year unless ignored, title, identity
    kAlbumOrderDefault = 1,
    kAlbumOrderYear = 2,
    kAlbumOrderParentFolder = 3,
    kAlbumOrderGenre = 4,
    kAlbumOrderRating = 5,
    kAlbumOrderDateAdded = 6,
    kAlbumOrderSearchScore = 7,
    kAlbumOrderSearchScoreTitle = 8,
    kAlbumOrderPlayCount = 9,
    kAlbumOrderArtistSimilarity = 10,
    kAlbumOrderLastPlayed = 11,
    kAlbumOrderAverageSongRating = 12,
    kAlbumOrderSecondsPlayed = 13,
    kAlbumOrderTitle = 14,
    kAlbumOrderCount = 15,
    // Outside the numbering: the artist view's order (a leading "The " dropped, plain locale
    // order of the artists) and the library's folder order (folders ignoring case).
    kAlbumOrderArtist = 100,
    kAlbumOrderFolder = 101,
};

// The theater's sort table: the album order that each of its 14 sort indexes stands for (by
// artist, year, folder, genre, album rating, date added, search score, search score then
// title, the charts' second listening-time value, artist similarity, date last listened,
// average song rating, the charts' first listening-time value, title). The album browser's
// extra texts and the navigation history keep an index into it.
constexpr int kSortTableSize = 14;
extern const int gAlbumSortTable[kSortTableSize];
// The index of the comparator in the sort table; -1 for an order the table does not hold.
int SortTableIndexOf(int comparator);

// The default album comparator (order 1).
constexpr int gDefaultAlbumCompare = kAlbumOrderDefault;
// Set by the theater from its options: the default order does not look at the years.
extern bool gIgnoreYearInArtistOrder;

// Negative, zero or positive; two distinct albums never compare equal in the default order
// (identity decides last). Not a strict weak order (similar names compare equal).
int CompareAlbums(int order, const TAlbum* a, const TAlbum* b);
