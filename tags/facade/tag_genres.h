#pragma once

#include <QString>

// The facade's table of 127 genre names (index 0..126): the ID3v1 names with the Winamp
// additions up to 125, and an empty entry 126 so that "no genre" (255, clamped) reads as empty.
// Distinct from the 148-name list of ID3v1 genre bytes. Read-only; any thread.
constexpr int kTagGenreCount = 127;

// The names (Latin-1), index 0..126.
extern const char* const gTagGenreNames[kTagGenreCount];

// The name at `index` clamped to 0..126.
QString TagGenreName(int index);

// The index of `name` among all 127 entries ignoring case; `def` for an empty or unknown name.
int GenreIndexOf(const QString& name, int def);
