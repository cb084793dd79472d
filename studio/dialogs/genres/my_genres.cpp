/*
 * Keeps a genre list sorted and free of repeats, and reads and writes it as a text file. The
 * constructor and Replace insert through Add, so order and uniqueness hold without a later sort.
 * The selection is an index into the sorted vector, so whatever changes the vector also moves or
 * resets it.
 */
#include "studio/dialogs/genres/my_genres.h"

#include "foundation/files/safe_save.h"
#include "foundation/process/environment.h"
#include "tags/facade/tag_genres.h"

#include <QFile>

#include <algorithm>

namespace my_genres_detail {

constexpr int kNoStandardGenre = 255;
constexpr int kStandardGenreCount = 126;

bool NameBefore(const TMyGenre& a, const TMyGenre& b)
{
    return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
}

}  // namespace my_genres_detail

using namespace my_genres_detail;

TMyGenreList::TMyGenreList(const QStringList& genres)
{
    for (const QString& genre : genres)
        Add(genre);
    // Add left the last inserted genre selected; a new list starts with none.
    selected_ = -1;
}

bool TMyGenreList::Add(const QString& genre)
{
    if (genre.isEmpty())
        return false;
    const bool listed = std::any_of(genres_.begin(), genres_.end(), [&genre](const TMyGenre& g) {
        return g.Name.compare(genre, Qt::CaseInsensitive) == 0;
    });
    if (listed)
        return false;
    const TMyGenre entry {genre, GenreIndexOf(genre, kNoStandardGenre)};
    const auto at = std::upper_bound(genres_.begin(), genres_.end(), entry, NameBefore);
    // The index is taken before the insert, which invalidates the iterator. With Blues and Rock
    // listed, Jazz gets index 1.
    selected_ = static_cast<int>(at - genres_.begin());
    genres_.insert(at, entry);
    return true;
}

void TMyGenreList::Replace(const QString& genre)
{
    if (genre.isEmpty() || selected_ < 0)
        return;
    // The old entry goes first, so changing rock to Rock is not refused as a repeat. If the text
    // matches another entry, Add refuses it: the list ends one shorter with nothing selected.
    genres_.erase(genres_.begin() + selected_);
    selected_ = -1;
    Add(genre);
}

void TMyGenreList::Delete()
{
    if (selected_ < 0)
        return;
    genres_.erase(genres_.begin() + selected_);
    const int count = static_cast<int>(genres_.size());
    // Removing index 2 of three leaves a count of 2 and selects 1; removing the only entry gives
    // -1.
    selected_ = std::min(selected_, count - 1);
}

QStringList TMyGenreList::Names() const
{
    QStringList names;
    for (const TMyGenre& genre : genres_)
        names.append(genre.Name);
    return names;
}

void TMyGenreList::Select(int index)
{
    selected_ = index >= 0 && index < static_cast<int>(genres_.size()) ? index : -1;
}

std::vector<TMyGenre> StandardGenresSorted()
{
    std::vector<TMyGenre> genres;
    for (int i = 0; i < kStandardGenreCount; ++i)
        genres.push_back({TagGenreName(i), i});
    std::stable_sort(genres.begin(), genres.end(), NameBefore);
    return genres;
}

QString MyGenresFileName()
{
    return gDataDir + QStringLiteral("/My Genres.txt");
}

QStringList LoadMyGenres(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // The line break after the last genre makes split return one more, empty string.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

bool SaveMyGenres(const QString& path, const QStringList& genres)
{
    QString text;
    for (const QString& genre : genres)
        text += genre + QStringLiteral("\r\n");
    return SaveFileSafely(path, text.toUtf8(), 0);
}
