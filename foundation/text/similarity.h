#pragma once

#include "foundation/text/levenshtein.h"

#include <QString>
#include <QStringList>

#include <functional>

// Fuzzy tests that decide whether two artist names, album titles or song titles mean the same
// thing, built on the Levenshtein similarity of their matching keys. All functions are
// reentrant and may be called from any thread.

// The shared measure (read-only, never null).
extern const TLevenshtein& gSimilarityEngine;

double TextSimilarity(const QString& a, const QString& b);
bool TextSimilarityAtLeast(const QString& a, const QString& b, double threshold);
// 1.0 for equal lengths (also both empty), 0.0 when exactly one is empty, else shorter/longer.
double LengthRatio(const QString& a, const QString& b);

// Both texts cut to n characters and ASCII lower-cased; longer than 3 characters and more
// similar than threshold: 0; else the locale's comparison of the cut texts.
int CompareTextFuzzy(const QString& a, const QString& b, int n, double threshold);
// The same preparation; either cut text longer than 3: similarity above threshold; else equal
// by the locale's comparison.
bool SameTextFuzzy(const QString& a, const QString& b, int n, double threshold);

// 0 when lengthCheck is set and the length ratio is below 0.66; else TextSimilarity.
double ArtistKeySimilarity(const QString& keyA, const QString& keyB, bool lengthCheck);
double AlbumKeySimilarity(const QString& keyA, const QString& keyB, bool lengthCheck);
// The key similarity of the two names' keys; with keyBOnly, nameA already is a key.
double ArtistSimilarity(const QString& nameA, const QString& nameB, bool lengthCheck, bool keyBOnly,
                        bool keepBlanks, int maxLength);
double AlbumSimilarity(const QString& titleA, const QString& titleB, bool lengthCheck, bool keyBOnly,
                       bool keepBlanks, int maxLength, bool dropThe);
// The better of the song-title key similarities with and without the cut at brackets.
double TitleSimilarity(const QString& titleA, const QString& titleB, bool lengthCheck);

bool IsSameArtistKey(const QString& keyA, const QString& keyB, bool lengthCheck, double threshold,
                     bool allowPrefixOrSuffix);
bool IsSameAlbumKey(const QString& keyA, const QString& keyB, bool lengthCheck, double threshold,
                    bool allowPrefixOrSuffix);
bool IsSameArtist(const QString& nameA, const QString& nameB, bool allowPrefixOrSuffix, double threshold,
                  bool lengthCheck, bool keyBOnly, bool keepBlanks, int maxLength);
bool IsSameAlbum(const QString& titleA, const QString& titleB, bool lengthCheck, double threshold,
                 bool keyBOnly, bool keepBlanks, int maxLength);
bool IsSameTitle(const QString& titleA, const QString& titleB, bool lengthCheck, double threshold);

// Without startOnly: the strictly shorter text begins the longer one or its first occurrence
// ends at the longer one's end. With startOnly: the first minLength characters are equal.
// Texts shorter than minLength (at least 2) give false.
bool IsPrefixOrSuffix(const QString& a, const QString& b, int minLength, bool startOnly);

// Indexes into list; -1 when nothing scores above 0. The first of equal best values wins.
int FindBestArtist(const QString& name, const QStringList& list);
int FindBestTitle(const QString& title, const QStringList& list, double threshold);
using TScoreFunction = std::function<double(const QString& text, const QString& entry, bool flag)>;
int FindBestMatch(const QString& text, const QStringList& list, const TScoreFunction& score, bool flag,
                  double& bestScore);

// The first position (from 1) where needle equals text read through gKeyCharsBlankTable;
// 0 when absent.
int PosNormalized(const QString& needle, const QString& text);
// Relevance of a normalised search term in a text: 1.0 for the whole text, about 0.95 for a
// first word, 0.9 for a whole word, down to 0.6 inside a word; 0 when absent.
double MatchScore(const QString& term, const QString& text);
