#pragma once

class TAlbum;
class TSong;

// The eight song sort orders (gSongCompareModes), by the number TAlbum::SongOrder and the album
// cache store:
//   0 artist (similar names equal), then as 2      1 artist, year text, then as 2
//   2 album title (similar titles equal), then 3   3 track number, then 4
//   4 file name (case ignored)                     5 song title
//   6 album title (locale order), then 3           7 no order (everything equal)
// and the compilation comparator (kCompilationSongCompare): songs of different albums by their
// albums' order 2, songs of one album by that album's comparator.
constexpr int kSongCompareModeCount = 8;

// Negative, zero or positive by `order`; not a strict weak order (see name_matching.h).
int CompareSongs(int order, const TSong* a, const TSong* b);
// The position of `compare` among the eight orders, -1 for any other comparator.
int SongCompareModeOf(int compare);
// The automatic song order of an album: 3 without album; SongOrder (clamped to 0..7) when set;
// 1 for a compilation; 0 for several albums of various artists; 2 for several albums; else 3.
int AutomaticSongOrder(const TAlbum* album);
