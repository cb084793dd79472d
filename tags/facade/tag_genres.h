#pragma once

#include <QString>

#include <array>

// The facade's table of 127 genre names (index 0..126): the ID3v1 names with the Winamp
// additions up to 125, and an empty entry 126 so that "no genre" (255, clamped) reads as empty.
// It is the ID3v1 list (id3v1/id3v1_genres.h) cut at 126 with its own spelling "Acapella" at
// 123, built from that list rather than kept as a second copy. Read-only; any thread.
constexpr int kTagGenreCount = 127;

// The names (Latin-1), index 0..126.
extern const std::array<const char*, kTagGenreCount> gTagGenreNames;

// The name at `index` clamped to 0..126.
QString TagGenreName(int index);

// The index of `name` among all 127 entries ignoring case; `def` for an empty or unknown name.
int GenreIndexOf(const QString& name, int def);
