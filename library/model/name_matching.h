#pragma once

#include <QString>

class TAlbum;

// The name tests that the song and album orders, the album analysis and the title index share.
// Keys come from foundation/text/matching_keys.h, similarity from foundation/text/similarity.h.
// None of these is a strict weak order: similar names compare equal without being transitive,
// so they are only handed to the bounds-safe list sort and to linear grouping.

// The artist key the orders compare: MakeArtistKey, at most 30 characters.
QString ArtistNameKey(const QString& name, bool keepBlanks);
// The album title key: MakeAlbumKey, at most 30 characters, cut at "(" or "[".
QString AlbumTitleKey(const QString& title);

// Both empty, both non-empty and equal, or similar at `closeness`.
bool SimilarTexts(const QString& a, const QString& b, double closeness);
// SimilarTexts of the two texts' album title keys (MakeAlbumKey, cut at "(" or "[", at most
// maxLength characters): album titles that differ only in case, accents, punctuation or a
// leading disc word count as the same.
bool SimilarNormalizedTexts(const QString& a, const QString& b, int maxLength, double closeness);
// SimilarTexts, or the shorter text has at least minLength characters and begins the longer.
bool SimilarOrPrefix(const QString& a, const QString& b, int minLength, double closeness);
// SimilarOrPrefix for names in which a number tells artists apart ("Artist 1" and "Artist 13",
// "Level 42" and "Level 44"): similar names count only when they hold the same numbers, and a
// beginning counts only when it does not end inside a number of the longer name.
bool SimilarOrPrefixSameNumbers(const QString& a, const QString& b, int minLength, double closeness);
// SimilarOrPrefix on the artist keys (blanks kept, `limit` characters).
bool SimilarArtistNames(const QString& a, const QString& b, int limit, int minLength, double closeness);
// 0 when the names match (see the .cpp for the three forms), else their locale-aware order.
int CompareArtistNames(const QString& a, const QString& b, bool useTextKey, double closeness, bool keyOption,
                       bool normalize);
// `key` is an album title key.
bool SimilarAlbumTitle(const QString& title, const QString& key, double closeness);
// 0 when the title keys are SimilarTexts, else the ASCII case-insensitive order of the keys.
int CompareAlbumTitles(const QString& a, const QString& b, double closeness);
// The title index's order of two albums by their TitleKey.
int CompareAlbumKeys(const TAlbum* a, const TAlbum* b);
// The text without a leading "The " (any case) when the text is longer than 4 characters.
QString WithoutLeadingThe(const QString& text);
