#include "tags/facade/tag_genres.h"

#include "tags/id3v1/id3v1_genres.h"

#include <algorithm>

namespace {

constexpr int kAcapella = 123;

std::array<const char*, kTagGenreCount> MakeTagGenreNames()
{
    static_assert(kTagGenreCount <= kID3v1GenreCount);
    std::array<const char*, kTagGenreCount> names {};
    std::copy_n(gID3v1GenreNames, kTagGenreCount - 1, names.begin());
    names[kAcapella] = "Acapella";  // the ID3v1 list spells it "A capella"
    names[kTagGenreCount - 1] = "";
    return names;
}

}  // namespace

// The ID3v1 names are constant-initialised, so they are in place before this table is built.
const std::array<const char*, kTagGenreCount> gTagGenreNames = MakeTagGenreNames();

QString TagGenreName(int index)
{
    // Every song asks for its genre's name when it is compared or merged: the names are made
    // once and shared, so an answer allocates nothing. Shared texts are safe on any thread.
    static const std::array<QString, kTagGenreCount> texts = [] {
        std::array<QString, kTagGenreCount> made;
        for (int i = 0; i < kTagGenreCount; ++i)
            made[i] = QString::fromLatin1(gTagGenreNames[i]);
        return made;
    }();
    return texts[std::clamp(index, 0, kTagGenreCount - 1)];
}

int GenreIndexOf(const QString& name, int def)
{
    if (name.isEmpty())
        return def;
    for (int i = 0; i < kTagGenreCount; ++i)
        if (name.compare(QLatin1String(gTagGenreNames[i]), Qt::CaseInsensitive) == 0)
            return i;
    return def;
}
