#pragma once

#include <QString>

// The 148 genre names that ID3v1 genre bytes and every track record's GenreIndex point into:
// the ID3v1 list (0..79) with the Winamp additions (80..147), in that list's spellings.
// Index 255 means no genre. Built once, read-only afterwards; safe from any thread.
constexpr int kID3v1GenreCount = 148;

// The names (Latin-1), index 0..147.
extern const char* const gID3v1GenreNames[kID3v1GenreCount];

// The name at `index`, empty for 148 and above.
QString ID3v1GenreName(int index);
